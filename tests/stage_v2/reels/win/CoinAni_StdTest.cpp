#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/settings/BigwinSetting.h"
#include "server_link/errors/ErrorHandlerCor.h"
#include "stage_v2/reels/win/CoinAniFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using Play::CoinAni_Std;

class CoinAni_StdTest : public CoinAniFixture {};

// Rates [10, 25, 50] with bet 100: at, just below and just above each threshold.
TEST(CoinAni_StdLevels, EachThresholdIsReachedAtItsValue) {
    struct Row {
        std::int64_t win;
        EnumWinLevel want;
    };
    const Row rows[] = {
        {0, EnumWinLevel::Normal},
        {999, EnumWinLevel::Normal},
        {1000, EnumWinLevel::Big},
        {1001, EnumWinLevel::Big},
        {2499, EnumWinLevel::Big},
        {2500, EnumWinLevel::Mega},
        {2501, EnumWinLevel::Mega},
        {4999, EnumWinLevel::Mega},
        {5000, EnumWinLevel::Ultra},
        {5001, EnumWinLevel::Ultra},
        {std::int64_t{3'000'000'000}, EnumWinLevel::Ultra},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.win);
        EXPECT_EQ(CoinAni_Std::DecideLevel(r.win, 100, {10, 25, 50}, std::nullopt), r.want);
    }
}

TEST(CoinAni_StdLevels, BoostScalesThresholdsRoundingHalvesToEven) {
    // Bet 1, rates 1, 3, 5 times 0.5: thresholds 0.5 -> 0, 1.5 -> 2, 2.5 -> 2.
    EXPECT_EQ(CoinAni_Std::DecideLevel(1, 1, {1, 3, 5}, 0.5f), EnumWinLevel::Big);
    EXPECT_EQ(CoinAni_Std::DecideLevel(2, 1, {1, 3, 5}, 0.5f), EnumWinLevel::Ultra);
    // Thresholds out of order: the last one reached decides.
    EXPECT_EQ(CoinAni_Std::DecideLevel(30, 1, {10, 40, 20}, std::nullopt), EnumWinLevel::Ultra);
    EXPECT_EQ(CoinAni_Std::WholeBet(0.5f), 1);
    EXPECT_EQ(CoinAni_Std::WholeBet(250.9f), 250);
    // A bet times rate past 64 bits is held at the top, not wrapped negative.
    EXPECT_EQ(CoinAni_Std::DecideLevel(5, std::numeric_limits<std::int64_t>::max(), {10, 25, 50}, std::nullopt),
              EnumWinLevel::Normal);
}

TEST(CoinAni_StdLevels, MoneyAddsSaturate) {
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(CoinAni_Std::AddSaturated(top - 5, 10), top);
    EXPECT_EQ(CoinAni_Std::AddSaturated(std::numeric_limits<std::int64_t>::min() + 1, -10),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(CoinAni_Std::AddSaturated(1000, std::int64_t{3'000'000'000}), 3'000'001'000);
}

TEST_F(CoinAni_StdTest, WinLevelGoesToTheHubAtTheCheck) {
    Make();
    gd().lastWin = 2500;
    EventBag::Invoke(EnumEvent::EvNgCa_Check);
    EXPECT_EQ(sd->winLevel, EnumWinLevel::Mega);
    // A bet that truncates to 0 counts as 1.
    sd->betMoney = 0.4f;
    gd().lastWin = 10;
    EventBag::Invoke(EnumEvent::EvNgCa_Check);
    EXPECT_EQ(sd->winLevel, EnumWinLevel::Big);
}

// A short rate list would leave the presenter deaf and every coin action overrunning: the defaults step in.
TEST_F(CoinAni_StdTest, AShortRateListFallsBackToTheDefaultLevels) {
    gd().bigWin.rate = {10};
    Make();
    EXPECT_EQ(ca->winlevels, (std::vector<int>{10, 25, 50}));
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "bigwin rate has 1 entries"));
    gd().lastWin = 5000;
    EventBag::Invoke(EnumEvent::EvNgCa_Check);
    EXPECT_EQ(sd->winLevel, EnumWinLevel::Ultra);
    // And the count-up answers: a small win ends the coin action.
    SpinEnd(50);
    e.RunFrames(2);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
}

struct SettleCase {
    const char* name;
    std::int64_t win;
    int spinsBefore;          // spins of the open batch before this one
    std::int64_t gCoinBefore; // its wins before this one
    bool fs = false;
    int boCnt = 0;
    float boMulti = 1;
    bool buLevUp = false, bsLevUp = false, waitServer = false;
    EnumWinLevel hubLevel = EnumWinLevel::Normal; // decided at the check
    bool bigScreen = false;                       // presented above Normal
    bool settles = false;
};

// Bet 100, rates [10, 25, 50], a batch of 20 spins or 4 bets of wins.
const SettleCase kSettleCases[] = {
    {"no win, one spin", 0, 0, 0},
    {"no win, 20th spin", 0, 19, 0, false, 0, 1, false, false, false, EnumWinLevel::Normal, false, true},
    {"no win, 19th spin", 0, 18, 0},
    {"small win below 4 bets", 300, 0, 0},
    {"batch wins reach 4 bets", 100, 2, 300, false, 0, 1, false, false, false, EnumWinLevel::Normal, false, true},
    {"batch wins just below 4 bets", 99, 2, 300},
    {"big win", 1000, 0, -1000, false, 0, 1, false, false, false, EnumWinLevel::Big, true, true},
    {"just below big", 999, 0, -1000},
    {"mega win", 2500, 0, -3000, false, 0, 1, false, false, false, EnumWinLevel::Mega, true, true},
    {"ultra win", 5000, 0, -6000, false, 0, 1, false, false, false, EnumWinLevel::Ultra, true, true},
    {"free-spin win above big: shown Normal, no settlement", 1000, 0, -1000, true, 0, 1, false, false, false,
     EnumWinLevel::Big, false, false},
    {"boost x2 lifts the big threshold", 1500, 0, -2000, false, 1, 2, false, false, false, EnumWinLevel::Normal, false,
     false},
    {"boost x2 at the lifted threshold", 2000, 0, -3000, false, 1, 2, false, false, false, EnumWinLevel::Big, true,
     true},
    {"player level-up waits", 0, 0, 0, false, 0, 1, true, false, false, EnumWinLevel::Normal, false, true},
    {"stage level-up waits", 50, 0, 0, false, 0, 1, false, true, false, EnumWinLevel::Normal, false, true},
    {"bet change waits", 0, 3, 0, false, 0, 1, false, false, true, EnumWinLevel::Normal, false, true},
};

TEST_F(CoinAni_StdTest, WinLevelAndSettlementTable) {
    Make();
    for (const SettleCase& c : kSettleCases) {
        SCOPED_TRACE(c.name);
        acts.clear();
        sd->spinData.Reset();
        sd->spinData.spinCnt = c.spinsBefore;
        sd->spinData.gCoin = c.gCoinBefore;
        sd->enumStageState = c.fs ? EnumStageSceneState::Es_Play | EnumStageSceneState::Es_FS
                                  : EnumStageSceneState::Es_Play;
        gd().usr.uExt.boCnt = c.boCnt;
        sd->boMulti = c.boMulti;
        gd().buLevUp = c.buLevUp, gd().bsLevUp = c.bsLevUp, gd().waitServer = c.waitServer;
        const std::uint32_t bigBefore = sd->bigWinCount + sd->megaWinCount + sd->UltraWinCount;
        SpinEnd(c.win);
        EXPECT_EQ(sd->winLevel, c.hubLevel);
        EXPECT_EQ(sd->bigWinCount + sd->megaWinCount + sd->UltraWinCount - bigBefore, c.bigScreen ? 1u : 0u);
        EXPECT_EQ(Lib::UtilEnum::HasState(sd->enumStageState, EnumStageSceneState::Es_Bigwin), c.bigScreen);
        EXPECT_EQ(ca->isPlaying, c.bigScreen);
        EXPECT_EQ(acts, c.settles ? std::vector<int>{11000} : std::vector<int>{});
        // Let the presentation end before the next row.
        e.RunFor(20);
        if (ca->isPlaying) ca->CloseBigwin();
        e.RunFor(5);
    }
}

// A presenter without a screen keeps the count-up's books with the one call, at once and without the
// presenter: the same table comes out as the presented count-up's, and a spin that won nothing ends
// before its batch goes.
TEST_F(CoinAni_StdTest, BooksKeptAtOnceCountAndSettleAsTheCountUpDoes) {
    for (const SettleCase& c : kSettleCases) {
        SCOPED_TRACE(c.name);
        acts.clear();
        events.clear();
        sd->spinData.Reset();
        sd->spinData.spinCnt = c.spinsBefore + 1;
        sd->spinData.gCoin = c.gCoinBefore + c.win;
        sd->enumStageState = c.fs ? EnumStageSceneState::Es_Play | EnumStageSceneState::Es_FS
                                  : EnumStageSceneState::Es_Play;
        gd().usr.uExt.boCnt = c.boCnt;
        sd->boMulti = c.boMulti;
        gd().buLevUp = c.buLevUp, gd().bsLevUp = c.bsLevUp, gd().waitServer = c.waitServer;
        gd().lastWin = c.win;
        gd().syncHandler.usrstr.clear();
        sd->winLevel = CoinAni_Std::EngineWinLevel(*sd, gd(), {10, 25, 50});
        sd->nonGetMoney = 7;
        const std::uint32_t hits = sd->hitCount, misses = sd->noHitCount_analytics;
        const std::uint32_t bigBefore = sd->bigWinCount + sd->megaWinCount + sd->UltraWinCount;
        const EnumWinLevel level = CoinAni_Std::KeepEngineBooks(sd, gd(), c.win, 100, c.fs,
                                                                [this] { events.push_back("end"); });
        EXPECT_EQ(sd->winLevel, c.hubLevel);
        EXPECT_EQ(level != EnumWinLevel::Normal, c.bigScreen);
        EXPECT_EQ(sd->bigWinCount + sd->megaWinCount + sd->UltraWinCount - bigBefore, c.bigScreen ? 1u : 0u);
        EXPECT_EQ(sd->hitCount - hits, c.win != 0 ? 1u : 0u);
        EXPECT_EQ(sd->noHitCount_analytics - misses, c.win != 0 ? 0u : 1u);
        EXPECT_EQ(acts, c.settles ? std::vector<int>{11000} : std::vector<int>{});
        EXPECT_EQ(gd().syncHandler.usrstr.empty(), !c.settles) << "the record is kept after each settlement";
        EXPECT_EQ(sd->nonGetMoney, c.win != 0 ? 0.0f : 7.0f);
        std::vector<std::string> expected;
        if (c.win == 0) expected.push_back("end");
        if (c.settles) expected.push_back("EvNet_Send");
        EXPECT_EQ(events, expected);
    }
}

// The direct count-up's books at once: the level from the hub's bet (none with the plain switch), the top
// bar told only of a gain, and a loss taken from the coins.
TEST_F(CoinAni_StdTest, DirectBooksKeptAtOnceLevelAndCredit) {
    struct Case {
        const char* name;
        std::int64_t amount;
        bool plain;
        EnumWinLevel level;
        float topChange;
    };
    const Case cases[] = {
        {"below big", 999, false, EnumWinLevel::Normal, 999},
        {"at big", 1000, false, EnumWinLevel::Big, 1000},
        {"at big but plain", 1000, true, EnumWinLevel::Normal, 1000},
        {"a loss", -40, false, EnumWinLevel::Normal, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uInfo.coin = 1000;
        gd().evTop_CoinChange = 5;
        sd->winLevel = EnumWinLevel::Mega;
        sd->nonGetMoney = 7;
        EXPECT_EQ(CoinAni_Std::KeepDirectBooks(sd, gd(), c.amount, {10, 25, 50}, c.plain), c.level);
        EXPECT_EQ(sd->winLevel, c.level);
        EXPECT_EQ(gd().evTop_CoinChange, c.topChange);
        EXPECT_EQ(gd().usr.uInfo.coin, 1000 + c.amount);
        EXPECT_EQ(sd->nonGetMoney, 0.0f);
        EXPECT_TRUE(acts.empty()) << "a direct count-up never settles";
    }
}

TEST_F(CoinAni_StdTest, AnEmptyBatchIsNeverSentEvenWithALevelUpWaiting) {
    Make();
    gd().buLevUp = true;
    gd().lastWin = 0;
    EventBag::Invoke(EnumEvent::EvNgCa_Check);
    EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
    e.RunFrames(2);
    EXPECT_TRUE(acts.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"EvUI_SpinEnd", "EvUI_SpinbarOn", "EvCaNg_PlayEn"}));
}

// On no win the batch goes after the end events; on a win before the presentation begins.
TEST_F(CoinAni_StdTest, SettlementComesAfterTheEndEventsOnNoWinAndBeforeThePresentationOnAWin) {
    Make();
    sd->spinData.spinCnt = 19;
    SpinEnd(0);
    e.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"EvUI_SpinEnd", "EvUI_SpinbarOn", "EvNet_Send", "EvCaNg_PlayEn"}));
    EXPECT_NE(usrstrAtSend, "unset");
    EXPECT_FALSE(gd().syncHandler.usrstr.empty()) << "the records are saved after the settlement";

    events.clear();
    sd->spinData.spinCnt = 19;
    SpinEnd(300);
    ASSERT_GE(IndexOf("EvNet_Send"), 0);
    EXPECT_LT(IndexOf("EvNet_Send"), IndexOf("EvUI_SpinEnd"));
}

