#pragma once
// A stage as the device knows it.

#include <cstdint>
#include <string>

namespace Tarvo::Lib {

struct StageListDataLocal {
    int id = 0;
    std::string name;
    bool download = false;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("name", s.name), v("download", s.download);
    }
    friend bool operator==(const StageListDataLocal&, const StageListDataLocal&) = default;
};

} // namespace Tarvo::Lib
