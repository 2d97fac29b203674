#pragma once
// Room in and out and the spin batch of an engine's stage act handler: cases over an engine trait, made
// for each engine and each kind of hub where the hub is at hand.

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

using testing::OnEngine;

template <class E>
class StageRoom : public OnEngine<E> {};
TYPED_TEST_SUITE_P(StageRoom);

TYPED_TEST_P(StageRoom, RoomInTakesTheRoomAndBetClassRates) {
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

TYPED_TEST_P(StageRoom, RoomInOutsideTheTablesOrStageListFailsAndMakesNoRoom) {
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
        // The stage's parse still rates its line experience: with no room there is nothing to rate.
        this->gd().currentExpRate = 9;
        this->SetHubLineExp(25);
        EXPECT_NO_THROW(this->handler->SetExpRate()) << c.message;
        EXPECT_EQ(this->gd().currentExpRate, 9) << c.message;
    }
}

TYPED_TEST_P(StageRoom, SpinExperienceFromTheLineExperience) {
    this->gd().usr.uLoc.lastBClass = std::vector<int>{0, 1, 0}; // exp rate 3
    this->Enter();
    this->SetHubLineExp(25);
    this->handler->SetExpRate();
    EXPECT_EQ(this->room().lineExp, 25);
    EXPECT_EQ(this->room().spinExp, 3000);
    EXPECT_EQ(this->gd().currentExpRate, 3000);
}

TYPED_TEST_P(StageRoom, RoomClassHasOneSourceAfterRoomIn) {
    // The selection says class 0 while the player's last room class is 1: reported, and the room's class
    // is the one the acts use.
    const int sno = TypeParam::kSno;
    this->gd().selectRClass = 0;
    this->gd().userStageData[sno].rClass[0]->sInfo.tbm = 111;
    this->Enter();
    EXPECT_EQ(this->reports(),
              (std::vector<std::string>{"room class 1 differs from the selected 0, sno " + std::to_string(sno)}));
    this->liveStage().rClass[1]->sInfo.tbm = 60000;
    this->HubBatch() = SpinData{100, 0, 0, 1};
    this->Send(11000);
    EXPECT_EQ(this->stageCopy().rClass[1]->sInfo.tbm, 60000);
    EXPECT_NE(this->stageCopy().rClass[0]->sInfo.tbm, 111) << "the pool of another class is never taken";
}

