// The stage level-up, boost spins, the bet-class change and the player level-up in an engine-v1 stage.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture_v1.h"
#include "core/events/EventBag.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture_v1;

class StageLevelActs_v1 : public StageActFixture_v1 {
protected:
    StageLevelActs_v1() {
        Enter();
        handler->SendBoDetail = [this](int kind) { hub->calls.push_back("SendBoDetail " + std::to_string(kind)); };
    }
};

TEST_F(StageLevelActs_v1, StageLevelUpBelowTheTop) {
    StageInfoComm& c = stageCopy().comm.sInfo;
    c = {3, 12000, 10000, 7, 8, 0, {0, 0, 0}};
    Send(11400);
    EXPECT_EQ(c.lev, 4);
    EXPECT_EQ(c.exp, 2000);
    EXPECT_EQ(c.nExp, gd().GetNextSExp(4));
    EXPECT_NE(c.nExp, 10000);
    const StageInfoComm& live = liveStage().comm.sInfo;
    EXPECT_EQ(live.lev, 4);
    EXPECT_EQ(live.exp, 2000);
    EXPECT_EQ(live.nExp, c.nExp);
    EXPECT_EQ(live.bEarn, 7);
    EXPECT_EQ(live.wEarn, 8);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs_v1, StageLevelUpNeedsMoreThanTheRequirementAndIsReportedOnce) {
    StageInfoComm& c = stageCopy().comm.sInfo;
    c = {3, 10000, 10000, 0, 0, 0, {0, 0, 0}};
    liveStage().comm.sInfo.lev = 3;
    Send(11400);
    EXPECT_EQ(reports(), (std::vector<std::string>{
                             "local msg false : stage level up failed. exp 10000/10000, lev 3, actid 11400"}));
    EXPECT_EQ(c.lev, 3);
    EXPECT_EQ(c.exp, 10000);
    EXPECT_EQ(liveStage().comm.sInfo.lev, 3);
}