TEST_F(CoinAni_StdTest, ASmallWinCountsUpFliesItsCoinsAndEndsTheCoinAction) {
    Make();
    SpinEnd(300); // coinRate 5 x bet 100 not reached: coinCnt[0] = 2 coins
    EXPECT_EQ(gd().usr.uInfo.coin, 1300);
    EXPECT_EQ(events, (std::vector<std::string>{"EvUI_SpinEnd", "EvUI_SpinbarOn"}));
    EXPECT_EQ(sd->smallHitCount, 0u);
    EXPECT_EQ(sd->normalHitCount, 1u);
    EXPECT_EQ(sd->hitCount, 1u);
    EXPECT_EQ(locClass.analyticsData.nsHitCount, 1);
    e.RunFrames(1);
    EXPECT_EQ(Count("EvUI_TotalWin"), 1);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
    EXPECT_TRUE(ca->coins[0]->gameObject()->activeSelf());
    e.RunFor(0.5);
    EXPECT_NE(ca->normalMoneyText->text(), "");
    e.RunFor(3);
    EXPECT_EQ(Count("EvTop_CoinChange"), 1) << "the first coin to land tells the top bar";
    EXPECT_EQ(gd().evTop_CoinChange, 300.0f);
    EXPECT_FALSE(ca->coins[0]->gameObject()->activeSelf());
    EXPECT_EQ(ca->coins[0]->transform()->position().x, 3.0f);
    EXPECT_EQ(ca->currentCoinIndex, 2);
    EXPECT_EQ(ca->normalMoneyText->text(), "");
    EXPECT_FALSE(ca->CountUpSet());
}

