#pragma once
// The arithmetic every prize wheel shares. Angles are degrees of the disc, counter-clockwise positive,
// read in 0 up to 360; with n segments one spans 360/n, and at angle j units the segment
// (startSlot + j) mod n sits under the pointer, so segments run clockwise round the disc.

#include <string>
#include <vector>

namespace Tarvo::Lib::WheelGeometry {

// The angle brought into 0 up to 360.
[[nodiscard]] float Normalize(float angle);
// The shortest signed way from `to` to `from`, in -180 up to 180: positive while `from` lies
// counter-clockwise of `to`.
[[nodiscard]] float SignedGap(float from, float to);

// Where the disc stops for `result`: unit × ((result - startSlot) mod n); a prize segment (amount
// below 1) that equals its lower neighbour (else its upper one, never wrapping) shares one wide
// segment with it, and the wheel stops on their border. In 0 up to 360.
[[nodiscard]] float LandingAngle(const std::vector<int>& amounts, int result, int startSlot, float unit);

// The older wheel's base angle without the half-unit shift.
[[nodiscard]] float SegmentAngle(int result, int startSlot, int n, float unit);

// The pointer's deflection while the disc winds up (a: angle within the segment, 6 < a < 14).
[[nodiscard]] float PointerWindUp(float a);
// The pointer's lift as a segment passes (3 < a < 11).
[[nodiscard]] float PointerPass(float a);

// "{0:N0} {1}" or "{0:N1} {1}" of the value in thousands, millions or billions; plain digits below 1000.
[[nodiscard]] std::string SizeSuffix(int value);
// |a - b| after a is taken one turn back when it lies within the last unit before 360.
[[nodiscard]] float Diff(float a, float b, float unit);

} // namespace Tarvo::Lib::WheelGeometry
