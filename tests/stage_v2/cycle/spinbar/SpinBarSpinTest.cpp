#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpinBarFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = EnumStageSceneState;
using SB = EnumSpinbarState;
using HS = EnumStageHitState;

TEST_F(SpinBarFixture, ABetEqualToTheCoinsSpinsAndOneCoinLessRefusesWithTheCoinOffer) {
    struct Case {
        const char* name;
        std::int64_t coins;
        bool respin;
        bool spins;
        bool staked;
    };
    const Case cases[] = {
        {"coins equal to the bet", 1400, false, true, true},
        {"one coin short", 1399, false, false, false},
        {"one coin short, respin pending", 1399, true, true, false},
        {"no coins, respin pending", 0, true, true, false},
    };
    // A refused spin leaves its all-in record; a spin that goes on leaves none.
    int allIn = 0;
    SpinBar::reports().sendAllinUdpAnalytics = [&allIn](const std::string&, int) { ++allIn; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->Init();
        e.RunFor(1.1);
        events.clear();
        spins = 0;
        sd->enumStageState = SS::Es_Play;
        sd->nextState = c.respin ? SS::Es_Play | SS::Es_Respin : SS::Es_Play;
        bar->spinButton->SetInteractable(true);
        gd().usr.uInfo.coin = c.coins;
        gd().usr.uInfo.exp = 500;
        const int finishedBefore = SpinStartsFinished();
        const int allInBefore = allIn;

        bar->EvUI_Spin();

        EXPECT_EQ(spins, c.spins ? 1 : 0);
        EXPECT_EQ(allIn - allInBefore, c.spins ? 0 : 1);
        EXPECT_EQ(gd().usr.uInfo.coin, c.staked ? c.coins - 1400 : c.coins);
        EXPECT_EQ(gd().usr.uInfo.exp, c.staked ? 535 : 500);
        if (c.staked) {
            EXPECT_FLOAT_EQ(gd().evTop_CoinChange, -1400);
            EXPECT_EQ(gd().evTop_ExpChange, 35);
            EXPECT_EQ(sd->baUsed, 10 * 20);
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(events[0], "EvTop_CoinChange");
            EXPECT_EQ(events[1], "EvTop_ExpChange");
        } else {
            EXPECT_FALSE(Heard("EvTop_CoinChange"));
            EXPECT_FALSE(Heard("EvTop_ExpChange"));
        }
        EXPECT_EQ(StageHas(SS::Es_Spin), c.spins);
        EXPECT_EQ(SpinStartsFinished() - finishedBefore, c.spins ? 0 : 1);
        EXPECT_FALSE(Heard("EvPop_CoinShort")); // the offer opens one frame later
        e.RunFrames(3);
        EXPECT_EQ(Heard("EvPop_CoinShort"), !c.spins);
        StopReels();
        sd->baUsed = 0;
    }
}

TEST_F(SpinBarFixture, ACoinShortageEndsAutoPlay) {
    bar->Init();
    bar->AutoSelect(1);
    e.RunFor(0.1);
    gd().usr.uInfo.coin = 100;
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 0);
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_FALSE(NextHas(SS::Es_Auto));
    EXPECT_EQ(sd->autoCnt, 0);
    EXPECT_TRUE(Heard("Ev_AutoStop"));
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_FALSE(Shown(bar->stopButton));
    EXPECT_TRUE(bar->boostButton->interactable());
    EXPECT_EQ(bar->autoText->text(), "");
    e.RunFor(1.5); // the queued first auto spin finds auto play off
    EXPECT_EQ(spins, 0);
}

