#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipSampler.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/presentation/SceneDump.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"

#include "../tween/TweenTestAllocations.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Moves from x 0 to 2 over one second, fades its glow child out, swaps the coin's sprite halfway and
// calls CoinLanded at 0.75 s.
constexpr const char* kDrop = R"({"name": "drop", "length": 1,
  "events": [{"time": 0.75, "function": "CoinLanded", "int": 3}],
  "curves": [{"path": "", "type": "Transform", "property": "localPosition.x",
              "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                 {"time": 1, "value": 2, "inTangent": 2, "outTangent": 2}]}},
             {"path": "glow", "type": "SpriteRenderer", "property": "color.a",
              "curve": {"keys": [{"time": 0, "value": 1, "inTangent": -1, "outTangent": -1},
                                 {"time": 1, "value": 0, "inTangent": -1, "outTangent": -1}]}},
             {"path": "glow", "type": "GameObject", "property": "active",
              "curve": {"keys": [{"time": 0, "value": 1}, {"time": 0.89, "value": 1}, {"time": 0.9, "value": 0}]}}],
  "sprites": [{"path": "", "type": "SpriteRenderer", "keys": [{"time": 0, "sprite": "coin_0"}, {"time": 0.5, "sprite": "coin_1"}]}]})";

TEST(AnimationClip, ParsesLengthEventsAndCurves) {
    auto clip = AnimationClip::Parse(kDrop, "anim/drop.anim");
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_EQ(clip.value()->name(), "drop");
    EXPECT_EQ(clip.value()->length(), 1);
    ASSERT_EQ(clip.value()->events().size(), 1u);
    EXPECT_EQ(clip.value()->events()[0].intArgument, 3);
    EXPECT_EQ(clip.value()->curves().size(), 3u);
    EXPECT_EQ(clip.value()->curves()[1].property, ClipProperty::ColorA);
    EXPECT_FALSE(clip.value()->isLooping());
    // Without a length the last key or event ends it.
    auto derived = AnimationClip::Parse(R"({"events": [{"time": 1.5, "function": "Done"}],
        "curves": [{"type": "CanvasGroup", "property": "alpha", "curve": {"keys": [{"time": 0.5, "value": 1}]}}]})",
                                        "x");
    ASSERT_TRUE(derived) << derived.error();
    EXPECT_EQ(derived.value()->length(), 1.5f);
}

TEST(AnimationClip, ABadClipIsAnErrorNamingItAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"curves": [{"type": "Rigidbody", "property": "mass", "curve": {"keys": [{"time": 0}]}}]})",
         "unknown \"type\" 'Rigidbody'"},
        {R"({"curves": [{"type": "Transform", "property": "color.a", "curve": {"keys": [{"time": 0}]}}]})",
         "no animated property 'color.a'"},
        {R"({"curves": [{"type": "Transform", "property": "localScale.x", "curve": {"keys": []}}]})", "no keys"},
        {R"({"length": 1, "events": [{"time": 2, "function": "Late"}]})", "past the clip's length"},
        {R"({"events": [{"time": 0, "function": "Two", "int": 1, "float": 2}]})", "one argument at most"},
        {R"({"sprites": [{"type": "Transform", "keys": [{"time": 0, "sprite": "a"}]}]})", "sprites drive"},
        {R"({"wrapMode": "Bounce"})", "wrapMode"},
        {R"({"lenght": 1})", "unknown key \"lenght\""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto clip = AnimationClip::Parse(c.text, "anim/bad.anim");
        ASSERT_FALSE(clip) << c.text;
        EXPECT_NE(clip.error().find("anim/bad.anim"), std::string::npos) << clip.error();
        EXPECT_NE(clip.error().find(c.expected), std::string::npos) << clip.error();
        EXPECT_EQ(log.Count(LogType::Error), 1) << c.text;
    }
}

struct Coin : Component {
    std::vector<int> landed;
    void CoinLanded(int n) { landed.push_back(n); }
};

