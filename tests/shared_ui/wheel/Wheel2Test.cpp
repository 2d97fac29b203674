#include <cmath>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "shared_ui/SharedUiComponents.h"
#include "shared_ui/wheel/WheelFixture.h"
#include "shared_ui/wheel/WheelGeometry.h"
#include "support/AllocationCounter.h"

TARVO_INSTALL_ALLOCATION_COUNTER()

namespace Tarvo::Lib::testing {
namespace {

struct Landing {
    int fps;
    int segments;
    int startSlot;
    std::vector<int> prizes; // segments with amount 0
    int result;
    float angle; // where the disc must stop
};

const Landing kLandings[] = {
    {60, 12, 3, {}, 1, 300},     {30, 12, 3, {}, 1, 300},     {60, 12, 3, {0, 1}, 1, 285}, {30, 12, 3, {0, 1}, 1, 285},
    {60, 12, 3, {2, 3}, 3, 345}, {30, 12, 3, {2, 3}, 3, 345}, {60, 12, 3, {}, 3, 0},       {30, 12, 3, {}, 3, 0},
    {60, 20, 0, {}, 7, 126},     {30, 20, 0, {}, 7, 126},     {60, 20, 0, {}, 19, 342},    {30, 20, 0, {}, 19, 342},
    {60, 20, 5, {4, 5}, 5, 351}, {30, 20, 5, {4, 5}, 5, 351}, {60, 20, 0, {}, 0, 0},       {30, 20, 0, {}, 0, 0},
};

class Wheel2Landing : public WheelFixture, public ::testing::WithParamInterface<Landing> {};

TEST_P(Wheel2Landing, StopsExactlyOnTheCallersSegmentSoonAfterTheSlowDown) {
    const Landing& c = GetParam();
    SetFps(c.fps);
    Wheel2& w = Build(c.segments, c.startSlot);
    for (int p : c.prizes) w.amounts[static_cast<std::size_t>(p)] = 0;
    Spin(c.result);
    EXPECT_FLOAT_EQ(w.stopPosition, c.angle);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), c.angle);
    EXPECT_EQ(w.selectedSlot, c.result);
    EXPECT_EQ(heard, (std::vector<std::string>{"play 138", "play 139", "endWheel"}));
    // Wind-up, three turns, two seconds of slow-down and a short creep: never a creep the long way round.
    EXPECT_LT(endAt - startAt, 8.0);
    EXPECT_FALSE(w.skipButton->IsActive());
    EXPECT_FALSE(w.hitImages[static_cast<std::size_t>(c.result)]->activeSelf()); // shown for 3 s, then hidden
}

INSTANTIATE_TEST_SUITE_P(BothFrameRates, Wheel2Landing, ::testing::ValuesIn(kLandings));

TEST_F(WheelFixture, TheConstantPhaseLeavesTheDiscJustShortOfTheLandingAngle) {
    Wheel2& w = Build(20);
    Spin(7); // 126
    ASSERT_TRUE(RunToConstantPhase());
    EXPECT_TRUE(e.RunUntil([&w] { return w.stopping; }, 2000));
    // The slow-down took its first step in the same frame: undo it. What is left is the 0.4 units of
    // wind-up (and its last third of a degree) less the 5 degrees past, less the last frame's overshoot.
    const float gap = WheelGeometry::SignedGap(w.Angle() - w.rot.z, 126.0f);
    EXPECT_GT(gap, 2.2f - 6.0f - 0.01f);
    EXPECT_LT(gap, 2.2f + 0.34f);
}

