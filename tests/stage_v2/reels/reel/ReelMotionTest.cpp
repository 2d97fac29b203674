#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "stage_v2/reels/ReelFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Lib::EnumEvent;

class ReelMotion : public ReelFixture {};

TEST_F(ReelMotion, RestLinesFollowTheRowCountAndTheHiddenRowBelow) {
    struct Case {
        int rows;
        float bottom;
    };
    for (Case c : {Case{3, -2.0f}, Case{4, -2.5f}}) {
        SetLayout({c.rows}, {30});
        SetStrip(0, PlainStrip(30));
        Reel* reel = MakeReel(0, c.rows);
        InitReel(reel);
        EXPECT_FLOAT_EQ(reel->bottomPosition, c.bottom) << c.rows << " rows";
        EXPECT_FLOAT_EQ(reel->orthoSlotHeight, 1.0f);
        EXPECT_EQ(reel->slotMax, c.rows + 2);
        for (int k = 0; k < reel->slotMax; ++k) EXPECT_FLOAT_EQ(CellY(reel, k), c.bottom + static_cast<float>(k));
        if (c.rows == 3) EXPECT_FLOAT_EQ(CellY(reel, 2), 0.0f) << "the middle row rests on the reel's line";
        engine::Engine::Get().Destroy(reel->gameObject());
    }
}

TEST_F(ReelMotion, InitShowsTheFirstResultBottomRowFirst) {
    SetStrip(0, PlainStrip(30));
    sd->pReelFirst[0] = {2, kTallSymbol, 8, 9, 3};
    Reel* reel = MakeReel(0);
    InitReel(reel);
    EXPECT_EQ(Cell(reel, 0)->symbolId, 2);
    EXPECT_EQ(StillSprite(Cell(reel, 0)), SpriteName(2));
    // The tall symbol sits on its lowest cell, raised over the two above, which stay blank with their ids.
    EXPECT_EQ(StillSprite(Cell(reel, 1)), SpriteName(kTallSymbol));
    EXPECT_FLOAT_EQ(Cell(reel, 1)->normal->transform()->localPosition().y, 1.0f);
    for (int k : {2, 3}) {
        EXPECT_FALSE(Cell(reel, k)->normal->sprite().valid());
        EXPECT_EQ(Cell(reel, k)->normal->color(), engine::Color::clear());
    }
    EXPECT_EQ(Cell(reel, 2)->symbolId, 8);
    EXPECT_EQ(Cell(reel, 3)->symbolId, 9);
    EXPECT_EQ(StillSprite(Cell(reel, 4)), SpriteName(3));
    EXPECT_FLOAT_EQ(reel->targetPosition, -25.0f); // 1 + 1 + 3 - 30 cells
}

// 20 cells per second from a start of 5, rebound 10 canvas units (0.1 world) and 7 depths per second, at
// 60 frames a second: the figures come from the motion rules worked through frame by frame.
TEST_F(ReelMotion, ScrollsRampsLandsAndSpringsBackAtTheFixedStep) {
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->SpinStart();
    ASSERT_TRUE(reel->isSpin);

    struct At {
        int frame;
        float speed;
        int spinCount;
        int bottom;
        std::vector<float> ys; // ring cells 0..4
    };
    const std::vector<At> table = {
        {1, 9.25f, 1, 1, {2.845833f, -1.154167f, -0.154167f, 0.845833f, 1.845833f}},
        {10, 20.0f, 3, 3, {0.169872f, 1.169872f, 2.169872f, -1.830128f, -0.830128f}},
        {30, 20.0f, 10, 0, {-1.496795f, -0.496795f, 0.503205f, 1.503205f, 2.503205f}},
        {91, 20.0f, 30, 0, {-1.830128f, -0.830128f, 0.169872f, 1.169872f, 2.169872f}},
        {92, 20.0f, 30, 0, {-2.1f, -1.1f, -0.1f, 0.9f, 1.9f}},
        {93, 20.0f, 30, 0, {-2.088333f, -1.088333f, -0.088333f, 0.911667f, 1.911667f}},
        {101, 20.0f, 30, 0, {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}},
    };
    int frame = 0;
    int landed = -1, rested = -1;
    std::size_t next = 0;
    while (frame < 200 && rested < 0) {
        const bool wasRebound = reel->isRebound;
        const bool spinning = Frame(reel);
        ++frame;
        if (!spinning && landed < 0) landed = frame;
        if (wasRebound && !reel->isRebound) rested = frame;
        if (next < table.size() && table[next].frame == frame) {
            const At& a = table[next++];
            EXPECT_NEAR(reel->currentSpeed, a.speed, 1e-3) << "frame " << frame;
            EXPECT_EQ(reel->spinCount, a.spinCount) << "frame " << frame;
            EXPECT_EQ(reel->circularArray.Bottom(), a.bottom) << "frame " << frame;
            for (int k = 0; k < 5; ++k)
                EXPECT_NEAR(CellY(reel, k), a.ys[static_cast<std::size_t>(k)], 1e-4)
                    << "frame " << frame << " cell " << k;
        }
    }
    EXPECT_EQ(next, table.size());
    EXPECT_EQ(landed, 92);
    EXPECT_EQ(rested, 102);
    EXPECT_FALSE(reel->isSpin);
    EXPECT_FALSE(reel->isRebound);
    EXPECT_EQ(effect->checks, std::vector<int>{0});
    EXPECT_EQ(sounds, std::vector<int>{133});
    // The ring shows the sequence's last five entries, lowest first: the result column.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Cell(reel, (reel->circularArray.Bottom() + k) % 5)->symbolId, (25 + k) % 6) << k;
}

