// The free-spin total, the plot coin award and the bonus pool acts of both stage engines.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "StageActFixture_v1.h"
#include "core/events/EventBag.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;
using testing::StageActFixture_v1;

using testing::Tail;

// Stage 100, room class 1 at level 40, pool 50,000 units (2,000,000 coins), mean total bet 100: the
// bonus money of the steps is 100,000 (pool), 160,000 (base) and 240,000 (base only).
class FeatureActs : public StageActFixture {
protected:
    FeatureActs() {
        Enter();
        hub->pays = {0.5f, 0.2f, 0.1f};
        hub->avgTotalBet = 100;
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 777;
    }
    [[nodiscard]] StageExt& copyExt(int rc = 1) { return *stageCopy().rClass[static_cast<std::size_t>(rc)]->sExt; }
    [[nodiscard]] StageExt& liveExt(int rc = 1) { return *liveStage().RoomClass(rc)->sExt; }
    [[nodiscard]] std::int64_t copyPool() { return stageCopy().rClass[1]->sInfo.tbm; }
    // Room class 0 with the N-step position at 0.
    void NStep() {
        room().rClass = 0;
        stageCopy().comm.sExt.nStep = 0;
        handler->sRef.plotFervo.nTbm = {1, 2, 3};
    }
    int Count(EnumEvent ev) {
        auto n = std::make_shared<int>(0);
        EventBag::AddListening(ev, [n] { ++*n; });
        counters_.push_back(n);
        return static_cast<int>(counters_.size()) - 1;
    }
    int Seen(int counter) const { return *counters_.at(static_cast<std::size_t>(counter)); }
    std::vector<std::shared_ptr<int>> counters_;
};

class FeatureActs_v1 : public StageActFixture_v1 {
protected:
    FeatureActs_v1() {
        hub->pays = {0.5f, 0.2f, 0.1f};
        hub->avgTotalBet = 100;
        handler->sRef.bonus.minReward = {20, 40, 60};
        handler->sRef.bonus.payRate = {0.5f, 0.2f, 0.1f};
        handler->sRef.bonus.useBase = {0, 0, 1};
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 777;
    }
};

TEST_F(FeatureActs, FreeSpinTotalCreditsTheCopyAndClosesTheBatch) {
    const int usrAll = Count(EnumEvent::EvNet_UsrAll);
    hub->fsTotal = 1500;
    hub->batch = SpinData{10, 20, 700, 0};
    stageCopy().comm.sInfo.bEarn = 5;
    stageCopy().comm.sInfo.wEarn = 6;
    Send(11100);
    EXPECT_EQ(server().usr.uInfo.coin, 11500);
    EXPECT_EQ(stageCopy().comm.sInfo.bEarn, 705);
    EXPECT_EQ(stageCopy().comm.sInfo.wEarn, 1506);
    EXPECT_EQ(hub->batch, SpinData{});
    EXPECT_EQ(gd().usr.uInfo.coin, 777) << "this engine leaves the coins as the device credited them";
    EXPECT_EQ(Seen(usrAll), 1);
    EXPECT_TRUE(reports().empty());
}

TEST_F(FeatureActs, FreeSpinTotalThatCannotBeBookedKeepsTheBatch) {
    server().usr.uInfo.coin = std::numeric_limits<std::int64_t>::max() - 10;
    server().usr.uInfo.boPoint = 9;
    hub->fsTotal = 1500;
    hub->batch = SpinData{10, 20, 700, 3};
    Send(11100);
    const std::string m = "11100 failed. sno 100, rclass 1, bclass 2, bp 9";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11100"}));
    EXPECT_EQ(hub->batch, (SpinData{10, 20, 700, 3}));
    EXPECT_EQ(stageCopy().comm.sInfo.bEarn, 700) << "the additions before the failure stay";
}

