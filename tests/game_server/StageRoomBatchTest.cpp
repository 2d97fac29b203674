// Room in and out and the spin batch of both engines' stage act handlers.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "StageActEngines.h"
#include "core/events/EventBag.h"
#include "engine/base/Log.h"

namespace Tarvo::Lib {
namespace {

using testing::EngineName;
using testing::Engines;
using testing::OnEngine;
using testing::StageActFixture_v1;

template <class E>
class StageRoom : public OnEngine<E> {};
TYPED_TEST_SUITE(StageRoom, Engines, EngineName);

TYPED_TEST(StageRoom, RoomInTakesTheRoomAndBetClassRates) {
    this->gd().currentExpRate = 7;
    this->gd().currentBetRate = 7;
    this->Enter();
    ASSERT_TRUE(this->handler->rInfo.has_value());
    const RoomInfo& r = this->room();
    EXPECT_EQ(r.sNo, TypeParam::kSno);
    EXPECT_EQ(r.rNo, "");
    EXPECT_EQ(r.rClass, 1);
    EXPECT_EQ(r.bClass, 2);
    EXPECT_EQ(r.betRate, 40);
    EXPECT_EQ(r.bpRate, 30);
    EXPECT_EQ(r.spinExp, 4000); // exp rate 4 x 25 lines x level 40
    EXPECT_EQ(r.line, 25);
    EXPECT_EQ(r.lineExp, 0) << "until the stage info's line experience is read";
    EXPECT_EQ(this->gd().currentExpRate, 4000);
    EXPECT_EQ(this->gd().currentBetRate, 40);
    const F10000* reply = this->handler->msg.template Get<F10000>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->room.usr, (std::vector<int>{this->server().usr.uInfo.uid}));
    EXPECT_EQ(reply->usrIn.uid, this->server().usr.uInfo.uid);
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST(StageRoom, RoomInOutsideTheTablesOrStageListFailsAndMakesNoRoom) {
    struct Case {
        int sno;
        std::vector<int> lastBClass;
        std::string message;
    };
    const std::string sno = std::to_string(TypeParam::kSno);
    const std::vector<Case> cases = {
        {TypeParam::kSno, {0, 9, 0}, "room in failed. sno " + sno + ", rclass 1, bclass 9"}, // no such bet class
        {600, {0, 2, 0}, "room in failed. sno 600, rclass 1, bclass 2"},                     // not in the stage list
    };
    for (const Case& c : cases) {
        const std::size_t from = this->reports().size();
        this->gd().selectSNo = c.sno;
        this->gd().usr.uLoc.lastBClass = c.lastBClass;
        this->gd().currentBetRate = 7;
        this->gd().ty = 3;
        this->Enter();
        EXPECT_FALSE(this->handler->rInfo.has_value()) << c.message;
        EXPECT_EQ(testing::Tail(this->reports(), from),
                  (std::vector<std::string>{c.message, "local msg false : " + c.message + ", actid 10000"}));
        EXPECT_EQ(this->gd().currentBetRate, 7);
        EXPECT_EQ(this->gd().ty, 3) << "a stage act leaves the request kind";
    }
}

TYPED_TEST(StageRoom, SpinExperienceFromTheLineExperience) {
    this->gd().usr.uLoc.lastBClass = std::vector<int>{0, 1, 0}; // exp rate 3
    this->Enter();
    this->hub->lineExpValue = 25;
    this->handler->SetExpRate();
    EXPECT_EQ(this->room().lineExp, 25);
    EXPECT_EQ(this->room().spinExp, 3000);
    EXPECT_EQ(this->gd().currentExpRate, 3000);
}

TYPED_TEST(StageRoom, RoomClassHasOneSourceAfterRoomIn) {
    // The selection says class 0 while the player's last room class is 1: reported, and the room's class
    // is the one the acts use.
    const int sno = TypeParam::kSno;
    this->gd().selectRClass = 0;
    this->gd().userStageData[sno].rClass[0]->sInfo.tbm = 111;
    this->Enter();
    EXPECT_EQ(this->reports(),
              (std::vector<std::string>{"room class 1 differs from the selected 0, sno " + std::to_string(sno)}));
    this->liveStage().rClass[1]->sInfo.tbm = 60000;
    this->hub->batch = {100, 0, 0, 1};
    this->Send(11000);
    EXPECT_EQ(this->stageCopy().rClass[1]->sInfo.tbm, 60000);
    EXPECT_NE(this->stageCopy().rClass[0]->sInfo.tbm, 111) << "the pool of another class is never taken";
}

TYPED_TEST(StageRoom, RoomOutAnswersWithTheRoomEmptiedAfterTheStageClosed) {
    this->Enter();
    this->e.Destroy(this->hub->gameObject());
    this->Send(10200);
    const F10200* reply = this->handler->msg.template Get<F10200>();
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->room.usr.empty());
    EXPECT_TRUE(reply->room.usrVal.empty());
    EXPECT_EQ(reply->usrOut.uid, this->server().usr.uInfo.uid);
    EXPECT_TRUE(this->reports().empty());
    // A batch flush with the hub gone is a failure without a message of its own.
    this->Send(11000);
    EXPECT_EQ(this->reports(), (std::vector<std::string>{"local msg false : , actid 11000"}));
}

TYPED_TEST(StageRoom, RoomMessagesActIsAnsweredWithNothingInIt) {
    this->Enter();
    this->Send(10800);
    EXPECT_TRUE(this->handler->msg.result);
    const F10800* reply = this->handler->msg.template Get<F10800>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(*reply, F10800{});
    EXPECT_TRUE(this->reports().empty());
}

using StageRoom_v1 = StageActFixture_v1;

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

template <class E>
class SpinBatch : public OnEngine<E> {
protected:
    SpinBatch() {
        this->Enter();
        this->room().bpRate = 3;
        this->room().spinExp = 200;
        this->server().usr.uExt.boCnt = 0;
        this->liveStage().rClass[1]->sInfo.tbm = 77777;
    }
};
TYPED_TEST_SUITE(SpinBatch, Engines, EngineName);

TYPED_TEST(SpinBatch, SettlesIntoTheCopiesAndCopiesBackExperienceAndPoints) {
    User& copy = this->server().usr;
    copy.uInfo.coin = 10000;
    copy.uInfo.exp = 100;
    copy.uInfo.boPoint = 500;
    this->gd().usr.uInfo.coin = 12345;
    this->hub->batch = {1000, 1500, 0, 10};
    engine::LogCapture log;
    this->Send(11000);
    EXPECT_EQ(copy.uInfo.coin, 10500);
    EXPECT_EQ(copy.uInfo.spinCnt, 10);
    EXPECT_EQ(copy.uInfo.exp, 2100);
    EXPECT_EQ(copy.uInfo.boPoint, 470);
    EXPECT_EQ(this->stageCopy().comm.sInfo.exp, 2000);
    EXPECT_EQ(this->stageCopy().comm.sInfo.wEarn, 1500);
    EXPECT_EQ(this->stageCopy().rClass[1]->sInfo.tbm, 77777) << "the pool follows the live record";
    EXPECT_EQ(*this->handler->msg.template Get<SpinResult>(), (SpinResult{10500, 2100, 470, 2000}));
    EXPECT_EQ(this->gd().usr.uInfo.exp, 2100);
    EXPECT_EQ(this->gd().usr.uInfo.boPoint, 470);
    if (TypeParam::kTakesSettledCoins) {
        EXPECT_EQ(this->gd().usr.uInfo.coin, 10500) << "this engine takes the settled coins";
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "11000 coin 10500"));
    } else {
        EXPECT_EQ(this->gd().usr.uInfo.coin, 12345) << "the live coins stay as the device credited them";
        EXPECT_FALSE(log.Contains("11000 coin"));
    }
    EXPECT_EQ(this->liveStage().comm.sInfo.exp, 2000);
    EXPECT_EQ(this->hub->batch, SpinData{}) << "a settled batch is cleared";
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST(SpinBatch, CoinsMoveByTheDifferenceEitherWay) {
    struct Case {
        int uCoin;
        std::int64_t gCoin;
        std::int64_t change;
    };
    for (const Case& c : std::vector<Case>{{1000, 1500, 500}, {1500, 1000, -500}, {800, 800, 0}}) {
        this->server().usr.uInfo.coin = 10000;
        this->gd().usr.uInfo.coin = 1;
        this->hub->batch = {c.uCoin, c.gCoin, 0, 2};
        this->Send(11000);
        EXPECT_EQ(this->server().usr.uInfo.coin, 10000 + c.change) << c.uCoin << " staked, " << c.gCoin << " won";
        EXPECT_EQ(this->gd().usr.uInfo.coin, TypeParam::kTakesSettledCoins ? 10000 + c.change : 1);
    }
}

