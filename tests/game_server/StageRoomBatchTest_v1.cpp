// Room in and out and the spin batch of the engine-v1 stage act handler.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "StageActFixture_v1.h"
#include "core/events/EventBag.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture_v1;

using StageRoom_v1 = StageActFixture_v1;

TEST_F(StageRoom_v1, RoomInTakesTheRoomAndBetClassRates) {
    gd().currentExpRate = 7;
    gd().currentBetRate = 7;
    Enter();
    ASSERT_TRUE(handler->rInfo.has_value());
    const RoomInfo& r = room();
    EXPECT_EQ(r.sNo, 500);
    EXPECT_EQ(r.rNo, "");
    EXPECT_EQ(r.rClass, 1);
    EXPECT_EQ(r.bClass, 2);
    EXPECT_EQ(r.betRate, 40);
    EXPECT_EQ(r.bpRate, 30);
    EXPECT_EQ(r.spinExp, 4000); // exp rate 4 x 25 lines x level 40
    EXPECT_EQ(r.line, 25);
    EXPECT_EQ(r.lineExp, 0) << "until the stage info's line experience is read";
    EXPECT_EQ(gd().currentExpRate, 4000);
    EXPECT_EQ(gd().currentBetRate, 40);
    const F10000* reply = handler->msg.Get<F10000>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->room.usr, (std::vector<int>{server().usr.uInfo.uid}));
    EXPECT_EQ(reply->usrIn.uid, server().usr.uInfo.uid);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageRoom_v1, RoomInOutsideTheTablesOrStageListFailsAndMakesNoRoom) {
    struct Case {
        int sno;
        std::vector<int> lastBClass;
        std::string message;
    };
    const std::vector<Case> cases = {
        {500, {0, 9, 0}, "room in failed. sno 500, rclass 1, bclass 9"}, // no such bet class
        {600, {0, 2, 0}, "room in failed. sno 600, rclass 1, bclass 2"}, // not in the stage list
    };
    for (const Case& c : cases) {
        const std::size_t from = reports().size();
        gd().selectSNo = c.sno;
        gd().usr.uLoc.lastBClass = c.lastBClass;
        gd().currentBetRate = 7;
        gd().ty = 3;
        Enter();
        EXPECT_FALSE(handler->rInfo.has_value()) << c.message;
        EXPECT_EQ(testing::Tail(reports(), from),
                  (std::vector<std::string>{c.message, "local msg false : " + c.message + ", actid 10000"}));
        EXPECT_EQ(gd().currentBetRate, 7);
        EXPECT_EQ(gd().ty, 3) << "a stage act leaves the request kind";
    }
}

TEST_F(StageRoom_v1, SpinExperienceFromTheLineExperience) {
    gd().usr.uLoc.lastBClass = std::vector<int>{0, 1, 0}; // exp rate 3
    Enter();
    hub->lineExpValue = 25;
    handler->SetExpRate();
    EXPECT_EQ(room().lineExp, 25);
    EXPECT_EQ(room().spinExp, 3000);
    EXPECT_EQ(gd().currentExpRate, 3000);
}

TEST_F(StageRoom_v1, RoomOutAnswersWithTheRoomEmptiedAfterTheStageClosed) {
    Enter();
    e.Destroy(hub->gameObject());
    Send(10200);
    const F10200* reply = handler->msg.Get<F10200>();
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->room.usr.empty());
    EXPECT_TRUE(reply->room.usrVal.empty());
    EXPECT_EQ(reply->usrOut.uid, server().usr.uInfo.uid);
    EXPECT_TRUE(reports().empty());
    // A batch flush with the hub gone is a failure without a message of its own.
    Send(11000);
    EXPECT_EQ(reports(), (std::vector<std::string>{"local msg false : , actid 11000"}));
}

TEST_F(StageRoom_v1, RoomMessagesActIsAnsweredWithNothingInIt) {
    Enter();
    Send(10800);
    EXPECT_TRUE(handler->msg.result);
    const F10800* reply = handler->msg.Get<F10800>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(*reply, F10800{});
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageRoom_v1, ActsOfTheOtherEngineAreNotAnswered) {
    Enter();
    for (int act : {11500, 16007, 16003, 10100, 10300}) {
        Send(act);
        EXPECT_FALSE(handler->msg.result) << act;
        EXPECT_EQ(handler->msg.act, act);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(handler->msg.data)) << act;
    }
    EXPECT_TRUE(reports().empty());
}

class SpinBatch_v1 : public StageActFixture_v1 {
protected:
    SpinBatch_v1() {
        Enter();
        room().bpRate = 3;
        room().spinExp = 200;
        server().usr.uExt.boCnt = 0;
        livePart().sInfo.tbm = 77777;
    }
};

