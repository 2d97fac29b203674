#include "core/util/UtilEasing.h"

#include <cmath>

namespace Tarvo::Lib {

namespace {
// Pi/2 as the single-precision constant the wheel's curve was tuned with.
constexpr float kHalfPi = 1.5707964f;
} // namespace

float UtilEasing::QuintEaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}

float UtilEasing::QuintEaseOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * t * t * t + 1.0f) + b;
}

float UtilEasing::QuintEaseInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) return c / 2.0f * t * t * t * t * t + b;
    t -= 2.0f;
    return c / 2.0f * (t * t * t * t * t + 2.0f) + b;
}

float UtilEasing::QuintEaseOutIn(float t, float b, float c, float d) {
    if (t < d / 2.0f) return QuintEaseOut(t * 2.0f, b, c / 2.0f, d);
    return QuintEaseIn(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

double UtilEasing::QuintEaseInOut2(double t, double b, double c, double d) {
    t /= d / 2.0;
    if (t < 1.0) return c / 2.0 * t * t * t * t * t + b;
    t -= 2.0;
    return c / 2.0 * (t * t * t * t * t + 2.0) + b;
}

float UtilEasing::SineEaseOut(float t, float b, float c, float d) {
    return c * static_cast<float>(std::sin(static_cast<double>(t / d * kHalfPi))) + b;
}

float UtilEasing::EaseOut(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u;
}

float UtilEasing::Flip(float x) { return 1.0f - x; }

} // namespace Tarvo::Lib