TYPED_TEST_P(StageRoom, RoomOutAnswersWithTheRoomEmptiedAfterTheStageClosed) {
    this->Enter();
    this->e.Destroy(this->HubObject());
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

TYPED_TEST_P(StageRoom, RoomMessagesActIsAnsweredWithNothingInIt) {
    this->Enter();
    this->Send(10800);
    EXPECT_TRUE(this->handler->msg.result);
    const F10800* reply = this->handler->msg.template Get<F10800>();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(*reply, F10800{});
    EXPECT_TRUE(this->reports().empty());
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
TYPED_TEST_SUITE_P(SpinBatch);

TYPED_TEST_P(SpinBatch, SettlesIntoTheCopiesAndCopiesBackExperienceAndPoints) {
    User& copy = this->server().usr;
    copy.uInfo.coin = 10000;
    copy.uInfo.exp = 100;
    copy.uInfo.boPoint = 500;
    this->gd().usr.uInfo.coin = 12345;
    this->HubBatch() = SpinData{1000, 1500, 0, 10};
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
    EXPECT_EQ(this->HubBatch(), SpinData{}) << "a settled batch is cleared";
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST_P(SpinBatch, CoinsMoveByTheDifferenceEitherWay) {
    struct Case {
        int uCoin;
        std::int64_t gCoin;
        std::int64_t change;
    };
    for (const Case& c : std::vector<Case>{{1000, 1500, 500}, {1500, 1000, -500}, {800, 800, 0}}) {
        this->server().usr.uInfo.coin = 10000;
        this->gd().usr.uInfo.coin = 1;
        this->HubBatch() = SpinData{c.uCoin, c.gCoin, 0, 2};
        this->Send(11000);
        EXPECT_EQ(this->server().usr.uInfo.coin, 10000 + c.change) << c.uCoin << " staked, " << c.gCoin << " won";
        EXPECT_EQ(this->gd().usr.uInfo.coin, TypeParam::kTakesSettledCoins ? 10000 + c.change : 1);
    }
}

TYPED_TEST_P(SpinBatch, BoostSpinsLeftKeepThePoints) {
    this->server().usr.uExt.boCnt = 1;
    this->server().usr.uInfo.boPoint = 500;
    this->HubBatch() = SpinData{1000, 1500, 400, 10};
    this->Send(11000);
    EXPECT_EQ(this->server().usr.uInfo.boPoint, 500);
    EXPECT_EQ(this->stageCopy().comm.sInfo.bEarn, 400);
}

TYPED_TEST_P(SpinBatch, EmptyBatchIsNotAnswered) {
    const User before = this->server().usr;
    const User liveBefore = this->gd().usr;
    this->gd().ty = 2;
    this->HubBatch() = SpinData{5, 0, 0, 0};
    this->Send(11000);
    EXPECT_EQ(this->server().usr, before);
    EXPECT_EQ(this->gd().usr, liveBefore);
    EXPECT_EQ(this->HubBatch(), (SpinData{5, 0, 0, 0})) << "not cleared";
    EXPECT_FALSE(this->handler->msg.result) << "no reply";
    EXPECT_TRUE(std::holds_alternative<std::monostate>(this->handler->msg.data));
    EXPECT_TRUE(this->reports().empty());
    EXPECT_EQ(this->gd().ty, 2);
}

TYPED_TEST_P(SpinBatch, FailedSettlementKeepsTheBatchAndChangesNothing) {
    this->liveStage().rClass[1].reset();
    const User copyBefore = this->server().usr;
    const CSData stageBefore = this->stageCopy();
    const User liveBefore = this->gd().usr;
    this->HubBatch() = SpinData{1000, 1500, 0, 10};
    this->Send(11000);
    const std::string m = "11000 failed. sno " + std::to_string(TypeParam::kSno) + ", rclass 1, bclass 2, bp " +
                          std::to_string(copyBefore.uInfo.boPoint);
    EXPECT_EQ(this->reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11000"}));
    EXPECT_EQ(this->HubBatch(), (SpinData{1000, 1500, 0, 10}));
    EXPECT_EQ(this->server().usr, copyBefore);
    EXPECT_EQ(this->stageCopy(), stageBefore);
    EXPECT_EQ(this->gd().usr, liveBefore);
}

TYPED_TEST_P(SpinBatch, WaitingActsFollowInOrderEachAppliedBeforeTheNext) {
    // The batch brings the copy past its player level (need 1000) and its stage level (need 10,000).
    this->server().usr.uInfo.exp = 0;
    this->server().usr.uInfo.nExp = 1000;
    this->stageCopy().comm.sInfo = {1, 0, 10000, 0, 0, 0, {0, 0, 0}};
    this->liveStage().comm.sInfo.umb = 0;
    this->liveStage().comm.sInfo.lev = 1;
    this->gd().usr.uInfo.coin = 12345;
    this->SetHubBet(3); // the bet class the spin bar changed to while the batch was open
    std::vector<std::string> seen;
    // Heard after the dispatcher, once each raised act is settled and applied.
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] {
        seen.push_back(std::to_string(this->gd().actID) + " bet " + std::to_string(this->gd().currentBetRate) +
                       " lev " + std::to_string(this->gd().usr.uInfo.lev) + " stage lev " +
                       std::to_string(this->liveStage().comm.sInfo.lev));
    });
    this->gd().waitServer = this->gd().levUp = this->gd().bsLevUp = true;
    this->HubBatch() = SpinData{100, 0, 0, 60};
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

REGISTER_TYPED_TEST_SUITE_P(StageRoom, RoomInTakesTheRoomAndBetClassRates,
                            RoomInOutsideTheTablesOrStageListFailsAndMakesNoRoom, SpinExperienceFromTheLineExperience,
                            RoomClassHasOneSourceAfterRoomIn, RoomOutAnswersWithTheRoomEmptiedAfterTheStageClosed,
                            RoomMessagesActIsAnsweredWithNothingInIt);
REGISTER_TYPED_TEST_SUITE_P(SpinBatch, SettlesIntoTheCopiesAndCopiesBackExperienceAndPoints,
                            CoinsMoveByTheDifferenceEitherWay, BoostSpinsLeftKeepThePoints, EmptyBatchIsNotAnswered,
                            FailedSettlementKeepsTheBatchAndChangesNothing,
                            WaitingActsFollowInOrderEachAppliedBeforeTheNext);

} // namespace
} // namespace Tarvo::Lib