TEST_F(SpinBarFixture, TheSpinGateRefusesAndEndsTheSpinStartWatch) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool spins;
    };
    const Case cases[] = {
        {"idle", [] {}, true},
        {"big win showing", [this] { sd->enumStageState |= SS::Es_Bigwin; }, false},
        {"bonus game", [this] { sd->enumStageState |= SS::Es_BonusGame; }, false},
        {"bonus ready", [this] { sd->enumStageState |= SS::Es_BonusReady; }, false},
        {"bonus ready, free spins may follow",
         [this] {
             sd->enumStageState |= SS::Es_BonusReady;
             sd->opState |= EnumStageOption::Eo_NoBonusFs;
         },
         true},
        {"bonus hit without a bonus", [this] { sd->SetHitState(HS::Es_BonusHit); }, false},
        {"bonus hit of the stage's bonus",
         [this] {
             sd->SetHitState(HS::Es_BonusHit);
             sd->opState |= EnumStageOption::Eo_Bonus;
         },
         true},
        {"bonus hit of a plot's bonus",
         [this] {
             sd->SetHitState(HS::Es_BonusHit);
             sd->opState |= EnumStageOption::Eo_PlotBonus;
         },
         true},
        {"spin button off", [this] { bar->spinButton->SetInteractable(false); }, false},
        {"spin button off, respin hit",
         [this] {
             bar->spinButton->SetInteractable(false);
             sd->SetHitState(HS::Es_RespinHit);
         },
         true},
        {"bar slid out", [this] { sd->spinbarState &= ~SB::Es_Show; }, false},
        {"a spin running", [this] { sd->enumStageState |= SS::Es_Spin; }, false},
    };
    bar->Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sd->enumStageState = SS::Es_Play;
        sd->nextState = SS::Es_Play;
        sd->hitState = HS::Es_None;
        sd->opState = EnumStageOption::Eo_None;
        sd->spinbarState = SB::Es_Show;
        bar->spinButton->SetInteractable(true);
        spins = 0;
        const int finishedBefore = SpinStartsFinished();
        c.set();
        bar->EvUI_Spin();
        EXPECT_EQ(spins, c.spins ? 1 : 0);
        EXPECT_EQ(SpinStartsFinished() - finishedBefore, c.spins ? 0 : 1);
    }
}

TEST_F(SpinBarFixture, WithoutPlayTheSpinStopsSilently) {
    bar->Init();
    sd->enumStageState = SS::Es_None;
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 0);
    EXPECT_EQ(gd().usr.uInfo.coin, 1'000'000);
    EXPECT_EQ(SpinStartsFinished(), 0);
}

TEST_F(SpinBarFixture, TheSpinButtonSpinsAndTheBarTurnsIdleAtTheSpinEnd) {
    bar->Init();
    bar->EvUI_Bet();
    bar->spinButton->onClick.Invoke();
    EXPECT_EQ(spins, 1);
    gd().evTop_CoinChange = 0;              // the count-up announced no win
    EXPECT_FALSE(BarHas(SB::Es_BetSelect)); // a spin closes the menus
    EXPECT_FALSE(bar->spinButton->interactable());
    EXPECT_FALSE(bar->boostButton->interactable());
    EXPECT_TRUE(Heard("EvNgRs_PlayRespinEn"));
    bar->totalWin->SetText("2,000");

    // A second press while the reels turn only ends the watch.
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 1);

    // Big wins end through their own end event.
    sd->winLevel = EnumWinLevel::Big;
    EndSpin();
    EXPECT_FALSE(bar->spinButton->interactable());
    Lib::EventBag::Invoke(Lib::EnumEvent::EvCaUI_SpinEnd);
    EXPECT_TRUE(bar->spinButton->interactable());
    EXPECT_TRUE(bar->boostButton->interactable());
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_FALSE(Shown(bar->stopButton));
    EXPECT_TRUE(StageHas(SS::Es_Spinbar));
    EXPECT_TRUE(NextHas(SS::Es_Spinbar));
    EXPECT_FALSE(StageHas(SS::Es_Spin));
    EXPECT_EQ(sd->stopTime, engine::Clock::UtcNowMs());
    EXPECT_EQ(bar->totalWin->text(), ""); // the spin's coin change was 0
}

