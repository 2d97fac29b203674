#pragma once
// The stage level-up, boost spins, the bet-class change and the player level-up of an engine's stage act
// handler: cases over an engine trait, made for each engine and each kind of hub where the hub is at hand.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageActEngines.h"
#include "core/events/EventBag.h"
#include "core/records/analytics/BoAnalyticsData.h"
#include "core/settings/BetSetting.h"

namespace Tarvo::Lib {
namespace {

using testing::OnEngine;

template <class E>
class StageLevelActs : public OnEngine<E> {
protected:
    StageLevelActs() {
        this->Enter();
        this->handler->SendBoDetail = [this](int kind) {
            this->hubCalls().push_back("SendBoDetail " + std::to_string(kind));
        };
    }
};
TYPED_TEST_SUITE_P(StageLevelActs);

TYPED_TEST_P(StageLevelActs, StageLevelUpBelowTheTop) {
    StageInfoComm& c = this->stageCopy().comm.sInfo;
    c = {3, 12000, 10000, 7, 8, 0, {0, 0, 0}};
    this->Send(11400);
    EXPECT_EQ(c.lev, 4);
    EXPECT_EQ(c.exp, 2000);
    EXPECT_EQ(c.nExp, this->gd().GetNextSExp(4));
    EXPECT_NE(c.nExp, 10000);
    const StageInfoComm& live = this->liveStage().comm.sInfo;
    EXPECT_EQ(live.lev, 4);
    EXPECT_EQ(live.exp, 2000);
    EXPECT_EQ(live.nExp, c.nExp);
    EXPECT_EQ(live.bEarn, 7);
    EXPECT_EQ(live.wEarn, 8);
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST_P(StageLevelActs, StageLevelUpNeedsMoreThanTheRequirement) {
    StageInfoComm& c = this->stageCopy().comm.sInfo;
    c = {3, 10000, 10000, 0, 0, 0, {0, 0, 0}};
    this->liveStage().comm.sInfo.lev = 3;
    this->Send(11400);
    EXPECT_EQ(this->reports(), TypeParam::StageLevelUpShortReports());
    EXPECT_EQ(c.lev, 3);
    EXPECT_EQ(c.exp, 10000);
    EXPECT_EQ(this->liveStage().comm.sInfo.lev, 3);
}

TYPED_TEST_P(StageLevelActs, StageLevelUpAtTheTopChangesNothingAndSucceeds) {
    StageInfoComm& c = this->stageCopy().comm.sInfo;
    c = {10, 12000, 10000, 0, 0, 0, {0, 0, 0}}; // the stage's highest level is 10
    this->liveStage().comm.sInfo.lev = 9;
    this->Send(11400);
    EXPECT_EQ(c.lev, 10);
    EXPECT_EQ(c.exp, 12000);
    EXPECT_EQ(c.nExp, 10000);
    EXPECT_EQ(this->liveStage().comm.sInfo.lev, 10);
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST_P(StageLevelActs, BoostSpinsUsedAndTheRunClosed) {
    struct Case {
        int rc, bc, left, expectLeft;
        float change;
        bool closes;
    };
    std::vector<std::string>& calls = this->hubCalls();
    // useBoCnt: [2][3] is 5, [1][1] is 2.
    for (const Case& k : std::vector<Case>{{2, 3, 3, 0, 3, true}, {1, 1, 10, 8, 2, false}}) {
        calls.clear();
        this->gd().udpBoData.oldrc = 1;
        this->gd().udpBoData.oldSno = 1;
        this->room().rClass = k.rc;
        this->room().bClass = k.bc;
        this->server().usr.uExt.boCnt = k.left;
        this->gd().usr.uExt.boCnt = k.left;
        int shown = 0;
        const auto id = EventBag::AddListening(EnumEvent::EvTop_BoostChange, [&shown] { ++shown; });
        this->Send(11600);
        EventBag::RemoveListening(EnumEvent::EvTop_BoostChange, id);
        EXPECT_EQ(this->server().usr.uExt.boCnt, k.expectLeft);
        EXPECT_EQ(this->gd().usr.uExt.boCnt, k.expectLeft);
        if (k.closes && TypeParam::kClosedRunSettlesTheBatch) {
            EXPECT_EQ(this->handler->msg.act, 11000) << "the batch the next generation level settles is the last act";
        } else {
            const F11600* reply = this->handler->msg.template Get<F11600>();
            ASSERT_NE(reply, nullptr);
            EXPECT_EQ(*reply, F11600{k.expectLeft});
        }
        EXPECT_EQ(this->gd().evTop_BoostChange, k.change);
        EXPECT_EQ(shown, 1);
        if (k.closes) {
            EXPECT_EQ(calls, TypeParam::ClosedBoostRunCalls());
            EXPECT_EQ(this->gd().udpBoData.oldrc, -1);
            EXPECT_EQ(this->gd().udpBoData.oldSno, -1);
        } else {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(this->gd().udpBoData.oldrc, 1);
        }
    }
    EXPECT_TRUE(this->reports().empty());
}

TYPED_TEST_P(StageLevelActs, TheBoostDetailLineGoesToTheStoresGameLog) {
    this->handler->SendBoDetail = nullptr;
    std::vector<bool> lines;
    this->gd().gameLog.SendBoDetail = [&lines](bool stepchange) { lines.push_back(stepchange); };
    this->room().rClass = 2;
    this->room().bClass = 3;
    this->server().usr.uExt.boCnt = 3;
    this->gd().usr.uExt.boCnt = 3;
    this->Send(11600);
    ASSERT_EQ(this->gd().usr.uExt.boCnt, 0);
    EXPECT_EQ(lines, (std::vector<bool>{false}));
}

TYPED_TEST_P(StageLevelActs, BetClassChangeSetsTheRoomAndTheBet) {
    // Before and after the stage info's line experience is read.
    for (const int lineExp : {0, 25}) {
        this->Enter();
        if (lineExp > 0) {
            this->SetHubLineExp(lineExp);
            this->handler->SetExpRate();
        }
        this->liveStage().comm.sInfo.umb = 0;
        this->gd().currentExpRate = 7;
        this->SetHubBet(3);
        this->Send(11800);
        const int spinExp = 5 * lineExp * 40;
        EXPECT_EQ(this->room().bClass, 3);
        EXPECT_EQ(this->room().betRate, 80);
        EXPECT_EQ(this->room().bpRate, 40);
        EXPECT_EQ(this->room().spinExp, spinExp) << lineExp;
        EXPECT_EQ(*this->handler->msg.template Get<F11800>(), (F11800{3, 80, spinExp, 40}));
        EXPECT_EQ(this->gd().currentBetRate, 80);
        EXPECT_EQ(this->gd().currentBoostRate, 40);
        EXPECT_EQ(this->gd().currentExpRate, spinExp);
        EXPECT_EQ(this->HubBet(), 3);
        EXPECT_EQ(this->gd().betMoney, 40.0f * 25 * 80);
        EXPECT_EQ(this->gd().betLevel, 3); // 80 / 10 = 8
        EXPECT_EQ(this->HubBoMulti(), 4.0f);
        EXPECT_EQ(this->HubBmuCoin(), 25 * 80 * 5); // big-win rate of the stage's step
        EXPECT_TRUE(this->hubCalls().empty()) << "no boost spins: no boost detail";
        EXPECT_TRUE(this->reports().empty());
    }
}

TYPED_TEST_P(StageLevelActs, BetLevelIsTheRoundedLogOfTheRoomsRate) {
    struct Case {
        int rc, rate, level;
    };
    for (const Case& k : std::vector<Case>{{1, 40, 2}, {0, 3, 2}, {0, 1, 0}, {2, 800, 3}}) {
        this->liveStage().comm.sInfo.umb = 0;
        this->room().rClass = k.rc;
        this->gd().bet.rate[static_cast<std::size_t>(k.rc)][1] = k.rate;
        this->SetHubBet(1);
        this->Send(11800);
        EXPECT_EQ(this->gd().betLevel, k.level) << "class " << k.rc << " rate " << k.rate;
    }
}

TYPED_TEST_P(StageLevelActs, BetClassChangeWithBoostSpinsLeft) {
    this->liveStage().comm.sInfo.umb = 0;
    this->gd().usr.uExt.boCnt = 4;
    int notices = 0;
    EventBag::AddListening(EnumEvent::EvPop_BoostNoti, [&notices] { ++notices; });
    this->SetHubBet(1);
    this->Send(11800);
    if (TypeParam::kBetChangeSendsBoostDetail) {
        EXPECT_EQ(this->hubCalls(), (std::vector<std::string>{"SendBoDetail 0"}));
    } else {
        EXPECT_TRUE(this->hubCalls().empty()) << "this engine's bet change sends no boost detail line";
    }
    EXPECT_EQ(notices, 0) << "the booster notice comes a frame later";
    this->e.Step();
    EXPECT_EQ(notices, 1);
}

TYPED_TEST_P(StageLevelActs, BetClassOutsideTheTablesFails) {
    this->gd().currentBetRate = 7;
    this->SetHubBet(9);
    this->Send(11800);
    const std::string m = "bClass change failed. sno " + std::to_string(TypeParam::kSno) + ", rclass 1, bclass 9";
    EXPECT_EQ(this->reports(), (std::vector<std::string>{m, "local msg false : " + m + ", actid 11800"}));
    EXPECT_EQ(this->room().bClass, 9) << "the room keeps the new class";
    EXPECT_EQ(this->gd().currentBetRate, 7);
    EXPECT_EQ(this->HubBet(), 9);
}

TYPED_TEST_P(StageLevelActs, PlayerLevelUpRaisesTheSpinExperience) {
    this->SetHubLineExp(25);
    this->handler->SetExpRate();
    this->server().usr.uInfo.lev = 41;
    this->handler->F_11200();
    this->handler->R11200();
    EXPECT_EQ(this->room().spinExp, 4 * 25 * 41);
    EXPECT_EQ(this->gd().currentExpRate, 4 * 25 * 41);
}

TYPED_TEST_P(StageLevelActs, ActsBeforeRoomInFail) {
    this->handler->rInfo.reset();
    this->Send(11600);
    EXPECT_EQ(this->reports(), (std::vector<std::string>{"local msg false : , actid 11600"}));
    // The stage's parse rates its line experience outside any act: with no room it rates nothing and
    // throws nothing, which would end the process from the stage's start-up.
    this->gd().currentExpRate = 9;
    EXPECT_NO_THROW(this->handler->SetExpRate());
    EXPECT_EQ(this->gd().currentExpRate, 9);
}

// The player's level-up as the lobby settles it, with the stage's handler attached.
template <class E>
class PlayerLevelUp : public StageLevelActs<E> {
protected:
    PlayerLevelUp() {
        this->SetHubLineExp(25);
        this->handler->SetExpRate();
        UserInfo& copy = this->server().usr.uInfo;
        copy.coin = 1000;
        copy.exp = 1500;
        copy.nExp = 1000;
        this->gd().usr.uInfo.lev = 40;
    }
};
TYPED_TEST_SUITE_P(PlayerLevelUp);

TYPED_TEST_P(PlayerLevelUp, RaisesTheSpinExperienceWithTheNewLevel) {
    this->Send(11200);
    EXPECT_TRUE(this->reports().empty()) << (this->reports().empty() ? "" : this->reports().front());
    EXPECT_EQ(this->server().usr.uInfo.lev, 41);
    EXPECT_EQ(this->gd().usr.uInfo.lev, 41);
    EXPECT_EQ(this->room().spinExp, 4 * 25 * 41);
    EXPECT_EQ(this->gd().currentExpRate, 4 * 25 * 41);
}

TYPED_TEST_P(PlayerLevelUp, StagePartThatFailsLeavesTheCopyAsItWas) {
    struct Case {
        const char* why;
        bool noRoom;
        int bClass;
    };
    for (const Case& c : std::vector<Case>{{"no room", true, 2}, {"bet class outside the tables", false, 9}}) {
        const std::size_t from = this->reports().size();
        if (c.noRoom) {
            this->handler->rInfo.reset();
        } else {
            this->room().bClass = c.bClass; // as a failed bet-class change leaves it
        }
        const User before = this->server().usr;
        this->gd().currentExpRate = 7;
        this->Send(11200);
        EXPECT_EQ(testing::Tail(this->reports(), from), (std::vector<std::string>{"local msg false : , actid 11200"}))
            << c.why;
        EXPECT_EQ(this->server().usr.uInfo.lev, 40) << c.why << ": the level-up applies whole or not at all";
        EXPECT_EQ(this->server().usr.uInfo.coin, 1000) << c.why;
        EXPECT_EQ(this->server().usr.uInfo.exp, 1500) << c.why;
        EXPECT_TRUE(this->server().usr == before) << c.why;
        EXPECT_EQ(this->gd().usr.uInfo.lev, 40) << c.why;
        EXPECT_EQ(this->gd().currentExpRate, 7) << c.why;
        // Once the room is sound again the level-up settles, one level.
        this->Enter();
        this->SetHubLineExp(25);
        this->handler->SetExpRate();
        this->Send(11200);
        EXPECT_EQ(this->server().usr.uInfo.lev, 41) << c.why;
        EXPECT_EQ(this->server().usr.uInfo.exp, 500) << c.why;
        EXPECT_EQ(this->gd().currentExpRate, 4 * 25 * 41) << c.why;
        // The next case starts from the same player again.
        this->server().usr = before;
        this->gd().usr.uInfo.lev = 40;
    }
}

REGISTER_TYPED_TEST_SUITE_P(StageLevelActs, StageLevelUpBelowTheTop, StageLevelUpNeedsMoreThanTheRequirement,
                            StageLevelUpAtTheTopChangesNothingAndSucceeds, BoostSpinsUsedAndTheRunClosed,
                            TheBoostDetailLineGoesToTheStoresGameLog, BetClassChangeSetsTheRoomAndTheBet,
                            BetLevelIsTheRoundedLogOfTheRoomsRate, BetClassChangeWithBoostSpinsLeft,
                            BetClassOutsideTheTablesFails, PlayerLevelUpRaisesTheSpinExperience, ActsBeforeRoomInFail);
REGISTER_TYPED_TEST_SUITE_P(PlayerLevelUp, RaisesTheSpinExperienceWithTheNewLevel,
                            StagePartThatFailsLeavesTheCopyAsItWas);

} // namespace
} // namespace Tarvo::Lib
