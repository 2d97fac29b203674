#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/text/UtilString.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage_v1/bonus/BonusFixture.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/reels/highlight/Effect.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

using Json = nlohmann::ordered_json;
using K = Lib::EnumWheelSlotType;
using State = MultiBonusController::BonusState;
using SS = EnumStageSceneState;

// The stage-500 controller with a 16-segment wheel (free spins on 0, the pick games on 4, ticket 8,
// jackpot 12, coins on the other eight), and the room class's multi-bonus record.
class MultiBonusControllerTest : public BonusFixture {
protected:
    MultiBonusControllerTest() {
        MultiBonusController::results().clear();
        MultiBonusController::retriggerWinMax() = 0;
        auto& rc = *gd().userStageData[kStage].rClass[0];
        rc.sAdd = Lib::StageAdd{Lib::StageAdd500{}};
        engine::GameObject* wheelObject = engine::GameObject::Create("wheel");
        wheel = wheelObject->AddComponent<Lib::Wheel2>();
        wheel->amounts.assign(16, 100);
        wheel->slotTypes.assign(16, K::Coin);
        wheel->amounts[0] = 0, wheel->slotTypes[0] = K::FreeSpin;
        wheel->amounts[4] = -1, wheel->slotTypes[4] = K::Bonus;
        wheel->amounts[8] = 0, wheel->slotTypes[8] = K::Ticket;
        wheel->amounts[12] = 0, wheel->slotTypes[12] = K::Jackpot;
        wheel->amounts[1] = wheel->amounts[5] = wheel->amounts[9] = wheel->amounts[13] = 0;
        engine::GameObject* go = engine::GameObject::Create("multi");
        go->SetActive(false);
        controller = go->AddComponent<MultiBonusController>();
        controller->wheel = wheel;
        controller->wheelCoinRatio = {1, 2};
        controller->wCoinSlotPos = {0, 1, 0, 1, 0, 1, 0, 1};
        // The total's highlight, a 120 x 40 panel placed away from the origin in the scene.
        engine::GameObject* fxObject = engine::GameObject::Create("totalEffect");
        engine::EnsureRectTransform(fxObject)->SetSizeDelta({120, 40});
        fxObject->transform()->SetLocalPosition({7, 3, 0});
        totalEffect = fxObject->AddComponent<Play::Effect>();
        controller->totalEffect = totalEffect;
        controller->totalBonus = engine::GameObject::Create("totalBonus")->AddComponent<engine::Text>();
        go->SetActive(true);
        e.RunFrames(2); // its first frame sets it up and switches it off
    }
    Lib::StageAdd500& Add() { return std::get<Lib::StageAdd500>(*gd().userStageData[kStage].rClass[0]->sAdd); }
    [[nodiscard]] Json Plot() const { return Lib::JsonText::Parse(sd->plotString); }

    // Runs frame by frame until `done` holds, at most `seconds`; whether it came.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
            if (done()) return true;
            e.Step();
        }
        return done();
    }

    engine::Ref<Lib::Wheel2> wheel;
    engine::Ref<MultiBonusController> controller;
    engine::Ref<Play::Effect> totalEffect;
};

// At its start the bonus numbers its prize games by their place and marks the retrigger game as none of
// them: a game's place is how it finds its shares and its announcement.
TEST_F(MultiBonusControllerTest, ItsStartNumbersThePrizeGamesAndMarksTheRetriggerGame) {
    GameLevel* level = MakeLevel("g", 2, {R::Coin, R::Coin}, {Row({0, 1}), Row({0, 0})});
    std::vector<BonusGame*> games;
    for (int i = 0; i < 3; ++i) {
        games.push_back(MakeGame({level}, EnumBonusNextType::None));
        games.back()->bonusGameIndex = 7; // unlike any place
    }
    engine::GameObject* go = engine::GameObject::Create("multi2");
    go->SetActive(false);
    auto* c = go->AddComponent<MultiBonusController>();
    for (BonusGame* g : {games[0], games[1]}) c->bonusGames.push_back(g);
    c->retriggerGame = games[2];
    go->SetActive(true);
    e.RunFrames(2);
    EXPECT_EQ(games[0]->bonusGameIndex, 0);
    EXPECT_EQ(games[1]->bonusGameIndex, 1);
    EXPECT_EQ(games[2]->bonusGameIndex, -1);
}

TEST_F(MultiBonusControllerTest, TheTotalsHighlightIsSizedToItsRectangleAtTheOriginOnce) {
    ASSERT_TRUE(controller->isInit);
    EXPECT_FLOAT_EQ(totalEffect->Width(), 120);
    EXPECT_FLOAT_EQ(totalEffect->Height(), 40);
    const engine::Vector3 at = totalEffect->transform()->localPosition();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, 0);
    EXPECT_EQ(totalEffect->transform()->parent(), nullptr);
    EXPECT_FALSE(totalEffect->isPlaying) << "hidden until the total counts";
}