TEST_F(FeatureActs_v1, FreeSpinTotalAlsoSetsTheLiveCoins) {
    hub->fsTotal = 1500;
    hub->batch = SpinData{0, 0, 40, 0};
    handler->Send(11100);
    EXPECT_EQ(server().usr.uInfo.coin, 11500);
    EXPECT_EQ(gd().usr.uInfo.coin, 11500);
    EXPECT_EQ(hub->batch, SpinData{});
}

TEST_F(FeatureActs, PlotCoinAwardByKind) {
    handler->sRef.plot.guestReward = {100, 500, 300}; // limit 500 x level factor 40 = 20,000
    handler->sRef.plot.loseRate = 0.55f;              // 0.55 x 100 x 40 = 2,200
    handler->sRef.plot.drawRate = 1.0f;               // 4,000
    struct Case {
        int ty;
        int award;
        bool credited;
        std::vector<std::string> reports;
    };
    const std::string big = "11500 fail. ty 300 gCoin 20001, tBetAvg 100";
    const std::string lost = "11500 fail. ty 201 gCoin 2201, tBetAvg 100";
    const std::string drawn = "11500 fail. ty 202 gCoin 4001, tBetAvg 100";
    const std::vector<Case> cases = {
        {0, 1234, true, {}},
        {201, 1234, true, {}},
        {201, 2200, true, {}},
        {201, 2201, false, {lost, "local msg false : " + lost + ", actid 11500"}},
        {202, 4000, true, {}},
        {202, 4001, false, {drawn, "local msg false : " + drawn + ", actid 11500"}},
        {1500, 1234, true, {}},
        {300, 20000, true, {}},
        {300, 20001, false, {big, "local msg false : " + big + ", actid 11500"}},
        {5, 1234, false, {"local msg false : , actid 11500"}},
    };
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        server().usr.uInfo.coin = 10000;
        hub->coin11500Value = c.award;
        gd().ty = c.ty;
        Send(11500);
        EXPECT_EQ(server().usr.uInfo.coin, c.credited ? 10000 + c.award : 10000) << c.ty << " " << c.award;
        EXPECT_EQ(hub->coin11500Value, c.credited ? 0 : c.award) << c.ty;
        EXPECT_EQ(Tail(reports(), before), c.reports) << c.ty;
        EXPECT_EQ(gd().usr.uInfo.coin, 777) << "the sender credits the live coins itself";
    }
    EXPECT_EQ(handler->errStr, "") << "the award failure goes to the reply only";
}

TEST_F(FeatureActs, BigBonusSelectStateMachine) {
    struct Case {
        std::vector<int> initial;
        std::optional<std::vector<int>> bag;
        int pick, now;
        int success, pickAfter, nowAfter;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, std::nullopt, -1, 0, 0, 2, 0}, // the draw says two bonuses first
        {{1, 0, 0}, std::nullopt, -1, 0, 1, 0, 0}, // a draw of 0 is due at once
        {{0, 0, 1}, std::vector<int>{5, 5, 5}, 2, 1, 0, 2, 1},
        {{0, 0, 1}, std::vector<int>{5, 5, 5}, 2, 2, 1, 2, 2},
        {{0, 0, 1}, std::vector<int>{5, 5, 5}, 2, 3, 1, 2, 3},
    };
    for (const Case& c : cases) {
        handler->sRef.bonus.bigSelCnt = c.initial;
        StageExt& ext = copyExt();
        ext.bigSelCnt = c.bag;
        ext.bigPickNo = c.pick;
        ext.bigNowNo = c.now;
        Send(15000);
        EXPECT_EQ(ext.bigPickNo, c.pickAfter) << c.pick << "/" << c.now;
        EXPECT_EQ(ext.bigNowNo, c.nowAfter) << c.pick << "/" << c.now;
        EXPECT_EQ(*handler->msg.Get<F15000>(), (F15000{240000, c.success})) << c.pick << "/" << c.now;
        EXPECT_EQ(ext.bm, 240000);
        EXPECT_EQ(liveExt().bm, 240000);
        EXPECT_TRUE(hub->manipulate);
        EXPECT_EQ(hub->bigbonusWin, c.success == 1);
    }
    EXPECT_EQ(copyExt().bigSelCnt, (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(reports().empty());
}

TEST_F(FeatureActs, BigBonusSelectDrawsFromAFreshBagOfZeros) {
    handler->sRef.bonus.bigSelCnt = {0, 0, 1};
    copyExt().bigSelCnt.reset();
    Send(15000);
    EXPECT_EQ(copyExt().bigSelCnt, (std::vector<int>{0, 0, 0})) << "refilled from the tuning, then drawn";
}

TEST_F(FeatureActs, BigBonusSelectInNStepModePaysTheFixedReward) {
    NStep();
    copyExt(0).bigPickNo = 3;
    copyExt(0).bigNowNo = 0;
    Send(15000);
    EXPECT_EQ(*handler->msg.Get<F15000>(), (F15000{120, 1})); // nTbm[2] x level 40
    EXPECT_EQ(copyExt(0).bigPickNo, 3);
    EXPECT_EQ(copyExt(0).bigNowNo, 0);
}

TEST_F(FeatureActs, BigBonusSelectFailureNamesTheRoom) {
    handler->sRef.bonus.minReward = {20}; // the top step is beyond the table
    Send(15000);
    const std::string m = "big bonus select fail. sno 100, rclass 1, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 15000"}));
    EXPECT_FALSE(hub->manipulate);
}