TEST_F(WheelFixture, InitWritesTheLabelsAndShowsPrizePictures) {
    Wheel2& w = Build(12);
    w.amounts[2] = 0;
    w.amounts[3] = 12345678;
    w.amounts[4] = 1500;
    w.numbers[2]->gameObject()->SetActive(true);
    w.Init(1);
    EXPECT_FALSE(w.numbers[2]->gameObject()->activeSelf());
    EXPECT_TRUE(w.slotItemImages[2]->activeSelf());
    EXPECT_EQ(w.numbers[3]->text(), "12.4M");
    EXPECT_EQ(w.numbers[3]->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(w.numbers[4]->text(), "1,500");
    EXPECT_EQ(w.numbers[4]->alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(w.slotItemImages[4]->activeSelf());
    w.fullText = true;
    w.Init(1);
    EXPECT_EQ(w.numbers[3]->text(), "12,345,678");
    EXPECT_EQ(w.numbers[3]->alignment, engine::TextAnchor::MiddleRight); // longer than five characters
    EXPECT_FLOAT_EQ(w.unitAngle, 30);
    EXPECT_FALSE(w.lightGroup1->activeSelf());
    EXPECT_FALSE(w.shadowOther->gameObject()->activeSelf());
    EXPECT_TRUE(w.arrow->gameObject()->activeSelf());
}

TEST_F(WheelFixture, AForcedResultSlotIsUsedOnceThenTheCallerIsObeyedAgain) {
    Wheel2& w = Build(12);
    w.resultSlot = 2;
    Spin(5);
    EXPECT_EQ(w.selectedSlot, 2);
    EXPECT_EQ(w.resultSlot, -1);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 60);
    Spin(5);
    EXPECT_EQ(w.selectedSlot, 5);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 150);
}

TEST_F(WheelFixture, ASpinNeedsTheSpinFlagAndRunsOncePerInit) {
    Wheel2& w = Build(12);
    w.Init(4);
    w.StartSpin();
    e.RunFrames(10);
    EXPECT_EQ(w.Angle(), 0);
    w.spin = true;
    w.OnMouseUpAsButton(); // a tap on the disc
    EXPECT_FALSE(w.spin);
    e.RunFrames(10);
    EXPECT_GT(w.Angle(), 0);
    w.OnMouseUpAsButton(); // a tap during the spin does nothing
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Heard("play 138"), 1);
}

TEST_F(WheelFixture, ZeroRevolutionsTurnOnce) {
    Wheel2& w = Build(20);
    w.wheelRevCount = 0;
    Spin(0);
    ASSERT_TRUE(RunToConstantPhase());
    const double constantAt = e.time().unscaledTime;
    ASSERT_TRUE(e.RunUntil([&w] { return w.stopping; }, 2000));
    // 360 + 5 degrees at 360 a second.
    EXPECT_NEAR(e.time().unscaledTime - constantAt, 365.0 / 360.0, 2.0 / 60);
    EXPECT_FLOAT_EQ(w.wheelRevCount, 1);
}

TEST_F(WheelFixture, WithoutAHitImageTheSpinEndsWithoutAnEndEvent) {
    Wheel2& w = Build(12, 0, false);
    Spin(3);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 90);
    EXPECT_EQ(Heard("endWheel"), 0);
}

TEST_F(WheelFixture, TheGoldWheelAnnouncesItsEndThreeSecondsAfterTheSegmentLights) {
    Wheel2& w = Build(12);
    w.isGoldWheel = true;
    Spin(3);
    ASSERT_TRUE(e.RunUntil([&w] { return w.hitImages[3]->activeSelf(); }, 2000));
    const double litAt = e.time().unscaledTime;
    ASSERT_TRUE(RunToEnd());
    e.RunFrames(2);
    EXPECT_EQ(Heard("endWheel"), 0);
    EXPECT_EQ(Heard("endBoostWheel"), 1);
    EXPECT_NEAR(endAt - litAt, 3.0, 2.5 / 60);
}

TEST_F(WheelFixture, AnOpenPopupFreezesTheDiscPointerAndLights) {
    Wheel2& w = Build(20);
    Spin(7);
    ASSERT_TRUE(RunToConstantPhase());
    e.RunFrames(5);
    OpenPopup(true);
    e.RunFrames(1);
    const float angle = w.Angle();
    const float pointer = w.pointer->localRotation();
    const bool lights = w.lightGroup1->activeSelf();
    e.RunFor(1.3);
    EXPECT_EQ(w.Angle(), angle);
    EXPECT_EQ(w.pointer->localRotation(), pointer);
    EXPECT_EQ(w.lightGroup1->activeSelf(), lights);
    OpenPopup(false);
    e.RunFor(0.6);
    EXPECT_NE(w.Angle(), angle);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 126);
}