TEST_F(SpinBatch_v1, SettlesIntoTheCopiesAndCopiesBackCoinsExperienceAndPoints) {
    User& copy = server().usr;
    copy.uInfo.coin = 10000;
    copy.uInfo.exp = 100;
    copy.uInfo.boPoint = 500;
    gd().usr.uInfo.coin = 12345;
    hub->batch = {1000, 1500, 0, 10};
    engine::LogCapture log;
    Send(11000);
    EXPECT_EQ(copy.uInfo.coin, 10500);
    EXPECT_EQ(copy.uInfo.spinCnt, 10);
    EXPECT_EQ(copy.uInfo.exp, 2100);
    EXPECT_EQ(copy.uInfo.boPoint, 470);
    EXPECT_EQ(stageCopy().comm.sInfo.exp, 2000);
    EXPECT_EQ(stageCopy().comm.sInfo.wEarn, 1500);
    EXPECT_EQ(copyPart().sInfo.tbm, 77777) << "the pool follows the live record";
    EXPECT_EQ(*handler->msg.Get<SpinResult>(), (SpinResult{10500, 2100, 470, 2000}));
    EXPECT_EQ(gd().usr.uInfo.exp, 2100);
    EXPECT_EQ(gd().usr.uInfo.boPoint, 470);
    EXPECT_EQ(gd().usr.uInfo.coin, 10500) << "this engine takes the settled coins";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "11000 coin 10500"));
    EXPECT_EQ(liveStage().comm.sInfo.exp, 2000);
    EXPECT_EQ(hub->batch, SpinData{}) << "a settled batch is cleared";
    EXPECT_TRUE(reports().empty());
}

TEST_F(SpinBatch_v1, CoinsMoveByTheDifferenceEitherWay) {
    struct Case {
        int uCoin;
        std::int64_t gCoin;
        std::int64_t change;
    };
    for (const Case& c : std::vector<Case>{{1000, 1500, 500}, {1500, 1000, -500}, {800, 800, 0}}) {
        server().usr.uInfo.coin = 10000;
        gd().usr.uInfo.coin = 1;
        hub->batch = {c.uCoin, c.gCoin, 0, 2};
        Send(11000);
        EXPECT_EQ(server().usr.uInfo.coin, 10000 + c.change) << c.uCoin << " staked, " << c.gCoin << " won";
        EXPECT_EQ(gd().usr.uInfo.coin, 10000 + c.change);
    }
}

TEST_F(SpinBatch_v1, BoostSpinsLeftKeepThePoints) {
    server().usr.uExt.boCnt = 1;
    server().usr.uInfo.boPoint = 500;
    hub->batch = {1000, 1500, 400, 10};
    Send(11000);
    EXPECT_EQ(server().usr.uInfo.boPoint, 500);
    EXPECT_EQ(stageCopy().comm.sInfo.bEarn, 400);
}

TEST_F(SpinBatch_v1, EmptyBatchIsNotAnswered) {
    const User before = server().usr;
    const User liveBefore = gd().usr;
    hub->batch = {5, 0, 0, 0};
    Send(11000);
    EXPECT_EQ(server().usr, before);
    EXPECT_EQ(gd().usr, liveBefore);
    EXPECT_EQ(hub->batch, (SpinData{5, 0, 0, 0})) << "not cleared";
    EXPECT_FALSE(handler->msg.result) << "no reply";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(handler->msg.data));
    EXPECT_TRUE(reports().empty());
}

TEST_F(SpinBatch_v1, FailedSettlementKeepsTheBatchAndChangesNothing) {
    liveStage().rClass[1].reset();
    const User copyBefore = server().usr;
    const CSData stageBefore = stageCopy();
    const User liveBefore = gd().usr;
    hub->batch = {1000, 1500, 0, 10};
    Send(11000);
    const std::string m = "11000 failed. sno 500, rclass 1, bclass 2, bp " + std::to_string(copyBefore.uInfo.boPoint);
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11000"}));
    EXPECT_EQ(hub->batch, (SpinData{1000, 1500, 0, 10}));
    EXPECT_EQ(server().usr, copyBefore);
    EXPECT_EQ(stageCopy(), stageBefore);
    EXPECT_EQ(gd().usr, liveBefore);
}

TEST_F(SpinBatch_v1, WaitingActsFollowInOrderEachAppliedBeforeTheNext) {
    // The batch brings the copy past its player level (need 1000) and its stage level (need 10,000).
    server().usr.uInfo.exp = 0;
    server().usr.uInfo.nExp = 1000;
    stageCopy().comm.sInfo = {1, 0, 10000, 0, 0, 0, {0, 0, 0}};
    liveStage().comm.sInfo.umb = 0;
    liveStage().comm.sInfo.lev = 1;
    gd().usr.uInfo.coin = 12345;
    hub->bet = 3; // the bet class the spin bar changed to while the batch was open
    std::vector<std::string> seen;
    // Heard after the dispatcher, once each raised act is settled and applied.
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        seen.push_back(std::to_string(gd().actID) + " bet " + std::to_string(gd().currentBetRate) + " lev " +
                       std::to_string(gd().usr.uInfo.lev) + " stage lev " + std::to_string(liveStage().comm.sInfo.lev));
    });
    gd().waitServer = gd().levUp = gd().bsLevUp = true;
    hub->batch = {100, 0, 0, 60};
    engine::LogCapture log;
    Send(11000);
    EXPECT_EQ(seen, (std::vector<std::string>{"11800 bet 80 lev 40 stage lev 1", "11200 bet 80 lev 41 stage lev 1",
                                              "11400 bet 80 lev 41 stage lev 2", "11400 bet 80 lev 41 stage lev 2"}));
    EXPECT_FALSE(gd().waitServer);
    EXPECT_FALSE(gd().levUp);
    EXPECT_FALSE(gd().bsLevUp);
    EXPECT_TRUE(gd().buLevUp);
    EXPECT_EQ(room().bClass, 3);
    EXPECT_EQ(liveStage().comm.sInfo.exp, 2000);
    EXPECT_EQ(gd().usr.uInfo.coin, 12345) << "a waiting level-up keeps the live coins for its popup";
    EXPECT_FALSE(log.Contains("11000 coin"));
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
}

} // namespace
} // namespace Tarvo::Lib
