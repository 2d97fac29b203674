#include "engine/animation/Animation.h"
#include "engine/EngineComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/presentation/SceneDump.h"

#include "../tween/TweenTestAllocations.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// x from 0 to 1 over half a second, with a beat at 0 and at 0.25 s.
constexpr const char* kShake = R"({"name": "shake", "length": 0.5,
  "events": [{"time": 0, "function": "Beat", "int": 0}, {"time": 0.25, "function": "Beat", "int": 1}],
  "curves": [{"type": "Transform", "property": "localPosition.x",
              "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                 {"time": 0.5, "value": 1, "inTangent": 2, "outTangent": 2}]}}]})";

struct Money : Component {
    std::vector<int> beats;
    void Beat(int n) { beats.push_back(n); }
};

std::shared_ptr<const AnimationClip> Clip(const std::string& text, const std::string& name) {
    auto c = AnimationClip::Parse(text, name);
    EXPECT_TRUE(c) << c.error();
    return c ? c.value() : nullptr;
}

struct AnimationFixture : ::testing::Test {
    Engine e;
    GameObject* go = GameObject::Create("txtMoney");
    Money* money = nullptr;
    Animation* anim = nullptr;
    AnimationFixture() {
        ComponentRegistry::Global().Register<Money>("Money",
                                                    [](ComponentBuilder<Money>& b) { b.Method("Beat", &Money::Beat); });
        money = go->AddComponent<Money>();
        anim = go->AddComponent<Animation>();
        anim->AddClip(Clip(kShake, "shake"), "shake");
    }
    float X() const { return go->transform()->localPosition().x; }
};

TEST_F(AnimationFixture, PlaysByNameOnceAndStopsHoldingTheLastFrame) {
    EXPECT_FALSE(anim->isPlaying());
    ASSERT_TRUE(anim->Play("shake"));
    EXPECT_TRUE(anim->IsPlaying("shake"));
    EXPECT_TRUE(anim->isPlaying());
    e.RunFrames(15);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_EQ(money->beats, (std::vector<int>{0, 1}));
    EXPECT_NEAR(anim->State("shake")->normalizedTime(), 0.5f, 1e-4f);
    e.RunFrames(14);
    EXPECT_TRUE(anim->IsPlaying("shake"));
    e.RunFrames(1);
    EXPECT_FALSE(anim->IsPlaying("shake"));
    EXPECT_NEAR(X(), 1, 1e-4f);
    e.RunFrames(10);
    EXPECT_NEAR(X(), 1, 1e-4f);
    EXPECT_EQ(money->beats.size(), 2u);
    // Played again after it ended, it starts over.
    anim->Play();
    e.Step();
    EXPECT_NEAR(X(), 2.0f / 60, 1e-4f);
    EXPECT_EQ(money->beats.size(), 3u);
}

TEST_F(AnimationFixture, PlayingAPlayingClipGoesOnAndStopRewinds) {
    anim->Play("shake");
    e.RunFrames(6);
    anim->Play("shake");
    e.RunFrames(6);
    EXPECT_NEAR(anim->State("shake")->time, 0.2f, 1e-4f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->State("shake")->time, 0);
    LogCapture log;
    EXPECT_FALSE(anim->Play("wobble"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "no clip 'wobble'"));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationFixture, WrapModesLoopPingPongAndClampForever) {
    struct Row {
        WrapMode mode;
        int frames;
        float x;
        bool playing;
    };
    const Row rows[] = {
        {WrapMode::Loop, 45, 0.5f, true},     // 0.75 s: a quarter into the second loop
        {WrapMode::PingPong, 45, 0.5f, true}, // on the way back
        {WrapMode::PingPong, 39, 0.7f, true}, // 0.65 s: 0.35 into the clip
        {WrapMode::ClampForever, 45, 1, true}, {WrapMode::Once, 45, 1, false},
    };
    for (const Row& r : rows) {
        anim->Stop();
        anim->State("shake")->wrapMode = r.mode;
        anim->Play("shake");
        e.RunFrames(r.frames);
        EXPECT_NEAR(X(), r.x, 1e-4f) << static_cast<int>(r.mode);
        EXPECT_EQ(anim->isPlaying(), r.playing) << static_cast<int>(r.mode);
    }
}

TEST_F(AnimationFixture, EventsFireOnEachLoopAndBothWaysOfAPingPong) {
    anim->State("shake")->wrapMode = WrapMode::Loop;
    anim->Play("shake");
    e.RunFrames(61); // 1.0167 s: loops start at 0, 0.5 and 1
    EXPECT_EQ(money->beats, (std::vector<int>{0, 1, 0, 1, 0}));
    money->beats.clear();
    anim->Stop();
    anim->State("shake")->wrapMode = WrapMode::PingPong;
    anim->Play("shake");
    e.RunFrames(45); // forward 0..0.5 (beats 0, 1), back to 0.25 at 0.75 s (beat 1)
    EXPECT_EQ(money->beats, (std::vector<int>{0, 1, 1}));
    e.RunFrames(15); // back at 0 at 1 s (beat 0)
    EXPECT_EQ(money->beats, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(AnimationFixture, AnEventThatStopsTheClipEndsItsStep) {
    struct Stopper : Component {
        void Beat(int) { GetComponent<Animation>()->Stop(); }
    };
    ComponentRegistry::Global().Register<Stopper>(
        "Stopper", [](ComponentBuilder<Stopper>& b) { b.Method("Beat", &Stopper::Beat); });
    go->AddComponent<Stopper>();
    anim->Play("shake");
    e.Step();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(money->beats, std::vector<int>{0});
    e.RunFrames(20);
    EXPECT_EQ(money->beats, std::vector<int>{0});
}

TEST_F(AnimationFixture, PlayingStepsAllocateNothing) {
    anim->State("shake")->wrapMode = WrapMode::Loop;
    anim->Play("shake");
    e.RunFrames(2);
    money->beats.reserve(100);
    test::StartCountingAllocations();
    e.RunFrames(20);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

TEST_F(AnimationFixture, TheDumpShowsThePlayingClipAndItsTime) {
    EXPECT_EQ(SceneDump::Text(go), "txtMoney (0,0)\n");
    anim->Play("shake");
    e.RunFrames(6);
    EXPECT_EQ(SceneDump::Text(go), "txtMoney (0.2,0) anim=shake@0.1\n");
}

TEST(AnimationScene, ASceneAnimationLoadsItsClipsAndPlaysTheDefaultWhenEnabled) {
    Engine e;
    RegisterEngineComponents();
    auto built = AssetBundle::Build("top", 1,
                                    {{"anim/shake.anim.json", AssetType::Text, kShake},
                                     {"anim/blink.anim.json", AssetType::Text, R"({"name": "blink", "length": 1})"}});
    ASSERT_TRUE(built.error.empty()) << built.error;
    Assets::Get().AddBundle(AssetBundle::LoadFromMemory(built.bytes, "top").bundle);
    const char* scene = R"({"objects": [{"name": "txtMoney", "components": [
        {"type": "Animation", "fields": {"clip": "anim/shake.anim", "clips": ["anim/shake.anim", "anim/blink.anim"],
                                         "wrapMode": "Loop"}}]},
      {"name": "Idle", "components": [{"type": "Animation", "fields": {"clip": "anim/blink.anim", "playAutomatically": false}}]}]})";
    auto loaded = e.scenes().LoadSceneFromText({scene, "top.json", -1}, "Top", LoadSceneMode::Single);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    auto* anim = GameObject::Find("txtMoney")->GetComponent<Animation>();
    EXPECT_EQ(anim->GetClipCount(), 2);
    EXPECT_TRUE(anim->IsPlaying("shake"));
    EXPECT_NE(anim->GetClip("blink"), nullptr);
    e.RunFrames(45);
    EXPECT_TRUE(anim->IsPlaying("shake")); // the component's wrap mode loops it
    EXPECT_FALSE(GameObject::Find("Idle")->GetComponent<Animation>()->isPlaying());

    LogCapture log;
    const char* bad =
        R"({"objects": [{"name": "B", "components": [{"type": "Animation", "fields": {"clip": "anim/none.anim"}}]}]})";
    ASSERT_TRUE(e.scenes().LoadSceneFromText({bad, "bad.json", -1}, "Bad", LoadSceneMode::Single).ok());
    EXPECT_TRUE(log.Contains(LogType::Error, "anim/none.anim"));
    EXPECT_EQ(GameObject::Find("B")->GetComponent<Animation>()->GetClipCount(), 0);
}

} // namespace
} // namespace engine