TEST_F(SpinBarFixture, AWinningSpinKeepsItsTotalWinAtTheEnd) {
    bar->Init();
    bar->EvUI_Spin();
    bar->totalWin->SetText("2,000");
    gd().evTop_CoinChange = 2000; // the win's credit, as the count-up announced it
    EndSpin();
    EXPECT_EQ(bar->totalWin->text(), "2,000");
    EXPECT_TRUE(bar->spinButton->interactable());
}

TEST_F(SpinBarFixture, TheIdleTimeBetweenSpinsIsCounted) {
    bar->Init(); // idle from set-up on
    e.RunFor(0.5);
    bar->EvUI_Spin();
    EXPECT_NEAR(static_cast<double>(sd->nonPlayTime), 500, 20);
    EndSpin();
    e.RunFor(2);
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 2);
    EXPECT_NEAR(static_cast<double>(sd->nonPlayTime), 2500, 40);
}

TEST_F(SpinBarFixture, ASpinEndDuringAutoPlayLeavesTheButtonsToTheNextSpin) {
    bar->Init();
    bar->AutoSelect(0);
    e.RunFor(1.1);
    ASSERT_EQ(spins, 1);
    EndSpin();
    EXPECT_TRUE(Shown(bar->stopButton));
    EXPECT_FALSE(Shown(bar->spinButton));
    EXPECT_TRUE(StageHas(SS::Es_Spinbar));
}

TEST_F(SpinBarFixture, TheLastAutoSpinStillRunsAndTheBarShowsTheSpinButtonAfterIt) {
    bar->Init();
    sd->autoCnt = 1;
    sd->enumStageState |= SS::Es_Auto;
    sd->nextState |= SS::Es_Auto;
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(sd->autoCnt, 0);
    EXPECT_FALSE(NextHas(SS::Es_Auto));
    EXPECT_EQ(bar->autoText->text(), "");
    EXPECT_TRUE(bar->auto_spin->enabled());
    EndSpin();
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_FALSE(Shown(bar->stopButton));
    EXPECT_TRUE(bar->spinButton->interactable());
}

TEST_F(SpinBarFixture, TheStopButtonEndsAutoPlayButNotTheSpin) {
    bar->Init();
    bar->AutoSelect(1);
    e.RunFor(1.1);
    ASSERT_EQ(spins, 1);
    bar->stopButton->onClick.Invoke();
    EXPECT_FALSE(StageHas(SS::Es_Auto));
    EXPECT_EQ(sd->autoCnt, 0);
    EXPECT_TRUE(Heard("Ev_AutoStop"));
    EXPECT_TRUE(Shown(bar->spinButton));
    EXPECT_FALSE(bar->spinButton->interactable()); // the reels still turn
    EXPECT_FALSE(Shown(bar->stopButton));
    EXPECT_EQ(sd->stopTime, engine::Clock::UtcNowMs());
    EXPECT_TRUE(StageHas(SS::Es_Spin));
    EndSpin();
    EXPECT_TRUE(bar->spinButton->interactable());
}

TEST_F(SpinBarFixture, AFreeSpinTakesNoStakeAndCountsDown) {
    bar->Init();
    sd->enumStageState |= SS::Es_FS;
    sd->nextState |= SS::Es_FS;
    sd->fsCnt = 5;
    sd->fsMax = 10;
    bar->spinButton->SetInteractable(false); // free spins do not need the spin button
    bar->freeSpinMoney->SetText("300");
    bar->EvUI_Spin();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 1'000'000);
    EXPECT_EQ(sd->fsCnt, 4);
    EXPECT_EQ(sd->displayMent, "4");
    EXPECT_EQ(bar->freeSpinCount->text(), "4/10");
    EXPECT_EQ(bar->respinCount->text(), "4");
    EXPECT_EQ(bar->freeSpinMoney->text(), ""); // no running total on this stage
    EXPECT_TRUE(Heard("EvUI_Display"));
}

