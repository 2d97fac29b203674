/*
 * Turns winning indexes and disc angles into the numbers the wheels steer by, and shortens amounts
 * into text. The functions keep no state; LandingAngle builds on SegmentAngle, and SignedGap on
 * Normalize.
 */
#include "shared_ui/wheel/WheelGeometry.h"

#include <cmath>
#include <cstddef>

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"

namespace Tarvo::Lib::WheelGeometry {

float Normalize(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360 in a float.
    return a >= 360.0f ? 0.0f : a;
}

float SignedGap(float from, float to) {
    float d = Normalize(from) - Normalize(to);
    // 10 against 350 gives -340 and becomes 20.
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float SegmentAngle(int result, int startSlot, int n, float unit) {
    int j = result - startSlot;
    if (j < 0) j += n;
    return unit * static_cast<float>(j);
}

float LandingAngle(const std::vector<int>& amounts, int result, int startSlot, float unit) {
    const int n = static_cast<int>(amounts.size());
    if (n == 0 || result < 0 || result >= n) return 0;
    float angle = SegmentAngle(result, startSlot, n, unit);
    const auto at = [&amounts](int i) { return amounts[static_cast<std::size_t>(i)]; };
    if (at(result) < 1) {
        // With equal prizes only at 3 and 4, startSlot 0 and a unit of 36, results 3 and 4 both
        // land at 126.
        if (result > 0 && at(result - 1) == at(result)) angle -= unit * 0.5f;
        else if (result < n - 1 && at(result + 1) == at(result)) angle += unit * 0.5f;
    }
    if (angle < 0) angle += 360.0f;
    return angle;
}

// Zero at 6 and 14, lowest at 10 with -75.
float PointerWindUp(float a) { return (a * a - 20.0f * a + 84.0f) * 4.6875f; }

float PointerPass(float a) { return (a * a - 14.0f * a + 33.0f) * -4.6875f; }

std::string SizeSuffix(int value) {
    if (value < 1000) return std::to_string(value);
    double adjusted = value;
    std::size_t mag = 0;
    // Half to even, as the amounts were always shortened: 500,000 stays "500 K", 600,000 is "0.6 M".
    while (std::nearbyint(adjusted / 1000.0) >= 1 && mag + 1 < GlobalData::SizeSuffixes.size()) {
        adjusted /= 1000.0;
        ++mag;
    }
    const std::string& suffix = GlobalData::SizeSuffixes[mag];
    if (adjusted == std::floor(adjusted)) return TextFormat::Format("{0:N0} {1}", adjusted, suffix);
    return TextFormat::Format("{0:N1} {1}", adjusted, suffix);
}

float Diff(float a, float b, float unit) {
    // With a unit of 36, 350 counts as -10 and so lies 14 from 4.
    if (a > 360.0f - unit) a -= 360.0f;
    return std::fabs(a - b);
}

} // namespace Tarvo::Lib::WheelGeometry
