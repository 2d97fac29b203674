// The in-app server's copy of a stage record meeting the live record: a part changed on one side since
// they last met reaches the other, the copy's first, and a meeting with nothing changed leaves both alone.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_server/dispatcher/CSData.h"

namespace Tarvo::Lib {
namespace {

struct Pair {
    UserStageData live;
    CSData copy;
};

// Stage 1100 shares its pets per room class; stage 100 shares only the common info.
Pair Shared(int sno) {
    Pair p;
    p.live = UserStageData::NewRecord(sno, 7, 1000, 3, 4);
    p.live.comm.sInfo.lev = 3;
    for (int rc = 0; rc < 3; ++rc) {
        UserStageClass* part = p.live.RoomClass(rc);
        if (!part->sExt) part->sExt.emplace();
        part->sExt->etcStr = EtcStr1100{2};
    }
    p.copy = CSData::FromRecord(p.live);
    p.copy.ShareWith(p.live, sno);
    return p;
}

int Pets(UserStageClass* part) { return std::get<EtcStr1100>(*part->sExt->etcStr).collectedPet; }

TEST(CSDataMeet, APartChangedOnOneSideReachesTheOther) {
    struct Case {
        const char* name;
        int sno;
        std::function<void(Pair&)> change;
        int lev, pets; // both sides after the meeting (pets: room class 1)
    };
    const std::vector<Case> cases = {
        {"nothing changed", 1100, [](Pair&) {}, 3, 2},
        {"the copy's level", 1100, [](Pair& p) { p.copy.comm.sInfo.lev = 5; }, 5, 2},
        {"the live level", 1100, [](Pair& p) { p.live.comm.sInfo.lev = 6; }, 6, 2},
        {"both levels: the copy's", 1100,
         [](Pair& p) {
             p.copy.comm.sInfo.lev = 5;
             p.live.comm.sInfo.lev = 6;
         },
         5, 2},
        {"the live pets", 1100, [](Pair& p) { p.live.RoomClass(1)->sExt->etcStr = EtcStr1100{9}; }, 3, 9},
        {"the copy's pets", 1100, [](Pair& p) { p.copy.RoomClass(1)->sExt->etcStr = EtcStr1100{4}; }, 3, 4},
        {"a stage without shared rooms: its level", 100, [](Pair& p) { p.live.comm.sInfo.lev = 8; }, 8, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair p = Shared(c.sno);
        c.change(p);
        p.copy.MeetLive(p.live);
        EXPECT_EQ(p.live.comm.sInfo.lev, c.lev);
        EXPECT_EQ(p.copy.comm.sInfo.lev, c.lev);
        EXPECT_EQ(Pets(p.live.RoomClass(1)), c.pets);
        EXPECT_EQ(Pets(p.copy.RoomClass(1)), c.pets);
        EXPECT_EQ(Pets(p.live.RoomClass(0)), 2); // a room nobody changed
        // Met again with nothing changed in between: both stay; then a change still goes across.
        p.copy.MeetLive(p.live);
        EXPECT_EQ(p.live.comm.sInfo.lev, c.lev);
        EXPECT_EQ(Pets(p.copy.RoomClass(1)), c.pets);
        p.live.comm.sInfo.lev = 20;
        p.copy.MeetLive(p.live);
        EXPECT_EQ(p.copy.comm.sInfo.lev, 20);
    }
}

// The copy changed back to what they last met with, while the live record changed: the live one wins,
// as the copy holds nothing new.
TEST(CSDataMeet, ACopyChangedBackBringsNothingNew) {
    Pair p = Shared(1100);
    p.copy.comm.sInfo.lev = 5;
    p.copy.comm.sInfo.lev = 3;
    p.live.comm.sInfo.lev = 4;
    p.copy.MeetLive(p.live);
    EXPECT_EQ(p.copy.comm.sInfo.lev, 4);
    EXPECT_EQ(p.live.comm.sInfo.lev, 4);
}

} // namespace
} // namespace Tarvo::Lib