// A coin prize: the highlight comes on as the total counts up and goes once the prize's popup has gone.
TEST_F(MultiBonusControllerTest, TheTotalsHighlightShowsWhileAPrizeCountsOntoIt) {
    engine::GameObject* popup = engine::GameObject::Create("coinPopup");
    popup->SetActive(false);
    controller->coinPopup = popup;
    MultiBonusController::results() = {{static_cast<int>(K::Coin), 5000}};
    controller->gameObject()->SetActive(true);
    e.RunFor(3.0);
    wheel->selectedSlot = 2;
    const int coin = wheel->amounts[2];
    EventBag::Invoke(EnumEvent::Ev_EndWheel);
    EXPECT_FALSE(totalEffect->isPlaying);
    ASSERT_TRUE(RunUntil([&] { return totalEffect->isPlaying; }, 8.0));
    EXPECT_NE(controller->totalBonus->text(), Lib::UtilString::MoneyFormat(coin)) << "lit as the count starts";
    ASSERT_TRUE(RunUntil([&] { return !totalEffect->isPlaying; }, 8.0));
    EXPECT_FALSE(popup->activeSelf()) << "the prize's popup goes first";
    EXPECT_EQ(controller->totalBonus->text(), Lib::UtilString::MoneyFormat(coin));
}

// Closing the result writes the stage's game-log line of the bonus: won, the kinds played as its number,
// its total in bets, its free-spin share and its best multiplier.
TEST_F(MultiBonusControllerTest, TheClosedResultWritesTheStageLineOfTheBonus) {
    struct Case {
        int nStep;
        bool sent;
    };
    for (const Case& c : std::vector<Case>{{-1, true}, {0, false}, {2, false}}) {
        std::vector<std::string> lines;
        sd->seams.sendLog = [&lines](const std::string& text) { lines.push_back(text); };
        sd->useBase = {0, 0, 1}; // a bonus number past the list is never a bet-based grade
        sd->nStep = c.nStep;
        sd->udpAnalyticsData.stageSpin = 12;
        sd->udpAnalyticsData.tbm = 99;
        controller->gameObject()->SetActive(true);
        controller->bonusState = State::Result;
        controller->totalBonusMoney = 12345;
        controller->bno = 243;
        controller->fsMoney = 47;
        controller->mul = 25;
        controller->CloseEndBonus();
        EXPECT_EQ(controller->bno, 0);
        EXPECT_EQ(sd->udpAnalyticsData.stageSpin, 0) << c.nStep << ": the plot values are dropped either way";
        ASSERT_EQ(lines.size(), c.sent ? 1u : 0u) << c.nStep;
        if (!c.sent) continue;
        const auto j = Lib::JsonText::Parse(lines[0]);
        EXPECT_EQ(j["type"], "stage2");
        EXPECT_EQ(j["bno"], 243);
        EXPECT_EQ(j["succ"], 1);
        EXPECT_EQ(j["spin"], 12);
        // 12,345 over the average total bet 10, x 10 lines / level 10 x 10, then shown in tenths.
        EXPECT_DOUBLE_EQ(j["tbm"].get<double>(), 1234.5);
        EXPECT_EQ(j["minrw"], 4) << "47 / 10, truncated";
        EXPECT_DOUBLE_EQ(j["mul"].get<double>(), 2.5);
        EXPECT_EQ(sd->bonusGameLevel, 243);
    }
}

TEST_F(MultiBonusControllerTest, EachStepKindLandsOnItsSegment) {
    const std::vector<int> coins{2, 3, 6, 7, 10, 11, 14, 15};
    for (int i = 0; i < 40; ++i) {
        const int s = controller->TargetSegment(static_cast<int>(K::Coin));
        EXPECT_NE(std::find(coins.begin(), coins.end(), s), coins.end()) << s;
    }
    EXPECT_EQ(controller->TargetSegment(static_cast<int>(K::Ticket)), 8);
    EXPECT_EQ(controller->TargetSegment(static_cast<int>(K::Jackpot)), 12);
    EXPECT_EQ(controller->TargetSegment(static_cast<int>(K::Bonus)), 4);
    EXPECT_EQ(controller->TargetSegment(static_cast<int>(K::FreeSpin)), 0);
    EXPECT_EQ(controller->TargetSegment(9), -1);
}

TEST_F(MultiBonusControllerTest, TheWheelsCoinSegmentsAreCutSharesOfTheMinimumReward) {
    sd->_minReward = {123.456f};
    sd->lineCount = 10; // an average total bet of 10 at level 10: a minimum reward of 12,345.6
    MultiBonusController::results() = {{static_cast<int>(K::FreeSpin), 1000}};
    controller->SetWheel();
    EXPECT_EQ(wheel->amounts[2], 12300);                              // x1, cut to three leading digits
    EXPECT_EQ(wheel->amounts[3], 24600);                              // x2
    EXPECT_EQ(wheel->amounts[0], 0);                                  // a special segment keeps its amount
    EXPECT_EQ(ActIds(), (std::vector<int>{Lib::kActBigBonusSelect})); // a free-spin step asks for the big bonus
}

