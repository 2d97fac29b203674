// The stage-400 jackpot and the stage-500 wheel steps of both stage engines.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "StageActFixture_v1.h"
#include "core/records/stage/SpinData.h"
#include "core/settings/CommonSetting.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;
using testing::StageActFixture_v1;

using testing::Tail;

// Fixes the clock at a millisecond whose seed starts a wheel of `n` positions at `start`.
void WheelStartsAt(int start, int n, std::int64_t second) {
    for (int ms = 0; ms < 1000; ++ms) {
        engine::Random probe;
        probe.InitState(ms);
        if (probe.Range(0, n) == start) {
            engine::Clock::SetUtcMs(second * 1000 + ms);
            return;
        }
    }
    FAIL() << "no millisecond starts the wheel at " << start;
}

// Four jackpot grades at level 40 in a room of bet rate 40 and 25 lines (a minimum of 40,000 coins per
// unit of minReward) with the copy's pool at 500,000 units (50,000 x 40 coins per unit of payRate):
//   grade        0        1        2        3
//   minimum   40,000   80,000  200,000  400,000
//   pool      20,000  200,000  100,000  600,000
//   pays      40,000  200,000  200,000  600,000   (grade 0 pays its minimum only)
void JackpotTuning(StageRefBonus& b) {
    b.minReward = {1, 2, 5, 10};
    b.payRate = {0.01f, 0.1f, 0.05f, 0.3f};
    b.useBase = {1, 0, 0, 0};
    b.tbmFirst = {1000, 2000, 3000};
    b.bigSelCnt = {0, 0, 0, 1};
    b.bigAppear = 10;
    b.appearPer = 0;
}

class Jackpot_v1 : public StageActFixture_v1 {
protected:
    Jackpot_v1() : StageActFixture_v1(400) {
        JackpotTuning(handler->sRef.bonus);
        copyPart().sInfo.tbm = 500000;
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 777;
    }
    // The bag lives in the live record of stage 400.
    std::optional<std::vector<int>>& bag() { return livePart().sExt->bigSelCnt; }
    void Act(int ty, int step) {
        gd().ty = ty;
        gd().stepA = step;
        handler->Send(16004);
    }
    [[nodiscard]] const F16004& reply() const { return *handler->msg.Get<F16004>(); }
};

TEST_F(Jackpot_v1, ValuesAndTheFirstDraw) {
    Act(0, 0);
    EXPECT_EQ(bag(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(reply().reDist, (std::vector<std::int64_t>{40000, 200000, 100000, 600000}));
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"SetRedist"}));
    bag().reset();
    hub->calls.clear();
    Act(3, 0);
    EXPECT_EQ(copyExt().step, 3);
    EXPECT_EQ(bag(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(reply().bigAppear, 10);
    EXPECT_EQ(reply().pickNo, 3);
    EXPECT_EQ(livePart().sExt->step, 3);
    EXPECT_EQ(hub->jackpotCount, 3);
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"SetBigAppear", "SetJackpotCount", "SetRedist"}));
    handler->sRef.bonus.bigSelCnt = {1, 0, 0, 0};
    Act(3, 0);
    EXPECT_EQ(reply().pickNo, 3) << "a drawn grade stays";
    EXPECT_EQ(reply().bigAppear, 10);
    EXPECT_TRUE(reports().empty());
}