// --- Skips ---

TEST_F(WheelFixture, ASkipAtSixDegreesAFrameOnlySwitchesTheSkipButtonOff) {
    Wheel2& w = Build(20); // 360 a second at 60 frames: 6 degrees a frame
    Spin(7);
    ASSERT_TRUE(RunToConstantPhase());
    e.RunFrames(3);
    w.SkipButton();
    EXPECT_FALSE(w.skipButton->IsActive());
    EXPECT_FALSE(w.skipping);
    EXPECT_EQ(Heard("button"), 0);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 126);
    EXPECT_EQ(heard, (std::vector<std::string>{"play 138", "play 139", "endWheel"}));
}

TEST_F(WheelFixture, ASkipIsTakenFromTenDegreesAFrame) {
    struct Case {
        float lastTurn;
        bool taken;
    };
    for (const Case& c : {Case{-10.0f, true}, Case{-9.99f, false}, Case{-25.0f, true}, Case{10.0f, false}}) {
        SCOPED_TRACE(c.lastTurn);
        heard.clear();
        Wheel2& w = Build(20);
        Spin(7);
        ASSERT_TRUE(RunToConstantPhase());
        e.RunFrames(2);
        w.rot.z = c.lastTurn;
        w.SkipButton();
        EXPECT_EQ(w.skipping, c.taken);
        EXPECT_EQ(Heard("button"), c.taken ? 1 : 0);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(w.Angle(), 126);
        EXPECT_FALSE(w.skipping);
        engine::Engine::Get().Destroy(w.gameObject());
        e.RunFrames(1);
    }
}

TEST_F(WheelFixture, ASkipAtThirtyFramesRunsOnAtSpeedThenEasesOntoTheLandingAngle) {
    SetFps(30); // 12 degrees a frame
    Wheel2& w = Build(20);
    Spin(19); // 342
    ASSERT_TRUE(RunToConstantPhase());
    e.RunFrames(4);
    w.SkipButton();
    ASSERT_TRUE(w.skipping);
    EXPECT_EQ(heard, (std::vector<std::string>{"play 138", "play 139", "button"}));
    // A second press during the skip does nothing.
    w.rot.z = -12;
    w.SkipButton();
    EXPECT_EQ(Heard("button"), 1);
    // The fast turn and the ease-out do not wait for popups.
    OpenPopup(true);
    const double skippedAt = e.time().unscaledTime;
    ASSERT_TRUE(e.RunUntil([&w] { return w.Angle() == 342.0f; }, 300));
    EXPECT_LT(e.time().unscaledTime - skippedAt, 2.5);
    OpenPopup(false);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 342);
    EXPECT_FALSE(w.stopping); // the slow-down never began
    EXPECT_EQ(heard, (std::vector<std::string>{"play 138", "play 139", "button", "endWheel"}));
}

TEST_F(WheelFixture, ASkipDuringTheSlowDownDoesNotPlayTheStopSoundAgain) {
    SetFps(30);
    Wheel2& w = Build(12);
    Spin(1);
    ASSERT_TRUE(e.RunUntil([&w] { return w.stopping; }, 2000));
    e.RunFrames(2); // still about 12 degrees a frame
    ASSERT_LE(w.rot.z, -10.0f);
    w.SkipButton();
    EXPECT_TRUE(w.skipping);
    EXPECT_EQ(SoundManager::type(), PlayType::Sound_WheelStop);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w.Angle(), 30);
    EXPECT_EQ(Heard("play 139"), 1);
    EXPECT_EQ(Heard("button"), 1);
}

// --- Looks ---

TEST_F(WheelFixture, TheCaptionDimsAndTheArrowFadesWhenTheSpinStarts) {
    Wheel2& w = Build(12);
    Spin(1);
    e.RunFor(0.2);
    EXPECT_FALSE(w.arrow->gameObject()->activeSelf());
    e.RunFor(0.5);
    EXPECT_FLOAT_EQ(w.SpinText->color().r, 150.0f / 255.0f);
    EXPECT_FLOAT_EQ(w.SpinText->color().a, 1);
}