TEST_F(FeatureActs_v1, BigBonusSelectStateMachine) {
    struct Case {
        int pick, now;
        int success, nowAfter;
    };
    handler->sRef.bonus.bigSelCnt = {0, 0, 1};
    // The drawing call succeeds whatever it draws; then it counts up to the pick.
    for (const Case& c : std::vector<Case>{{-1, 0, 1, 0}, {2, 1, 0, 2}, {2, 2, 1, 2}, {2, 3, 1, 3}}) {
        copyExt().bigPickNo = c.pick;
        copyExt().bigNowNo = c.now;
        handler->Send(15000);
        EXPECT_EQ(copyExt().bigPickNo, 2) << c.pick << "/" << c.now;
        EXPECT_EQ(copyExt().bigNowNo, c.nowAfter) << c.pick << "/" << c.now;
        EXPECT_EQ(*handler->msg.Get<F15000>(), (F15000{240000, c.success})) << c.pick << "/" << c.now;
        EXPECT_EQ(livePart().sExt->bm, 240000);
        EXPECT_EQ(hub->bigbonusWin, c.success == 1);
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(FeatureActs_v1, BonusMoneyHasNoUseBaseRule) {
    copyPart().sInfo.tbm = 10000000;
    EXPECT_EQ(handler->GetBm(2, 100), 4000000); // 0.1 x 400,000,000 / 10 above the base 240,000
    copyPart().sInfo.tbm = 1000;
    EXPECT_EQ(handler->GetBm(0, 100), 80000);
}

TEST_F(FeatureActs, BigBonusReceive) {
    struct Case {
        int bm, win;
        int pick, now;
        bool ok;
        int pickAfter, nowAfter;
        std::int64_t pool;
    };
    const std::vector<Case> cases = {
        {1000, 1000, 2, 2, true, -1, 0, 49750}, // 1000 / 40 x 10 = 250 units; the next select draws again
        {1000, 999, 3, 1, true, 3, 2, 49760},   // one more bonus counted
        {1000, 1001, 3, 1, false, 3, 1, 50000},
    };
    const std::string m = "big bonus receive fail. sno 100, rclass 1, bclass 2";
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        const int saves = Count(EnumEvent::Ev_SaveStateLocal);
        stageCopy().rClass[1]->sInfo.tbm = 50000;
        server().usr.uInfo.coin = 10000;
        hub->counts = {3, 4, 5, 6};
        StageExt& ext = copyExt();
        ext.bm = c.bm;
        ext.bigPickNo = c.pick;
        ext.bigNowNo = c.now;
        gd().lastWin = c.win;
        Send(15100);
        EXPECT_EQ(ext.bigPickNo, c.pickAfter) << c.win;
        EXPECT_EQ(ext.bigNowNo, c.nowAfter) << c.win;
        EXPECT_EQ(copyPool(), c.pool) << c.win;
        EXPECT_EQ(server().usr.uInfo.coin, c.ok ? 10000 + c.win : 10000) << c.win;
        EXPECT_EQ(hub->counts, c.ok ? std::vector<int>(4, 0) : (std::vector<int>{3, 4, 5, 6})) << c.win;
        EXPECT_EQ(Seen(saves), c.ok ? 1 : 0);
        EXPECT_EQ(Tail(reports(), before),
                  c.ok ? std::vector<std::string>{}
                       : (std::vector<std::string>{m, "local msg false : " + m + ", actid 15100"}));
    }
}

// A pool never set (the lowest long) would wrap to a huge pool: the payout fails and pays nothing.
TEST_F(FeatureActs, APayoutFromAnUnsetPoolFailsAndPaysNothing) {
    for (const int act : {15100, 15300}) {
        SCOPED_TRACE(act);
        const std::size_t before = reports().size();
        stageCopy().rClass[1]->sInfo.tbm = StageInfo::kUnsetPool;
        server().usr.uInfo.coin = 10000;
        copyExt().bm = 1000;
        gd().lastWin = 1000;
        Send(act);
        EXPECT_EQ(copyPool(), StageInfo::kUnsetPool);
        EXPECT_EQ(server().usr.uInfo.coin, 10000);
        EXPECT_EQ(Tail(reports(), before).size(), 2u);
    }
    stageCopy().rClass[1]->sInfo.tbm = std::numeric_limits<std::int64_t>::min() + 250;
    Send(15100);
    EXPECT_EQ(copyPool(), std::numeric_limits<std::int64_t>::min()) << "just inside the range: paid";
    EXPECT_EQ(server().usr.uInfo.coin, 11000);
}

TEST_F(FeatureActs, BigBonusReceiveInNStepModeEndsItAndLeavesThePool) {
    NStep();
    copyExt(0).bm = 5000;
    stageCopy().rClass[0]->sInfo.tbm = 1234;
    gd().lastWin = 5000;
    Send(15100);
    EXPECT_EQ(stageCopy().comm.sExt.nStep, -1);
    EXPECT_EQ(stageCopy().rClass[0]->sInfo.tbm, 1234);
    EXPECT_EQ(server().usr.uInfo.coin, 15000);
}

TEST_F(FeatureActs_v1, BigBonusReceiveRepliesTheWinWithoutCrediting) {
    copyExt().bm = 1000;
    copyExt().bigPickNo = 3;
    copyExt().bigNowNo = 1;
    gd().lastWin = 999;
    hub->counts = {1, 1, 1, 1};
    handler->Send(15100);
    EXPECT_EQ(copyExt().bigNowNo, 1) << "this engine does not count here";
    EXPECT_EQ(copyPart().sInfo.tbm, 49760);
    EXPECT_EQ(server().usr.uInfo.coin, 10000);
    EXPECT_EQ(handler->msg.Get<NetCoinReward>()->coin, 10999);
    EXPECT_EQ(hub->counts, std::vector<int>(4, 0));
    gd().lastWin = 1001;
    handler->Send(15100);
    const std::string m = "bonus receive fail. sno 500, rclass 1, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 15100"}));
}

