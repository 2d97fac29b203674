/*
 * Keeps a ratio list beside the rates and positions; nothing here ties their lengths together, so
 * an index valid in one may be out of range in another.
 */
#pragma once
// A layout per screen ratio.

#include <cstdint>
#include <vector>

namespace Tarvo::Lib {

struct CustomLayout {
    std::vector<float> ratio;
    std::vector<float> bodyRate;
    std::vector<std::vector<float>> objRate;
    std::vector<std::vector<float>> objPos;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ratio", s.ratio), v("bodyRate", s.bodyRate), v("objRate", s.objRate), v("objPos", s.objPos);
    }
    friend bool operator==(const CustomLayout&, const CustomLayout&) = default;
};

} // namespace Tarvo::Lib