TEST_F(Jackpot_v1, RandomJackpotOfAGrade) {
    copyExt().step = 3; // the drawn big grade
    struct Case {
        std::vector<int> bagBefore;
        int step;
        std::vector<int> bagAfter;
        std::int64_t coin, tbm;
        int bigAppear, next;
    };
    const std::vector<Case> cases = {
        {{1, 2, 0, 1}, 0, {0, 2, 0, 1}, 50000, 500000, -1, 3},   // grade 0: its minimum, the pool untouched
        {{0, 2, 0, 1}, 0, {0, 2, 0, 1}, 90000, 500000, -1, 3},   // not checked against its count
        {{0, 2, 0, 1}, 1, {0, 1, 0, 1}, 290000, 450000, -1, 3},  // 200,000 coins: 50,000 units
        {{0, 1, 0, 2}, 3, {0, 1, 0, 1}, 830000, 315000, -1, 3},  // the drawn grade with counts left: pool
                                                                 // 0.3 x 45,000 x 40 = 540,000
        {{0, 1, 0, 1}, 3, {0, 0, 0, 0}, 1230000, 215000, 10, 1}, // ... used up, the next one drawn; the pool
                                                                 // pays 378,000, below the minimum 400,000
    };
    for (const Case& c : cases) {
        bag() = c.bagBefore;
        Act(1, c.step);
        EXPECT_EQ(bag(), c.bagAfter) << c.step;
        EXPECT_EQ(server().usr.uInfo.coin, c.coin) << c.step;
        EXPECT_EQ(copyPart().sInfo.tbm, c.tbm) << c.step;
        EXPECT_EQ(reply().bigAppear, c.bigAppear) << c.step;
        EXPECT_EQ(copyExt().step, c.next) << c.step;
        EXPECT_EQ(reply().coin, c.coin);
    }
    // From pool 215,000: m = 860,000 coins.
    EXPECT_EQ(reply().reDist, (std::vector<std::int64_t>{40000, 86000, 43000, 258000}));
    EXPECT_EQ(gd().usr.uInfo.coin, 777) << "this engine's jackpot applies no coins";
    EXPECT_TRUE(reports().empty());
}

// A pool grade pays the amount its board shows: the pool's coins are its tenths times the level, cut
// once. At level 2 a pool of 102,455 tenths holds 20,491 coins, whose 5 % (1,024.55) is shown and paid as
// 1,025; cutting the tenths first (10,245 x 2 = 20,490, 1,024.5) paid 1,024, and truncation pays 1,024 too.
TEST_F(Jackpot_v1, APoolGradePaysTheAmountItsBoardShows) {
    server().usr.uInfo.lev = 2;
    handler->sRef.bonus.minReward = {0.01f, 0.01f, 0.01f, 0.01f}; // 20 coins: the pool's share is the larger
    copyPart().sInfo.tbm = 102455;
    Act(0, 0);
    ASSERT_EQ(reply().reDist.size(), 4U);
    EXPECT_EQ(reply().reDist[2], 1025);
    copyExt().step = 3;
    bag() = std::vector<int>{0, 0, 1, 1};
    Act(1, 2);
    EXPECT_EQ(server().usr.uInfo.coin, 10000 + 1025);
    EXPECT_EQ(copyPart().sInfo.tbm, 102455 - 5120) << "1,025 coins at level 2: 512 coins a level, 5,120 tenths";
    // The drawn grade alike: 102,655 tenths hold 20,531 coins, 1,026.55 paid as 1,027 (not 1,026).
    copyPart().sInfo.tbm = 102655;
    Act(2, 2);
    EXPECT_EQ(server().usr.uInfo.coin, 10000 + 1025 + 1027);
    EXPECT_EQ(reply().reDist[2], 975) << "the board after the pay: 5 % of 97,525 x 2 / 10 = 19,505 coins";
    EXPECT_TRUE(reports().empty());
}

TEST_F(Jackpot_v1, RandomJackpotAfterABaseGradeWasDrawnDrawsAgain) {
    copyExt().step = 0; // a grade that pays its minimum only
    bag() = std::vector<int>{0, 1, 0, 0};
    Act(1, 1);
    EXPECT_EQ(bag(), (std::vector<int>{0, 0, 0, 0})) << "the drawn grade's count raised, then drawn again";
    EXPECT_EQ(copyExt().step, 0);
    EXPECT_EQ(reply().bigAppear, 10);
}

TEST_F(Jackpot_v1, RandomJackpotOfAnExhaustedGradeFailsTheStepCheck) {
    copyExt().step = 3;
    bag() = std::vector<int>{1, 1, 0, 1};
    Act(1, 2);
    const std::string m = "jumbo act fail. type 1, rclass 1, bclass 2, client step 2, server step 3";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16004"}));
    EXPECT_EQ(server().usr.uInfo.coin, 10000);
    EXPECT_EQ(copyPart().sInfo.tbm, 500000);
    EXPECT_TRUE(hub->calls.empty());
    bag().reset();
    Act(1, 1);
    const std::string m2 = "jumbo act fail. type 1, rclass 1, bclass 2, step 1, msg no jackpot bag";
    EXPECT_EQ(reports().back(), "local msg false : " + m2 + ", actid 16004");
}

