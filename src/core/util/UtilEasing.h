#pragma once
// The game's own easing curves (t elapsed time, b start value, c total change, d duration), computed in
// single precision, so a wheel or count-up lands on the same frame values on every device; the prize
// wheel's skip runs on SineEaseOut.

namespace Tarvo::Lib {

class UtilEasing {
public:
    [[nodiscard]] static float QuintEaseIn(float t, float b, float c, float d);
    [[nodiscard]] static float QuintEaseOut(float t, float b, float c, float d);
    [[nodiscard]] static float QuintEaseInOut(float t, float b, float c, float d);
    [[nodiscard]] static float QuintEaseOutIn(float t, float b, float c, float d);
    // QuintEaseInOut in double precision.
    [[nodiscard]] static double QuintEaseInOut2(double t, double b, double c, double d);
    [[nodiscard]] static float SineEaseOut(float t, float b, float c, float d);
    // Quadratic ease-out on a unit parameter, and its mirror.
    [[nodiscard]] static float EaseOut(float t);
    [[nodiscard]] static float Flip(float x);
};

} // namespace Tarvo::Lib
