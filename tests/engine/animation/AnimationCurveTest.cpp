#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// v = t - 1 on [1, 3]: tangents equal to the slope make each Hermite segment the straight line.
AnimationCurve Ramp(WrapMode pre, WrapMode post) {
    AnimationCurve c({{3, 2, 1, 1}, {1, 0, 1, 1}});
    c.preWrapMode = pre;
    c.postWrapMode = post;
    return c;
}

TEST(AnimationCurve, EvaluatesAtKeysBetweenThemAndPastBothEndsInEachWrapMode) {
    struct Row {
        WrapMode mode;
        float time;
        float value;
    };
    const Row rows[] = {
        {WrapMode::Clamp, 1, 0},          {WrapMode::Clamp, 3, 2},          {WrapMode::Clamp, 2, 1},
        {WrapMode::Clamp, 1.5f, 0.5f},    {WrapMode::Clamp, 0, 0},          {WrapMode::Clamp, -10, 0},
        {WrapMode::Clamp, 4, 2},          {WrapMode::ClampForever, 9, 2},   {WrapMode::Default, 0.5f, 0},
        {WrapMode::Loop, 0, 1},           {WrapMode::Loop, 0.5f, 1.5f},     {WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::Loop, 4, 1},           {WrapMode::Loop, 7.25f, 0.25f},   {WrapMode::PingPong, 0, 1},
        {WrapMode::PingPong, 0.5f, 0.5f}, {WrapMode::PingPong, 3.5f, 1.5f}, {WrapMode::PingPong, 4, 1},
        {WrapMode::PingPong, 5.5f, 0.5f}, {WrapMode::PingPong, 7, 2},
    };
    for (const Row& r : rows) {
        const AnimationCurve c = Ramp(r.mode, r.mode);
        EXPECT_NEAR(c.Evaluate(r.time), r.value, 1e-5f) << "mode " << static_cast<int>(r.mode) << " at " << r.time;
    }
}

TEST(AnimationCurve, FlatTangentsEaseAndAnInfiniteTangentSteps) {
    AnimationCurve ease({{0, 0, 0, 0}, {1, 1, 0, 0}});
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f); // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(ease.Evaluate(0.75f), 0.84375f);
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({{0, 3, 0, inf}, {1, 7, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 3);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 7);
}

TEST(AnimationCurve, PreAndPostWrapActIndependently) {
    const AnimationCurve c = Ramp(WrapMode::Loop, WrapMode::Clamp);
    EXPECT_NEAR(c.Evaluate(0.5f), 1.5f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(3.5f), 2, 1e-5f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve none;
    EXPECT_EQ(none.Evaluate(1), 0);
    AnimationCurve one({{2, 5, 0, 0}});
    for (float t : {-1.0f, 2.0f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 5);
}

TEST(AnimationCurve, KeysStaySortedAndATakenTimeIsRefused) {
    AnimationCurve c;
    EXPECT_EQ(c.AddKey(2, 1), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 5), 1);
    EXPECT_EQ(c.AddKey(1, 9), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[1].value, 5);
    EXPECT_TRUE(c.RemoveKey(0));
    EXPECT_FALSE(c.RemoveKey(5));
    EXPECT_EQ(c.startTime(), 1);
    EXPECT_EQ(c.endTime(), 2);
}

TEST(AnimationCurve, LinearLineHoldsItsSlope) {
    const AnimationCurve c = AnimationCurve::Linear(0, 0.5f, 2, 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.3f), 0.5f);
    const AnimationCurve up = AnimationCurve::Linear(0, 0, 2, 1);
    EXPECT_FLOAT_EQ(up.Evaluate(0.5f), 0.25f);
}

TEST(AnimationCurve, HitsEachKeyOfALongCurveExactly) {
    const std::vector<Keyframe> keys = {{0.000007780734f, -0.4416301f, 0, 0},
                                        {0.4310643f, 1.113406f, 0.2280953f, 0.2280953f},
                                        {0.5258899f, 1.229086f, -0.1474274f, -0.1474274f},
                                        {0.6136486f, 1.113075f, 0.005268873f, 0.005268873f},
                                        {0.9367767f, -0.4775873f, -3.890693f, -3.890693f},
                                        {1.144408f, -0.4976555f, 0, 0}};
    AnimationCurve c(keys);
    c.preWrapMode = c.postWrapMode = WrapMode::Loop;
    for (const Keyframe& k : keys) EXPECT_NEAR(c.Evaluate(k.time), k.value, 1e-5f) << k.time;
    const float span = keys.back().time - keys.front().time;
    EXPECT_NEAR(c.Evaluate(keys[2].time + span), keys[2].value, 1e-4f);
}

TEST(AnimationCurve, ReadsAndWritesASceneValue) {
    LoadContext ctx;
    AnimationCurve c;
    FieldCodec<AnimationCurve>::Read(
        c, Json::parse(R"({"keys": [{"time": 2, "value": 1}, {"time": 0, "value": 0.5, "outTangent": 1}],
                           "preWrapMode": "PingPong", "postWrapMode": "Loop"})"),
        ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    ASSERT_EQ(c.length(), 2);
    EXPECT_EQ(c.keys()[0].outTangent, 1);
    EXPECT_EQ(c.preWrapMode, WrapMode::PingPong);
    EXPECT_EQ(c.postWrapMode, WrapMode::Loop);
    WriteContext w;
    AnimationCurve back;
    FieldCodec<AnimationCurve>::Read(back, FieldCodec<AnimationCurve>::Write(c, w), ctx);
    EXPECT_FALSE(ctx.failed());
    EXPECT_EQ(back, c);
}

TEST(AnimationCurve, AStepSurvivesASceneDescription) {
    LoadContext ctx;
    AnimationCurve c;
    FieldCodec<AnimationCurve>::Read(
        c, Json::parse(R"({"keys": [{"time": 0, "value": 1, "outTangent": "Infinity"}, {"time": 1, "value": 0}]})"),
        ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(c.Evaluate(0.99f), 1);
    EXPECT_EQ(c.Evaluate(1), 0);
    WriteContext w;
    const Json written = FieldCodec<AnimationCurve>::Write(c, w);
    EXPECT_EQ(written["keys"][0]["outTangent"], "Infinity");
    AnimationCurve back;
    FieldCodec<AnimationCurve>::Read(back, written, ctx);
    EXPECT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(back, c);
    LoadContext bad;
    FieldCodec<AnimationCurve>::Read(back, Json::parse(R"({"keys": [{"time": 0, "outTangent": "steep"}]})"), bad);
    EXPECT_TRUE(bad.failed());
}

TEST(AnimationCurve, ABadSceneValueFailsAndKeepsTheCurve) {
    const AnimationCurve before = AnimationCurve::Linear(0, 0, 1, 1);
    for (const char* text : {R"({"keys": [{"time": 1}, {"time": 1}]})", R"({"keys": 3})", R"({"key": []})",
                             R"({"keys": [], "postWrapMode": "Bounce"})"}) {
        LoadContext ctx;
        AnimationCurve c = before;
        FieldCodec<AnimationCurve>::Read(c, Json::parse(text), ctx);
        EXPECT_TRUE(ctx.failed()) << text;
        EXPECT_EQ(c, before) << text;
    }
}

} // namespace
} // namespace engine
