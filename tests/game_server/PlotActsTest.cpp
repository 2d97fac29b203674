// The plots' picks and collects: stage-200 result draws, stage-700 collects, stage-800 picks and stored
// coins, the stage-1100 pet count.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "StageActFixture_v1.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;
using testing::StageActFixture_v1;

using testing::Tail;

// Stage 100's handler at level 40 in room class 1, mean total bet 100; the bonus money of steps 0 and 1
// is 100,000 and 160,000.
class PlotActs : public StageActFixture {
protected:
    PlotActs() {
        Enter();
        hub->pays = {0.5f, 0.2f, 0.1f};
        hub->avgTotalBet = 100;
        server().usr.uInfo.coin = 10000;
        server().usr.uInfo.exp = 500;
        gd().usr.uInfo.coin = 777;
        gd().rnd = engine::SysRandom(1234);
    }
    [[nodiscard]] UserStageClass& copyPart(int rc = 1) { return *stageCopy().rClass[static_cast<std::size_t>(rc)]; }
    [[nodiscard]] UserStageClass& livePart(int rc = 1) { return *liveStage().RoomClass(rc); }
    [[nodiscard]] std::vector<int>& copyBag200() { return std::get<StageAdd200>(*copyPart().sAdd).winSelCnt; }
    void Stage800(int rc = 1) {
        copyPart(rc).sAdd = StageAdd800{};
        copyPart(rc).sExt->etcStr = EtcStr800{};
    }
    [[nodiscard]] EtcStr800& etc800(int rc = 1) { return std::get<EtcStr800>(*copyPart(rc).sExt->etcStr); }
    void Ask(int ty, int a = 0, int b = 0) {
        gd().ty = ty;
        gd().stepA = a;
        gd().stepB = b;
    }
};

TEST_F(PlotActs, ResultDrawsFollowTheStepsBag) {
    handler->sRef.bonus.winSelTable = {{0, 3, 0}, {2, 0, 0}};
    copyPart().sAdd = StageAdd200{};
    copyPart().sExt->step = 0;
    struct Case {
        int step;
        std::vector<int> result;
        std::vector<int> bagAfter;
        int bm;
    };
    const std::vector<Case> cases = {
        {0, {1, 1}, {0, 1, 0}, 100000}, // an empty bag starts as the row
        {0, {1, 1}, {0, 2, 0}, 100000}, // the last count, then a refill from the row
        {1, {0, 0}, {0, 0, 0}, 160000}, // a new step refills first
        {1, {0, 0}, {0, 0, 0}, 160000},
    };
    for (const Case& c : cases) {
        hub->bonusLevel = c.step;
        Send(16002);
        EXPECT_EQ(*handler->msg.Get<F16002>(), (F16002{c.bm, c.result})) << c.step;
        EXPECT_EQ(copyBag200(), c.bagAfter) << c.step;
        EXPECT_EQ(copyPart().sExt->step, c.step);
        EXPECT_EQ(copyPart().sExt->bm, c.bm);
        EXPECT_EQ(livePart().sExt->bm, c.bm);
        EXPECT_EQ(hub->winTable, c.result);
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(PlotActs, ResultDrawsOfAMixedRowAreTheRowsItems) {
    handler->sRef.bonus.winSelTable = {{1, 0, 1}};
    copyPart().sAdd = StageAdd200{};
    Send(16002);
    std::vector<int> result = handler->msg.Get<F16002>()->result;
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, (std::vector<int>{0, 2})) << "one full bag hands out each item as often as the row says";
}

TEST_F(PlotActs, ResultDrawsOfAnEmptyRowTakeTheNStepRow) {
    handler->sRef.bonus.winSelTable = {{}};
    handler->sRef.plotFervo.nWinSelTable = {{0, 5}};
    copyPart().sAdd = StageAdd200{};
    livePart().sAdd = StageAdd200{{7, 7}};
    Send(16002);
    EXPECT_EQ(handler->msg.Get<F16002>()->result, (std::vector<int>{1, 1}));
    EXPECT_EQ(copyBag200(), (std::vector<int>{0, 3}));
    EXPECT_EQ(std::get<StageAdd200>(*livePart().sAdd).winSelCnt, (std::vector<int>{7, 0}));
}

TEST_F(PlotActs, ResultDrawsInNStepModeUseItsTables) {
    room().rClass = 0;
    stageCopy().comm.sExt.nStep = 2;
    handler->sRef.plotFervo.nTbm = {5};
    handler->sRef.plotFervo.nWinSelTable = {{0, 0, 4}};
    handler->sRef.bonus.winSelTable = {{4, 0, 0}};
    copyPart(0).sAdd = StageAdd200{};
    Send(16002);
    EXPECT_EQ(*handler->msg.Get<F16002>(), (F16002{200, {2, 2}}));
}

TEST_F(PlotActs, ResultDrawFailureNamesTheRoom) {
    handler->sRef.bonus.winSelTable = {{0, 3, 0}};
    copyPart().sAdd = StageAdd200{};
    hub->bonusLevel = 1;
    Send(16002);
    const std::string m = "baseball result select fail. sno 100, rclass 1, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16002"}));
    EXPECT_TRUE(hub->winTable.empty());
}