TEST_F(ReelMotion, ATallSymbolIsDrawnByItsLowestCellAndBlanksTheNextTwoEntries) {
    std::vector<int> strip = PlainStrip(30);
    strip[12] = kTallSymbol;
    strip[13] = 8;
    strip[14] = 9;
    SetStrip(0, strip);
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->SpinStart();
    std::vector<int> cellOfEntry(30, -1);
    while (reel->spinCount < 15) {
        const int before = reel->spinCount;
        const int bottom = reel->circularArray.Bottom();
        Frame(reel);
        for (int i = before; i < reel->spinCount; ++i)
            cellOfEntry[static_cast<std::size_t>(i)] = (bottom + i - before) % 5;
    }
    Slot* tall = Cell(reel, cellOfEntry[12]);

    EXPECT_EQ(tall->symbolId, kTallSymbol);
    EXPECT_EQ(StillSprite(tall), SpriteName(kTallSymbol));
    EXPECT_FLOAT_EQ(tall->normal->transform()->localPosition().y, 1.0f);
    for (int i : {13, 14}) {
        Slot* blank = Cell(reel, cellOfEntry[static_cast<std::size_t>(i)]);
        EXPECT_EQ(blank->symbolId, strip[static_cast<std::size_t>(i)]) << "keeps the id of its entry";
        EXPECT_FALSE(blank->normal->sprite().valid());
    }
}

TEST_F(ReelMotion, BlurredSpritesRunBetweenThePlainHeadAndTail) {
    sd->jsonRule_Engine.rule.ns.symbol.flag.fastSymbol = 1;
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->SpinStart();
    std::vector<bool> blurred(30, false);
    while (reel->isSpin) {
        const int before = reel->spinCount;
        const int bottom = reel->circularArray.Bottom();
        Frame(reel);
        for (int i = before; i < reel->spinCount; ++i) {
            const std::string name = StillSprite(Cell(reel, (bottom + i - before) % 5));
            blurred[static_cast<std::size_t>(i)] = name == SpriteName(i % 6, true);
        }
    }
    for (int i = 0; i < 30; ++i) EXPECT_EQ(blurred[static_cast<std::size_t>(i)], i >= 3 && i <= 25) << "entry " << i;
}

TEST_F(ReelMotion, AnEarlyStopScrollsTheRingPlusTheReelIndexAtTwiceTheSpeed) {
    SetLayout({3, 3, 3}, {30, 33, 36});
    SetStrip(2, PlainStrip(36));
    Reel* reel = MakeReel(2);
    InitReel(reel);
    reel->SpinStart();
    for (int f = 0; f < 19; ++f) Frame(reel);
    reel->SpinStop();
    EXPECT_TRUE(reel->isStopping);
    EXPECT_EQ(reel->resultSpinCount - reel->spinCount, 7);
    EXPECT_FLOAT_EQ(reel->spinSpeed, 40.0f);
    EXPECT_FLOAT_EQ(reel->currentSpeed, 40.0f);
    reel->SpinStop(); // a second stop changes nothing
    EXPECT_EQ(reel->resultSpinCount - reel->spinCount, 7);
    int frames = 0;
    while (reel->isSpin || reel->isRebound) {
        Frame(reel);
        ++frames;
    }
    EXPECT_EQ(frames, 21);
    EXPECT_TRUE(effect->checks.empty()) << "a stopped reel skips the landing check";
    EXPECT_EQ(sounds, std::vector<int>{133}) << "but still plays the stop sound";
    EXPECT_FALSE(reel->isStopping);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(Cell(reel, (reel->circularArray.Bottom() + k) % 5)->symbolId, (31 + k) % 6);
}

