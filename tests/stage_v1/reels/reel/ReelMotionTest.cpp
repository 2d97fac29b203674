// Reel motion of an engine-v1 reel at a fixed step of 1/60 s: acceleration, wraps, landing, rebound and
// the fast stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/reels/ReelFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

class CountingGroup : public IReelGroup {
public:
    int ends = 0;
    void Init() override {}
    void InitView() override {}
    void SpinFast() override {}
    void SpinNormal() override {}
    void SpinEnd() override { ++ends; }
};

class ReelMotion : public V1ReelFixture {
protected:
    // Frames until the reel no longer scrolls (lands), at most `limit`.
    int FramesToLand(Reel* reel, int limit = 2000) {
        for (int f = 1; f <= limit; ++f)
            if (!Frame(reel)) return f;
        return -1;
    }
    // The symbols of the ring from its lowest cell up.
    static std::vector<int> RingFromBottom(const Reel* reel) {
        std::vector<int> out;
        for (int k = 0; k < reel->slotMax; ++k)
            out.push_back(reel->circularArray.GetSlot(reel->circularArray.Bottom() + k)->symbolId);
        return out;
    }
    CountingGroup group;
};

TEST_F(ReelMotion, SetUpDerivesTheGeometryFromTheNormalSpinLayout) {
    SetStrip(0, PlainStrip(20));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    EXPECT_EQ(reel->slotMax, 5);
    EXPECT_FLOAT_EQ(reel->orthoSlotHeight, 1.0f);
    EXPECT_FLOAT_EQ(reel->bottomPosition, -2.0f);
    EXPECT_FLOAT_EQ(reel->targetPosition, 5.0f - 20.0f);
    EXPECT_FLOAT_EQ(reel->normalSpeed, 20.0f);
    EXPECT_FLOAT_EQ(reel->fastSpeed, 30.0f);
    EXPECT_FLOAT_EQ(reel->orthoRebound, 0.1f);
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(CellY(reel, k), -2.0f + static_cast<float>(k)) << k;
    // The ring shows the window buffer, lowest cell first.
    EXPECT_EQ(RingFromBottom(reel), (std::vector<int>{3, 4, 5, 0, 1}));
}

