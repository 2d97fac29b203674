// The pay totals of a stopped spin over the three ways of paying, with and without boost spins, in free
// and normal spins.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/analytics/BoAnalyticsData.h"
#include "core/records/analytics/CoinAnalyticsData.h"
#include "core/settings/BetSetting.h"
#include "stage_v2/cycle/engine/EngineFixture.h"
#include "stage_v2/cycle/pay/Pay_FSMulti.h"
#include "stage_v2/cycle/pay/Pay_Std.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

struct PayCase {
    std::string name;
    bool fs, totalMoney, multipleMoney, boost;
    int totalPay;
    std::int64_t jackpot;
    bool respin;
    // Expected.
    std::int64_t lastWin;
    std::int64_t fsMoney;
    int fsTotalMoney, fsHitCnt, fsOutCoin, fsSpinCnt, nsSpinCnt, nsHitCnt, totalHit, bsc, getPay;
};

class Engine_StdPay : public EngineFixture, public ::testing::WithParamInterface<PayCase> {
protected:
    void Run(const PayCase& c) {
        sd->enumStageState = c.fs ? SS::Es_Play | SS::Es_FS : SS::Es_Play;
        auto& bonusFS = sd->jsonRule_Engine.rule.bonusFS;
        bonusFS.totalMoney = c.totalMoney;
        bonusFS.type = c.multipleMoney ? EnumBonusFSType::MultipleMoney : EnumBonusFSType::Normal;
        sd->multiplier = 2;
        sd->boMulti = 3;
        gd().usr.uExt.boCnt = c.boost ? 5 : 0;
        sd->SetTotalPay(c.totalPay);
        gd().jackpotWinMoney = c.jackpot;
        if (c.respin) sd->hitState |= HS::Es_RespinHit;
        sd->fsTotalMoney = 10;
        if (c.totalPay > 0) SetWins(1);
        Answer(E::EvNgPa_GetPay, [this] { ++getPay; });
        eng->PayCheck();
    }
    int getPay = 0;
};

// TotalPay 100 unless said, bet 20, level 10, rate 1, free-spin multiplier 2, boost multiplier 3, and a
// run total of 10 before the spin.
const std::vector<PayCase> kCases = {
    //  name                fs    total  multi  boost  pay  jp   respin last  fsM  fsT  hit out spin ns nsH tH bsc gp
    {"TotalPaidFs", true, true, false, false, 100, 0, false, 100, 100, 110, 1, 20, 1, 0, 0, 0, 0, 0},
    {"TotalPaidFsMultipleWithBoost", true, true, true, true, 100, 0, false, 200, 100, 210, 1, 20, 1, 0, 0, 0, 0, 0},
    {"TotalPaidFsNoWin", true, true, false, false, 0, 0, false, 0, 0, 10, 0, 0, 1, 0, 0, 0, 0, 0},
    {"MultipleMoneyFs", true, false, true, false, 100, 0, false, 200, 100, 210, 1, 20, 1, 0, 0, 0, 0, 1},
    {"MultipleMoneyFsWithBoost", true, false, true, true, 100, 0, false, 200, 100, 210, 1, 20, 1, 0, 0, 0, 0, 1},
    {"MultipleMoneyFsNoWin", true, false, true, false, 0, 0, false, 0, 0, 10, 0, 0, 1, 0, 0, 0, 0, 1},
    {"PlainFs", true, false, false, false, 100, 0, false, 100, 100, 110, 1, 20, 1, 0, 0, 0, 0, 1},
    {"PlainFsWithBoost", true, false, false, true, 100, 0, false, 300, 300, 310, 1, 20, 1, 0, 0, 0, 0, 1},
    {"PlainFsNoWinStillCountsTheBet", true, false, false, false, 0, 0, false, 0, 0, 10, 0, 20, 1, 0, 0, 0, 0, 1},
    {"NormalSpin", false, false, false, false, 100, 0, false, 100, 0, 10, 0, 0, 0, 1, 1, 1, 0, 1},
    {"NormalSpinWithBoost", false, false, false, true, 100, 0, false, 300, 0, 10, 0, 0, 0, 0, 0, 1, 1, 1},
    {"NormalSpinJackpotOnly", false, false, false, false, 0, 50, false, 50, 0, 10, 0, 0, 0, 1, 1, 1, 0, 1},
    {"NormalSpinNoWin", false, false, false, false, 0, 0, false, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 1},
    {"RespinPaysNoJackpot", false, false, false, false, 100, 50, true, 100, 0, 10, 0, 0, 0, 1, 1, 1, 0, 1},
    {"TotalPaidFsPaysTheJackpot", true, true, false, false, 100, 50, false, 150, 150, 160, 1, 20, 1, 0, 0, 0, 0, 0},
};

