// The small result helpers and the room acts no stage sends, alike in both stage act handlers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;

class StageResultHelpers : public StageActFixture {
protected:
    StageResultHelpers() {
        Enter();
        server().usr.uInfo.uid = 31;
        server().usr.uExt.name = "copy";
        UserInfo& live = gd().usr.uInfo;
        live.uid = 99;
        live.lev = 7;
        live.exp = 40;
        live.nExp = 100;
        live.coin = 500;
        gd().usr.uExt.chip = 3;
        gd().usr.uExt.boCnt = 2;
    }
};

TEST_F(StageResultHelpers, TheRoomActsNoStageSendsDescribeThePlayersRoom) {
    handler->F_10100();
    ASSERT_TRUE(handler->msg.result);
    const F10100* in = handler->msg.Get<F10100>();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->room.usr, (std::vector<int>{31})) << "the server's copy, not the live player";
    EXPECT_EQ(in->usrIn.uid, 31);
    EXPECT_EQ(in->usrIn.name, "copy");

    handler->msg.Reset(10300);
    handler->F_10300();
    ASSERT_TRUE(handler->msg.result);
    const F10200* alone = handler->msg.Get<F10200>();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->room.usr, (std::vector<int>{31}));
    EXPECT_EQ(alone->usrOut, UsrVal{});
}

TEST_F(StageResultHelpers, RoomNoticesJoinTheReceivedOnesInOrder) {
    gd().notiReceived = {NotiPopupData{1, 0, "old", 2}};
    handler->R10800(F10800{{NotiPopupData{3, 1, "a", 4}, NotiPopupData{5, 2, "b", 6}}, {}});
    ASSERT_EQ(gd().notiReceived.size(), 3u);
    EXPECT_EQ(gd().notiReceived[1].ment, "a");
    EXPECT_EQ(gd().notiReceived[2].ment, "b");
}

TEST_F(StageResultHelpers, ExperienceLevelsUpAtMostOnce) {
    struct Case {
        const char* name;
        std::int64_t add;
        int lev;
        std::int64_t exp;
    };
    const Case cases[] = {
        {"nothing below 1", 0, 7, 40}, {"short of the need", 59, 7, 99}, {"at the need", 60, 8, 0},
        {"past the need", 61, 8, 1},   {"twice the need", 260, 8, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gd().usr.uInfo.lev = 7;
        gd().usr.uInfo.exp = 40;
        handler->GetExp(c.add);
        EXPECT_EQ(gd().usr.uInfo.lev, c.lev);
        EXPECT_EQ(gd().usr.uInfo.exp, c.exp);
    }
    handler->GetExp(12, 5);
    EXPECT_EQ(gd().usr.uInfo.lev, 12);
    EXPECT_EQ(gd().usr.uInfo.exp, 5);
    EXPECT_EQ(server().usr.uInfo.lev, 40) << "the helpers write the live player only";
}

TEST_F(StageResultHelpers, ARewardAddsToTheLivePlayerByItsKind) {
    struct Case {
        int ty;
        std::int64_t coin;
        int chip, boCnt, lev;
        std::int64_t exp;
    };
    const Case cases[] = {
        {0, 530, 3, 2, 7, 40},  {1, 500, 3, 2, 7, 70},  {2, 500, 3, 2, 7, 40},
        {3, 500, 33, 2, 7, 40}, {4, 500, 3, 32, 7, 40}, {9, 500, 3, 2, 7, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ty);
        User& live = gd().usr;
        live.uInfo.coin = 500;
        live.uExt.chip = 3;
        live.uExt.boCnt = 2;
        live.uInfo.lev = 7;
        live.uInfo.exp = 40;
        handler->GetReward(RewardData{c.ty, 30});
        EXPECT_EQ(live.uInfo.coin, c.coin);
        EXPECT_EQ(live.uExt.chip, c.chip);
        EXPECT_EQ(live.uExt.boCnt, c.boCnt);
        EXPECT_EQ(live.uInfo.lev, c.lev);
        EXPECT_EQ(live.uInfo.exp, c.exp);
    }
    handler->GetChip(9);
    handler->GetBoost(4);
    EXPECT_EQ(gd().usr.uExt.chip, 9);
    EXPECT_EQ(gd().usr.uExt.boCnt, 4);
}

TEST_F(StageResultHelpers, AResultDrawsTheWholeRowOnce) {
    const std::vector<std::vector<int>> table = {{1, 1}, {2, 0, 3}, {0, 0}};
    const std::vector<int> drawn = handler->GetResult(table, 1);
    std::map<int, int> seen;
    for (int i : drawn) ++seen[i];
    EXPECT_EQ(seen, (std::map<int, int>{{0, 2}, {2, 3}}));
    EXPECT_TRUE(handler->GetResult(table, 2).empty());
    EXPECT_ANY_THROW((void)handler->GetResult(table, 3));
}

} // namespace
} // namespace Tarvo::Lib