TEST_F(WheelFixture, TheCaptionBlinksWhileTheWheelWaitsAndStopsAtTheStart) {
    Wheel2& w = Build(12);
    w.Init(1);
    w.BlinkSpin(); // not yet allowed to spin
    EXPECT_FALSE(w.spinBlinkCor);
    w.spin = true;
    w.BlinkSpin();
    EXPECT_TRUE(w.spinBlinkCor);
    e.RunFor(0.2);
    EXPECT_NEAR(w.SpinText->color().r, 0.5f, 0.06f);
    e.RunFor(0.2);
    EXPECT_NEAR(w.SpinText->color().r, 1.0f, 0.06f);
    w.StartSpin();
    EXPECT_FALSE(w.spinBlinkCor);
}

TEST_F(WheelFixture, ThePointerFlicksAsSegmentsPass) {
    Wheel2& w = Build(20);
    Spin(7);
    ASSERT_TRUE(RunToConstantPhase());
    float lowest = 0, highest = 0;
    for (int i = 0; i < 120; ++i) {
        e.RunFrames(1);
        lowest = std::min(lowest, w.pointer->localRotation());
        highest = std::max(highest, w.pointer->localRotation());
    }
    EXPECT_GT(highest, 40.0f); // lifted counter-clockwise by passing segments
    EXPECT_LE(highest, 75.0f);
    EXPECT_GE(lowest, -75.0f);
}

TEST_F(WheelFixture, TheLightsAlternateWhileTheWheelTurns) {
    Wheel2& w = Build(12);
    Spin(1);
    e.RunFrames(1);
    EXPECT_TRUE(w.lightGroup1->activeSelf());
    EXPECT_FALSE(w.lightGroup2->activeSelf());
    e.RunFor(0.2);
    EXPECT_FALSE(w.lightGroup1->activeSelf());
    EXPECT_TRUE(w.lightGroup2->activeSelf());
}

// --- Jackpot segments ---

TEST_F(WheelFixture, AddJackpotArmsFirstThenTurnsSegmentsIntoJackpotsAndClearJackpotTurnsThemBack) {
    Wheel2& w = Build(12);
    w.addJackpotSlotList = {4, 6};
    w.amounts[6] = 0;
    w.StartCoroutine(w.AddJackpot());
    EXPECT_EQ(w.addJackpotCount, 0);
    EXPECT_EQ(w.slotTypes[4], EnumWheelSlotType::Coin);
    w.StartCoroutine(w.AddJackpot());
    e.RunFor(1.5);
    EXPECT_EQ(w.slotTypes[4], EnumWheelSlotType::Jackpot);
    EXPECT_TRUE(w.additionals[4]->activeSelf());
    EXPECT_FLOAT_EQ(w.additionals[4]->transform()->localScale().x, 1);
    w.StartCoroutine(w.AddJackpot());
    e.RunFor(1.5);
    EXPECT_EQ(w.addJackpotCount, 2);
    w.StartCoroutine(w.AddJackpot()); // all added
    EXPECT_EQ(w.addJackpotCount, 2);
    w.ClearJackpot();
    EXPECT_EQ(w.slotTypes[4], EnumWheelSlotType::Coin);
    EXPECT_EQ(w.slotTypes[6], EnumWheelSlotType::Ticket);
    EXPECT_FALSE(w.additionals[4]->activeSelf());
    EXPECT_EQ(w.addJackpotCount, -1);
    EXPECT_TRUE(w.addedJackpotSlot.empty());
}

// --- Performance ---

// The game's error ring keeps the parts of its lines in slots of its own; a test channel that builds
// each line would count the ring's work, not the wheel's.
struct QuietRing : ReportChannel {
    void WriteMsgParts(std::string_view, std::string_view) override {}
};