TEST_F(PlotActs, CollectsOfStage700) {
    handler->sRef.plot.lineExpReward = {10, 20, 30}; // maxDiaCoin 7: a limit of 7 x 100 x 40 = 28,000
    struct Case {
        int ty, val;
        bool ok;
        std::int64_t coin, exp;
    };
    const std::vector<Case> cases = {
        {0, 28000, true, 38000, 500},
        {0, 28001, false, 10000, 500},
        {1, 999, true, 10000, 520}, // the table's experience, whatever the plot added
        {4, 999, true, 10000, 500},
    };
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        server().usr.uInfo.coin = 10000;
        server().usr.uInfo.exp = 500;
        Ask(c.ty, c.val);
        Send(16007);
        EXPECT_EQ(server().usr.uInfo.coin, c.coin) << c.ty << " " << c.val;
        EXPECT_EQ(server().usr.uInfo.exp, c.exp) << c.ty << " " << c.val;
        const std::string m = "bingo action fail. type 0, rclass 1, bclass 2, val 28001";
        EXPECT_EQ(Tail(reports(), before),
                  c.ok ? std::vector<std::string>{}
                       : (std::vector<std::string>{m, "local msg false : " + m + ", actid 16007"}));
        if (c.ok) EXPECT_EQ(*handler->msg.Get<F16007>(), (F16007{c.coin, c.exp}));
    }
    EXPECT_EQ(gd().usr.uInfo.coin, 777) << "the plot has credited the live player itself";
}

TEST_F(PlotActs, PicksAndStoredCoinsOfStage800) {
    Stage800();
    handler->sRef.bonus.aSelCnt = {0, 0, 2};
    handler->sRef.bonus.tbm2First = {0, 20000, 0};
    copyPart().sExt->bm = 4000;
    struct Case {
        int ty, val, val2, level;
        int pickNo;
        std::int64_t coin, kGCoin;
        int bandits, sesame;
    };
    const std::vector<Case> cases = {
        {0, 0, 0, 40, 2, 10000, 0, 0, 0},        // a bag of zeros, refilled from the table
        {1, 6, 0, 40, -1, 10000, 0, 6, 0},       // the bandit count
        {2, 1005, 3, 10, -1, 10000, 1000, 6, 3}, // 1005 coins kept as 1000 level-free units
        {7, 1, 1, 10, -1, 10000, 1000, 6, 3},    // no such kind
        {-1, 1, 1, 10, -1, 10000, 1000, 6, 3},   {3, 0, 0, 20, -1, 12000, 0, 6, 0}, // paid at the level of the moment
    };
    for (const Case& c : cases) {
        server().usr.uInfo.lev = c.level;
        Ask(c.ty, c.val, c.val2);
        Send(16008);
        EXPECT_EQ(*handler->msg.Get<F16008>(), (F16008{c.pickNo, c.coin})) << c.ty;
        EXPECT_EQ(etc800().kGCoin, c.kGCoin) << c.ty;
        EXPECT_EQ(etc800().aBanditCnt, c.bandits) << c.ty;
        EXPECT_EQ(etc800().kSesame, c.sesame) << c.ty;
    }
    EXPECT_EQ(std::get<StageAdd800>(*copyPart().sAdd).aSelCnt, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(copyPart().sExt->bm, 0) << "the second game's money is spent";
    EXPECT_EQ(hub->aSelPick, 2);
    EXPECT_TRUE(reports().empty());
}

// One Kasim game's gold is the device's word: no more than the room class's second pool at the
// player's level is kept, whichever of the tuning's starting pool and the room's own is the larger.
TEST_F(PlotActs, Stage800GoldIsBoundByTheSecondPool) {
    Stage800();
    handler->sRef.bonus.tbm2First = {0, 20000, 0};
    struct Case {
        std::int64_t roomPool; // the room class's own second pool
        int gold;
        bool ok;
    };
    const std::vector<Case> cases = {
        {StageInfo::kUnsetPool, 20000, true},  // the tuning's pool of 20,000 units at level 10: 20,000 coins
        {StageInfo::kUnsetPool, 20001, false}, // one coin above it
        {5000, 20000, true},                   // a smaller room pool does not lower the bound
        {30000, 30000, true},                  // a larger one raises it
        {30000, 30001, false},
        {StageInfo::kUnsetPool, -1, false}, // no game loses gold
        {StageInfo::kUnsetPool, 0, true},
    };
    server().usr.uInfo.lev = 10;
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        copyPart().sInfo.tbm2 = c.roomPool;
        etc800() = EtcStr800{};
        copyPart().sExt->bm = 700;
        Ask(2, c.gold, 2);
        Send(16008);
        EXPECT_EQ(etc800().kGCoin, c.ok ? c.gold / 10 * 10 : 0) << c.gold;
        EXPECT_EQ(etc800().kSesame, c.ok ? 2 : 0) << c.gold;
        EXPECT_EQ(copyPart().sExt->bm, c.ok ? 0 : 700) << "a refused act applies nothing";
        const std::string m = "ali baba act fail. type 2, rclass 1, bclass 2";
        EXPECT_EQ(Tail(reports(), before),
                  c.ok ? std::vector<std::string>{}
                       : (std::vector<std::string>{m, "local msg false : " + m + ", actid 16008"}))
            << c.gold;
    }
    // A game that leaves no lamp lit paid the kept gold out itself: nothing stays kept.
    copyPart().sInfo.tbm2 = StageInfo::kUnsetPool;
    etc800().kGCoin = 4000;
    Ask(2, 500, 0);
    Send(16008);
    EXPECT_EQ(etc800().kGCoin, 0);
    EXPECT_EQ(etc800().kSesame, 0);
}