TEST_F(ReelMotion, SpinStartWhileScrollingChangesNothing) {
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->SpinStart();
    for (int f = 0; f < 20; ++f) Frame(reel);
    const int count = reel->spinCount;
    const float speed = reel->currentSpeed;
    reel->SpinStart();
    EXPECT_EQ(reel->spinCount, count);
    EXPECT_FLOAT_EQ(reel->currentSpeed, speed);
}

TEST_F(ReelMotion, CruisingSpeedFollowsFastSpinAndAutoPlay) {
    struct Case {
        EnumStageOption op;
        EnumStageSceneState state;
        float speed;
    };
    const Case cases[] = {{EnumStageOption::Eo_None, EnumStageSceneState::Es_Auto, 20},
                          {EnumStageOption::Eo_FastSpin, EnumStageSceneState::Es_None, 30},
                          {EnumStageOption::Eo_FastSpin, EnumStageSceneState::Es_Auto, 40}};
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    InitReel(reel);
    for (const Case& c : cases) {
        sd->opState = c.op;
        sd->enumStageState = c.state;
        reel->isSpin = false;
        reel->SpinStart();
        EXPECT_FLOAT_EQ(reel->spinSpeed, c.speed);
        EXPECT_FLOAT_EQ(reel->currentSpeed, 5.0f);
        reel->SpinFast();
        EXPECT_FLOAT_EQ(reel->currentSpeed, 30.0f);
        reel->SpinNormal();
        EXPECT_FLOAT_EQ(reel->currentSpeed, 20.0f);
    }
}

TEST_F(ReelMotion, AScrollLengthPastTheSequenceIsClampedAndReported) {
    SetStrip(0, PlainStrip(30));
    sd->pReelSlotCount[0] = 45;
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->SpinStart();
    EXPECT_EQ(reel->resultSpinCount, 30);
    EXPECT_TRUE(Reported("scroll length 45 is past its sequence of 30"));
    while (reel->isSpin || reel->isRebound) Frame(reel);
    EXPECT_EQ(reel->spinCount, 30);
}

TEST_F(ReelMotion, AZeroReboundIsReportedAndTakesOneAsItsInverse) {
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    reel->rebound = 0;
    InitReel(reel);
    EXPECT_FLOAT_EQ(reel->reboundInv, 1.0f);
    EXPECT_TRUE(Reported("divide by zero"));
}

TEST_F(ReelMotion, ModeSwitchesTakeTheModesSpeedsAndMotion) {
    sd->jsonRule_Engine.rule.fs.reel.normalSpeed = 10;
    sd->jsonRule_Engine.rule.fs.reel.slotCnt = {40};
    sd->jsonRule_Engine.rule.fs.symbol.flag.fastSymbol = 1;
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->ChangeFS();
    EXPECT_EQ(reel->Spin, &Reel::SpinTopToBottomFastSymbol);
    EXPECT_FLOAT_EQ(reel->normalSpeed, 10.0f);
    EXPECT_EQ(reel->defaultSpin, 40);
    EXPECT_FLOAT_EQ(reel->targetPosition, -25.0f) << "the target stays that of the set-up";
    reel->ChangeNS();
    EXPECT_EQ(reel->Spin, &Reel::SpinTopToBottom);
    EXPECT_FLOAT_EQ(reel->normalSpeed, 20.0f);
}

TEST_F(ReelMotion, RecycledCellsMoveTheirDrawingOrderByTheRingSize) {
    SetStrip(0, PlainStrip(30));
    Reel* reel = MakeReel(0);
    InitReel(reel);
    reel->ResetOrder();
    EXPECT_EQ(Cell(reel, 0)->normal->sortingOrder, 4);
    reel->SpinStart();
    Frame(reel);
    EXPECT_EQ(Cell(reel, 0)->normal->sortingOrder, -1) << "lower cells draw over higher ones";
    sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::SymbolOrder;
    Reel* up = MakeReel(0);
    InitReel(up);
    up->ResetOrder();
    EXPECT_EQ(Cell(up, 0)->normal->sortingOrder, 0);
    up->SpinStart();
    Frame(up);
    EXPECT_EQ(Cell(up, 0)->normal->sortingOrder, 5);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
