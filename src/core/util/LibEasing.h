#pragma once
// The quintic curves once more, under the name the older scenes use; the same formulas as UtilEasing.

#include "core/util/UtilEasing.h"

namespace Tarvo::Lib {

class LibEasing {
public:
    [[nodiscard]] static float QuintEaseIn(float t, float b, float c, float d) {
        return UtilEasing::QuintEaseIn(t, b, c, d);
    }
    [[nodiscard]] static float QuintEaseOut(float t, float b, float c, float d) {
        return UtilEasing::QuintEaseOut(t, b, c, d);
    }
    [[nodiscard]] static float QuintEaseInOut(float t, float b, float c, float d) {
        return UtilEasing::QuintEaseInOut(t, b, c, d);
    }
    [[nodiscard]] static float QuintEaseOutIn(float t, float b, float c, float d) {
        return UtilEasing::QuintEaseOutIn(t, b, c, d);
    }
    [[nodiscard]] static double QuintEaseInOut2(double t, double b, double c, double d) {
        return UtilEasing::QuintEaseInOut2(t, b, c, d);
    }
};

} // namespace Tarvo::Lib
