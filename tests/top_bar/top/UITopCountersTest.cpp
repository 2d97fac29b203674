#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/errors/ErrorReport.h"
#include "core/errors/IErrorChannel.h"
#include "core/records/stage/StageListData.h"
#include "core/settings/VipSetting.h"
#include "core/text/TextFormat.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {
namespace {

using Top::UITop;
using Top::testing::TextOf;
using E = EnumEvent;

class TopCounters : public testing::TopBarFixture {
protected:
    TopCounters() {
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        gd().usr.uInfo.coin = 1000;
        gd().topCoin = 1000;
        gd().usr.uInfo.lev = 10;
        gd().usr.uInfo.exp = 100;
        gd().usr.uInfo.nExp = 1000;
        gd().betMoney = 100;
        gd().vip.exp = {100, 300};
        bar = Top::testing::MakeBar(gd());
    }
    void Coins(std::int64_t coins) {
        gd().usr.uInfo.coin = coins;
        EventBag::Invoke(E::EvTop_CoinChange);
    }
    [[nodiscard]] std::string Shown() const { return TextOf(bar->txtMoney); }
    engine::Ref<UITop> bar;
};

TEST(CoinCountDuration, ByTheWinAmountsOfTheBet) {
    struct Case {
        double change;
        float seconds;
    } cases[] = {{0, 1}, {499, 1}, {499.5, 1}, {500, 1.5f}, {999, 1.5f}, {1000, 2}, {1e12, 2}, {-5000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        EXPECT_EQ(Top::CoinCountDuration(c.change, 100, 5, 10), c.seconds);
    }
}

TEST_F(TopCounters, ACountUpLastsAsLongAsItsAmountAsks) {
    struct Case {
        std::int64_t gain;
        double seconds;
    } cases[] = {{499, 1.0}, {500, 1.5}, {1000, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gain);
        const std::int64_t to = gd().usr.uInfo.coin + c.gain;
        Coins(to);
        EXPECT_EQ(gd().topCoin, to);
        e.RunFor(c.seconds - 0.1);
        EXPECT_NE(Shown(), TextFormat::Format("{0:n0}", to)) << "still counting";
        e.RunFor(0.2);
        EXPECT_EQ(Shown(), TextFormat::Format("{0:n0}", to));
    }
}

// Keeps the error reports sent; the ring and the watchdog go nowhere.
struct CounterReports : IErrorChannel {
    std::vector<std::string> reports;
    void WriteMsg(const std::string&) override {}
    void WriteLog(const std::string&, const std::string&, engine::LogType) override {}
    void SendErrorUDP(const std::string& text) override { reports.push_back(text); }
    void ActionStart(EnumActionState, float) override {}
    void ActionExtend(EnumActionState, float) override {}
    void ActionExtendAll(float) override {}
    void ActionFinish(EnumActionState) override {}
    void AbortAll() override {}
};

TEST_F(TopCounters, ACountWithNoTimeJumpsToItsValueAndReportsNothing) {
    auto reports = std::make_shared<CounterReports>();
    InstallErrorChannel(reports);
    struct Case {
        float seconds;
        bool jumps; // shown at once, before a frame has passed
    } cases[] = {{-0.25f, true}, {0.f, true}, {0.25f, false}};
    std::int64_t to = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const std::int64_t from = to;
        to += 700;
        bar->coinNow = static_cast<double>(from);
        bar->coinSt = from;
        bar->coinEn = to;
        bar->reCoinChange = bar->StartCoroutine(bar->CoinChange(to - from, c.seconds));
        EXPECT_EQ(Shown() == TextFormat::Format("{0:n0}", to), c.jumps);
        EXPECT_EQ(bar->bCoinChange, !c.jumps);
        e.RunFor(0.3);
        EXPECT_EQ(Shown(), TextFormat::Format("{0:n0}", to));
        EXPECT_FALSE(bar->bCoinChange);
    }
    RemoveErrorChannel(reports.get());
    EXPECT_TRUE(reports->reports.empty()) << reports->reports.front();
}

TEST_F(TopCounters, ASecondChangeCountsOnFromTheFigureOnScreen) {
    Coins(2000);
    e.RunFor(0.5);
    const std::int64_t mid = static_cast<std::int64_t>(bar->coinNow);
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 2000);
    Coins(1500);
    EXPECT_EQ(bar->coinSt, mid) << "from the figure shown, not from the last target";
    EXPECT_EQ(bar->coinEn, 1500);
    e.RunFor(1.1);
    EXPECT_EQ(Shown(), TextFormat::Format("{0:n0}", 1500));
}