TEST_F(Jackpot_v1, RandomJackpotInNStepModeOnlyPays) {
    handler->rInfo->rClass = 0;
    handler->uStage->comm.sExt.nStep = 0;
    copyPart(0).sInfo.tbm = 500000;
    Act(1, 2);
    EXPECT_EQ(server().usr.uInfo.coin, 210000);
    EXPECT_EQ(reply().bigAppear, -1);
    EXPECT_EQ(copyPart(0).sInfo.tbm, 500000);
    EXPECT_FALSE(bag().has_value());
}

TEST_F(Jackpot_v1, DrawnBigJackpot) {
    copyExt().step = 3;
    Act(2, 2); // another grade than the drawn one still pays outside room class 0
    EXPECT_EQ(server().usr.uInfo.coin, 210000);
    EXPECT_EQ(copyPart().sInfo.tbm, 450000);
    EXPECT_EQ(bag(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(reply().pickNo, 3);
    EXPECT_EQ(reply().bigAppear, 10);
    EXPECT_EQ(handler->uStage->comm.sExt.nStep, -1);
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"SetBigAppear", "SetJackpotCount", "SetRedist"}));

    handler->rInfo->rClass = 0;
    copyPart(0).sInfo.tbm = 500000;
    copyExt(0).step = 3;
    Act(2, 2);
    const std::string m = "jumbo act fail. type 2, rclass 0, bclass 2, client step 2, server step 3";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16004"}));
    handler->uStage->comm.sExt.nStep = 0; // N-step mode: no check, the pool untouched
    Act(2, 2);
    EXPECT_EQ(server().usr.uInfo.coin, 410000);
    EXPECT_EQ(copyPart(0).sInfo.tbm, 500000);
    EXPECT_EQ(handler->uStage->comm.sExt.nStep, -1);
}

TEST_F(Jackpot_v1, ValuesFloorAtTheSeed) {
    copyPart().sInfo.tbm = 100; // 400 coins, below the seed's 8,000
    Act(0, 0);
    EXPECT_EQ(copyPart().sInfo.tbm, 2000);
    EXPECT_EQ(reply().reDist, (std::vector<std::int64_t>{40000, 800, 400, 2400}));
    gd().ty = 5;
    handler->Send(16004);
    EXPECT_EQ(handler->msg.data.index(), 0U) << "another kind succeeds with no record";
    EXPECT_TRUE(reports().empty());
}

class Jackpot_v2 : public StageActFixture {
protected:
    Jackpot_v2() {
        Enter();
        calls.clear();
        JackpotTuning(handler->sRef.bonus);
        stageCopy().rClass[1]->sInfo.tbm = 500000;
        hub->avgTotalBet = 100;
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 777;
    }
    StageExt& ext() { return *stageCopy().rClass[1]->sExt; }
    void Act(int ty, std::vector<int> pending) {
        hub->jackpots = std::move(pending);
        gd().ty = ty;
        Send(16004);
    }
};

TEST_F(Jackpot_v2, KindsByTheirRules) {
    Act(0, {2});
    // Base minReward x 40 x 100; pool payRate x 500,000 x 40 (no division by 10).
    EXPECT_EQ(handler->msg.Get<F16004>()->reDist, (std::vector<std::int64_t>{4000, 2000000, 1000000, 6000000}));
    EXPECT_EQ(calls, (std::vector<std::string>{"SetBigAppear", "SetJackpotCount"}));
    calls.clear();
    Act(1, {0, 3});
    EXPECT_EQ(server().usr.uInfo.coin, 50000);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 490000) << "the pool pays even a base-only grade here";
    EXPECT_EQ(gd().usr.uInfo.coin, 50000);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetRedist"}));
    calls.clear();
    ext().step = 3;
    ext().bigSelCnt.reset();
    Act(3, {1});
    EXPECT_EQ(ext().bigSelCnt, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(handler->msg.Get<F16004>()->pickNo, 3);
    EXPECT_TRUE(calls.empty()) << "the draw is not shown";
    EXPECT_TRUE(reports().empty());
}