// A coin with a glow child and sprites in the atlas, driven by the controller "anim/Coin" whose
// state "drop" plays the clip asset anim/drop.anim from a bundle.
struct ClipFixture : ::testing::Test {
    Engine e;
    GameObject* coin = nullptr;
    GameObject* glow = nullptr;
    Coin* view = nullptr;
    ClipFixture() {
        RegisterAnimatorComponent();
        ComponentRegistry::Global().Register<Coin>(
            "Coin", [](ComponentBuilder<Coin>& b) { b.Method("CoinLanded", &Coin::CoinLanded); });
        SpriteAtlas::Current().Add(Sprite{"coin_0", "coins", {0, 0, 64, 64}});
        SpriteAtlas::Current().Add(Sprite{"coin_1", "coins", {64, 0, 64, 64}});
        const std::string drop = kDrop;
        const char* controller = R"({"name": "Coin", "defaultState": "idle",
          "parameters": [{"name": "drop", "type": "trigger"}],
          "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "drop", "clip": "drop"}],
          "transitions": [{"from": "idle", "to": "drop", "conditions": [{"parameter": "drop", "mode": "trigger"}]},
                          {"from": "drop", "to": "idle", "exitTime": 1, "duration": 0.5}]})";
        auto built = AssetBundle::Build(
            "coins", 1,
            {{"anim/Coin.json", AssetType::Controller, controller}, {"anim/drop.anim.json", AssetType::Text, drop}});
        EXPECT_TRUE(built.error.empty()) << built.error;
        Assets::Get().AddBundle(AssetBundle::LoadFromMemory(built.bytes, "coins").bundle);
        coin = GameObject::Create("Coin");
        glow = GameObject::Create("glow", coin);
        glow->AddComponent<SpriteRenderer>();
        coin->AddComponent<SpriteRenderer>();
        view = coin->AddComponent<Coin>();
    }
    Animator* AddAnimator() {
        auto* a = coin->AddComponent<Animator>();
        auto c = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, "anim/Coin");
        EXPECT_TRUE(c) << c.error();
        if (c) a->SetController(c.value());
        return a;
    }
    float X() const { return coin->transform()->localPosition().x; }
    float GlowAlpha() const { return glow->GetComponent<SpriteRenderer>()->color().a; }
    const std::string& SpriteName() const { return coin->GetComponent<SpriteRenderer>()->sprite().name; }
};

TEST_F(ClipFixture, AStateWithAClipAssetTakesItsLengthAndEvents) {
    auto c = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, "anim/Coin");
    ASSERT_TRUE(c) << c.error();
    const AnimatorState& drop = c.value()->States()[1];
    EXPECT_EQ(drop.length, 1);
    ASSERT_EQ(drop.events.size(), 1u);
    EXPECT_EQ(drop.events[0].function, "CoinLanded");
    EXPECT_EQ(drop.motion->name(), "drop");
    EXPECT_FALSE(drop.motion->empty());
    // A state without an asset plays a bare clip of its own length.
    const AnimatorState& idle = c.value()->States()[0];
    EXPECT_TRUE(idle.motion->empty());
    EXPECT_EQ(idle.motion->length(), 1);
}

TEST(AnimatorClips, ABadClipAssetOrADisagreeingLengthFailsTheControllerNamingIt) {
    struct Case {
        const char* state;
        const char* clip;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"name": "pop", "length": 2})", R"({"length": 1})", "differs from its clip's"},
        {R"({"name": "pop"})", R"({"curves": 3})", "clip 'pop': animation clip anim/pop.anim"},
        {R"({"name": "pop"})", nullptr, "\"length\" must be a number of seconds"},
    };
    RegisterAnimatorComponent();
    for (const Case& c : cases) {
        Engine e;
        std::vector<AssetBundleEntry> assets = {
            {"anim/Pop.json", AssetType::Controller, std::string(R"({"states": [)") + c.state + "]}"}};
        if (c.clip) assets.push_back({"anim/pop.anim.json", AssetType::Text, c.clip});
        auto built = AssetBundle::Build("pop", 1, assets);
        ASSERT_TRUE(built.error.empty()) << built.error;
        Assets::Get().AddBundle(AssetBundle::LoadFromMemory(built.bytes, "pop").bundle);
        LogCapture log;
        auto loaded = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, "anim/Pop");
        ASSERT_FALSE(loaded) << c.state;
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find("anim/Pop"), std::string::npos) << loaded.error();
    }
}

