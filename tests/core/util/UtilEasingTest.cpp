/*
 * Compares the easing curves of UtilEasing and LibEasing with values worked out by hand from their
 * formulas. The float curves share one signature, so a single table drives them all at four times;
 * the double and unit-range functions are checked one by one.
 */
#include "core/util/UtilEasing.h"
#include "core/util/LibEasing.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarvo::Lib {
namespace {

using Curve = float (*)(float, float, float, float);

// Each curve from b = 10 over c = 20 in d = 2 seconds, at the start, a quarter, half way and the end.
TEST(UtilEasing, CurvesAtFixedPoints) {
    struct Row {
        const char* name;
        Curve curve;
        float at0, atQuarter, atHalf, atEnd;
    };
    // The fractions follow from t / d: at a quarter, ease-in gives 20 * (1/4)^5 = 20/1024, and
    // ease-out lacks 20 * (3/4)^5 = 20 * 243/1024 of the end value. The in-out forms run a full
    // curve over each half, hence 10 * (1/2)^5 = 10/32. The sine factors are sin(pi/8) and
    // sin(pi/4).
    const std::vector<Row> rows = {
        {"QuintEaseIn", UtilEasing::QuintEaseIn, 10.0f, 10.0f + 20.0f / 1024.0f, 10.0f + 20.0f / 32.0f, 30.0f},
        {"QuintEaseOut", UtilEasing::QuintEaseOut, 10.0f, 30.0f - 20.0f * 243.0f / 1024.0f, 30.0f - 20.0f / 32.0f,
         30.0f},
        {"QuintEaseInOut", UtilEasing::QuintEaseInOut, 10.0f, 10.0f + 10.0f / 32.0f, 20.0f, 30.0f},
        {"QuintEaseOutIn", UtilEasing::QuintEaseOutIn, 10.0f, 20.0f - 10.0f / 32.0f, 20.0f, 30.0f},
        {"SineEaseOut", UtilEasing::SineEaseOut, 10.0f, 10.0f + 20.0f * 0.38268343f, 10.0f + 20.0f * 0.70710678f,
         30.0f},
        {"LibEasing::QuintEaseIn", LibEasing::QuintEaseIn, 10.0f, 10.0f + 20.0f / 1024.0f, 10.0f + 20.0f / 32.0f,
         30.0f},
        {"LibEasing::QuintEaseOutIn", LibEasing::QuintEaseOutIn, 10.0f, 20.0f - 10.0f / 32.0f, 20.0f, 30.0f},
    };
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(r.curve(0.0f, 10.0f, 20.0f, 2.0f), r.at0) << r.name;
        EXPECT_FLOAT_EQ(r.curve(0.5f, 10.0f, 20.0f, 2.0f), r.atQuarter) << r.name;
        EXPECT_FLOAT_EQ(r.curve(1.0f, 10.0f, 20.0f, 2.0f), r.atHalf) << r.name;
        EXPECT_FLOAT_EQ(r.curve(2.0f, 10.0f, 20.0f, 2.0f), r.atEnd) << r.name;
    }
}

TEST(UtilEasing, DoubleAndUnitCurves) {
    EXPECT_DOUBLE_EQ(UtilEasing::QuintEaseInOut2(0.0, 10.0, 20.0, 2.0), 10.0);
    EXPECT_DOUBLE_EQ(UtilEasing::QuintEaseInOut2(0.5, 10.0, 20.0, 2.0), 10.0 + 10.0 / 32.0);
    EXPECT_DOUBLE_EQ(UtilEasing::QuintEaseInOut2(1.0, 10.0, 20.0, 2.0), 20.0);
    EXPECT_DOUBLE_EQ(LibEasing::QuintEaseInOut2(2.0, 10.0, 20.0, 2.0), 30.0);
    // The points fit 1 - (1 - t)^2: at 0.5 that is 1 - 0.25 = 0.75.
    const std::vector<std::pair<float, float>> easeOut = {{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
    for (auto [t, v] : easeOut) EXPECT_FLOAT_EQ(UtilEasing::EaseOut(t), v);
    EXPECT_FLOAT_EQ(UtilEasing::Flip(0.25f), 0.75f);
    // Flipping twice leads back to the input, though only up to float rounding, which the
    // comparison allows for.
    EXPECT_FLOAT_EQ(UtilEasing::Flip(UtilEasing::Flip(0.3f)), 0.3f);
}

} // namespace
} // namespace Tarvo::Lib
