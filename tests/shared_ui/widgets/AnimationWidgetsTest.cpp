/*
 * Exercises components that watch, relay or drive animations, by calling them directly, advancing
 * the test engine's clock and then checking reports, log lines, played clips, event calls or
 * animator parameters. Components that depend on an Animator or on their settings are assembled on
 * an inactive object, so that their start-up code finds everything in place. Part of the state
 * lies outside the components: the sound type, the relay parameter and the game data are reached
 * through static or global accessors, so a test sets them before the call that reads them. Time
 * matters throughout, because reports, late sounds and shuffled states appear only after the
 * engine has run.
 */
#include "shared_ui/sound/SoundFixture.h"

#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/base/Log.h"
#include "shared_ui/widgets/AnimCheck.h"
#include "shared_ui/widgets/AnimSoundEvent.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "shared_ui/widgets/PlayRandomAnimation.h"

namespace Tarvo::Lib {
namespace {

// The object stays inactive until the controller is set, so the Animator never comes up without
// one. Passing false for active leaves it off, which lets the caller add further components before
// the first activation; the caller must then switch it on itself. A failed parse is recorded as a
// test failure but does not stop the function.
engine::Animator* MakeAnimator(const char* name, const char* controllerJson, bool active = true) {
    auto parsed = engine::AnimatorController::Parse(controllerJson, name);
    EXPECT_TRUE(parsed.controller);
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* ani = go->AddComponent<engine::Animator>();
    ani->SetController(parsed.controller);
    if (active) go->SetActive(true);
    return ani;
}

class AnimCheckTest : public testing::SharedUiFixture {
protected:
    // AnimCheck is added while the object is still off, so it comes up together with an Animator
    // that already has its controller; the first test relies on this when it expects anim to be
    // filled. The state length of 1.2 s is the base of the waiting times below.
    AnimCheckTest() {
        engine::Animator* ani = MakeAnimator(
            "Coin", R"({"name": "Coin", "defaultState": "fly", "states": [{"name": "fly", "length": 1.2}]})", false);
        check = ani->gameObject()->AddComponent<AnimCheck>();
        ani->gameObject()->SetActive(true);
    }
    AnimCheck* check = nullptr;
};

TEST_F(AnimCheckTest, AnAnimationThatDoesNotEndIsReportedHalfASecondAfterItsLength) {
    EXPECT_TRUE(check->anim);
    engine::LogCapture log;
    check->StartAni("fly");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Coin fly start"));
    // The report is due after 1.7 s, so at 1.6 s the check must still be pending. The further 0.2
    // s brings the clock to 1.8 s, past the limit even with the extra frame at the start.
    e.RunFor(1.6); // one frame, then 1.2 + 0.5 s
    EXPECT_TRUE(channel->reports.empty());
    EXPECT_TRUE(check->isplay);
    e.RunFor(0.2);
    ASSERT_EQ(channel->reports.size(), 1u);
    EXPECT_EQ(channel->reports[0], "Coin anim fly not finish");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Coin anim fly not finish"));
    EXPECT_TRUE(log.Contains("wait time 1.7"));
    EXPECT_FALSE(check->isplay);
    EXPECT_TRUE(check->statename.empty());
}

TEST_F(AnimCheckTest, AnEndedOrSwitchedOffAnimationIsNotReported) {
    check->StartAni("fly");
    // EndAni comes at 1 s, before the 1.7 s limit. The two seconds that follow carry the clock
    // well beyond that limit, so a wait that was not cancelled would show up as a report.
    e.RunFor(1);
    check->EndAni("fly");
    e.RunFor(2);
    EXPECT_TRUE(channel->reports.empty());
    check->StartAni("fly");
    e.RunFor(0.5);
    // Switching the object off has to drop the pending check for good. About 1.2 s of the wait is
    // left here, and after switching on again the test runs for 2 s, so a wait that survived or
    // restarted would be seen.
    check->gameObject()->SetActive(false);
    EXPECT_FALSE(check->isplay);
    check->gameObject()->SetActive(true);
    e.RunFor(2);
    EXPECT_TRUE(channel->reports.empty());
}

class AnimSoundTest : public testing::SoundFixture {
protected:
    AnimSoundTest() { Up(); }
};

// Each kind with its index plays that clip through the sound manager; None plays nothing.
TEST_F(AnimSoundTest, AnimationSoundEventsPlayTheClipOfTheirKind) {
    struct Row {
        WaveUseType type;
        int index;
        std::vector<std::string> clips;
    };
    auto* relay = engine::GameObject::Create("Relay")->AddComponent<AnimSoundEvent>();
    // The log is cleared for each row, so a clip can only come from that row's call. The closing
    // None row must produce an empty list, and it must also leave the indices stored by the bonus
    // and plot rows unchanged, which the checks after the loop read.
    for (const Row& r : {Row{WaveUseType::BonusWav, 2, {"bonus2"}}, Row{WaveUseType::PlotWav, 1, {"plot1"}},
                         Row{WaveUseType::SymbolWav, 0, {"symbol0"}}, Row{WaveUseType::None, 1, {}}}) {
        audioLog().Clear();
        relay->type = r.type;
        relay->wavId = r.index;
        relay->PlaySound();
        EXPECT_EQ(OneShots("Sound"), r.clips) << static_cast<int>(r.type);
    }
    EXPECT_EQ(gd().bonusWav, 2);
    EXPECT_EQ(gd().plotWav, 1);
    // A value outside the kinds raises the play with the code already set.
    audioLog().Clear();
    // The play type is static state, not a field of the relay, so it has to be set before the
    // call. With 7 no kind matches and the preset hit type decides the clip.
    SoundManager::type() = PlayType::Sound_Hit;
    relay->type = static_cast<WaveUseType>(7);
    relay->PlaySound();
    EXPECT_EQ(OneShots("Sound"), std::vector<std::string>{"hit"});
}

TEST_F(AnimSoundTest, TheNewRelayWaitsAFrameForItsKind) {
    auto* relay = engine::GameObject::Create("Relay")->AddComponent<AnimSoundEvent_new>();
    relay->type = WaveUseType::PlotWav;
    relay->PlaySound(1);
    EXPECT_EQ(OneShots("Sound"), std::vector<std::string>{"plot1"}) << "at once with a kind";
    audioLog().Clear();
    // With no kind at the time of the call, the relay remembers index 2 and looks at the kind
    // again a frame later. The kind set in between therefore decides the clip, giving bonus2.
    relay->type = WaveUseType::None;
    relay->PlaySound(2);
    relay->type = WaveUseType::BonusWav; // set by the scene within the frame
    EXPECT_TRUE(OneShots("Sound").empty());
    e.Step();
    EXPECT_EQ(OneShots("Sound"), std::vector<std::string>{"bonus2"});
    audioLog().Clear();
    // The kind is still None when the wait ends, so the request lapses. Three frames are run to
    // show that it is not tried again later.
    relay->type = WaveUseType::None;
    relay->PlaySound(0);
    e.RunFrames(3);
    EXPECT_TRUE(OneShots("Sound").empty());
}

class AnimationEventTest : public testing::SharedUiFixture {
protected:
    // The listeners write to two separate lists, so a test can check both which event fired and in
    // what order. With two entries in otherEvents, 0 and 1 are the valid parameter values.
    AnimationEventTest() {
        relay = engine::GameObject::Create("Relay")->AddComponent<AnimationEvent>();
        relay->selectAfterEvent.AddListener([this](int v) { selected.push_back(v); });
        relay->otherEvents.resize(2);
        relay->otherEvents[0].AddListener([this] { other.push_back(0); });
        relay->otherEvents[1].AddListener([this] { other.push_back(1); });
    }
    AnimationEvent* relay = nullptr;
    std::vector<int> selected, other;
};

// The parameter is static and thus shared by all relays; -1 stands for no choice made.
TEST_F(AnimationEventTest, TheParameterStartsAtMinusOneInEachRun) { EXPECT_EQ(AnimationEvent::param(), -1); }

TEST_F(AnimationEventTest, PlayEventTakesTheParameterOrWhileItIsMinusOneTheQueue) {
    // A parameter of 1 is passed on directly and leaves the queue alone. Once it is back at -1,
    // each call takes the front entry, first 3 and then 4. The fourth call finds the queue empty,
    // logs one warning and raises no event.
    relay->paramet = {3, 4};
    AnimationEvent::param() = 1;
    relay->PlayEvent();
    AnimationEvent::param() = -1;
    relay->PlayEvent();
    relay->PlayEvent();
    engine::LogCapture log;
    relay->PlayEvent(); // nothing left to relay
    EXPECT_EQ(selected, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
    EXPECT_TRUE(relay->paramet.empty());
}

TEST_F(AnimationEventTest, PlayEventOtherInvokesTheEventAtTheParameterOnly) {
    // -1, 2 and 5 lie outside the two events and must be ignored without a call. The valid values
    // come last and in descending order, so the result 1, 0 follows the calls and not the list.
    for (int p : {-1, 2, 5, 1, 0}) {
        AnimationEvent::param() = p;
        relay->PlayEventOther();
    }
    EXPECT_EQ(other, (std::vector<int>{1, 0}));
}

TEST_F(AnimationEventTest, TheOtherRelaysPassTheirEventOn) {
    int plain = 0;
    engine::Animator* given = nullptr;
    relay->IntParamEvent.AddListener([&] { ++plain; });
    relay->aniParam = MakeAnimator("Side", R"({"name": "Side", "states": [{"name": "a", "length": 1}]})");
    relay->aniParamEvent.AddListener([&](engine::Ref<engine::Animator> a) { given = a.get(); });
    relay->PlayEventIntParam();
    relay->PlayEventAniParam();
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(given, relay->aniParam.get());
}

// The two parameters are what the shuffler drives. There are no transitions, so the animator stays
// in idle and the tests judge progress by the value of shuffleType.
constexpr const char* kShuffleController =
    R"({"name": "Shuffle", "defaultState": "idle",
        "parameters": [{"name": "shuffle", "type": "trigger"}, {"name": "shuffleType", "type": "int"}],
        "states": [{"name": "idle", "length": 1, "loop": true}]})";

class PlayRandomAnimationTest : public testing::SharedUiFixture {
protected:
    // The order is drawn when the component comes up, as the first test reads aniIndices before
    // any Play. Count and interval must therefore be set while the object is off.
    PlayRandomAnimationTest() {
        ani = MakeAnimator("Cards", kShuffleController);
        auto* go = engine::GameObject::Create("Shuffler");
        go->SetActive(false);
        shuffler = go->AddComponent<PlayRandomAnimation>();
        shuffler->controller = ani;
        shuffler->aniCount = 5;
        shuffler->interval = 0.5f;
        go->SetActive(true);
    }
    // The "shuffleType" values shown over a run, read in the middle of each interval.
    std::vector<int> Run(int steps) {
        std::vector<int> seen;
        // The drawn indices start at 1, so a reading of 0 would mean that Play wrote nothing. The
        // reset also keeps a value from an earlier run out of the first reading.
        ani->SetInteger("shuffleType", 0);
        shuffler->Play();
        for (int i = 0; i < steps; ++i) {
            seen.push_back(ani->GetInteger("shuffleType"));
            // This step equals the shuffler's interval, so each reading belongs to the next state.
            // The first reading is taken right after Play, before any time passes.
            e.RunFor(0.5);
        }
        return seen;
    }
    engine::Animator* ani = nullptr;
    PlayRandomAnimation* shuffler = nullptr;
};

TEST_F(PlayRandomAnimationTest, PlaysPlayCountStatesInTheOrderDrawnOnce) {
    std::vector<int> sorted = shuffler->aniIndices;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
    const std::vector<int> first = Run(5);
    // Five indices are drawn but three are played, so readings four and five repeat the third
    // value.
    const std::vector<int> expected{shuffler->aniIndices[0], shuffler->aniIndices[1], shuffler->aniIndices[2],
                                    shuffler->aniIndices[2], shuffler->aniIndices[2]};
    EXPECT_EQ(first, expected) << "three states, then nothing more";
    EXPECT_EQ(Run(5), expected) << "every play uses the same order";
}

TEST_F(PlayRandomAnimationTest, ALastStateFollowsTheShuffledOnes) {
    // 9 lies outside the drawn range of 1 to 5, so it cannot be mistaken for a shuffled state.
    shuffler->lastAni = 9;
    const std::vector<int> seen = Run(5);
    EXPECT_EQ(seen[3], 9);
    EXPECT_EQ(seen[4], 9);
}

// A component that is also an IPopup, which is what the popup stack in the game data accepts here.
struct Popup : engine::Component, IPopup {
    void ClosePopup() override {}
    void DisablePopup() override {}
};

TEST_F(PlayRandomAnimationTest, WaitsWhileAPopupIsOpen) {
    gd().PushPopup(engine::GameObject::Create("Popup")->AddComponent<Popup>());
    // The popup bit is added with an or, so other bits of the state stay as they were.
    gd().topState = gd().topState | EnumTopState::Es_Popup;
    const std::vector<int> seen = Run(4);
    EXPECT_EQ(seen[3], shuffler->aniIndices[0]) << "held on the first state";
    gd().PopupRemove(false);
    e.RunFor(0.55); // the wait looks again within half a second
    EXPECT_EQ(ani->GetInteger("shuffleType"), shuffler->aniIndices[1]);
}

TEST_F(PlayRandomAnimationTest, AnAnimatorWithoutTheParametersIsLeftAlone) {
    engine::Animator* bare = MakeAnimator("Bare", R"({"name": "Bare", "states": [{"name": "a", "length": 1}]})");
    shuffler->controller = bare;
    shuffler->Play();
    e.RunFor(2);
    // The animator declares no such parameter, so 0 shows that the shuffler did not bring it into
    // being.
    EXPECT_EQ(bare->GetInteger("shuffleType"), 0);
}

TEST_F(PlayRandomAnimationTest, FewerStatesThanPlaysPlaysEachOnce) {
    auto* go = engine::GameObject::Create("Few");
    go->SetActive(false);
    auto* few = go->AddComponent<PlayRandomAnimation>();
    few->controller = ani;
    few->aniCount = 2;
    few->interval = 0.5f;
    go->SetActive(true);
    // Run plays whatever shuffler points to. With two indices for three plays, the second value
    // simply stays from the third reading on.
    shuffler = few;
    const std::vector<int> seen = Run(4);
    EXPECT_EQ(seen[2], few->aniIndices[1]);
    EXPECT_EQ(seen[3], few->aniIndices[1]);
}

} // namespace
} // namespace Tarvo::Lib