// A sequence of 0: nothing wraps; the reel coasts and lands as soon as its lowest cell is more than the
// overshoot below rest, showing what it had.
TEST_F(ReelMotion, AnEmptySequenceLandsOnTheFirstFrameItIsPastTheOvershoot) {
    SetStrip(0, {}, 0);
    sd->pReelFirst[0] = {1, 2, 3, 4, 5};
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    // The first frame moves the ring by (5 + 15 x (0.25 + 2/60)) / 60 = 0.154 world units: past 0.1.
    EXPECT_EQ(FramesToLand(reel), 1);
    EXPECT_EQ(reel->spinCount, 0);
    EXPECT_TRUE(reel->isRebound);
    EXPECT_EQ(RingFromBottom(reel), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(effect->checks, std::vector<int>{0});
    EXPECT_EQ(Lib::SoundManager::type(), static_cast<Lib::PlayType>(133));
}

// A shallower overshoot than one frame's move is not reached on the first frame of a slow start.
TEST_F(ReelMotion, AnEmptySequenceWithADeepOvershootCoastsLonger) {
    SetStrip(0, {}, 0);
    Reel* reel = MakeReel(0);
    reel->rebound = 40; // 0.4 world units: the first two frames move 0.154 and 0.17
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    EXPECT_EQ(FramesToLand(reel), 3);
}

TEST_F(ReelMotion, TwentyEntriesWrapOnceEachAndRestOnTheLastFive) {
    std::vector<int> strip = PlainStrip(20);
    strip[15] = 9;
    strip[19] = 8;
    SetStrip(0, strip);
    sd->reelCount = 1;
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    const int landed = FramesToLand(reel);
    ASSERT_GT(landed, 0);
    EXPECT_EQ(reel->spinCount, 20);
    EXPECT_EQ(RingFromBottom(reel), (std::vector<int>{9, 4, 5, 0, 8}));
    // Rests only after the rebound: it lifts the cells back in a straight line over 1 / 5 s.
    int rest = 0;
    while (reel->isRebound && rest < 100) {
        Frame(reel);
        ++rest;
    }
    EXPECT_NEAR(static_cast<float>(rest) * kDt, 0.2f, 2.5f * kDt);
    for (int k = 0; k < 5; ++k) {
        const Slot* c = reel->circularArray.GetSlot(reel->circularArray.Bottom() + k);
        EXPECT_NEAR(c->transform()->localPosition().y, -2.0f + static_cast<float>(k), 1e-4f) << k;
    }
    EXPECT_EQ(group.ends, 1);
}

TEST_F(ReelMotion, HalfwayThroughTheReboundTheCellsAreHalfwayUp) {
    SetStrip(0, PlainStrip(20));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    ASSERT_GT(FramesToLand(reel), 0);
    for (int f = 0; f < 7; ++f) Frame(reel); // the landing frame lifts to the overshoot, then 6 x 1/12
    const Slot* low = reel->circularArray.GetBottomSlot();
    EXPECT_NEAR(low->transform()->localPosition().y, -2.0f - 0.05f, 0.01f);
}

// Above one cell per frame several cells wrap in one frame and take consecutive entries.
TEST_F(ReelMotion, AFastReelWrapsSeveralCellsInOneFrame) {
    std::vector<int> strip;
    for (int i = 0; i < 40; ++i) strip.push_back(i % 10);
    SetStrip(0, strip);
    Reel* reel = MakeReel(0);
    reel->initSpeed = 150; // two and a half cells a frame from the start
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    Frame(reel);
    ASSERT_EQ(reel->spinCount, 3);
    // The wrapped cells sit at the top of the ring, one above the other, in sequence order.
    const int n = reel->spinCount;
    for (int w = 0; w < n; ++w) {
        const Slot* c = reel->circularArray.GetSlot(reel->circularArray.Bottom() + reel->slotMax - n + w);
        EXPECT_EQ(c->symbolId, strip[static_cast<std::size_t>(w)]) << w;
    }
}

// With the fast-symbol step and an interval of 2 on a 20-entry sequence, wraps 2 .. 16 show the blurred
// sprites and wraps 0, 1 and 17 .. 19 the still ones.
TEST_F(ReelMotion, TheFastSymbolStepBlursTheMiddleOfTheSequence) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.fastSymbol = 1;
    SetStrip(0, PlainStrip(20));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    ASSERT_EQ(reel->SpinNS, &Reel::SpinTopToBottomFastSymbol);
    reel->SpinStart();
    std::vector<int> blurred;
    int seen = 0;
    for (int f = 0; f < 2000 && reel->isSpin; ++f) {
        Frame(reel);
        ASSERT_LE(reel->spinCount - seen, 1) << "one wrap a frame at this speed";
        if (reel->spinCount == seen) continue;
        seen = reel->spinCount;
        const Slot* top = reel->circularArray.GetSlot(reel->circularArray.Bottom() + reel->slotMax - 1);
        if (top->normal->sprite().name == SpriteName(top->symbolId, true)) blurred.push_back(seen - 1);
    }
    std::vector<int> expected;
    for (int w = 2; w <= 16; ++w) expected.push_back(w);
    EXPECT_EQ(blurred, expected);
}

// Set only for free spins, the fast-symbol step serves free spins and the plain step normal spins.
TEST_F(ReelMotion, TheFastSymbolFlagOfFreeSpinsBindsOnlyTheFreeSpinStep) {
    sd->jsonRule_Engine.rule.fs.symbol.flag.fastSymbol = 1;
    SetStrip(0, PlainStrip(20));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    EXPECT_EQ(reel->SpinNS, &Reel::SpinTopToBottom);
    EXPECT_EQ(reel->SpinFS, &Reel::SpinTopToBottomFastSymbol);
    EXPECT_EQ(reel->Spin, reel->SpinNS);
    reel->ChangeFS();
    EXPECT_EQ(reel->Spin, reel->SpinFS);
}

struct SpeedCase {
    bool fast, autoPlay;
    float expected; // world units per second
};

// The spin speed, and twice it for a fast stop.
TEST_F(ReelMotion, TheSpinSpeedFollowsFastSpinAndAutoPlay) {
    for (const SpeedCase c : {SpeedCase{false, false, 20}, {false, true, 20}, {true, false, 30}, {true, true, 40}}) {
        SetStrip(0, PlainStrip(20));
        Reel* reel = MakeReel(0);
        reel->Init(sd->pReelFirst[0], effect, &group);
        sd->isFastSpin = c.fast;
        sd->stageSceneState = c.autoPlay ? EnumStageSceneState::Es_Auto : EnumStageSceneState::Es_None;
        reel->SpinStart();
        EXPECT_FLOAT_EQ(reel->spinSpeed, c.expected) << c.fast << c.autoPlay;
        reel->SpinStop();
        EXPECT_FLOAT_EQ(reel->spinSpeed, 2 * c.expected) << c.fast << c.autoPlay;
        EXPECT_FLOAT_EQ(reel->currentSpeed, 2 * c.expected);
        engine::Engine::Get().Destroy(reel->gameObject());
    }
}