TEST_F(Jackpot_v2, FailuresCarryNoMessage) {
    ext().step = 3;
    Act(2, {1});
    EXPECT_EQ(handler->errStr, "jumbo act fail. type 2, rclass 1, bclass 2");
    Act(1, {});
    EXPECT_EQ(reports(),
              (std::vector<std::string>{"local msg false : , actid 16004", "local msg false : , actid 16004"}));
    EXPECT_EQ(server().usr.uInfo.coin, 10000);
    Act(2, {3});
    EXPECT_EQ(server().usr.uInfo.coin, 610000);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetRedist"}));
}

// Stage 500's wheel 3, 0, 1, 0, 2, 1 with the big step one position past the start, at level 40 and a
// mean total bet of 100: a step of kind k may pay (k + 1) x 4,000 coins.
class Wheel_v1 : public StageActFixture_v1 {
protected:
    Wheel_v1() {
        StageRefBonus& b = handler->sRef.bonus;
        b.wSelData = {3, 0, 1, 0, 2, 1};
        b.wBigSt = {1, 1, 1};
        b.rtSelCnt = {0, 0, 1}; // two extra steps
        b.minReward = {1, 2, 3, 4, 5};
        b.rtFailCoin = 2.5f; // a retrigger limit of 10,000
        hub->pays = {0, 0, 0, 0, 0};
        hub->avgTotalBet = 100;
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 777;
    }
    StageAdd500& add() { return std::get<StageAdd500>(*copyPart().sAdd); }
    EtcStr500& etc() { return std::get<EtcStr500>(*copyExt().etcStr); }
    void Act(int ty, int win = 0) {
        gd().ty = ty;
        gd().lastWin = win;
        handler->Send(16005);
    }
};

TEST_F(Wheel_v1, ACycleFromAFixedStart) {
    engine::Random& shared = engine::Engine::Get().random();
    shared.InitState(99);
    const engine::Random::State before = shared.GetState();
    WheelStartsAt(4, 6, 1798367400);
    etc().totalBonusCoin = 55;
    Act(0);
    // Positions 4, 5, 0; the big position: 5 carries 1, 0 carries 3, 1 carries 0.
    const std::vector<DonStepResult> first = {{2, 12000}, {1, 8000}, {3, 16000}};
    EXPECT_EQ(handler->msg.Get<F16005>()->wResult, first);
    EXPECT_EQ(add().wStIdx, 4);
    EXPECT_EQ(add().wBigPos, 1);
    EXPECT_EQ(add().wIdx, 7);
    EXPECT_EQ(etc().totalBonusCoin, 0);
    EXPECT_EQ(shared.GetState(), before) << "the shared generator is put back";
    Act(0); // positions 1, 2, 3 end the cycle
    const std::vector<DonStepResult> all = {{2, 12000}, {1, 8000}, {3, 16000}, {4, 20000}, {1, 8000}, {0, 4000}};
    EXPECT_EQ(add().wResult, all);
    EXPECT_EQ(add().wStIdx, -1);
    EXPECT_EQ(add().wBigPos, -1);
    EXPECT_EQ(hub->retriggerWinMax, 5);
    const std::vector<DonStepResult>& live = std::get<StageAdd500>(*livePart().sAdd).wResult;
    EXPECT_EQ(live, all) << "the live record holds the server's steps as they stand, none twice";
    EXPECT_EQ(hub->results, live);
    WheelStartsAt(0, 6, 1798367401);
    Act(0);
    EXPECT_EQ(add().wStIdx, 0);
    EXPECT_EQ(add().wBigPos, 1) << "a new cycle at a new start, with its own big position";
    EXPECT_EQ(add().wIdx, 3);
    EXPECT_TRUE(reports().empty());
}