TEST_F(MultiBonusControllerTest, TheKindsPlayedAreRecordedAsDigitsWithoutTheCoins) {
    for (K kind : {K::Bonus, K::Coin, K::FreeSpin, K::Jackpot}) {
        MultiBonusController::results() = {{static_cast<int>(kind), 1000}};
        controller->SetWheel();
    }
    EXPECT_EQ(controller->bno, 243);
    EXPECT_EQ(controller->wheelcount, 3);
}

TEST_F(MultiBonusControllerTest, AfterARestartTheStepsComeBackFromTheRoomRecord) {
    Add().wResult = {{static_cast<int>(K::Ticket), 500}, {static_cast<int>(K::Coin), 700}};
    ASSERT_TRUE(MultiBonusController::results().empty());
    controller->SetWheel();
    EXPECT_EQ(controller->wheelResult, static_cast<int>(K::Ticket));
    EXPECT_EQ(MultiBonusController::results().size(), 2u);
}

TEST_F(MultiBonusControllerTest, ATicketPaysNothingAndStaysFirst) {
    MultiBonusController::results() = {{static_cast<int>(K::Ticket), 500}, {static_cast<int>(K::Coin), 700}};
    MultiBonusController::retriggerWinMax() = 1;
    controller->gameObject()->SetActive(true);
    e.RunFor(3.0);
    wheel->selectedSlot = 8;
    EventBag::Invoke(EnumEvent::Ev_EndWheel);
    e.RunFor(8.0);
    EXPECT_EQ(controller->totalBonusMoney, 0);
    for (const SentAct& a : acts) EXPECT_NE(a.act, Lib::kActBonusWheel);
    ASSERT_EQ(MultiBonusController::results().size(), 2u);
    EXPECT_EQ(MultiBonusController::results().front().gty, static_cast<int>(K::Ticket));
    EXPECT_EQ(controller->bonusState, State::Retrigger); // the retrigger game follows the prize
}

TEST_F(MultiBonusControllerTest, ACoinPrizeIsSettledAsItsStepAndTakesTheStep) {
    MultiBonusController::results() = {{static_cast<int>(K::Coin), 5000}};
    controller->gameObject()->SetActive(true);
    e.RunFor(3.0);
    wheel->selectedSlot = 2;
    const int amount = wheel->amounts[2];
    EventBag::Invoke(EnumEvent::Ev_EndWheel);
    e.RunFor(5.0);
    EXPECT_EQ(controller->totalBonusMoney, amount);
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(acts.back(), (SentAct{Lib::kActBonusWheel, amount, 0}));
    EXPECT_TRUE(MultiBonusController::results().empty());
}

TEST_F(MultiBonusControllerTest, WithASingleStepTheFirstRetriggerGameIsSteeredToLose) {
    MultiBonusController::retriggerWinMax() = 0;
    controller->bonusState = State::Wheel; // a prize has just been played
    controller->Retrigger();
    EXPECT_TRUE(sd->manipulate);
    EXPECT_FALSE(sd->bigbonusWin);
    MultiBonusController::retriggerWinMax() = 2;
    controller->retriggerWinCount = 1;
    controller->bonusState = State::Wheel;
    controller->selectedgame = {};
    controller->Retrigger();
    EXPECT_TRUE(sd->bigbonusWin);
}

// The screen's transition may ask for the retrigger game again: while it plays, and once the result is up
// (or no bonus runs), the ask changes nothing, so the result stays the result and can be closed.
TEST_F(MultiBonusControllerTest, ARetriggerAskedAgainOrAfterTheResultChangesNothing) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    rt->SetEnabled(false);
    controller->retriggerGame = rt;
    for (const State before : {State::Result, State::None}) {
        controller->bonusState = before;
        controller->selectedgame = {};
        sd->manipulate = false;
        controller->Retrigger();
        EXPECT_EQ(controller->bonusState, before) << static_cast<int>(before);
        EXPECT_FALSE(controller->selectedgame) << static_cast<int>(before);
        EXPECT_FALSE(sd->manipulate) << static_cast<int>(before);
    }
    controller->bonusState = State::Wheel;
    controller->Retrigger();
    ASSERT_EQ(controller->bonusState, State::Retrigger);
    ASSERT_EQ(controller->selectedgame.get(), rt);
    rt->totalMoney = 77; // what the game in play has reached
    controller->Retrigger();
    EXPECT_EQ(rt->totalMoney, 77) << "the game in play is not started again";
    controller->bonusState = State::Result;
    controller->Retrigger();
    EXPECT_EQ(controller->bonusState, State::Result);
}