TEST_F(WheelFixture, ASpinAllocatesNothingAfterItsFirstFrame) {
    auto ring = std::make_shared<QuietRing>();
    InstallErrorChannel(ring);
    Wheel2& w = Build(20);
    // One spin to warm the routine frames, the scheduler's slots and the event lists.
    Spin(7);
    ASSERT_TRUE(RunToEnd());
    heard.clear();
    Spin(3);
    e.RunFrames(1);
    tarvo::test::StartCountingAllocations();
    const bool ended = e.RunUntil([&w] { return w.resultPopup->activeSelf(); }, 2000);
    const long allocations = tarvo::test::StopCountingAllocations();
    ASSERT_TRUE(ended);
    EXPECT_EQ(w.Angle(), 54);
    EXPECT_EQ(allocations, 0);
    InstallErrorChannel(channel);
}

} // namespace
} // namespace Tarvo::Lib::testing

namespace Tarvo::Lib::testing {
namespace {

constexpr const char* kWheelScene = R"({"name": "BoostWheel", "components": [{"type": "Wheel2", "fields": {
  "isGoldWheel": true, "startSlot": 1, "wheelSpeed": 2, "wheelRevCount": 1,
  "rainbow": {"ref": "BoostWheel/Disc"},
  "numbers": [{"ref": "BoostWheel/Disc/N0", "component": "Text"}, {"ref": "BoostWheel/Disc/N1", "component": "Text"},
              {"ref": "BoostWheel/Disc/N2", "component": "Text"}, {"ref": "BoostWheel/Disc/N3", "component": "Text"}],
  "hitImages": [{"ref": "BoostWheel/Disc/H0"}, {"ref": "BoostWheel/Disc/H1"}, {"ref": "BoostWheel/Disc/H2"},
                {"ref": "BoostWheel/Disc/H3"}],
  "amounts": [100, 200, 300, 400],
  "slotTypes": ["Coin", "FreeSpin", 3, "Jackpot"],
  "skipButton": {"ref": "BoostWheel/Skip", "component": "SpriteButton"},
  "resultPopup": {"ref": "BoostWheel/Result"}}}],
 "children": [
  {"name": "Disc", "children": [
    {"name": "N0", "components": [{"type": "Text"}]}, {"name": "N1", "components": [{"type": "Text"}]},
    {"name": "N2", "components": [{"type": "Text"}]}, {"name": "N3", "components": [{"type": "Text"}]},
    {"name": "H0", "active": false}, {"name": "H1", "active": false}, {"name": "H2", "active": false},
    {"name": "H3", "active": false}]},
  {"name": "Skip", "components": [{"type": "SpriteRenderer"}, {"type": "SpriteButton", "fields": {"pointerClick": [
    {"target": {"ref": "BoostWheel", "component": "Wheel2"}, "method": "SkipButton"}]}}]},
  {"name": "Result", "active": false}]})";

TEST_F(WheelFixture, AWheelFromItsSceneDescriptionSpinsAndItsSkipButtonSkips) {
    engine::RegisterEngineComponents();
    RegisterSharedUiComponents();
    auto made = engine::SceneLoader::InstantiateText(kWheelScene, "BoostWheel.json", nullptr);
    ASSERT_TRUE(made) << made.error();
    Wheel2* w = made.value()->GetComponent<Wheel2>();
    ASSERT_NE(w, nullptr);
    wheel = w;
    EXPECT_EQ(w->slotTypes, (std::vector<EnumWheelSlotType>{EnumWheelSlotType::Coin, EnumWheelSlotType::FreeSpin,
                                                            EnumWheelSlotType::Bonus, EnumWheelSlotType::Jackpot}));
    Spin(0); // three units from the start segment: 270
    EXPECT_EQ(w->numbers[3]->text(), "400");
    ASSERT_TRUE(RunToConstantPhase()); // 720 a second: 12 degrees a frame
    e.RunFrames(2);
    w->skipButton->OnMouseUpAsButton();
    EXPECT_TRUE(w->skipping);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(w->Angle(), 270);
    e.RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"play 138", "play 139", "button", "endBoostWheel"}));
}

} // namespace
} // namespace Tarvo::Lib::testing