TEST_F(Wheel_v1, AWheelWithoutABigPositionFailsTheAct) {
    handler->sRef.bonus.wSelData = {1, 2, 3};
    Act(0);
    const std::string m = "donQuixote act fail. type 0, rclass 1, bclass 2, gCoin 0, msg the wheel has no position "
                          "for the big step";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16005"}));
    EXPECT_EQ(add().wStIdx, -1);
    EXPECT_TRUE(add().wResult.empty());
}

TEST_F(Wheel_v1, StepsWaitForTheRetriggerEnd) {
    add().wResult = {{2, 12000}, {1, 8000}, {3, 16000}, {4, 20000}};
    copyExt().bigPickNo = 2;
    copyExt().bigNowNo = 2;
    struct Case {
        int win;
        bool ok;
        int total;
        std::int64_t tbm;
    };
    const std::vector<Case> cases = {
        {12000, true, 12000, 47000}, // a win equal to the step's money; 3,000 units off the pool
        {8001, false, 12000, 47000}, // one coin more fails, and the step is gone all the same
        {20000, true, 32000, 47000}, // kind 3 is not checked
        {100, true, 32100, 46980},
    };
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        Act(1, c.win);
        EXPECT_EQ(etc().totalBonusCoin, c.total) << c.win;
        EXPECT_EQ(copyPart().sInfo.tbm, c.tbm) << c.win;
        EXPECT_EQ(server().usr.uInfo.coin, 10000) << c.win;
        if (c.ok) EXPECT_EQ(gd().usr.uInfo.coin, 10000) << "the live coins become the copy's";
        const std::string m = "donQuixote act fail. type 1, rclass 1, bclass 2, gCoin 8001, msg too much gCoin in "
                              "game 1, coin8001/8000";
        EXPECT_EQ(Tail(reports(), before),
                  c.ok ? std::vector<std::string>{}
                       : (std::vector<std::string>{m, "local msg false : " + m + ", actid 16005"}));
    }
    EXPECT_TRUE(add().wResult.empty());
    EXPECT_EQ(copyExt().bigPickNo, -1) << "the big step brought the big bonus";
    EXPECT_EQ(copyExt().bigNowNo, 0);
    Act(1, 1);
    EXPECT_EQ(reports().back(), "local msg false : donQuixote act fail. type 1, rclass 1, bclass 2, gCoin 1, msg no "
                                "wheel step to settle, actid 16005");
    Act(2, 10001);
    const std::string m = "donQuixote act fail. type 2, rclass 1, bclass 2, gCoin 10001, msg too much gCoin "
                          "rtFailCoin, coin10001/10000";
    EXPECT_EQ(reports().back(), "local msg false : " + m + ", actid 16005");
    Act(2, 10000);
    EXPECT_EQ(server().usr.uInfo.coin, 10000 + 10000 + 32100);
    EXPECT_EQ(gd().usr.uInfo.coin, 52100);
    EXPECT_EQ(etc().totalBonusCoin, 0);
}

// The wheel's free-spin prize credits its spins on the device in a batch that no settlement takes (it
// holds no paid spin): the step replies keep it on top of the server's coins, or a save at the next wheel
// would keep the coins without the run's wins. The batch stays open for the next paid spin to settle.
TEST_F(Wheel_v1, TheStepRepliesKeepTheOpenBatchOnTopOfTheServersCoins) {
    add().wResult = {{2, 12000}, {1, 8000}};
    struct Case {
        SpinData batch;
        int ty, win;
        std::int64_t server, device;
    };
    const std::vector<Case> cases = {
        {{0, 60, 0, 0}, 1, 0, 10000, 10060},        // a run's free spins alone
        {{30, 12, 0, 3}, 1, 500, 10000, 9982},      // three paid spins staked 30 and won 12
        {{0, 0, 0, 0}, 2, 100, 10000 + 600, 10600}, // settled: the server's coins as they stand
    };
    for (const Case& c : cases) {
        hub->batch = c.batch;
        Act(c.ty, c.win);
        EXPECT_EQ(server().usr.uInfo.coin, c.server) << c.ty << " " << c.batch.gCoin;
        EXPECT_EQ(gd().usr.uInfo.coin, c.device) << c.ty << " " << c.batch.gCoin;
        EXPECT_EQ(hub->batch, c.batch) << "the batch is left for its settlement";
    }
    EXPECT_TRUE(reports().empty()) << reports().front();
}