TYPED_TEST(SpinBatch, BoostSpinsLeftKeepThePoints) {
    this->server().usr.uExt.boCnt = 1;
    this->server().usr.uInfo.boPoint = 500;
    this->hub->batch = {1000, 1500, 400, 10};
    this->Send(11000);
    EXPECT_EQ(this->server().usr.uInfo.boPoint, 500);
    EXPECT_EQ(this->stageCopy().comm.sInfo.bEarn, 400);
}

TYPED_TEST(SpinBatch, EmptyBatchIsNotAnswered) {
    const User before = this->server().usr;
    const User liveBefore = this->gd().usr;
    this->gd().ty = 2;
    this->hub->batch = {5, 0, 0, 0};
    this->Send(11000);
    EXPECT_EQ(this->server().usr, before);
    EXPECT_EQ(this->gd().usr, liveBefore);
    EXPECT_EQ(this->hub->batch, (SpinData{5, 0, 0, 0})) << "not cleared";
    EXPECT_FALSE(this->handler->msg.result) << "no reply";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(this->handler->msg.data));
    EXPECT_TRUE(this->reports().empty());
    EXPECT_EQ(this->gd().ty, 2);
}

TYPED_TEST(SpinBatch, FailedSettlementKeepsTheBatchAndChangesNothing) {
    this->liveStage().rClass[1].reset();
    const User copyBefore = this->server().usr;
    const CSData stageBefore = this->stageCopy();
    const User liveBefore = this->gd().usr;
    this->hub->batch = {1000, 1500, 0, 10};
    this->Send(11000);
    const std::string m = "11000 failed. sno " + std::to_string(TypeParam::kSno) + ", rclass 1, bclass 2, bp " +
                          std::to_string(copyBefore.uInfo.boPoint);
    EXPECT_EQ(this->reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11000"}));
    EXPECT_EQ(this->hub->batch, (SpinData{1000, 1500, 0, 10}));
    EXPECT_EQ(this->server().usr, copyBefore);
    EXPECT_EQ(this->stageCopy(), stageBefore);
    EXPECT_EQ(this->gd().usr, liveBefore);
}

TYPED_TEST(SpinBatch, WaitingActsFollowInOrderEachAppliedBeforeTheNext) {
    // The batch brings the copy past its player level (need 1000) and its stage level (need 10,000).
    this->server().usr.uInfo.exp = 0;
    this->server().usr.uInfo.nExp = 1000;
    this->stageCopy().comm.sInfo = {1, 0, 10000, 0, 0, 0, {0, 0, 0}};
    this->liveStage().comm.sInfo.umb = 0;
    this->liveStage().comm.sInfo.lev = 1;
    this->gd().usr.uInfo.coin = 12345;
    this->hub->bet = 3; // the bet class the spin bar changed to while the batch was open
    std::vector<std::string> seen;
    // Heard after the dispatcher, once each raised act is settled and applied.
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        seen.push_back(std::to_string(this->gd().actID) + " bet " + std::to_string(this->gd().currentBetRate) +
                       " lev " + std::to_string(this->gd().usr.uInfo.lev) + " stage lev " +
                       std::to_string(this->liveStage().comm.sInfo.lev));
    });
    this->gd().waitServer = this->gd().levUp = this->gd().bsLevUp = true;
    this->hub->batch = {100, 0, 0, 60};
    engine::LogCapture log;
    this->Send(11000);
    EXPECT_EQ(seen, (std::vector<std::string>{"11800 bet 80 lev 40 stage lev 1", "11200 bet 80 lev 41 stage lev 1",
                                              "11400 bet 80 lev 41 stage lev 2", "11400 bet 80 lev 41 stage lev 2"}));
    EXPECT_FALSE(this->gd().waitServer);
    EXPECT_FALSE(this->gd().levUp);
    EXPECT_FALSE(this->gd().bsLevUp);
    EXPECT_TRUE(this->gd().buLevUp);
    EXPECT_EQ(this->room().bClass, 3);
    EXPECT_EQ(this->liveStage().comm.sInfo.exp, 2000);
    EXPECT_EQ(this->gd().usr.uInfo.coin, 12345) << "a waiting level-up keeps the live coins for its popup";
    EXPECT_FALSE(log.Contains("11000 coin"));
    EXPECT_TRUE(this->reports().empty()) << (this->reports().empty() ? "" : this->reports().front());
}

using SpinBatch_v2 = SpinBatch<testing::Engine_v2>;

// The chained acts seen from inside the lobby's player level-up: each raised act is settled before the
// next begins.
TEST_F(SpinBatch_v2, WaitingActsFollowInOrderEachSettledBeforeTheNext) {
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