TEST_F(MultiBonusControllerTest, FreeSpinCoinsLeaveThePoolOnceAndOtherStepsAtTheirEnd) {
    Pool().tbm = 50000;
    controller->bonusState = State::FreeSpin;
    controller->stepBonusMoney = 1000;
    controller->Ev_BonusEn();
    EXPECT_EQ(Pool().tbm, 50000);
    EXPECT_EQ(acts.back(), (SentAct{Lib::kActBonusWheel, 1000, 0}));
    controller->bonusState = State::Princess;
    controller->stepBonusMoney = 1000;
    controller->Ev_BonusEn();
    EXPECT_EQ(Pool().tbm, 49000); // 1,000 coins at level 10
    EXPECT_EQ(controller->bonusState, State::Wheel);
    EXPECT_EQ(controller->stepBonusMoney, 0);
}

// The free-spin result's button also closes the scatter's runs: only the wheel's own run is the bonus's
// to end, and only its end is the bonus's to count.
TEST_F(MultiBonusControllerTest, OnlyTheWheelsOwnFreeSpinRunEndsAStep) {
    for (const State state : {State::None, State::Wheel, State::Princess, State::Result, State::FreeSpin}) {
        const auto what = "state " + std::to_string(static_cast<int>(state));
        acts.clear();
        controller->bonusState = state;
        controller->stepBonusMoney = 0;
        sd->stageSceneState = SS::Es_Play | SS::Es_FS;
        sd->fsTotalMoney = 700;
        EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
        controller->EndFreeSpin();
        const bool own = state == State::FreeSpin;
        EXPECT_EQ(HasFlag(sd->stageSceneState, SS::Es_BonusGame), own) << what;
        EXPECT_EQ(HasFlag(sd->stageSceneState, SS::Es_FS), !own) << what << ": a scatter run goes on";
        EXPECT_EQ(acts.empty(), !own) << what;
        EXPECT_EQ(controller->bonusState, own ? State::Wheel : state) << what;
        if (own) EXPECT_EQ(acts.back(), (SentAct{Lib::kActBonusWheel, 700, 0}));
    }
}

TEST_F(MultiBonusControllerTest, TheClosedResultCountsTheTotalUpOnTheCoinsTheServerLeft) {
    gd().usr.uInfo.coin = 90000; // the server's total after its final payout
    controller->gameObject()->SetActive(true);
    controller->bonusState = State::Result;
    controller->totalBonusMoney = 30000;
    controller->CloseEndBonus();
    EXPECT_EQ(gd().usr.uInfo.coin, 60000);
    EXPECT_EQ(gd().coinAniMoney, 30000);
    EXPECT_EQ(countUps, 1);
    EXPECT_EQ(controller->bonusState, State::None);
    EXPECT_EQ(sd->nStep, -1);
    controller->CloseEndBonus(); // a second close does nothing
    EXPECT_EQ(countUps, 1);
}

// The retrigger game goes down with the bonus: left listening, it would take the next bonus's first pick
// game's end for its own and end that bonus with its old grade.
TEST_F(MultiBonusControllerTest, TheClosedResultTakesTheRetriggerGameDown) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    controller->retriggerGame = rt;
    rt->EventRegister();
    rt->grade = 1; // the lost game of this bonus
    controller->selectedgame = rt;
    controller->gameObject()->SetActive(true);
    controller->bonusState = State::Result;
    controller->CloseEndBonus();
    EXPECT_FALSE(rt->eventRegistered);
    EXPECT_FALSE(rt->enabled());
    EXPECT_FALSE(rt->gameObject()->activeSelf());
    EXPECT_FALSE(controller->selectedgame);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_BonusRetriggerEn, [&ends] { ++ends; });
    EventBag::Invoke(EnumEvent::Ev_EndBonusLevel); // another game's level ends
    e.RunFrames(2);
    EXPECT_EQ(ends, 0);
}

TEST_F(MultiBonusControllerTest, ACoinStepThenALostRetriggerGameEndsInTheTotalPaidOnce) {
    // The retrigger game: two objects, grade 0 wins the wheel again, grade 1 loses with the last coin.
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    level->fixedReward = true;
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Multi;
    rt->SetEnabled(false);
    controller->retriggerGame = rt;
    controller->rtFailCoin = 2; // 2 x the average total bet (10) x level 10: a last coin of 200
    MultiBonusController::results() = {{static_cast<int>(K::Coin), 5000}};
    MultiBonusController::retriggerWinMax() = 0; // one step: the retrigger game is lost
    controller->gameObject()->SetActive(true);
    e.RunFor(3.0);
    wheel->selectedSlot = 2;
    const int coin = wheel->amounts[2];
    EventBag::Invoke(EnumEvent::Ev_EndWheel);
    e.RunFor(8.0);
    ASSERT_EQ(controller->bonusState, State::Retrigger);
    ASSERT_TRUE(rt->gameObject()->activeSelf());
    Tap(level, 0, 3.0); // steered to the losing object
    EXPECT_EQ(rt->grade, 1);
    e.RunFor(8.0);
    EXPECT_EQ(controller->bonusState, State::Result);
    std::vector<SentAct> wheelActs;
    for (const SentAct& a : acts)
        if (a.act == Lib::kActBonusWheel) wheelActs.push_back(a);
    ASSERT_EQ(wheelActs.size(), 2u);
    EXPECT_EQ(wheelActs[0].lastWin, coin); // the coin step
    EXPECT_EQ(wheelActs[1].lastWin, 200);  // the result with the last coin
    EXPECT_EQ(controller->totalBonusMoney, coin + 200);
    EXPECT_EQ(controller->lastCoin, 0); // paid: a restore in the result pays it no more
}