TEST_F(CoinAni_StdTest, TheCountUpShowsTheWinWhenItEnds) {
    Make();
    sd->betMoney = 1000; // a normal win
    SpinEnd(1234);
    e.RunFor(1.05);
    EXPECT_EQ(ca->normalMoneyText->text(), "1,234");
}

// 2^31 and 2^24 both pass: every coin is credited, none wraps or rounds.
TEST_F(CoinAni_StdTest, WinsPastThirtyTwoBitsAndFloatPrecisionAreCreditedExactly) {
    Make();
    gd().usr.uInfo.coin = 1000;
    SpinEnd(std::int64_t{3'000'000'001});
    EXPECT_EQ(gd().usr.uInfo.coin, 3'000'001'001);
    e.RunFor(30);
    if (ca->isPlaying) ca->CloseBigwin();
    e.RunFor(5);
    sd->betMoney = 10'000'000;
    gd().usr.uInfo.coin = 0;
    SpinEnd((std::int64_t{1} << 24) + 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 16'777'217);
    // A direct count-up of more than 32 bits keeps its high bits.
    e.RunFor(10);
    gd().coinAniMoney = (std::int64_t{1} << 32) + 7;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    EXPECT_EQ(gd().usr.uInfo.coin, 16'777'217 + (std::int64_t{1} << 32) + 7);
    // At the top of the range the balance stops there.
    e.RunFor(30);
    if (ca->isPlaying) ca->CloseBigwin();
    e.RunFor(5);
    gd().usr.uInfo.coin = std::numeric_limits<std::int64_t>::max() - 5;
    gd().coinAniMoney = 10;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    EXPECT_EQ(gd().usr.uInfo.coin, std::numeric_limits<std::int64_t>::max());
}

TEST_F(CoinAni_StdTest, AnOpenPopupHoldsTheCountUpAndExtendsTheWatches) {
    Make();
    gd().topState = Lib::EnumTopState::Es_Popup;
    SpinEnd(300);
    EXPECT_EQ(gd().usr.uInfo.coin, 1300) << "credited before the wait";
    EXPECT_TRUE(events.empty());
    e.RunFor(1.1);
    EXPECT_GE(capture_.extendAll(), 2);
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(0.6);
    EXPECT_EQ(Count("EvUI_SpinEnd"), 1);
}

struct DirectCase {
    const char* name;
    std::int64_t amount;
    EnumStageSceneState state, pre, next;
    EnumStageOption options;
    EnumStageHitState hit;
    EnumBonusState bonus;
    const char* endEvent; // nullptr: none
};

TEST_F(CoinAni_StdTest, DirectCountUpEndsWithTheEventTheRaiserWaitsFor) {
    using S = EnumStageSceneState;
    const DirectCase cases[] = {
        {"zero", 0, S::Es_Play, S::Es_None, S::Es_None, EnumStageOption::Eo_None, EnumStageHitState::Es_None,
         EnumBonusState::Es_None, "EvCa_PlayEn"},
        {"zero at the end of free spins", 0, S::Es_Play, S::Es_FS, S::Es_None, EnumStageOption::Eo_None,
         EnumStageHitState::Es_None, EnumBonusState::Es_None, "EvCaNg_PlayFSEn"},
        {"zero a bonus game settles right after free spins", 0, S::Es_BonusGame | S::Es_Play, S::Es_FS, S::Es_None,
         EnumStageOption::Eo_None, EnumStageHitState::Es_None, EnumBonusState::Es_None, "EvCa_PlayEn"},
        {"zero a bonus game settles", 0, S::Es_BonusGame | S::Es_Play, S::Es_None, S::Es_None, EnumStageOption::Eo_None,
         EnumStageHitState::Es_None, EnumBonusState::Es_None, "EvCa_PlayEn"},
        {"plot reward", 300, S::Es_Play, S::Es_None, S::Es_None, EnumStageOption::Eo_None, EnumStageHitState::Es_None,
         EnumBonusState::Es_None, "EvCa_PlayEn"},
        {"free-spin total", 300, S::Es_Play, S::Es_FS, S::Es_None, EnumStageOption::Eo_None, EnumStageHitState::Es_None,
         EnumBonusState::Es_None, "EvCaNg_PlayFSEn"},
        {"free-spin total on a plot-bonus stage", 300, S::Es_Play, S::Es_FS, S::Es_None, EnumStageOption::Eo_PlotBonus,
         EnumStageHitState::Es_None, EnumBonusState::Es_None, "EvCa_PlayEn"},
        {"bonus game", 300, S::Es_BonusGame, S::Es_None, S::Es_None, EnumStageOption::Eo_None,
         EnumStageHitState::Es_None, EnumBonusState::Es_None, "EvBnNg_PlayBonusEn"},
        {"bonus game with its own result", 300, S::Es_BonusGame, S::Es_None, S::Es_None, EnumStageOption::Eo_None,
         EnumStageHitState::Es_None, EnumBonusState::Es_CustomResult, nullptr},
    };
    Make();
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        acts.clear();
        sd->spinData.spinCnt = 25; // a direct count-up never settles
        sd->enumStageState = c.state, sd->preState = c.pre, sd->nextState = c.next;
        sd->opState = c.options, sd->hitState = c.hit, sd->bonusState = c.bonus;
        gd().coinAniMoney = c.amount;
        EventBag::Invoke(EnumEvent::EvCa_PlaySt);
        EXPECT_EQ(gd().coinAniMoney, 0);
        e.RunFrames(2);
        for (const char* end : {"EvCa_PlayEn", "EvCaNg_PlayFSEn", "EvBnNg_PlayBonusEn"})
            EXPECT_EQ(Count(end), c.endEvent && std::string(end) == c.endEvent ? 1 : 0) << end;
        EXPECT_TRUE(acts.empty());
        e.RunFor(5);
    }
}

TEST_F(CoinAni_StdTest, OutsideAStageOnlyDirectCountUpsAreServedAndNoEndEventIsRaised) {
    Make(true);
    EXPECT_FALSE(sd->coinAni);
    gd().coinAniMoney = 100'000;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    EXPECT_EQ(gd().usr.uInfo.coin, 101'000);
    EXPECT_FALSE(ca->isPlaying) << "no big win outside a stage";
    e.RunFor(5);
    EXPECT_EQ(Count("EvCa_PlayEn"), 0);
    EXPECT_EQ(Count("EvTop_CoinChange"), 1);
}

TEST_F(CoinAni_StdTest, CoinDropSwitchPlaysTheCountSoundAsCoinsLand) {
    Make();
    EventBag::Invoke(EnumEvent::EvCa_CoinDrop);
    SpinEnd(300);
    e.RunFor(4);
    int counts = 0;
    for (int s : sounds) counts += s == CoinAni_Std::Sound_CoinCount ? 1 : 0;
    EXPECT_EQ(counts, 2);
    EventBag::Invoke(EnumEvent::EvCa_NoCoinDrop);
    sounds.clear();
    SpinEnd(300);
    e.RunFor(4);
    for (int s : sounds) EXPECT_NE(s, CoinAni_Std::Sound_CoinCount);
}

// A count-up stopped from outside keeps its handle: the next engine count-up must not wait on it forever.
TEST_F(CoinAni_StdTest, AStoppedCountUpDoesNotHoldTheNextWin) {
    Make();
    gd().coinAniMoney = 300;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    gd().coinAniMoney = 0;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt); // stops nothing: the amount is 0
    gd().coinAniMoney = 50;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    e.RunFor(3);
    events.clear();
    SpinEnd(300);
    e.RunFor(1);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
}