TEST_F(FeatureActs, BonusSelectTakesTheLiveStepAndKeepsItOnFailure) {
    liveExt().step = 1;
    Send(15200);
    EXPECT_EQ(copyExt().step, 1);
    EXPECT_EQ(copyExt().bm, 160000);
    EXPECT_EQ(liveExt().bm, 160000);
    liveExt().step = 7;
    Send(15200);
    const std::string m = "bonus select fail. sno 100, rclass 1, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 15200"}));
    EXPECT_EQ(copyExt().step, 7);
    EXPECT_EQ(liveExt().bm, 160000);
    NStep();
    liveStage().RoomClass(0)->sExt->step = 1;
    Send(15200);
    EXPECT_EQ(copyExt(0).bm, 80);
}

TEST_F(FeatureActs_v1, BonusSelectTakesTheBonusLevel) {
    hub->bonusLevel = 0;
    handler->Send(15200);
    EXPECT_EQ(copyExt().bm, 100000); // pool 0.5 x 2,000,000 / 10 above the base 80,000
    EXPECT_EQ(livePart().sExt->bm, 100000);
}

TEST_F(FeatureActs, BonusCoinAgainstTheLargestMultiple) {
    struct Case {
        std::vector<int> multiples;
        int win;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{}, 1000, true}, {{}, 1001, false}, {{1, 5, 2}, 5000, true}, {{1, 5, 2}, 5001, false}};
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        handler->sRef.bonus.selMultiple = c.multiples;
        stageCopy().rClass[1]->sInfo.tbm = 50000;
        server().usr.uInfo.coin = 10000;
        copyExt().bm = 1000;
        gd().lastWin = c.win;
        Send(15300);
        EXPECT_EQ(server().usr.uInfo.coin, c.ok ? 10000 + c.win : 10000) << c.win;
        EXPECT_EQ(copyPool(), c.ok ? 50000 - c.win / 40 * 10 : 50000) << c.win;
        const std::string m = "bonus getcoin fail. gcoin " + std::to_string(c.win) +
                              ", sno 100, rClass 1, msg too much gCoin " + std::to_string(c.win) + "/1000";
        EXPECT_EQ(Tail(reports(), before),
                  c.ok ? std::vector<std::string>{}
                       : (std::vector<std::string>{m, "local msg false : " + m + ", actid 15300"}));
    }
    NStep();
    copyExt(0).bm = 0;
    // In N-step mode the step's pool from the tuning bounds the win: nTbm[0] x level 40 x multiple 5.
    gd().lastWin = 200;
    Send(15300);
    EXPECT_EQ(server().usr.uInfo.coin, 10200) << "within the N-step pool";
    const std::size_t before = reports().size();
    gd().lastWin = 201;
    Send(15300);
    EXPECT_EQ(server().usr.uInfo.coin, 10200) << "above the N-step pool";
    EXPECT_EQ(Tail(reports(), before).size(), 2u);
}