// A fast stop leaves slotMax + reelId wraps, so reels asked in the same frame land in id order.
TEST_F(ReelMotion, AFastStopLandsTheReelsInIdOrderOneCellApart) {
    SetLayout({3, 3, 3}, {30, 30, 30});
    std::vector<Reel*> reels;
    for (int i = 0; i < 3; ++i) {
        SetStrip(i, PlainStrip(30));
        reels.push_back(MakeReel(i));
        reels.back()->Init(sd->pReelFirst[static_cast<std::size_t>(i)], effect, &group);
        reels.back()->SpinStart();
    }
    for (int f = 0; f < 10; ++f) {
        for (Reel* r : reels) r->RunSpin();
        e.Step();
    }
    for (Reel* r : reels) r->SpinStop();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reels[static_cast<std::size_t>(i)]->resultSpinCount - reels[static_cast<std::size_t>(i)]->spinCount,
                  5 + i);
    std::vector<int> landedAt(3, -1);
    for (int f = 0; f < 600; ++f) {
        for (std::size_t i = 0; i < 3; ++i)
            if (landedAt[i] < 0 && !reels[i]->RunSpin()) landedAt[i] = f;
        e.Step();
    }
    EXPECT_LT(landedAt[0], landedAt[1]);
    EXPECT_LT(landedAt[1], landedAt[2]);
    // A reel stopped by the player gets no stop check.
    EXPECT_TRUE(effect->checks.empty());
}

TEST_F(ReelMotion, AFastStopWorksOncePerSpinAndNotDuringTheRebound) {
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    for (int f = 0; f < 20; ++f) Frame(reel);
    reel->SpinStop();
    const int after = reel->spinCount;
    for (int f = 0; f < 3; ++f) Frame(reel);
    const int moved = reel->spinCount;
    reel->SpinStop(); // a second one this spin
    EXPECT_EQ(reel->spinCount, moved);
    EXPECT_GE(moved, after);
    ASSERT_GT(FramesToLand(reel), 0);
    const float speed = reel->currentSpeed;
    const int count = reel->spinCount;
    reel->SpinStop(); // in the rebound
    EXPECT_TRUE(reel->isRebound);
    EXPECT_FLOAT_EQ(reel->currentSpeed, speed);
    EXPECT_EQ(reel->spinCount, count);
    // At rest the stop is forgotten for the next spin.
    while (reel->isRebound) Frame(reel);
    EXPECT_FALSE(reel->isStopping);
}

// A fast stop asked before the reel had scrolled far moves the count back: entries scroll past again.
TEST_F(ReelMotion, AFastStopNeverMovesTheCountBelowZero) {
    SetStrip(0, PlainStrip(4));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->SpinStart();
    reel->SpinStop();
    EXPECT_EQ(reel->spinCount, 0);
}

TEST_F(ReelMotion, OnlyTheHighestReelEndsTheSpin) {
    SetLayout({3, 3}, {20, 20});
    SetStrip(0, PlainStrip(20));
    SetStrip(1, PlainStrip(20));
    Reel* first = MakeReel(0);
    Reel* last = MakeReel(1);
    for (Reel* r : {first, last}) {
        r->Init(sd->pReelFirst[static_cast<std::size_t>(r->reelId)], effect, &group);
        r->SpinStart();
    }
    for (int f = 0; f < 400; ++f) {
        first->RunSpin();
        e.Step();
    }
    EXPECT_FALSE(first->isSpin || first->isRebound);
    EXPECT_EQ(group.ends, 0);
    for (int f = 0; f < 400; ++f) {
        last->RunSpin();
        e.Step();
    }
    EXPECT_EQ(group.ends, 1);
}

TEST_F(ReelMotion, ResetOrderNumbersTheRingByArrayIndex) {
    SetStrip(0, PlainStrip(20));
    Reel* reel = MakeReel(0);
    reel->Init(sd->pReelFirst[0], effect, &group);
    reel->ResetOrder();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(reel, i)->normal->sortingOrder, 4 - i);
    reel->flagoption = EnumInitFlag::SymbolOrder;
    reel->ResetOrder();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(reel, i)->normal->sortingOrder, i);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