// The lost retrigger game goes off with its coin: the bonus screen's late call for a retrigger game (a
// quick pick beat its transition) starts none, and the next bonus's level ends are not the lost game's.
TEST_F(MultiBonusControllerTest, ALostRetriggerGameIsGoneForLateCallsAndTheNextBonus) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    level->fixedReward = true;
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Multi;
    rt->SetEnabled(false);
    controller->retriggerGame = rt;
    controller->rtFailCoin = 2;
    MultiBonusController::results() = {{static_cast<int>(K::Coin), 5000}};
    controller->gameObject()->SetActive(true);
    e.RunFor(3.0);
    wheel->selectedSlot = 2;
    EventBag::Invoke(EnumEvent::Ev_EndWheel);
    e.RunFor(8.0);
    ASSERT_EQ(controller->bonusState, State::Retrigger);
    Tap(level, 0, 3.0);
    ASSERT_EQ(rt->grade, 1);
    e.RunFor(8.0);
    ASSERT_EQ(controller->bonusState, State::Result);
    EXPECT_FALSE(rt->enabled());
    EXPECT_FALSE(rt->gameObject()->activeSelf());
    const std::size_t sent = acts.size();
    controller->Retrigger(); // the screen's transition, late
    EXPECT_EQ(controller->bonusState, State::Result);
    EXPECT_FALSE(rt->enabled());
    EXPECT_EQ(rt->grade, 1) << "not set up again";
    // A level end of another game (the next bonus's first prize) is not the lost game's.
    EventBag::Invoke(EnumEvent::Ev_EndBonusLevel);
    e.RunFor(3.0);
    EXPECT_EQ(controller->bonusState, State::Result);
    EXPECT_EQ(acts.size(), sent) << "no second result paid";
}

// Both lanterns of the retrigger game tapped at once: the second tap is no pick, so the game steered to
// lose stays lost and pays its one coin.
TEST_F(MultiBonusControllerTest, ARetriggerGameTappedTwiceAtOnceKeepsItsSteeredOutcome) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    level->fixedReward = true;
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    controller->retriggerGame = rt;
    controller->rtFailCoin = 2;
    controller->gameObject()->SetActive(true);
    controller->bonusState = State::Wheel;       // after a ticket
    MultiBonusController::retriggerWinMax() = 0; // no step left: steered to lose
    controller->Retrigger();
    e.RunFor(3.0);
    level->selectObjects[0]->Tap();
    level->selectObjects[1]->Tap();
    e.RunFor(3.0);
    EXPECT_EQ(rt->grade, 1) << "steered to lose";
    EXPECT_EQ(level->selectCount, 1);
    EXPECT_LE(rt->totalMoney, 200) << "one pick's coin at the most";
}

// A retrigger game that comes out won with no step left (the hidden rewards not steered) ends the bonus:
// the wheel has no step to land on.
TEST_F(MultiBonusControllerTest, ARetriggerGameWonWithNoStepLeftEndsTheBonus) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    controller->retriggerGame = rt;
    controller->gameObject()->SetActive(true);
    controller->selectedgame = rt;
    controller->bonusState = State::Retrigger;
    for (const bool stepLeft : {true, false}) {
        MultiBonusController::results().clear();
        if (stepLeft) MultiBonusController::results() = {{static_cast<int>(K::Coin), 5000}};
        controller->bonusState = State::Retrigger;
        rt->grade = 0;
        controller->Ev_RetriggerEn();
        e.RunFor(8.0);
        EXPECT_EQ(controller->bonusState, stepLeft ? State::Wheel : State::Result) << stepLeft;
    }
}

