#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarFixture.h"
#include "core/settings/BoostSetting.h"
#include "engine/animation/Animator.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = EnumStageSceneState;
using SB = EnumSpinbarState;
using SA = EnumSpinbarAction;
using HS = EnumStageHitState;

class SpinBarBoost : public SpinBarFixture {
protected:
    SpinBarBoost() {
        sd->gData = &gd();
        AddBoostPanel();
        gd().boost.useBoCnt = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        sd->boMultiTbl = {{1.5f, 1.5f, 2, 2}, {2, 2.5f, 3, 3.5f}};
        // The in-app server uses up the spin's boosts.
        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            if (gd().actID != 11600) return;
            const int used = gd().boost.useBoCnt[static_cast<std::size_t>(sd->stageClassLevel)]
                                                [static_cast<std::size_t>(sd->betLevel)];
            gd().usr.uExt.boCnt = std::max(0, gd().usr.uExt.boCnt - used);
        });
    }
    // A paid spin with the boost use the engine posts after every spin end.
    void BoostSpin() {
        sd->SetSpinbarAction(SA::Es_Boost);
        bar->EvUI_Spin();
    }
};

TEST_F(SpinBarBoost, BoostsUsedUpShowZeroAndThePanelGoesAtTheSpinEnd) {
    gd().usr.uExt.boCnt = 3; // 5 are used per spin at class 1, bet level 0
    int boLogs = 0;
    SpinBar::reports().sendBoUdpAnalytics = [&] { ++boLogs; };
    bar->Init();
    EXPECT_TRUE(BarHas(SB::Es_Boost));
    EXPECT_EQ(bar->boostCount->text(), "3");
    EXPECT_EQ(bar->boMultiText->text(), "x2");
    EXPECT_FLOAT_EQ(sd->boMulti, 2);
    EXPECT_TRUE(Heard("EvGn_Gen"));
    EXPECT_TRUE(Heard("EvTop_BoostChange"));

    events.clear();
    acts.clear();
    BoostSpin();
    ASSERT_EQ(spins, 1);
    EXPECT_EQ(acts, (std::vector<int>{11600}));
    EXPECT_EQ(bar->boostCount->text(), "0");
    EXPECT_TRUE(BarHas(SB::Es_Boost)); // shown until the spin ends

    EndSpin();
    EXPECT_FALSE(BarHas(SB::Es_Boost));
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_TRUE(Heard("EvTop_BoostChange"));
    EXPECT_TRUE(Heard("EvGn_Gen")); // the next draw leaves the boost tables
    EXPECT_EQ(boLogs, 1);
}

TEST_F(SpinBarBoost, BoostsAreUsedOnlyByAPaidSpinWithTheBoostPosted) {
    gd().usr.uExt.boCnt = 30;
    bar->Init();
    acts.clear();
    bar->EvUI_Spin(); // nothing posted
    EXPECT_TRUE(acts.empty());
    EndSpin();

    sd->SetHitState(HS::Es_RespinHit);
    BoostSpin(); // a respin hit uses none and leaves the post for the next spin
    EXPECT_TRUE(acts.empty());
    EndSpin();
    sd->RemoveHitState(HS::Es_RespinHit);
    EndSpin(); // the respin's own end turns the bar idle

    bar->EvUI_Spin();
    EXPECT_EQ(acts, (std::vector<int>{11600}));
    EXPECT_EQ(bar->boostCount->text(), "25");
    EXPECT_EQ(gd().usr.uExt.boCnt, 25);
}

TEST_F(SpinBarBoost, WithoutBoostsTheBoostPointsDecay) {
    struct Case {
        const char* name;
        int pointFirst;
        int points;
        int rate;
        std::optional<int> nextBoPoint; // a stage with a level table
        int lookupIdx;
        int pointFirstAfter;
        int pointsAfter;
        bool statisticsReset;
    };
    // Thresholds 10, 20, 30 by lookup level; a lookup index of 0 reads the last one.
    const Case cases[] = {
        {"only the points fall", 0, 5000, 1, std::nullopt, 0, 0, 4999, false},
        {"first-purchase points fall too", 3, 5000, 2, std::nullopt, 0, 1, 4998, false},
        {"below the last threshold", 0, 31, 2, std::nullopt, 0, 0, 29, true},
        {"just at the threshold", 0, 31, 1, std::nullopt, 0, 0, 30, false},
        {"the first threshold", 0, 11, 2, std::nullopt, 2, 0, 9, true},
        {"an index past the table", 0, 11, 2, std::nullopt, 7, 0, 9, true},
        {"already spent", 0, 0, 1, std::nullopt, 0, 0, -1, false},
        {"long spent", 0, -40, 1, std::nullopt, 0, 0, -41, false},
        {"the level table's threshold", 0, 100, 1, 100, 0, 0, 99, true},
        {"above the level table's threshold", 0, 100, 1, 50, 0, 0, 99, false},
    };
    gd().boostPoint = {10, 20, 30};
    int analytics = 0;
    SpinBar::reports().checkBoostAnalytics = [&] { ++analytics; };
    bar->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uExt.boCnt = 0;
        gd().usr.uLoc.boPointFirst = c.pointFirst;
        gd().usr.uInfo.boPoint = c.points;
        gd().currentBoostRate = c.rate;
        sd->levFirst = c.nextBoPoint ? std::optional<std::vector<int>>(std::vector<int>{1}) : std::nullopt;
        sd->nextBoPoint = c.nextBoPoint.value_or(0);
        sd->lookupIdx = c.lookupIdx;
        sd->totalNSSpin = 4, sd->totalHit = 3, sd->totalWinCoin = 900, sd->totalUsed = 8, sd->currentCHitCount = 2;
        analytics = 0;
        acts.clear();
        bar->DecreaseBoost();
        EXPECT_TRUE(acts.empty());
        EXPECT_EQ(gd().usr.uLoc.boPointFirst, c.pointFirstAfter);
        EXPECT_EQ(gd().usr.uInfo.boPoint, c.pointsAfter);
        EXPECT_EQ(analytics, c.statisticsReset ? 1 : 0);
        EXPECT_EQ(sd->totalNSSpin == 0 && sd->totalHit == 0 && sd->totalWinCoin == 0 && sd->totalUsed == 0 &&
                      sd->currentCHitCount == 0,
                  c.statisticsReset);
        EXPECT_EQ(bar->boostCount->text(), "0");
    }
}