TEST_F(FeatureActs_v1, BonusCoinChecksTheMoneyAndRepliesTheWin) {
    copyExt().bm = 1000;
    gd().lastWin = 1000;
    handler->Send(15300);
    EXPECT_EQ(copyPart().sInfo.tbm, 49750);
    EXPECT_EQ(server().usr.uInfo.coin, 10000);
    EXPECT_EQ(handler->msg.Get<NetCoinReward>()->coin, 11000);
    gd().lastWin = 1001;
    handler->Send(15300);
    const std::string m = "bonus getcoin fail. gcoin 1001, sno 500, rClass 1";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 15300"}));
    EXPECT_EQ(copyPart().sInfo.tbm, 49750);
}

TEST_F(FeatureActs, MultipliedBonusSelectHasNoDispatchEntry) {
    handler->sRef.bonus.selMultiple = {1, 2, 5};
    copyExt().bm = 3;
    Send(16003);
    EXPECT_EQ(copyExt().bm, 3);
    EXPECT_TRUE(reports().empty());
    handler->msg.Reset(16003);
    handler->F_16003(1, 100);
    EXPECT_EQ(*handler->msg.Get<F15200>(), F15200{320000}); // 2 x 160,000
    EXPECT_EQ(copyExt().bm, 320000);
    EXPECT_EQ(copyExt().step, 1);
    EXPECT_THROW(handler->F_16003(3, 100), std::out_of_range) << "a step past the multipliers has no message";
    EXPECT_EQ(copyExt().step, 3);
    EXPECT_EQ(handler->errStr, "");
}

} // namespace
} // namespace Tarvo::Lib
