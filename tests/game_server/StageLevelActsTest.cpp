#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "core/events/EventBag.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;

class StageLevelActs : public StageActFixture {
protected:
    StageLevelActs() {
        Enter();
        handler->SendBoDetail = [this](int kind) { calls.push_back("SendBoDetail " + std::to_string(kind)); };
    }
};

TEST_F(StageLevelActs, StageLevelUpBelowTheTop) {
    StageInfoComm& c = stageCopy().comm.sInfo;
    c = {3, 12000, 10000, 7, 8, 0, {0, 0, 0}};
    Send(11400);
    EXPECT_EQ(c.lev, 4);
    EXPECT_EQ(c.exp, 2000);
    EXPECT_EQ(c.nExp, gd().GetNextSExp(4));
    const StageInfoComm& live = liveStage().comm.sInfo;
    EXPECT_EQ(live.lev, 4);
    EXPECT_EQ(live.exp, 2000);
    EXPECT_EQ(live.nExp, c.nExp);
    EXPECT_EQ(live.bEarn, 7);
    EXPECT_EQ(live.wEarn, 8);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs, StageLevelUpNeedsMoreThanTheRequirement) {
    StageInfoComm& c = stageCopy().comm.sInfo;
    c = {3, 10000, 10000, 0, 0, 0, {0, 0, 0}};
    liveStage().comm.sInfo.lev = 3;
    Send(11400);
    const std::string m = "stage level up failed 1. exp 10000/10000, lev 3 to 10000/10000 lev 3";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11400"}));
    EXPECT_EQ(c.lev, 3);
    EXPECT_EQ(liveStage().comm.sInfo.lev, 3);
}

TEST_F(StageLevelActs, StageLevelUpAtTheTopChangesNothingAndSucceeds) {
    StageInfoComm& c = stageCopy().comm.sInfo;
    c = {10, 12000, 10000, 0, 0, 0, {0, 0, 0}}; // the stage's highest level is 10
    Send(11400);
    EXPECT_EQ(c.lev, 10);
    EXPECT_EQ(c.exp, 12000);
    EXPECT_EQ(c.nExp, 10000);
    EXPECT_EQ(liveStage().comm.sInfo.lev, 10);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs, BoostSpinsUsedAndTheRunClosed) {
    struct Case {
        int rc, bc, left, expectLeft;
        float change;
        bool closes;
    };
    // useBoCnt: [2][3] is 5, [1][1] is 2.
    for (const Case& k : std::vector<Case>{{2, 3, 3, 0, 3, true}, {1, 1, 10, 8, 2, false}}) {
        calls.clear();
        gd().udpBoData.oldrc = 1;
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
        EXPECT_EQ(gd().evTop_BoostChange, k.change);
        EXPECT_EQ(shown, 1);
        if (k.closes) {
            EXPECT_EQ(calls, (std::vector<std::string>{"CheckBoostAnalytics", "IncreaseBoostLevel", "SendBoDetail 0"}));
            EXPECT_EQ(gd().udpBoData.oldrc, -1);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(gd().udpBoData.oldrc, 1);
        }
    }
}

TEST_F(StageLevelActs, TheBoostDetailLineGoesToTheStoresGameLog) {
    handler->SendBoDetail = nullptr;
    std::vector<bool> lines;
    gd().gameLog.SendBoDetail = [&lines](bool stepchange) { lines.push_back(stepchange); };
    room().rClass = 2;
    room().bClass = 3;
    server().usr.uExt.boCnt = 3;
    gd().usr.uExt.boCnt = 3;
    Send(11600);
    ASSERT_EQ(gd().usr.uExt.boCnt, 0);
    EXPECT_EQ(lines, (std::vector<bool>{false}));
}

TEST_F(StageLevelActs, BetClassChangeSetsTheRoomAndTheBet) {
    liveStage().comm.sInfo.umb = 0;
    hub->bet = 3;
    Send(11800);
    EXPECT_EQ(room().bClass, 3);
    EXPECT_EQ(room().betRate, 80);
    EXPECT_EQ(room().bpRate, 40);
    EXPECT_EQ(*handler->msg.Get<F11800>(), (F11800{3, 80, 0, 40}));
    EXPECT_EQ(gd().currentBetRate, 80);
    EXPECT_EQ(gd().currentBoostRate, 40);
    EXPECT_EQ(hub->bet, 3);
    EXPECT_EQ(gd().betMoney, 40.0f * 25 * 80);
    EXPECT_EQ(gd().betLevel, 3); // 80 / 10 = 8
    EXPECT_EQ(hub->boMulti, 4.0f);
    EXPECT_EQ(hub->bmuCoin, 25 * 80 * 5); // big-win rate of the stage's step
    EXPECT_TRUE(calls.empty()) << "no boost spins: no boost detail";
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageLevelActs, BetLevelIsTheRoundedLogOfTheRoomsRate) {
    struct Case {
        int rc, rate, level;
    };
    for (const Case& k : std::vector<Case>{{1, 40, 2}, {0, 3, 2}, {0, 1, 0}, {2, 800, 3}}) {
        liveStage().comm.sInfo.umb = 0;
        room().rClass = k.rc;
        gd().bet.rate[static_cast<std::size_t>(k.rc)][1] = k.rate;
        hub->bet = 1;
        Send(11800);
        EXPECT_EQ(gd().betLevel, k.level) << "class " << k.rc << " rate " << k.rate;
    }
}

TEST_F(StageLevelActs, BetClassChangeWithBoostSpinsLeft) {
    liveStage().comm.sInfo.umb = 0;
    gd().usr.uExt.boCnt = 4;
    int notices = 0;
    EventBag::AddListening(EnumEvent::EvPop_BoostNoti, [&notices] { ++notices; });
    hub->bet = 1;
    Send(11800);
    EXPECT_EQ(calls, (std::vector<std::string>{"SendBoDetail 0"}));
    EXPECT_EQ(notices, 0) << "the booster notice comes a frame later";
    e.Step();
    EXPECT_EQ(notices, 1);
}

TEST_F(StageLevelActs, BetClassOutsideTheTablesFails) {
    const int before = gd().currentBetRate;
    hub->bet = 9;
    Send(11800);
    const std::string m = "bClass change failed. sno 100, rclass 1, bclass 9";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11800"}));
    EXPECT_EQ(room().bClass, 9) << "the room keeps the new class";
    EXPECT_EQ(gd().currentBetRate, before);
    EXPECT_EQ(hub->bet, 9);
}

TEST_F(StageLevelActs, PlayerLevelUpRaisesTheSpinExperience) {
    hub->lineExpValue = 25;
    handler->SetExpRate();
    server().usr.uInfo.lev = 41;
    handler->F_11200();
    handler->R11200();
    EXPECT_EQ(room().spinExp, 4 * 25 * 41);
    EXPECT_EQ(gd().currentExpRate, 4 * 25 * 41);
}

TEST_F(StageLevelActs, ActsBeforeRoomInFail) {
    handler->rInfo.reset();
    Send(11600);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : , actid 11600"}));
    EXPECT_THROW(handler->SetExpRate(), std::runtime_error);
}

} // namespace
} // namespace Tarvo::Lib
