#include "shared_ui/wheel/WheelGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarvo::Lib {
namespace {

TEST(WheelGeometry, LandingAngleByStartSegmentAndWidePrizeSegments) {
    struct Case {
        std::vector<int> amounts;
        int result, startSlot;
        float angle;
    };
    const std::vector<int> coins12{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    const Case cases[] = {
        {coins12, 1, 3, 300},                                           // j = 10
        {coins12, 3, 3, 0},                                             // the start segment itself
        {{0, 0, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, 1, 3, 285}, // equal to its lower neighbour
        {{0, 0, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, 0, 3, 285}, // lower end: shares with its upper one
        {{10, 20, 0, 0, 50, 60, 70, 80, 90, 100, 110, 120}, 3, 3, 345}, // -15 is kept as 345
        {{10, 0, 0, 0, 50, 60, 70, 80, 90, 100, 110, 120}, 2, 0, 45},   // equal to both: the lower border
        {{0, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 0}, 11, 0, 330}, // no wrapping round to segment 0
        {{0, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 0}, 0, 0, 0},
        {{40, 40, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}, 1, 0, 30}, // equal coin segments stay apart
    };
    for (const Case& c : cases) {
        const float unit = 360.0f / static_cast<float>(c.amounts.size());
        EXPECT_FLOAT_EQ(WheelGeometry::LandingAngle(c.amounts, c.result, c.startSlot, unit), c.angle)
            << "result " << c.result << " start " << c.startSlot;
    }
}

TEST(WheelGeometry, AnglesAndGaps) {
    EXPECT_FLOAT_EQ(WheelGeometry::Normalize(-15), 345);
    EXPECT_FLOAT_EQ(WheelGeometry::Normalize(725), 5);
    EXPECT_FLOAT_EQ(WheelGeometry::Normalize(360), 0);
    EXPECT_FLOAT_EQ(WheelGeometry::SignedGap(3, 357), 6);
    EXPECT_FLOAT_EQ(WheelGeometry::SignedGap(357, 3), -6);
    EXPECT_FLOAT_EQ(WheelGeometry::SignedGap(20, 10), 10);
}

TEST(WheelGeometry, PointerCurvesAreZeroAtTheirEndsAndFullAtTheMiddle) {
    EXPECT_FLOAT_EQ(WheelGeometry::PointerWindUp(6), 0);
    EXPECT_FLOAT_EQ(WheelGeometry::PointerWindUp(14), 0);
    EXPECT_FLOAT_EQ(WheelGeometry::PointerWindUp(10), -75);
    EXPECT_FLOAT_EQ(WheelGeometry::PointerPass(3), 0);
    EXPECT_FLOAT_EQ(WheelGeometry::PointerPass(11), 0);
    EXPECT_FLOAT_EQ(WheelGeometry::PointerPass(7), 75);
}

TEST(WheelGeometry, SizeSuffixShortensByThousandsRoundingHalfToEven) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {
        {999, "999"},      {1000, "1 K"},    {1500, "1.5 K"},    {250000, "250 K"},   {500000, "500 K"},
        {600000, "0.6 M"}, {2000000, "2 M"}, {1234567, "1.2 M"}, {2000000000, "2 B"}, {0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(WheelGeometry::SizeSuffix(c.value), c.text) << c.value;
}

TEST(WheelGeometry, DiffTakesTheLastUnitBeforeAFullTurnAsBelowZero) {
    EXPECT_FLOAT_EQ(WheelGeometry::Diff(355, 2, 18), 7);   // 355 is -5
    EXPECT_FLOAT_EQ(WheelGeometry::Diff(342, 2, 18), 340); // exactly one unit before: kept
    EXPECT_FLOAT_EQ(WheelGeometry::Diff(10, 30, 18), 20);
}

} // namespace
} // namespace Tarvo::Lib