TEST_F(TopCounters, CoinFiguresPastTwoToTheTwentyFourAreExact) {
    gd().usr.uInfo.coin = 16777217;
    gd().topCoin = 16777217;
    Coins(16777217 + 3);
    EXPECT_EQ(gd().topCoin, 16777220);
    e.RunFor(1.2);
    EXPECT_EQ(Shown(), TextFormat::Format("{0:n0}", std::int64_t{16777220}));
    Coins(std::int64_t{123456789012345});
    e.RunFor(2.2);
    EXPECT_EQ(Shown(), TextFormat::Format("{0:n0}", std::int64_t{123456789012345}));
}

TEST_F(TopCounters, ANegativeBalanceBecomesZeroAndIsNeverReplacedByTheLastFigure) {
    Coins(-50);
    EXPECT_EQ(gd().usr.uInfo.coin, 0);
    gd().topCoin = 700;
    gd().usr.uInfo.coin = -10;
    bar->gameObject()->SetActive(false);
    bar->gameObject()->SetActive(true); // the view comes up again
    EXPECT_EQ(gd().usr.uInfo.coin, 0) << "no coins from nothing";
    EXPECT_EQ(gd().topCoin, 0);
}

TEST_F(TopCounters, ASwitchedOffBarCountsNothingButFollowsTheRecord) {
    bar->gameObject()->SetActive(false);
    Coins(5000);
    EXPECT_EQ(gd().topCoin, 5000);
    EXPECT_FALSE(bar->bCoinChange);
}

TEST_F(TopCounters, AnExperienceGainInTheLobbyChangesNothing) {
    gd().evTop_ExpChange = 50;
    gd().usr.uInfo.exp = 150;
    EventBag::Invoke(E::EvTop_ExpChange);
    EXPECT_EQ(gd().evTop_ExpChange, 50);
    EXPECT_FALSE(bar->reExpChange);
}

class StageCounters : public TopCounters {
protected:
    StageCounters() {
        StageListData s;
        s.sNo = 100;
        s.line = 25;
        gd().selectedStage = s;
        gd().selectSNo = 100;
        UserStageData rec;
        rec.comm.sInfo.lev = 3;
        rec.comm.sInfo.exp = 90;
        rec.comm.sInfo.nExp = 100;
        gd().userStageData[100] = rec;
        gd().enumSceneState = EnumSceneState::Es_StageScene;
        gd().topExpChangeRate = 1;
        Watch(E::EvSd_SetExpChangeTime);
        Watch(E::EvSd_SetLevelUp);
        Watch(E::EvPlay_PauseOff);
        Watch(E::EvCa_NoBigwin);
        Watch(E::EvCa_PlaySt);
        Watch(E::EvCa_Bigwin);
    }
    void Gain(std::int64_t gain) {
        gd().evTop_ExpChange = gain;
        gd().usr.uInfo.exp += gain;
        EventBag::Invoke(E::EvTop_ExpChange);
    }
};

TEST_F(StageCounters, StageExperienceIsAddedWholeAndLevelsUpOnce) {
    const std::int64_t big = std::int64_t{5} << 32; // past 32 bits
    gd().userStageData[100].comm.sInfo.nExp = big * 10;
    Gain(big);
    EXPECT_EQ(gd().userStageData[100].comm.sInfo.exp, 90 + big);
    EXPECT_FALSE(gd().sLevUp);
    gd().userStageData[100].comm.sInfo.nExp = 100;
    gd().userStageData[100].comm.sInfo.exp = 90;
    Gain(500); // several stage levels' worth
    const StageInfoComm& s = gd().userStageData[100].comm.sInfo;
    EXPECT_EQ(s.lev, 4) << "one level per change";
    EXPECT_EQ(s.exp, 490);
    EXPECT_EQ(s.nExp, gd().GetNextSExp(4));
    EXPECT_TRUE(gd().sLevUp);
    EXPECT_EQ(raised.front(), E::EvSd_SetExpChangeTime);
}

TEST_F(StageCounters, AGainPastTheRequirementStopsTheBarThereAndAsksForTheLevelUp) {
    gd().usr.reward = 0;
    Gain(1200); // exp 100 -> 1300 of 1000
    e.RunFor(3);
    EXPECT_DOUBLE_EQ(bar->expNow, 0) << "the bar restarts from 0 at the level";
    EXPECT_DOUBLE_EQ(bar->expEn, 300) << "the surplus waits for the popup to close";
    EXPECT_TRUE(gd().levUp);
    EXPECT_EQ(gd().usr.reward, gd().GetLevupReward(10));
    EXPECT_EQ(gd().usr.nextReward, gd().GetLevupReward(11));
    EXPECT_NE(std::find(raised.begin(), raised.end(), E::EvSd_SetLevelUp), raised.end());
}

