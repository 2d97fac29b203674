// The player value set: only a kind and value given with the act change anything.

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

class ValueSetActs : public StageActFixture {
protected:
    ValueSetActs() {
        Enter();
        handler->sRef.bonus.tbm2First = {10, 20, 30}; // tbmFirst 1000, 2000, 3000 from the stage info
        User& copy = server().usr;
        copy.uInfo.coin = 100;
        copy.uInfo.boPoint = 2;
        copy.uInfo.exp = 300;
        copy.uInfo.nExp = 400;
        UserInfo& live = gd().usr.uInfo;
        live.coin = 101;
        live.boPoint = 3;
        live.exp = 1234;
        live.nExp = 401;
        stageCopy().rClass[1]->sInfo.tbm2 = 55;
        liveStage().rClass[1]->sInfo.tbm2 = 66;
    }
};

TEST_F(ValueSetActs, EachKindSetsItsValue) {
    struct Case {
        int ty, val;
        std::int64_t coin, liveCoin;
        int boPoint, liveBoPoint, lev, liveLev;
        std::int64_t exp, liveExp, nExp, liveNExp;
        std::int64_t tbm, liveTbm, liveTbm2;
    };
    const std::int64_t n7 = gd().GetNextExp(7);
    const std::vector<Case> cases = {
        {0, 5000, 5000, 5000, 2, 3, 40, 40, 300, 1234, 400, 401, 50000, 50000, 66},
        {1, 33, 5000, 5000, 33, 33, 40, 40, 300, 1234, 400, 401, 50000, 50000, 66},
        {2, 7, 5000, 5000, 33, 33, 7, 7, 0, 1234, n7, n7, 50000, 50000, 66}, // the live experience stays
        {3, 800, 5000, 5000, 33, 33, 7, 7, 800, 800, n7, n7, 50000, 50000, 66},
        {4, 0, 5000, 5000, 33, 33, 7, 7, 800, 800, n7, n7, 2000, 2000, 20}, // both pools in this engine
        {9, 77, 5000, 5000, 33, 33, 7, 7, 800, 800, n7, n7, 2000, 2000, 20},
    };
    for (const Case& c : cases) {
        handler->SendWith(14000, StageActArgs{c.ty, c.val, 0});
        EXPECT_EQ(*handler->msg.Get<F14000>(), (F14000{c.ty, c.val})) << c.ty;
        const UserInfo& copy = server().usr.uInfo;
        const UserInfo& live = gd().usr.uInfo;
        EXPECT_EQ(copy.coin, c.coin) << c.ty;
        EXPECT_EQ(live.coin, c.liveCoin) << c.ty;
        EXPECT_EQ(copy.boPoint, c.boPoint) << c.ty;
        EXPECT_EQ(live.boPoint, c.liveBoPoint) << c.ty;
        EXPECT_EQ(copy.lev, c.lev) << c.ty;
        EXPECT_EQ(live.lev, c.liveLev) << c.ty;
        EXPECT_EQ(copy.exp, c.exp) << c.ty;
        EXPECT_EQ(live.exp, c.liveExp) << c.ty;
        EXPECT_EQ(copy.nExp, c.nExp) << c.ty;
        EXPECT_EQ(live.nExp, c.liveNExp) << c.ty;
        EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, c.tbm) << c.ty;
        EXPECT_EQ(liveStage().rClass[1]->sInfo.tbm, c.liveTbm) << c.ty;
        EXPECT_EQ(liveStage().rClass[1]->sInfo.tbm2, c.liveTbm2) << c.ty;
        EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm2, 55) << "the copy's second pool is left alone";
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(ValueSetActs, TheStoresFieldsAloneNeverReachIt) {
    // The older mission popup raises the same act number for its mission list, with whatever kind and
    // value an earlier act left in the store.
    gd().ty = 0;
    gd().stepA = 123456;
    Send(14000);
    EXPECT_EQ(server().usr.uInfo.coin, 100);
    EXPECT_EQ(gd().usr.uInfo.coin, 101);
    EXPECT_TRUE(reports().empty());
    gd().ty = 4;
    Send(14000);
    EXPECT_EQ(liveStage().rClass[1]->sInfo.tbm, 50000);
}

TEST_F(ValueSetActs, PoolResetOutsideTheTuningIsReportedAndNothingApplied) {
    gd().selectRClass = 5;
    handler->SendWith(14000, StageActArgs{4, 0, 0});
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : , actid 14000"}));
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 50000);
    EXPECT_EQ(liveStage().rClass[1]->sInfo.tbm, 50000);
}

class ValueSetActs_v1 : public StageActFixture_v1 {};

TEST_F(ValueSetActs_v1, PoolResetLeavesTheSecondPool) {
    handler->sRef.bonus.tbmFirst = {1000, 2000, 3000};
    handler->sRef.bonus.tbm2First = {10, 20, 30};
    livePart().sInfo.tbm2 = 66;
    handler->SendWith(14000, StageActArgs{4, 0, 0});
    EXPECT_EQ(copyPart().sInfo.tbm, 2000);
    EXPECT_EQ(livePart().sInfo.tbm, 2000);
    EXPECT_EQ(livePart().sInfo.tbm2, 66);
    gd().ty = 0;
    gd().stepA = 5;
    handler->Send(14000);
    EXPECT_NE(server().usr.uInfo.coin, 5);
}

} // namespace
} // namespace Tarvo::Lib