// Where a call for the retrigger game starts one: after a prize, never after the end or over one waiting.
TEST_F(MultiBonusControllerTest, ARetriggerGameStartsOnlyAfterAPrize) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    level->fixedReward = true;
    BonusGame* rt = MakeGame({level}, EnumBonusNextType::None);
    controller->retriggerGame = rt;
    controller->gameObject()->SetActive(true);
    struct Case {
        State state;
        bool rtInPlay;
        bool starts;
    };
    for (const Case c :
         {Case{State::Wheel, false, true}, Case{State::Princess, false, true}, Case{State::FreeSpin, false, true},
          Case{State::Retrigger, false, true}, Case{State::Retrigger, true, false}, Case{State::Result, false, false},
          Case{State::None, false, false}}) {
        rt->SetEnabled(c.rtInPlay);
        rt->grade = 5; // a set-up game starts from no grade
        controller->selectedgame = c.rtInPlay ? engine::Ref<BonusGame>(rt) : engine::Ref<BonusGame>{};
        controller->bonusState = c.state;
        controller->Retrigger();
        const auto what = "state " + std::to_string(static_cast<int>(c.state)) + (c.rtInPlay ? " in play" : "");
        EXPECT_EQ(rt->grade == -1, c.starts) << what;
        EXPECT_EQ(controller->bonusState, c.starts ? State::Retrigger : c.state) << what;
    }
}

// The pick game just played leaves the screen while the retrigger game comes on: a retrigger pick made
// at once ends the retrigger game's level, not the pick game's a second time.
TEST_F(MultiBonusControllerTest, APickGameLeavingHearsNoLevelEndOfTheRetriggerGame) {
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Multi;
    GameLevel* pick = MakeLevel("princess", 3, {R::Coin}, {Row({})});
    BonusGame* princess = MakeGame({pick}, EnumBonusNextType::None);
    GameLevel* rtLevel = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    rtLevel->fixedReward = true;
    BonusGame* rt = MakeGame({rtLevel}, EnumBonusNextType::None);
    rt->SetEnabled(false);
    controller->retriggerGame = rt;
    controller->gameObject()->SetActive(true);
    princess->SetEnabled(true);
    controller->selectedgame = princess;
    const int before = gd().PopupCount();
    controller->Retrigger();
    EXPECT_FALSE(princess->enabled()) << "off before its 0.5 s on screen are over";
    EventBag::Invoke(EnumEvent::Ev_EndBonusLevel);
    e.RunFor(1.0);
    EXPECT_FALSE(princess->resultPopup->activeSelf());
    EXPECT_EQ(gd().PopupCount(), before) << "no second result of the pick game";
}

// ----- Save, restore and tuning -----

TEST_F(MultiBonusControllerTest, ASaveWhileTheWheelIsUpKeepsTheBonusAndItsStateWords) {
    controller->bonusState = State::Wheel;
    controller->totalBonusMoney = 1234;
    controller->retriggerWinCount = 2;
    MultiBonusController::retriggerWinMax() = 3;
    controller->lastCoin = 40;
    sd->stageSceneState = EnumStageSceneState::Es_Play | EnumStageSceneState::Es_Auto;
    sd->bonusSaveState.emplace();
    controller->Ev_ExportPlot();
    EXPECT_EQ(Plot(), Lib::JsonText::Parse(R"({"bonusstate":1,"totalBonusMoney":1234.0,"retriggerWinCount":2,
        "retriggerWinMax":3,"lastCoin":40,"hitBonus":false})"));
    EXPECT_EQ(sd->stageSceneState,
              EnumStageSceneState::Es_Spinbar | EnumStageSceneState::Es_BonusGame | EnumStageSceneState::Es_Auto);
    EXPECT_EQ(sd->preState, sd->stageSceneState);
    EXPECT_FALSE(sd->bonusSaveState);
}

// A pick game's coins are in the total once its result shows but reach the server only with its step: a
// save before the step leaves them out, since the restored game shows its result and adds them again.
TEST_F(MultiBonusControllerTest, ASaveInAnOpenPickGameLeavesItsUnsettledCoinsOutOfTheTotal) {
    struct Case {
        State state;
        std::int64_t saved;
    };
    const std::vector<Case> cases = {
        {State::Princess, 960},   {State::Armory, 960}, {State::BigBonus, 960},
        {State::Retrigger, 1000}, {State::Wheel, 1000}, {State::Result, 1000},
    };
    for (const Case& c : cases) {
        controller->bonusState = c.state;
        controller->totalBonusMoney = 1000;
        controller->stepBonusMoney = 40;
        controller->Ev_ExportPlot();
        EXPECT_EQ(Plot()["totalBonusMoney"], static_cast<double>(c.saved)) << static_cast<int>(c.state);
        EXPECT_EQ(controller->totalBonusMoney, 1000) << "the live total stays whole";
    }
}