TEST_F(ClipFixture, AClipMovesFadesSwapsTheSpriteAndRaisesItsEventAtItsTime) {
    Animator* ani = AddAnimator();
    e.Step();
    ani->SetTrigger("drop");
    e.Step(); // enters "drop" and runs its first frame
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("drop"));
    EXPECT_NEAR(X(), 2.0f / 60, 1e-4f);
    EXPECT_NEAR(GlowAlpha(), 59.0f / 60, 1e-4f);
    EXPECT_EQ(SpriteName(), "coin_0");
    e.RunFrames(29); // 0.5 s
    EXPECT_NEAR(X(), 1, 1e-3f);
    EXPECT_NEAR(GlowAlpha(), 0.5f, 1e-3f);
    EXPECT_EQ(SpriteName(), "coin_1");
    EXPECT_TRUE(view->landed.empty());
    e.RunFrames(14); // 0.7333 s: a frame before the event
    EXPECT_TRUE(view->landed.empty());
    e.RunFrames(1); // 0.75 s
    EXPECT_EQ(view->landed, std::vector<int>{3});
    e.RunFrames(8); // 0.8833 s
    EXPECT_TRUE(glow->activeSelf());
    e.RunFrames(1); // 0.9 s: the glow goes off
    EXPECT_FALSE(glow->activeSelf());
    e.RunFrames(6);
    EXPECT_NEAR(X(), 2, 1e-3f);
    EXPECT_EQ(view->landed.size(), 1u);
}

TEST_F(ClipFixture, ReportsTheCurrentAndNextClipsWithTheirLengthsAndWeights) {
    Animator* ani = AddAnimator();
    e.Step();
    auto idle = ani->GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(idle.size(), 1u);
    EXPECT_EQ(idle[0].clip->name(), "idle");
    EXPECT_EQ(idle[0].weight, 1);
    EXPECT_EQ(ani->GetNextAnimatorClipInfoCount(0), 0);
    ani->SetTrigger("drop");
    e.RunFrames(61); // past the end of "drop": crossfading to idle for 0.5 s
    ASSERT_TRUE(ani->IsInTransition(0));
    auto current = ani->GetCurrentAnimatorClipInfo(0);
    auto next = ani->GetNextAnimatorClipInfo(0);
    ASSERT_EQ(current.size(), 1u);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(current[0].clip->name(), "drop");
    EXPECT_EQ(current[0].clip->length(), 1);
    EXPECT_EQ(next[0].clip->name(), "idle");
    EXPECT_NEAR(next[0].weight + current[0].weight, 1, 1e-5f);
    EXPECT_GT(next[0].weight, 0);
    EXPECT_LT(next[0].weight, 0.1f);
    EXPECT_EQ(ani->GetNextAnimatorStateInfo(0).length, 1);
    EXPECT_TRUE(ani->GetNextAnimatorStateInfo(0).loop);
    e.RunFor(0.5);
    EXPECT_FALSE(ani->IsInTransition(0));
    EXPECT_TRUE(ani->GetNextAnimatorClipInfo(0).empty());
}

TEST_F(ClipFixture, TheRecorderPlaysBackWhatItRecorded) {
    Animator* ani = AddAnimator();
    e.Step();
    ani->StartRecording(500);
    EXPECT_EQ(ani->recorderMode(), AnimatorRecorderMode::Record);
    ani->SetTrigger("drop");
    std::vector<std::pair<float, int>> seen; // (recording time, state)
    for (int i = 0; i < 90; ++i) {
        e.Step();
        seen.emplace_back(ani->recorderStopTime(), ani->GetCurrentAnimatorStateInfo(0).fullPathHash);
    }
    ani->StopRecording();
    EXPECT_EQ(ani->recorderMode(), AnimatorRecorderMode::Offline);
    EXPECT_EQ(ani->recorderStartTime(), 0);
    EXPECT_NEAR(ani->recorderStopTime(), 1.5f, 1e-4f);
    EXPECT_EQ(ani->playbackTime(), -1);

    ani->StartPlayback();
    EXPECT_EQ(ani->recorderMode(), AnimatorRecorderMode::Playback);
    EXPECT_EQ(ani->playbackTime(), 0);
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    for (std::size_t i : {0u, 20u, 45u, 60u, 89u}) {
        ani->SetPlaybackTime(seen[i].first);
        EXPECT_EQ(ani->GetCurrentAnimatorStateInfo(0).fullPathHash, seen[i].second) << i;
    }
    // Shown on the object too: half a second into the drop has x at 1.
    ani->SetPlaybackTime(seen[29].first);
    e.Step();
    EXPECT_NEAR(X(), 1, 1e-3f);
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("drop"));
    // Playback holds still while frames pass and fires no events.
    const std::size_t landed = view->landed.size();
    e.RunFrames(30);
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("drop"));
    EXPECT_EQ(view->landed.size(), landed);
    // Times outside the recording clamp to it.
    ani->SetPlaybackTime(99);
    EXPECT_NEAR(ani->playbackTime(), 1.5f, 1e-4f);
    ani->SetPlaybackTime(-1);
    EXPECT_EQ(ani->playbackTime(), 0);
    ani->StopPlayback();
    e.Step();
    EXPECT_EQ(ani->recorderMode(), AnimatorRecorderMode::Offline);
    EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("idle")); // live again, where the controller was
}