// The second pool's bound takes the tuning's starting pool only where the tuning has a row for the room
// class, and a room that owes its pool gives no game any gold.
TEST_F(PlotActs, TheSecondPoolBoundTakesOnlyTheRoomClasssRowAndNoDebt) {
    struct Case {
        std::vector<std::int64_t> tuning; // tbm2First, by room class
        int rc;
        std::int64_t roomPool;
        int gold;
        bool ok;
    };
    const std::vector<Case> cases = {
        {{20000}, 0, StageInfo::kUnsetPool, 20000, true}, // the first room class has its row
        {{20000}, 1, StageInfo::kUnsetPool, 0, true},     // no row for the room class: no pool
        {{20000}, 1, StageInfo::kUnsetPool, 1, false},
        {{0, 0, 0}, 1, -3000, 0, true}, // a pool in debt
        {{0, 0, 0}, 1, -3000, 1, false},
    };
    server().usr.uInfo.lev = 10;
    for (const Case& c : cases) {
        room().rClass = c.rc;
        Stage800(c.rc);
        handler->sRef.bonus.tbm2First = c.tuning;
        copyPart(c.rc).sInfo.tbm2 = c.roomPool;
        const std::size_t before = reports().size();
        Ask(2, c.gold, 2);
        Send(16008);
        EXPECT_EQ(etc800(c.rc).kSesame, c.ok ? 2 : 0) << "room class " << c.rc << ", gold " << c.gold;
        EXPECT_EQ(reports().size() == before, c.ok) << "room class " << c.rc << ", gold " << c.gold;
    }
}

// The game that lights the last lamp pays all the gold kept since the first: above the room's bonus
// money, up to the gold the server kept plus one more game's pool; without lamps lit the bonus money
// alone bounds it.
TEST_F(PlotActs, TheLastLampPaysTheKeptGoldThroughTheBonusCoins) {
    Stage800();
    handler->sRef.bonus.tbm2First = {0, 20000, 0};
    server().usr.uInfo.lev = 10;
    struct Case {
        int sesame;
        std::int64_t kept; // level-free units
        int win;
        bool ok;
    };
    const std::vector<Case> cases = {
        {4, 4000, 24000, true},                       // 4,000 kept coins and a last game of at most 20,000
        {4, 4000, 24001, false},                      // one coin more
        {0, 4000, 24000, false},                      // no lamp lit: only the bonus money of 450
        {0, 0, 450, true},       {1, 0, 20000, true}, // one lamp, nothing kept yet: the last game's pool
        {1, 0, 20001, false},
    };
    for (const Case& c : cases) {
        const std::size_t before = reports().size();
        copyPart().sExt->bm = 450;
        copyPart().sInfo.tbm = 1000000;
        etc800() = EtcStr800{};
        etc800().kSesame = c.sesame;
        etc800().kGCoin = c.kept;
        server().usr.uInfo.coin = 10000;
        gd().lastWin = c.win;
        Send(15300);
        EXPECT_EQ(server().usr.uInfo.coin, c.ok ? 10000 + c.win : 10000) << c.sesame << " " << c.win;
        EXPECT_EQ(Tail(reports(), before).size(), c.ok ? 0u : 2u) << c.sesame << " " << c.win;
    }
}