// A prize game's step settled, the bonus is kept at once and comes back at the retrigger game that follows,
// never in the game it has settled; the retrigger game on, it saves as itself again.
TEST_F(MultiBonusControllerTest, APrizeGameSettledIsKeptAsItsRetriggerGame) {
    GameLevel* level = MakeLevel("rt", 2, {R::Grade, R::Coin}, {Row({0, 1}), Row({0, 0})});
    controller->retriggerGame = MakeGame({level}, EnumBonusNextType::None);
    controller->bonusState = State::Princess;
    controller->stepBonusMoney = 160;
    controller->totalBonusMoney = 160;
    sd->plotString.clear();
    int saves = 0;
    // The stage's save asks the bonus for its plot text, as the hub does.
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, [&] {
        ++saves;
        controller->Ev_ExportPlot();
    });
    controller->Ev_BonusEn();
    ASSERT_EQ(saves, 1) << "no save at the settlement";
    EXPECT_EQ(Plot()["bonusstate"], static_cast<int>(State::Retrigger));
    EXPECT_EQ(Plot()["totalBonusMoney"], 160.0);
    EXPECT_EQ(acts.back(), (SentAct{Lib::kActBonusWheel, 160, 0}));
    controller->Retrigger();
    controller->bonusState = State::Wheel; // the retrigger game won: the wheel turns again
    controller->Ev_ExportPlot();
    EXPECT_EQ(Plot()["bonusstate"], static_cast<int>(State::Wheel));
}

TEST_F(MultiBonusControllerTest, ABonusHitButNotStartedIsSavedAsTheWheelByTheSecondExport) {
    sd->stageSceneState = EnumStageSceneState::Es_BonusGame;
    sd->suState.state = 2; // the bonus feature's mark: a bonus under way
    controller->Ev_ExportPlot();
    EXPECT_EQ(Plot()["bonusstate"], 0);
    EXPECT_EQ(controller->bonusState, State::Wheel);
    controller->Ev_ExportPlot();
    EXPECT_EQ(Plot()["bonusstate"], 1);
    sd->stageSceneState = EnumStageSceneState::Es_Play;
    controller->bonusState = State::None;
    controller->Ev_ExportPlot();
    EXPECT_TRUE(sd->plotString.empty());
}

// The bonus just closed still counts its total up in the bonus state: a save then keeps no bonus and
// leaves the stage's state words as they are.
TEST_F(MultiBonusControllerTest, ASaveJustAfterTheBonusClosedKeepsNoBonus) {
    gd().usr.uInfo.coin = 90000;
    controller->gameObject()->SetActive(true);
    controller->bonusState = State::Result;
    controller->totalBonusMoney = 30000;
    sd->suState.state = 2 | 1;
    controller->CloseEndBonus();
    ASSERT_TRUE(HasFlag(sd->stageSceneState, SS::Es_BonusGame));
    const SS words = sd->stageSceneState;
    EXPECT_EQ(sd->suState.state, 1);
    controller->Ev_ExportPlot();
    controller->Ev_ExportPlot();
    EXPECT_TRUE(sd->plotString.empty());
    EXPECT_EQ(controller->bonusState, State::None);
    EXPECT_EQ(sd->stageSceneState, words);
}

TEST_F(MultiBonusControllerTest, ARestoredResultIsPaidOnce) {
    Add().rtSelCnt = {3, 3, 3};
    sd->plotString = R"({"bonusstate":7,"totalBonusMoney":5000,"retriggerWinCount":0,"retriggerWinMax":1,
        "lastCoin":300,"hitBonus":false})";
    controller->Ev_ImportPlot();
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0], (SentAct{Lib::kActBonusWheel, 300, 0}));
    EXPECT_EQ(Add().rtSelCnt, (std::vector<int>{3, 4, 3}));
    EXPECT_EQ(controller->totalBonusMoney, 5000);
    // The payout is kept as made: a second restart sends the result again with no coin of its own.
    controller->Ev_ExportPlot();
    EXPECT_EQ(Plot()["lastCoin"], 0);
    acts.clear();
    controller->Ev_ImportPlot();
    EXPECT_EQ(acts.back().lastWin, 0);
}

// A saved amount reads back as written; one past what its field holds is no saved amount and leaves the
// field as it was, as a missing one does.
TEST_F(MultiBonusControllerTest, RestoredAmountsAreReadOnlyWhenTheirFieldsHoldThem) {
    struct Case {
        const char* saved;
        std::int64_t total;
        int lastCoin;
    };
    const std::vector<Case> cases = {
        {R"("totalBonusMoney":5000,"lastCoin":300)", 5000, 300},
        {R"("totalBonusMoney":5000.0)", 5000, 11},
        {R"("totalBonusMoney":9007199254740992,"lastCoin":2147483647)", 9007199254740992, 2147483647},
        {R"("lastCoin":2147483648)", 22, 11},
        {R"("lastCoin":-2147483648)", 22, -2147483648},
        {R"("totalBonusMoney":9.3e18,"lastCoin":-2147483649)", 22, 11},
        {R"("totalBonusMoney":1e300,"lastCoin":"300")", 22, 11},
    };
    for (const Case& c : cases) {
        controller->totalBonusMoney = 22;
        controller->lastCoin = 11;
        sd->plotString = std::string(R"({"bonusstate":1,)") + c.saved + "}";
        controller->Ev_ImportPlot();
        EXPECT_EQ(controller->totalBonusMoney, c.total) << c.saved;
        EXPECT_EQ(controller->lastCoin, c.lastCoin) << c.saved;
    }
}

