#pragma once
// Timing of the socket act client.

#include <cstdint>

namespace Tarvo::Lib {

struct NetworkSetting {
    float heartbitTi = 0.2f; // ping interval in seconds
    int responseTi = 5;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("heartbitTi", s.heartbitTi), v("responseTi", s.responseTi);
    }
    friend bool operator==(const NetworkSetting&, const NetworkSetting&) = default;
};

} // namespace Tarvo::Lib