TEST_F(ClipFixture, TheRecorderKeepsOnlyTheNewestFrames) {
    Animator* ani = AddAnimator();
    ani->StartRecording(10);
    e.RunFrames(30);
    ani->StopRecording();
    EXPECT_NEAR(ani->recorderStopTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(ani->recorderStartTime(), 21.0f / 60, 1e-4f); // 10 frames: 21/60 to 30/60
    LogCapture log;
    Animator* fresh = GameObject::Create("Other")->AddComponent<Animator>();
    fresh->StartRecording(5); // no controller: nothing to record
    fresh->StartPlayback();
    fresh->SetPlaybackTime(1);
    EXPECT_EQ(fresh->recorderMode(), AnimatorRecorderMode::Offline);
    EXPECT_EQ(log.Count(LogType::Warning), 3);
}

TEST_F(ClipFixture, TheDumpShowsTheStateAndItsClipTime) {
    Animator* ani = AddAnimator();
    ani->SetTrigger("drop");
    e.RunFrames(15); // 0.25 s of drop
    const std::string text = SceneDump::Text(coin);
    EXPECT_NE(text.find("ani=drop@0.25"), std::string::npos) << text;
    EXPECT_NEAR(SceneDump::Json(coin)["parts"]["clipTime"].get<float>(), 0.25f, 1e-3f);
    ani->StartRecording(0);
    e.Step();
    ani->StopRecording();
    ani->StartPlayback();
    EXPECT_NE(SceneDump::Text(coin).find("ani=drop@0.25(playback)"), std::string::npos) << SceneDump::Text(coin);
}

TEST_F(ClipFixture, AMissingTargetIsWarnedOnceAndSkipped) {
    glow->transform()->SetParent(nullptr); // the clip's "glow" path no longer resolves
    LogCapture log;
    Animator* ani = AddAnimator();
    ani->SetTrigger("drop");
    e.RunFrames(30);
    EXPECT_NEAR(X(), 1, 1e-3f);
    EXPECT_EQ(log.Count(LogType::Warning), 2) << "the colour curve and the active curve, once each";
    EXPECT_TRUE(log.Contains(LogType::Warning, "anim/drop.anim on 'Coin': no SpriteRenderer at 'glow'"));
}

TEST_F(ClipFixture, SamplingAPlayingClipAllocatesNothing) {
    Animator* ani = AddAnimator();
    ani->SetTrigger("drop");
    e.RunFrames(2); // bound on its first frame
    test::StartCountingAllocations();
    e.RunFrames(25); // up to 0.45 s: position, colour and on/off curves, before the event
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    EXPECT_EQ(SpriteName(), "coin_0");
}

TEST(ClipSampler, ABlendMovesAShareOfTheWayAndDeadTargetsAreSkipped) {
    Engine e;
    auto clip = AnimationClip::Parse(R"({"curves": [
        {"type": "CanvasGroup", "property": "alpha", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 0}]}},
        {"path": "child", "type": "Transform", "property": "localScale.y", "curve": {"keys": [{"time": 0, "value": 3}]}}]})",
                                     "fade");
    ASSERT_TRUE(clip) << clip.error();
    GameObject* root = GameObject::Create("Panel");
    auto* group = root->AddComponent<CanvasGroup>();
    GameObject* child = GameObject::Create("child", root);
    ClipSampler s;
    s.Bind(clip.value(), root);
    EXPECT_TRUE(s.IsBoundTo(clip.value().get(), root));
    s.Sample(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    EXPECT_FLOAT_EQ(child->transform()->localScale().y, 1.5f);
    e.DestroyImmediate(child);
    s.Sample(0.5f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
}

} // namespace
} // namespace engine