TEST_F(StageLevelActs_v1, StageLevelUpAtTheTopChangesNothingAndSucceeds) {
    StageInfoComm& c = stageCopy().comm.sInfo;
    c = {10, 12000, 10000, 0, 0, 0, {0, 0, 0}}; // the stage's highest level is 10
    liveStage().comm.sInfo.lev = 9;
    Send(11400);
    EXPECT_EQ(c.lev, 10);
    EXPECT_EQ(c.exp, 12000);
    EXPECT_EQ(c.nExp, 10000);
    EXPECT_EQ(liveStage().comm.sInfo.lev, 10);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs_v1, BoostSpinsUsedAndTheRunClosed) {
    struct Case {
        int rc, bc, left, expectLeft;
        float change;
        bool closes;
    };
    // useBoCnt: [2][3] is 5, [1][1] is 2.
    for (const Case& k : std::vector<Case>{{2, 3, 3, 0, 3, true}, {1, 1, 10, 8, 2, false}}) {
        hub->calls.clear();
        gd().udpBoData.oldrc = 1;
        gd().udpBoData.oldSno = 1;
        room().rClass = k.rc;
        room().bClass = k.bc;
        server().usr.uExt.boCnt = k.left;
        gd().usr.uExt.boCnt = k.left;
        int shown = 0;
        const auto id = EventBag::AddListening(EnumEvent::EvTop_BoostChange, [&shown] { ++shown; });
        Send(11600);
        EventBag::RemoveListening(EnumEvent::EvTop_BoostChange, id);
        EXPECT_EQ(server().usr.uExt.boCnt, k.expectLeft);
        EXPECT_EQ(gd().usr.uExt.boCnt, k.expectLeft);
        EXPECT_EQ(*handler->msg.Get<F11600>(), F11600{k.expectLeft});
        EXPECT_EQ(gd().evTop_BoostChange, k.change);
        EXPECT_EQ(shown, 1);
        if (k.closes) {
            EXPECT_EQ(hub->calls,
                      (std::vector<std::string>{"CheckBoostAnalytics", "IncreaseBoostLevel", "SendBoDetail 0"}));
            EXPECT_EQ(gd().udpBoData.oldrc, -1);
            EXPECT_EQ(gd().udpBoData.oldSno, -1);
        } else {
            EXPECT_TRUE(hub->calls.empty());
            EXPECT_EQ(gd().udpBoData.oldrc, 1);
        }
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs_v1, BetClassChangeSetsTheRoomAndTheBet) {
    hub->lineExpValue = 25;
    handler->SetExpRate();
    liveStage().comm.sInfo.umb = 0;
    hub->bet = 3;
    Send(11800);
    EXPECT_EQ(room().bClass, 3);
    EXPECT_EQ(room().betRate, 80);
    EXPECT_EQ(room().bpRate, 40);
    EXPECT_EQ(room().spinExp, 5 * 25 * 40);
    EXPECT_EQ(*handler->msg.Get<F11800>(), (F11800{3, 80, 5000, 40}));
    EXPECT_EQ(gd().currentBetRate, 80);
    EXPECT_EQ(gd().currentBoostRate, 40);
    EXPECT_EQ(gd().currentExpRate, 5000);
    EXPECT_EQ(gd().betMoney, 40.0f * 25 * 80);
    EXPECT_EQ(gd().betLevel, 3); // 80 / 10 = 8
    EXPECT_EQ(hub->boMulti, 4.0f);
    EXPECT_EQ(hub->bmuCoin, 25 * 80 * 5); // big-win rate of the stage's step
    EXPECT_TRUE(hub->calls.empty());
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs_v1, BetClassChangeWithBoostSpinsLeftSendsNoBoostDetail) {
    liveStage().comm.sInfo.umb = 0;
    gd().usr.uExt.boCnt = 4;
    int notices = 0;
    EventBag::AddListening(EnumEvent::EvPop_BoostNoti, [&notices] { ++notices; });
    hub->bet = 1;
    Send(11800);
    EXPECT_TRUE(hub->calls.empty()) << "this engine's bet change sends no boost detail line";
    EXPECT_EQ(notices, 0) << "the booster notice comes a frame later";
    e.Step();
    EXPECT_EQ(notices, 1);
}

TEST_F(StageLevelActs_v1, BetClassOutsideTheTablesFails) {
    gd().currentBetRate = 7;
    hub->bet = 9;
    Send(11800);
    const std::string m = "bClass change failed. sno 500, rclass 1, bclass 9";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11800"}));
    EXPECT_EQ(room().bClass, 9) << "the room keeps the new class";
    EXPECT_EQ(gd().currentBetRate, 7);
}

TEST_F(StageLevelActs_v1, ActsBeforeRoomInFail) {
    handler->rInfo.reset();
    Send(11600);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : , actid 11600"}));
    EXPECT_THROW(handler->SetExpRate(), std::runtime_error);
}

// The player's level-up as the lobby settles it, with this stage's handler attached.
class PlayerLevelUp_v1 : public StageLevelActs_v1 {
protected:
    PlayerLevelUp_v1() {
        hub->lineExpValue = 25;
        handler->SetExpRate();
        UserInfo& copy = server().usr.uInfo;
        copy.coin = 1000;
        copy.exp = 1500;
        copy.nExp = 1000;
        gd().usr.uInfo.lev = 40;
    }
};

TEST_F(PlayerLevelUp_v1, RaisesTheSpinExperienceWithTheNewLevel) {
    Send(11200);
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
    EXPECT_EQ(server().usr.uInfo.lev, 41);
    EXPECT_EQ(gd().usr.uInfo.lev, 41);
    EXPECT_EQ(room().spinExp, 4 * 25 * 41);
    EXPECT_EQ(gd().currentExpRate, 4 * 25 * 41);
}

TEST_F(PlayerLevelUp_v1, StagePartThatFailsLeavesTheCopyAsItWas) {
    struct Case {
        const char* why;
        bool noRoom;
        int bClass;
    };
    for (const Case& c : std::vector<Case>{{"no room", true, 2}, {"bet class outside the tables", false, 9}}) {
        const std::size_t from = reports().size();
        if (c.noRoom) {
            handler->rInfo.reset();
        } else {
            room().bClass = c.bClass; // as a failed bet-class change leaves it
        }
        const User before = server().usr;
        gd().currentExpRate = 7;
        Send(11200);
        const std::vector<std::string> all = reports();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()),
                  (std::vector<std::string>{"local msg false : , actid 11200"}))
            << c.why;
        EXPECT_EQ(server().usr.uInfo.lev, 40) << c.why << ": the level-up applies whole or not at all";
        EXPECT_EQ(server().usr.uInfo.coin, 1000) << c.why;
        EXPECT_EQ(server().usr.uInfo.exp, 1500) << c.why;
        EXPECT_TRUE(server().usr == before) << c.why;
        EXPECT_EQ(gd().usr.uInfo.lev, 40) << c.why;
        EXPECT_EQ(gd().currentExpRate, 7) << c.why;
        // Once the room is sound again the level-up settles, one level.
        Enter();
        hub->lineExpValue = 25;
        handler->SetExpRate();
        Send(11200);
        EXPECT_EQ(server().usr.uInfo.lev, 41) << c.why;
        EXPECT_EQ(server().usr.uInfo.exp, 500) << c.why;
        EXPECT_EQ(gd().currentExpRate, 4 * 25 * 41) << c.why;
        // The next case starts from the same player again.
        server().usr = before;
        gd().usr.uInfo.lev = 40;
    }
}

} // namespace
} // namespace Tarvo::Lib