TEST_F(CoinAni_StdTest, WithNoCoinsForASmallWinTheTopBarIsNotToldButTheSpinEnds) {
    gd().bigWin.coinCnt = {0, 3};
    Make();
    SpinEnd(300);
    e.RunFor(5);
    EXPECT_EQ(Count("EvTop_CoinChange"), 0);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 1300);
    EXPECT_EQ(ca->normalMoneyText->text(), "");
}

// In free spins a win above the thresholds is shown as Normal, but its spin still ends as a big win's:
// the hub keeps the level the check decided.
TEST_F(CoinAni_StdTest, AFreeSpinWinAboveTheThresholdsEndsWithTheBigWinSpinEnd) {
    Make();
    sd->enumStageState = EnumStageSceneState::Es_Play | EnumStageSceneState::Es_FS;
    SpinEnd(2500);
    EXPECT_FALSE(ca->isPlaying);
    EXPECT_EQ(sd->winLevel, EnumWinLevel::Mega);
    EXPECT_EQ(Count("EvCaUI_SpinEnd"), 1);
    EXPECT_EQ(Count("EvUI_SpinEnd"), 0);
    EXPECT_EQ(locClass.analyticsData.nsHitCount, 0) << "free spins are not normal-spin hits";
    EXPECT_EQ(sd->hitCount, 1u);
}