TEST_F(SpinBarBoost, APurchaseShowsThePanelAndDrawsAgainUnlessASpinRuns) {
    for (bool spinning : {false, true}) {
        SCOPED_TRACE(spinning ? "spinning" : "idle");
        gd().usr.uExt.boCnt = 0;
        bar->Init();
        ASSERT_FALSE(BarHas(SB::Es_Boost));
        if (spinning) sd->enumStageState |= SS::Es_Spin;
        events.clear();
        gd().usr.uExt.boCnt = 50;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_BoostCheck);
        EXPECT_TRUE(BarHas(SB::Es_Boost));
        EXPECT_EQ(bar->boostCount->text(), "50");
        EXPECT_EQ(Heard("EvGn_Gen"), !spinning);

        gd().usr.uExt.boCnt = 45;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_BoostCheck);
        EXPECT_EQ(bar->boostCount->text(), "45");

        gd().usr.uExt.boCnt = 0;
        Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_BoostCheck);
        EXPECT_FALSE(BarHas(SB::Es_Boost));
        sd->enumStageState = SS::Es_Play;
        sd->spinbarState &= ~SB::Es_Boost;
    }
}

TEST_F(SpinBarBoost, WithoutAPanelThereIsNoBoostLook) {
    bar->boostAni = {};
    gd().usr.uExt.boCnt = 10;
    bar->Init();
    EXPECT_FALSE(BarHas(SB::Es_Boost));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_BoostCheck);
    EXPECT_FALSE(BarHas(SB::Es_Boost));
}

TEST_F(SpinBarBoost, ABetChangeTakesTheBoostMultiplierOfTheNewBet) {
    gd().usr.uExt.boCnt = 40;
    bar->Init();
    events.clear();
    bar->BetSelect(1);
    EXPECT_FLOAT_EQ(sd->boMulti, 2.5f);
    EXPECT_TRUE(Heard("EvGn_Gen"));
    EXPECT_FALSE(Heard("EvPop_BoostNoti")); // the panel was already shown
    // The notice closes: the panel plays its change and shows the new multiplier at its switching point.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_ChangeBoMulti);
    EXPECT_EQ(bar->boMultiText->text(), "x2");
    e.RunFrames(1);
    EXPECT_TRUE(bar->boostAni->GetCurrentAnimatorStateInfo(0).IsName("change"));
    bar->ChangeMultiAnimEvent();
    EXPECT_EQ(bar->boMultiText->text(), "x2.5");
}

TEST_F(SpinBarBoost, ABetChangeShowsThePanelWhenBoostsCameMeanwhile) {
    bar->Init();
    ASSERT_FALSE(BarHas(SB::Es_Boost));
    gd().usr.uExt.boCnt = 40;
    events.clear();
    bar->BetSelect(2);
    EXPECT_TRUE(BarHas(SB::Es_Boost));
    EXPECT_TRUE(Heard("EvTop_BoostChange"));
    EXPECT_TRUE(Heard("EvPop_BoostNoti"));
    EXPECT_TRUE(Heard("EvGn_Gen"));
}

TEST_F(SpinBarBoost, TheFreeSpinLookKeepsThePanelAndAutoPlayHidesTheStopButtonBehindIt) {
    gd().usr.uExt.boCnt = 40;
    bar->Init();
    bar->AutoSelect(0);
    EXPECT_FALSE(Shown(bar->stopButton)); // the panel's own button stops nothing: it is the spin
    EXPECT_FALSE(Shown(bar->spinButton));
    bar->EvUI_Stop();
    sd->SetSpinbarAction(SA::Es_Fs);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPlay_ChangeFS);
    e.RunFor(0.3);
    EXPECT_TRUE(bar->boostAni->GetCurrentAnimatorStateInfo(0).IsName("nsfs"));
    EXPECT_TRUE(BarHas(SB::Es_Boost));
}

TEST(SpinBarBoostText, TheMultiplierInItsShortForm) {
    EXPECT_EQ(SpinBar::MultiText(2), "x2");
    EXPECT_EQ(SpinBar::MultiText(1.5f), "x1.5");
    EXPECT_EQ(SpinBar::MultiText(0.1f), "x0.1");
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