TEST_F(PlotActs, Stage800PickInNStepModeAndWithoutCounters) {
    room().rClass = 0;
    stageCopy().comm.sExt.nStep = 0;
    Stage800(0);
    handler->sRef.bonus.aSelCnt = {0, 0, 2};
    Ask(0);
    Send(16008);
    const std::string m = "ali baba act fail. type 0, rclass 0, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16008"}))
        << "no N-step pick counts";
    handler->sRef.plotFervo.nBonus = StageRefPlotFervoBonus{{4, 0, 0}};
    Send(16008);
    EXPECT_EQ(handler->msg.Get<F16008>()->pickNo, 0);
    copyPart(0).sExt->etcStr.reset();
    Ask(1, 5);
    Send(16008);
    const std::string m1 = "ali baba act fail. type 1, rclass 0, bclass 2";
    EXPECT_EQ(reports().back(), "local msg false : " + m1 + ", actid 16008");
}

TEST_F(PlotActs, PetCountIsSettledWithTheValueAskedFor) {
    copyPart().sExt->etcStr = EtcStr1100{};
    gd().actID = 16011;
    gd().stepA = 3;
    handler->SendWith(16011, StageActArgs{0, 3, 0});
    gd().stepA = 9; // what the store holds by the next frame does not matter any more
    EXPECT_EQ(std::get<EtcStr1100>(*copyPart().sExt->etcStr).collectedPet, 3);
    Ask(0, 5);
    Send(16011);
    EXPECT_EQ(std::get<EtcStr1100>(*copyPart().sExt->etcStr).collectedPet, 5);
    copyPart().sExt->etcStr = EtcStr800{};
    handler->SendWith(16011, StageActArgs{0, 4, 0});
    EXPECT_EQ(etc800().aBanditCnt, 4) << "the first field of whatever counters the room has";
    copyPart().sExt->etcStr.reset();
    Send(16011);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : , actid 16011"}));
}

class PlotActs_v1 : public StageActFixture_v1 {
protected:
    PlotActs_v1() {
        hub->pays = {0.5f, 0.2f, 0.1f};
        hub->avgTotalBet = 100;
        handler->sRef.bonus.minReward = {20, 40, 60};
        server().usr.uInfo.coin = 10000;
    }
};

TEST_F(PlotActs_v1, ResultDrawsNeedABag) {
    handler->sRef.bonus.winSelTable = {{0, 3, 0}};
    handler->Send(16002); // stage 500's add-on is the wheel's
    const std::string m = "baseball result select fail. sno 500, rclass 1, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16002"}));
    copyPart().sAdd = StageAdd200{{0, 1, 0}};
    handler->Send(16002);
    EXPECT_EQ(handler->msg.Get<F16002>()->result, (std::vector<int>{1, 1}));
    EXPECT_EQ(livePart().sExt->bm, 100000);
}

TEST_F(PlotActs_v1, StoredCoinsAreCheckedAgainstTheBonusMoney) {
    copyPart().sAdd = StageAdd800{};
    copyExt().etcStr = EtcStr800{};
    copyExt().bm = 500;
    server().usr.uInfo.lev = 10;
    gd().ty = 2;
    gd().stepA = 1005;
    gd().stepB = 4;
    handler->Send(16008);
    const std::string m = "ali baba act fail. type 2, rclass 1, bclass 2";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 16008"}));
    copyExt().bm = 2000;
    handler->Send(16008);
    const EtcStr800& etc = std::get<EtcStr800>(*copyExt().etcStr);
    EXPECT_EQ(etc.kGCoin, 1000);
    EXPECT_EQ(etc.kSesame, 4);
    EXPECT_EQ(copyPart().sInfo.tbm, 49000);
    EXPECT_EQ(copyExt().bm, 2000);
    EXPECT_EQ(hub->kSelPick, -1);
    gd().ty = 7;
    handler->Send(16007);
    EXPECT_EQ(reports().size(), 2U) << "no stage-700 collect in this engine";
}

} // namespace
} // namespace Tarvo::Lib