// A win after the scatter's highlight waits a second before the engine goes on.
TEST_F(CoinAni_StdTest, AScatterSpinWaitsASecondBeforeTheEngineGoesOn) {
    Make();
    sd->hitState = EnumStageHitState::Es_ScatterCurrent;
    SpinEnd(300);
    e.RunFor(0.9);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 0);
    e.RunFor(0.2);
    EXPECT_EQ(Count("EvCaNg_PlayEn"), 1);
}

// The engine watches its coin action for 5 s; the count-up ends the watch, and its waits extend it.
TEST_F(CoinAni_StdTest, TheCoinActionWatchEndsWithTheCountUpAndItsWaitsNeverOverrun) {
    auto* handler = gd().gameObject()->AddComponent<Lib::ErrorHandlerCor>();
    Hear(EnumEvent::EvPop_ErrorLobby, "EvPop_ErrorLobby");
    Make();
    gd().UdpCheckStart(Lib::EnumActionState::Engine_CoinAni, 5);
    SpinEnd(300);
    EXPECT_FALSE(handler->IsWatched(Lib::EnumActionState::Engine_CoinAni));

    // A popup holds the count-up for longer than the limit.
    gd().topState = Lib::EnumTopState::Es_Popup;
    gd().UdpCheckStart(Lib::EnumActionState::Engine_CoinAni, 5);
    SpinEnd(0);
    e.RunFor(8);
    EXPECT_TRUE(handler->IsWatched(Lib::EnumActionState::Engine_CoinAni));
    gd().topState = Lib::EnumTopState::Es_None;
    e.RunFor(1);
    EXPECT_FALSE(handler->IsWatched(Lib::EnumActionState::Engine_CoinAni));
    e.RunFor(10);
    EXPECT_EQ(Count("EvPop_ErrorLobby"), 0) << "no overrun";
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