TEST_P(Engine_StdPay, TotalsAndBooksTheSpin) {
    const PayCase& c = GetParam();
    Run(c);
    EXPECT_EQ(gd().lastWin, c.lastWin);
    EXPECT_EQ(eng->spinMoney, c.lastWin);
    EXPECT_EQ(sd->fsMoney, c.fsMoney);
    EXPECT_EQ(sd->fsTotalMoney, c.fsTotalMoney);
    EXPECT_EQ(sd->fsHitCnt, c.fsHitCnt);
    EXPECT_EQ(sd->fsGenHitCnt, c.fsHitCnt);
    EXPECT_EQ(sd->fsOutCoin, c.fsOutCoin);
    EXPECT_EQ(sd->fsSpinCnt, c.fsSpinCnt);
    EXPECT_EQ(sd->udpAnalyticsData.fsSpin, c.fsSpinCnt);
    EXPECT_EQ(sd->nsSpinCnt, c.nsSpinCnt);
    EXPECT_EQ(sd->nsHitCnt, c.nsHitCnt);
    EXPECT_EQ(sd->totalHit, c.totalHit);
    EXPECT_EQ(gd().usr.uLoc.bsc, c.bsc);
    EXPECT_EQ(getPay, c.getPay);
}

INSTANTIATE_TEST_SUITE_P(Cases, Engine_StdPay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PayCase>& i) { return i.param.name; });

class Engine_StdPayBook : public EngineFixture {};