TEST_F(SpinBarFixture, AFreeRespinCountsNoFreeSpinUnlessItFixesCoins) {
    for (bool spin3 : {false, true}) {
        SCOPED_TRACE(spin3 ? "coin respin" : "plain respin");
        bar->Init();
        sd->stateSeams.hasSpin3Respin = [spin3] { return spin3; };
        sd->enumStageState = SS::Es_Play | SS::Es_FS;
        sd->nextState = SS::Es_Play | SS::Es_FS | SS::Es_Respin;
        sd->fsCnt = 5;
        bar->EvUI_Spin();
        EXPECT_EQ(sd->fsCnt, spin3 ? 4 : 5);
        StopReels();
    }
}

TEST_F(SpinBarFixture, TheCoinOfferWaitsForTheStoreToComeUp) {
    auto store = std::make_unique<platform::LocalPurchaseService>();
    store->HoldInitialization();
    platform::LocalPurchaseService* held = store.get();
    platform::PurchaseService::SetCurrent(std::move(store));
    bar->Init();
    gd().usr.uInfo.coin = 10;
    bar->EvUI_Spin();
    e.RunFor(1);
    EXPECT_FALSE(Heard("EvPop_CoinShort"));
    held->FinishInitialization();
    e.RunFrames(3);
    EXPECT_EQ(Count("EvPop_CoinShort"), 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 10);
}

TEST_F(SpinBarFixture, TheCoinOfferFollowsAStoreReplacedWhileItWaits) {
    auto first = std::make_unique<platform::LocalPurchaseService>();
    first->HoldInitialization();
    platform::PurchaseService::SetCurrent(std::move(first));
    bar->Init();
    gd().usr.uInfo.coin = 10;
    bar->EvUI_Spin();
    e.RunFor(1);
    // The store the wait asked is replaced; the offer comes up with the one that is there now.
    auto second = std::make_unique<platform::LocalPurchaseService>();
    second->HoldInitialization();
    second->Initialize({});
    platform::LocalPurchaseService* now = second.get();
    const auto replaced = platform::PurchaseService::SetCurrent(std::move(second));
    now->FinishInitialization();
    e.RunFrames(3);
    EXPECT_EQ(Count("EvPop_CoinShort"), 1);
    EXPECT_FALSE(log_.Contains(engine::LogType::Warning, "did not come up"));
}

TEST_F(SpinBarFixture, TheCoinOfferOverAStoreThatIsUpLeavesTheStoresListener) {
    auto store = std::make_unique<platform::LocalPurchaseService>();
    platform::LocalPurchaseService* up = store.get();
    up->SetProducts(platform::LocalPurchaseService::ParseCatalogue(R"([{"id": "100co", "price": "$0.99"}])"));
    int completed = 0;
    platform::PurchaseListener listener;
    listener.onPurchaseCompleted = [&completed](const platform::StoreProduct&) { ++completed; };
    up->Initialize(std::move(listener));
    platform::PurchaseService::SetCurrent(std::move(store));
    e.RunFrames(1);
    ASSERT_TRUE(up->IsInitialized());
    bar->Init();
    gd().usr.uInfo.coin = 10;
    bar->EvUI_Spin();
    e.RunFrames(3);
    EXPECT_EQ(Count("EvPop_CoinShort"), 1);
    // Whoever brought the store up still hears its purchases.
    up->Purchase("100co");
    e.RunFrames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(SpinBarFixture, ADestroyedBarLeavesTheBus) {
    bar->Init();
    ASSERT_EQ(Lib::EventBag::ListenerCount(Lib::EnumEvent::EvUI_Spin), 1);
    ASSERT_EQ(Lib::EventBag::ListenerCount(Lib::EnumEvent::EvUI_ChangeBoMulti), 1);
    e.Destroy(root);
    e.Step();
    EXPECT_EQ(Lib::EventBag::ListenerCount(Lib::EnumEvent::EvUI_Spin), 0);
    EXPECT_EQ(Lib::EventBag::ListenerCount(Lib::EnumEvent::EvUI_ChangeBoMulti), 0);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvUI_Spin);
    EXPECT_EQ(spins, 0);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
