#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActFixture.h"
#include "core/events/EventBag.h"

namespace Tarvo::Lib {
namespace {

using testing::StageActFixture;

using StageRoom = StageActFixture;

TEST_F(StageRoom, RoomInTakesTheRoomAndBetClassRates) {
    Enter();
    ASSERT_TRUE(handler->rInfo.has_value());
    const RoomInfo& r = room();
    EXPECT_EQ(r.sNo, 100);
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

TEST_F(StageRoom, RoomInOutsideTheTablesFailsAndMakesNoRoom) {
    gd().usr.uLoc.lastBClass = std::vector<int>{0, 9, 0};
    gd().ty = 3;
    Enter();
    EXPECT_FALSE(handler->rInfo.has_value());
    const std::string m = "room in failed. sno 100, rclass 1, bclass 9";
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 10000"}));
    EXPECT_EQ(gd().currentBetRate, 0);
    EXPECT_EQ(gd().ty, 3);
}

TEST_F(StageRoom, SpinExperienceFromTheLineExperience) {
    gd().usr.uLoc.lastBClass = std::vector<int>{0, 1, 0}; // exp rate 3
    Enter();
    hub->lineExpValue = 25;
    handler->SetExpRate();
    EXPECT_EQ(room().lineExp, 25);
    EXPECT_EQ(room().spinExp, 3000);
    EXPECT_EQ(gd().currentExpRate, 3000);
}

TEST_F(StageRoom, RoomClassHasOneSourceAfterRoomIn) {
    // The selection says class 0 while the player's last room class is 1: reported, and the room's class
    // is the one the acts use.
    gd().selectRClass = 0;
    gd().userStageData[100].rClass[0]->sInfo.tbm = 111;
    Enter();
    EXPECT_EQ(reports(), (std::vector<std::string>{"room class 1 differs from the selected 0, sno 100"}));
    liveStage().rClass[1]->sInfo.tbm = 60000;
    hub->batch = {100, 0, 0, 1};
    Send(11000);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 60000);
    EXPECT_NE(stageCopy().rClass[0]->sInfo.tbm, 111) << "the pool of another class is never taken";
}

TEST_F(StageRoom, RoomOutAnswersWithTheRoomEmptiedAfterTheStageClosed) {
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

class SpinBatch : public StageActFixture {
protected:
    SpinBatch() {
        Enter();
        room().bpRate = 3;
        room().spinExp = 200;
        server().usr.uExt.boCnt = 0;
        liveStage().rClass[1]->sInfo.tbm = 77777;
    }
};

TEST_F(SpinBatch, SettlesIntoTheCopiesAndCopiesBackExperienceAndPoints) {
    User& copy = server().usr;
    copy.uInfo.coin = 10000;
    copy.uInfo.exp = 100;
    copy.uInfo.boPoint = 500;
    gd().usr.uInfo.coin = 12345;
    hub->batch = {1000, 1500, 0, 10};
    Send(11000);
    EXPECT_EQ(copy.uInfo.coin, 10500);
    EXPECT_EQ(copy.uInfo.spinCnt, 10);
    EXPECT_EQ(copy.uInfo.exp, 2100);
    EXPECT_EQ(copy.uInfo.boPoint, 470);
    EXPECT_EQ(stageCopy().comm.sInfo.exp, 2000);
    EXPECT_EQ(stageCopy().comm.sInfo.wEarn, 1500);
    EXPECT_EQ(stageCopy().rClass[1]->sInfo.tbm, 77777) << "the pool follows the live record";
    EXPECT_EQ(*handler->msg.Get<SpinResult>(), (SpinResult{10500, 2100, 470, 2000}));
    EXPECT_EQ(gd().usr.uInfo.exp, 2100);
    EXPECT_EQ(gd().usr.uInfo.boPoint, 470);
    EXPECT_EQ(gd().usr.uInfo.coin, 12345) << "the live coins stay as the device credited them";
    EXPECT_EQ(liveStage().comm.sInfo.exp, 2000);
    EXPECT_EQ(hub->batch, SpinData{}) << "a settled batch is cleared";
    EXPECT_TRUE(reports().empty());
}

TEST_F(SpinBatch, CoinsMoveByTheDifferenceEitherWay) {
    struct Case {
        int uCoin;
        std::int64_t gCoin;
        std::int64_t change;
    };
    for (const Case& c : std::vector<Case>{{1000, 1500, 500}, {1500, 1000, -500}, {800, 800, 0}}) {
        server().usr.uInfo.coin = 10000;
        hub->batch = {c.uCoin, c.gCoin, 0, 2};
        Send(11000);
        EXPECT_EQ(server().usr.uInfo.coin, 10000 + c.change) << c.uCoin << " staked, " << c.gCoin << " won";
    }
}

TEST_F(SpinBatch, BoostSpinsLeftKeepThePoints) {
    server().usr.uExt.boCnt = 1;
    server().usr.uInfo.boPoint = 500;
    hub->batch = {1000, 1500, 400, 10};
    Send(11000);
    EXPECT_EQ(server().usr.uInfo.boPoint, 500);
    EXPECT_EQ(stageCopy().comm.sInfo.bEarn, 400);
}

TEST_F(SpinBatch, EmptyBatchIsNotAnswered) {
    const User before = server().usr;
    gd().ty = 2;
    hub->batch = {5, 0, 0, 0};
    Send(11000);
    EXPECT_EQ(server().usr, before);
    EXPECT_EQ(hub->batch, (SpinData{5, 0, 0, 0})) << "not cleared";
    EXPECT_FALSE(handler->msg.result) << "no reply";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(handler->msg.data));
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(gd().ty, 2);
}

TEST_F(SpinBatch, FailedSettlementKeepsTheBatchAndChangesNothing) {
    liveStage().rClass[1].reset();
    const User copyBefore = server().usr;
    const CSData stageBefore = stageCopy();
    const User liveBefore = gd().usr;
    hub->batch = {1000, 1500, 0, 10};
    Send(11000);
    const std::string m = "11000 failed. sno 100, rclass 1, bclass 2, bp " + std::to_string(copyBefore.uInfo.boPoint);
    EXPECT_EQ(reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11000"}));
    EXPECT_EQ(hub->batch, (SpinData{1000, 1500, 0, 10}));
    EXPECT_EQ(server().usr, copyBefore);
    EXPECT_EQ(stageCopy(), stageBefore);
    EXPECT_EQ(gd().usr, liveBefore);
}

TEST_F(SpinBatch, WaitingActsFollowInOrderEachSettledBeforeTheNext) {
    // Enough stage experience for a stage level-up once the batch is in: 60 spins x 200.
    std::vector<std::string> order;
    server().SetLobbyAct(11200, {[&](LocalHandler& h) {
                                     // 11800 ran before: its rates are out; 11400 not yet.
                                     order.push_back("11200 betRate " + std::to_string(gd().currentBetRate) +
                                                     " stage lev " + std::to_string(liveStage().comm.sInfo.lev));
                                     h.usr.uInfo.lev += 1;
                                     h.handler10000->F_11200();
                                     h.msg.result = true;
                                 },
                                 [&](LocalHandler& h) {
                                     order.push_back("R11200");
                                     h.handler10000->R11200();
                                 }});
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { order.push_back("raised " + std::to_string(gd().actID)); });
    liveStage().comm.sInfo.umb = 0;
    hub->bet = 3; // the bet class the spin bar changed to while the batch was open
    gd().waitServer = gd().levUp = gd().bsLevUp = true;
    hub->batch = {100, 0, 0, 60};
    Send(11000);
    // The listener after the dispatcher hears each raise once its act is done, innermost first; the outer
    // raise ends with the act number the last chained act left.
    EXPECT_EQ(order, (std::vector<std::string>{"raised 11800", "11200 betRate 80 stage lev 1", "R11200", "raised 11200",
                                               "raised 11400", "raised 11400"}));
    EXPECT_FALSE(gd().waitServer);
    EXPECT_FALSE(gd().levUp);
    EXPECT_FALSE(gd().bsLevUp);
    EXPECT_TRUE(gd().buLevUp);
    EXPECT_EQ(room().bClass, 3);
    EXPECT_EQ(room().spinExp, 5 * 0 * 41) << "line experience not read yet: 0 per spin";
    EXPECT_EQ(liveStage().comm.sInfo.lev, 2);
    EXPECT_EQ(liveStage().comm.sInfo.exp, 2000);
    EXPECT_TRUE(reports().empty()) << (reports().empty() ? "" : reports().front());
}

} // namespace
} // namespace Tarvo::Lib