TEST_F(Wheel_v1, NStepModeDrawsItsOwnKinds) {
    handler->rInfo->rClass = 0;
    handler->uStage->comm.sExt.nStep = 0;
    handler->sRef.plotFervo.nWSelCnt = {0, 3};
    handler->sRef.plotFervo.nRtCnt = 2;
    handler->sRef.plotFervo.nTbm = {5, 7};
    std::get<StageAdd500>(*copyPart(0).sAdd).wResult = {{0, 1}};
    Act(0);
    const std::vector<DonStepResult> steps = {{0, 1}, {1, 280}, {1, 280}}; // steps left before stay in front
    EXPECT_EQ(handler->msg.Get<F16005>()->wResult, steps);
    Act(2, 0);
    EXPECT_EQ(handler->uStage->comm.sExt.nStep, -1) << "the retrigger game's end closes N-step mode";
}

class Wheel_v2 : public StageActFixture {
protected:
    Wheel_v2() {
        Enter();
        stageCopy().rClass[1]->sAdd = StageAdd500{};
        stageCopy().rClass[1]->sExt->etcStr = EtcStr500{};
        liveStage().rClass[1]->sAdd = StageAdd500{};
        handler->sRef.bonus.rtSelCnt = {0, 1};
        hub->avgTotalBet = 100; // rtFailCoin 2.5 is kept as 2 here: a limit of 8,000
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 777;
    }
    StageAdd500& add() { return std::get<StageAdd500>(*stageCopy().rClass[1]->sAdd); }
};

TEST_F(Wheel_v2, TheRetriggerCollectIsKindTwoWhateverTheStoreHolds) {
    gd().ty = 0; // left by an earlier act: a wheel draw, which fails in this engine
    gd().lastWin = 5000;
    Send(16005);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(server().usr.uInfo.coin, 15000);
    EXPECT_EQ(gd().usr.uInfo.coin, 15000);
    gd().lastWin = 8001;
    Send(16005);
    const std::string m = "donQuixote act fail. type 2, rclass 1, bclass 2, gCoin 8001";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16005"}));
}

// Below the base level the consolation coin is paid by the base level, and its limit follows: 2 x 100 x 20.
TEST_F(Wheel_v2, TheRetriggerLimitGrowsByTheLevelFactor) {
    gd().common.baseLevel = 20;
    gd().usr.uInfo.lev = 5;
    server().usr.uInfo.lev = 5;
    gd().lastWin = 4000;
    handler->SendWith(16005, StageActArgs{2, 0, 0});
    EXPECT_TRUE(reports().empty()) << "the device's own consolation coin at level 5";
    EXPECT_EQ(server().usr.uInfo.coin, 14000);
    gd().lastWin = 4001;
    handler->SendWith(16005, StageActArgs{2, 0, 0});
    const std::string m = "donQuixote act fail. type 2, rclass 1, bclass 2, gCoin 4001";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16005"}));
    EXPECT_EQ(server().usr.uInfo.coin, 14000);
}

TEST_F(Wheel_v2, KindsAskedForByName) {
    gd().lastWin = 200;
    handler->SendWith(16005, StageActArgs{0, 0, 0});
    const std::string m = "donQuixote act fail. type 0, rclass 1, bclass 2, gCoin 200";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16005"}));
    add().wResult = {{1, 100}, {2, 200}};
    handler->SendWith(16005, StageActArgs{1, 0, 0});
    EXPECT_EQ(add().wResult, (std::vector<DonStepResult>{{1, 100}})) << "this engine settles the last step";
    EXPECT_EQ(server().usr.uInfo.coin, 10200);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 49950);
    EXPECT_EQ(gd().usr.uInfo.coin, 10200);
}

} // namespace
} // namespace Tarvo::Lib
