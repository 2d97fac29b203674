#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Values at the midpoint and a few interior points, worked out by hand from the formulas.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.29289322f},
    {Ease::OutSine, 0.5f, 0.70710678f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.5f, 0.5f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.13397460f},
    {Ease::OutCirc, 0.5f, 0.86602540f},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InBack, 0.5f, -0.08769750f},
    {Ease::OutBack, 0.5f, 1.08769750f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InOutElastic, 0.25f, 0.011969444f},
    {Ease::InOutElastic, 0.75f, 0.98803056f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.25f, 0.47265625f},
    {Ease::InOutBounce, 0.5f, 0.5f},
    // progress outside [0, 1] is clamped, so a late step never overshoots the end
    {Ease::OutQuad, 1.5f, 1.0f},
    {Ease::InQuad, -0.5f, 0.0f},
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, ValuesAtMidpointAndInteriorPoints) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

TEST(Ease, EveryEaseHasAMidpointRowInTheTable) {
    for (Ease e : kAll) {
        bool found = false;
        for (const auto& c : kCases) found = found || (c.ease == e && c.t == 0.5f);
        EXPECT_TRUE(found) << EaseName(e);
    }
}

TEST(Ease, InAndOutFormsMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart},   {Ease::InQuint, Ease::OutQuint}, {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},     {Ease::InBack, Ease::OutBack},   {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce},
    };
    for (auto [in, out] : pairs) {
        SCOPED_TRACE(EaseName(in));
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) EXPECT_NEAR(Evaluate(in, t), 1 - Evaluate(out, 1 - t), 2e-6f);
    }
}

} // namespace
} // namespace engine