TEST_F(MultiBonusControllerTest, APendingBonusWithoutStepsAsksTheServerFirst) {
    sd->plotString = R"({"bonusstate":0,"totalBonusMoney":0,"retriggerWinCount":0,"retriggerWinMax":0,
        "lastCoin":0,"hitBonus":true})";
    controller->Ev_ImportPlot();
    ASSERT_FALSE(acts.empty());
    EXPECT_EQ(acts.front().act, Lib::kActBonusWheel);
    EXPECT_EQ(gd().ty, 0);
    EXPECT_TRUE(controller->gameObject()->activeSelf());
}

TEST_F(MultiBonusControllerTest, EveryRestoreOfARunningBonusPutsItsRetriggerCountBack) {
    struct Case {
        int state;
        bool raises;
    };
    for (const Case& c : std::vector<Case>{{1, true}, {2, true}, {6, true}, {7, true}, {0, false}}) {
        Add().rtSelCnt = {1, 1};
        controller->gameObject()->SetActive(false);
        sd->plotString = Json{{"bonusstate", c.state}, {"totalBonusMoney", 0}, {"retriggerWinCount", 0},
                              {"retriggerWinMax", 0},  {"lastCoin", 0},        {"hitBonus", false}}
                             .dump();
        controller->Ev_ImportPlot();
        EXPECT_EQ(Add().rtSelCnt[0], c.raises ? 2 : 1) << c.state;
    }
}

TEST_F(MultiBonusControllerTest, APickGameRestoredInTheBonusComesBackFromItsOwnRecord) {
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Multi;
    GameLevel* level = MakeLevel("princess", 3, {R::Coin}, {Row({})}, EnumBonusLevelType::Select, 2);
    BonusGame* princess = MakeGame({level}, EnumBonusNextType::None);
    princess->SetEnabled(false);
    controller->bonusGames = {princess};
    controller->bonusSelects = {{0.5f}, {0.1f, 0.1f, 0.1f}};
    Add().wResult = {{static_cast<int>(K::Bonus), 100000}};
    Add().rtSelCnt = {1};
    BonusState saved;
    saved.lv = 0, saved.max = 2, saved.co = 10000, saved.sel = {{1}}, saved.lp = {std::nullopt};
    saved.cp = {2, 0, 1};
    sd->bonusSaveState = saved;
    sd->plotString = R"({"bonusstate":2,"totalBonusMoney":0,"retriggerWinCount":0,"retriggerWinMax":0,
        "lastCoin":0,"hitBonus":false})";
    controller->Ev_ImportPlot();
    e.RunFor(3.0);
    EXPECT_EQ(Add().rtSelCnt, (std::vector<int>{2}));
    EXPECT_TRUE(princess->enabled());
    EXPECT_TRUE(princess->gameObject()->activeSelf());
    EXPECT_EQ(princess->totalMoney, 10000);
    EXPECT_EQ(level->indexPosition, saved.cp);
    EXPECT_EQ(level->currentCount, 1);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(Ext().bm, 100000); // the step's budget is the room's bonus money again
    EXPECT_FALSE(controller->isImport);
}

TEST_F(MultiBonusControllerTest, TheTuningIsReadKeyByKey) {
    sd->bonusExternalString = R"({"wCoin":{"a":[1.5,3],"v":[2]},"wCoinSlotPos":{"a":[1,0],"v":[2]},
        "rtSelCnt":{"a":[2,1],"v":[2]},"aPer":{"a":[[0.1,0.2],[0.3]],"v":[2]},"pPer":{"a":[0.5],"v":[1]},
        "bigSelPer":{"a":[0.7],"v":[1]}})";
    controller->rtFailCoin = 4;
    sd->plotFervoExternalString = R"({"nForceFs":{"a":[5,5],"v":[2]},"nTbm":{"a":[900],"v":[1]},"bigCnt":3})";
    sd->nStep = 0;
    controller->SetExternalData();
    EXPECT_EQ(controller->wheelCoinRatio, (std::vector<float>{1.5f, 3}));
    EXPECT_EQ(controller->wCoinSlotPos, (std::vector<int>{1, 0}));
    EXPECT_EQ(Add().rtSelCnt, (std::vector<int>{2, 1})); // an empty bag takes the tuning's
    ASSERT_EQ(controller->bonusSelects.size(), 4u);
    EXPECT_EQ(controller->bonusSelects[0], (std::vector<float>{0.7f}));
    EXPECT_EQ(controller->bonusSelects[1], (std::vector<float>{0.5f}));
    EXPECT_EQ(controller->bonusSelects[3], (std::vector<float>{0.3f}));
    EXPECT_EQ(controller->rtFailCoin, 4); // missing: kept, and nothing else skipped
    EXPECT_EQ(sd->maxSerialNoFS, 5);
    EXPECT_EQ(sd->nTbm, (std::vector<int>{900}));
    EXPECT_EQ(sd->bigCnt, 3);
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