TEST_F(Engine_StdPayBook, NormalSpinBooksTheWinInLevelAndRateUnits) {
    gd().udpCoinData.emplace();
    gd().bet.rate = {{1, 2, 4, 8}, {10, 20, 40, 80}, {100, 200, 400, 800}};
    sd->stageClassLevel = 1;
    sd->genLevIdx = 0;
    gd().currentBetRate = 2;
    sd->SetTotalPay(100);
    SetWins(1);
    eng->PayCheck();
    // G = 100 / level 10 / rate 2.
    EXPECT_EQ(sd->totalWinCoin, 5);
    EXPECT_EQ(gd().usr.uLoc.currentgcoin, 5);
    EXPECT_EQ(locClass.analyticsData.nsPayAmount, 5);
    EXPECT_EQ(locClass.analyticsData.winCoin_bonus, 5);
    EXPECT_EQ(locClass.analyticsData.gPay, (std::vector<int>{5}));
    const auto& coin = *gd().udpCoinData;
    EXPECT_EQ(coin.spnew.Get(100, {}), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(coin.spin, 1);
    EXPECT_EQ(coin.zeroDown, 1);
    EXPECT_EQ(coin.bet.Get(2, 0), 1); // bet 20 over level 10
    EXPECT_FLOAT_EQ(sd->nonGetMoney, 100);
}

TEST_F(Engine_StdPayBook, BoostSpinBooksTheBoostCounters) {
    gd().usr.uExt.boCnt = 3;
    gd().bostepcoins = {0, 0};
    sd->boMulti = 3;
    sd->boStep = 0;
    sd->boSpPoint = {4, 6, 8, 10};
    sd->betLevel = 2;
    sd->SetTotalPay(100);
    SetWins(1);
    eng->PayCheck();
    EXPECT_EQ(gd().lastWin, 300);
    EXPECT_EQ(gd().usr.uLoc.bhc, 1);
    EXPECT_EQ(gd().usr.uLoc.bgc, 300);
    EXPECT_EQ(gd().usr.uLoc.boc, 20);
    EXPECT_EQ(gd().udpBoData.tco, 300);
    EXPECT_EQ(gd().udpBoData.bocnttco, 300);
    EXPECT_EQ(gd().udpBoData.bet.Get(2, 0), 1);
    EXPECT_EQ(gd().bostepcoins, (std::vector<int>{300, 0}));
    EXPECT_EQ(sd->nsSpinCnt, 0);
    EXPECT_FALSE(locClass.analyticsData.gPay.has_value());
}

TEST_F(Engine_StdPayBook, PayHookAddingToTheCoinChangeIsKeptInNormalSpins) {
    sd->SetTotalPay(100);
    Answer(E::EvNgPa_GetPay, [this] { gd().evTop_CoinChange += 25; });
    eng->PayCheck();
    EXPECT_EQ(gd().lastWin, 125);
}

TEST_F(Engine_StdPayBook, TotalPaidFreeSpinShowsTheRunningTotalUnlessTheRespinIsSpin3) {
    sd->enumStageState = SS::Es_Play | SS::Es_FS;
    sd->jsonRule_Engine.rule.bonusFS.totalMoney = true;
    int shown = 0;
    Answer(E::EvUI_TotalWin, [&] { ++shown; });
    eng->PayCheck();
    EXPECT_EQ(shown, 0); // one frame later
    e.RunFrames(1);
    EXPECT_EQ(shown, 1);
    sd->stateSeams.hasSpin3Respin = [] { return true; };
    eng->PayCheck();
    e.RunFrames(1);
    EXPECT_EQ(shown, 1);
}

TEST_F(Engine_StdPayBook, FreeSpinWinsRoundHalvesToEvenIntoTheLine) {
    sd->enumStageState = SS::Es_Play | SS::Es_FS;
    sd->jsonRule_Engine.rule.bonusFS.type = EnumBonusFSType::MultipleMoney;
    sd->multiplier = 2.5f;
    sd->SetTotalPay(1); // 2.5 rounds to 2
    eng->PayCheck();
    sd->SetTotalPay(3); // 7.5 rounds to 8
    eng->PayCheck();
    EXPECT_EQ(sd->udpAnalyticsData.fsTbm, 10);
    EXPECT_EQ(sd->fsTotalMoney, 2 + 7);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing

namespace Tarvo::StageScene_v2::testing {
namespace {

template <class P>
P* MakePayRule(Play::EnumPayRule rule) {
    engine::GameObject* go = engine::GameObject::Create("Pay");
    go->SetActive(false);
    P* p = go->AddComponent<P>();
    p->additionRule = rule;
    go->SetActive(true);
    p->Init();
    return p;
}

TEST_F(Engine_StdPayBook, LineListStepsDoNotReachTheCreditedWin) {
    // The wild multiplier changes the per-line pays only; the total pay that is credited stays.
    auto* rule = MakePayRule<Play::Pay_Std>(Play::EnumPayRule::WildMulti);
    rule->multiList.Add(7, 2);
    Lib::IntArray2D line;
    line.col = std::vector<int>{0, 0, 0};
    sd->jsonRule_Line.lineNS = {line};
    sd->reelCount = 3;
    sd->pLastResultSymbol = {{7}, {1}, {1}};
    sd->allPlayLineData = {0};
    sd->payList = {30};
    sd->SetTotalPay(30);
    eng->PayCheck();
    EXPECT_EQ(sd->payList[0], 60);
    EXPECT_EQ(gd().lastWin, 30);
}

TEST_F(Engine_StdPayBook, TotalMultiplierOfAFreeSpinIsCredited) {
    MakePayRule<Play::Pay_FSMulti>(Play::EnumPayRule::FreeSpinMulti);
    sd->enumStageState = SS::Es_Play | SS::Es_FS;
    sd->multiplier = 2;
    sd->SetTotalPay(30);
    eng->PayCheck();
    EXPECT_EQ(gd().lastWin, 60);
    EXPECT_EQ(sd->fsTotalMoney, 60);
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