TEST_F(StageCounters, TheCoinAnimationRequestIsRoutedByScene) {
    EventBag::Invoke(E::EvTop_CoinAni);
    EXPECT_EQ(raised, (std::vector<E>{E::EvPlay_PauseOff, E::EvCa_NoBigwin, E::EvCa_PlaySt, E::EvCa_Bigwin}));
    raised.clear();
    gd().enumSceneState = EnumSceneState::Es_LobbyScene;
    EventBag::Invoke(E::EvTop_CoinAni);
    EXPECT_EQ(raised, std::vector<E>{E::EvCa_PlaySt});
    raised.clear();
    gd().enumSceneState = EnumSceneState::Es_LoadingScene;
    EventBag::Invoke(E::EvTop_CoinAni);
    EXPECT_TRUE(raised.empty());
}

TEST_F(TopCounters, TheVipGaugeClimbsOneLevelPerAnswer) {
    gd().usr.uExt.vLev = 1;
    gd().usr.uExt.vExp = 350;
    EventBag::Invoke(E::EvTop_VipChange);
    EXPECT_EQ(gd().usr.uExt.vLev, 2);
    EXPECT_EQ(gd().usr.uExt.vExp, 250);
    EXPECT_EQ(Acts(), std::vector<int>{23700});
    EXPECT_EQ(TextOf(bar->txtVip), "2");
    EventBag::Invoke(E::EvTop_VipChange); // 250 < 300: the gauge fills, no level
    EXPECT_EQ(gd().usr.uExt.vLev, 2);
    EXPECT_FLOAT_EQ(bar->vipProgress->fillAmount(), 250.f / 300.f);
    gd().usr.uExt.vExp = 300;
    EventBag::Invoke(E::EvTop_VipChange);
    EXPECT_EQ(gd().usr.uExt.vLev, 3);
    sent.clear();
    gd().usr.uExt.vExp = 1000;
    EventBag::Invoke(E::EvTop_VipChange); // the top level: nothing
    EXPECT_EQ(gd().usr.uExt.vLev, 3);
    EXPECT_TRUE(sent.empty());
}

TEST_F(TopCounters, OneChipPulsesAndMoreChipsCount) {
    gd().usr.uExt.chip = 8;
    gd().evTop_ChipChange = 1;
    EventBag::Invoke(E::EvTop_ChipChange);
    EXPECT_TRUE(bar->chipEffect->gameObject()->activeSelf());
    EXPECT_EQ(TextOf(bar->chipCount), "8");
    EXPECT_EQ(gd().evTop_ChipChange, 1) << "a pulse keeps the hand-over value";
    e.RunFor(1.05);
    EXPECT_FALSE(bar->chipEffect->gameObject()->activeSelf());
    gd().usr.uExt.chip = 2;
    gd().evTop_ChipChange = -6;
    EventBag::Invoke(E::EvTop_ChipChange);
    EXPECT_EQ(gd().evTop_ChipChange, 0);
    e.RunFor(0.6);
    EXPECT_EQ(TextOf(bar->chipCount), "2") << "a loss counts down to the record";
}

} // namespace
} // namespace Tarvo::Lib

namespace Tarvo::Lib {
namespace {

TEST_F(TopCounters, SeveralVipLevelsAreClimbedOnePerServerAnswer) {
    gd().usr.uExt.vLev = 1;
    gd().usr.uExt.vExp = 450; // 100 to level 2, 300 more to level 3
    LocalHandler& h = Server();
    h.usr.uExt.vLev = 1;
    h.usr.uExt.vExp = 450;
    EventBag::Invoke(E::EvTop_VipChange);
    EXPECT_EQ(gd().usr.uExt.vLev, 2) << "one level at a time";
    e.RunFrames(1);
    EXPECT_EQ(gd().usr.uExt.vLev, 3) << "the answer raised the change again";
    e.RunFrames(3);
    EXPECT_EQ(gd().usr.uExt.vLev, 3) << "the top level";
    const std::vector<int> acts = Acts();
    EXPECT_EQ(std::count(acts.begin(), acts.end(), 23700), 2);
}

} // namespace
} // namespace Tarvo::Lib
