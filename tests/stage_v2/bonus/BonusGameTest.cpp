#include <algorithm>

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "core/json/RecordJson.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "stage_v2/bonus/BonusFixture.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

using R = EnumBonusSelectReward;

class BonusGameTest : public BonusFixture {
protected:
    // What the picks made so far on level l are worth, read from its board.
    static int PickedValue(const GameLevel& l) {
        int sum = 0;
        for (int i : l.selectedIndex) sum += static_cast<int>(l.Value(l.RowOf(R::Coin), l.SlotOf(i)));
        return sum;
    }
};

TEST_F(BonusGameTest, TwoLevelGamePaysWhatItsPicksRevealedInOneAct) {
    sd->currentSelPer = {0.1f, 0.05f, 0.2f, 0.05f, 0.15f};
    GameLevel* first = MakeLevel("first", 5, {R::Coin}, {Row({})});
    first->maxCount = 2;
    GameLevel* second = MakeLevel("second", 5, {R::Coin}, {Row({})});
    MakeGame({first, second}, EnumBonusNextType::Ani);
    Start();
    ASSERT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->currentMaxCount, 2);

    Tap(first, 3);
    Tap(first, 0);
    // Each reveal shows what its slot pays.
    for (int i : {3, 0}) {
        const int v = static_cast<int>(first->Value(0, first->SlotOf(i)));
        EXPECT_EQ(first->selectObjects[static_cast<std::size_t>(i)]->rewardText->text(),
                  Lib::UtilString::MoneyFormat(v));
    }
    const int firstPaid = PickedValue(*first);
    e.RunFor(1.0);
    ASSERT_EQ(game->currentLevel, 1);
    ASSERT_TRUE(second->gameObject()->activeSelf());
    const int secondPaid = static_cast<int>(second->Value(0, second->SlotOf(4)));
    Tap(second, 4);
    e.RunFor(1.0);
    const int total = firstPaid + secondPaid;
    EXPECT_EQ(game->totalMoney, total);
    EXPECT_EQ(game->addMoneys.size(), 3u);
    ASSERT_TRUE(ResultShown());
    EXPECT_TRUE(BonusActs().empty()); // nothing is settled before the result closes

    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, total}}));
    EXPECT_EQ(gd().usr.uInfo.coin, 1000 + total);
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_FALSE(game->gameObject()->activeSelf());
    std::vector<int> bonusCodes; // the bonus start, its music once the level is up, and its end
    for (int code : sounds)
        if (code >= 3 && code <= 5) bonusCodes.push_back(code);
    EXPECT_EQ(bonusCodes, (std::vector<int>{3, 4, 5}));
}

TEST_F(BonusGameTest, TapsBeyondThePicksOfTheLevelAreNotPaid) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    GameLevel* only = MakeLevel("only", 5, {R::Coin}, {Row({})});
    MakeGame({only}, EnumBonusNextType::None);
    Start();
    Tap(only, 1);
    Tap(only, 2);
    e.RunFor(1.0);
    EXPECT_EQ(only->selectedIndex, std::vector<int>{1});
    EXPECT_EQ(game->totalMoney, 10000);
}

TEST_F(BonusGameTest, AGameThatWinsNothingEndsOnceWithoutAnAct) {
    // No count-up follows a game that won nothing, so the game itself hands the spin bar back, once.
    int spinEnds = 0;
    const auto ear = EventBag::AddListening(EnumEvent::EvUI_SpinEnd, [&spinEnds] { ++spinEnds; });
    sd->currentSelPer = {0, 0, 0, 0, 0};
    GameLevel* only = MakeLevel("only", 5, {R::Coin}, {Row({})});
    MakeGame({only}, EnumBonusNextType::None);
    Start();
    Tap(only, 2);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(spinEnds, 0) << "the bar comes back only once the game has ended";
    CloseResult();
    EXPECT_TRUE(BonusActs().empty());
    EXPECT_EQ(gd().usr.uInfo.coin, 1000);
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_EQ(spinEnds, 1);
    EventBag::RemoveListening(EnumEvent::EvUI_SpinEnd, ear);
}

// A game that won nothing after a spin that showed a big win: the bar it hands back ends on the game's
// win, a normal one, and the game keeps nothing as settled.
TEST_F(BonusGameTest, AGameThatWinsNothingAfterABigWinEndsOnANormalWin) {
    sd->winLevel = Lib::EnumWinLevel::Mega;
    sd->currentSelPer = {0, 0, 0};
    GameLevel* only = MakeLevel("only", 3, {R::Coin}, {Row({})});
    BonusGame* game = MakeGame({only}, EnumBonusNextType::None);
    Start();
    Tap(only, 1);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    CloseResult();
    EXPECT_EQ(bonusEnds, 1);
    EXPECT_EQ(sd->winLevel, Lib::EnumWinLevel::Normal);
    EXPECT_EQ(game->settledMoney, 0);
}

TEST_F(BonusGameTest, AnAutoClosedResultSettlesOnceAndEndsOnce) {
    gd().bonus.autoClose = true;
    gd().bonus.autoCloseTi = 2;
    sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    GameLevel* only = MakeLevel("only", 5, {R::Coin}, {Row({})});
    MakeGame({only}, EnumBonusNextType::None);
    Start();
    Tap(only, 0);
    ASSERT_TRUE(ResultShown());
    e.RunFor(1.0);
    EXPECT_TRUE(BonusActs().empty()) << "closed before its time";
    e.RunFor(5.0);
    EXPECT_FALSE(ResultShown());
    // A late tap on the close button settles nothing more.
    closeButton->onClick.Invoke();
    e.RunFor(5.0);
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, 10000}}));
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusGameTest, AMultiBonusPrizeThatWinsNothingLeavesTheEndToItsController) {
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Multi;
    GameLevel* l = MakeLevel("level", 3, {EnumBonusSelectReward::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None);
    g->totalMoney = 0;
    sd->bonusAction |= EnumBonusAction::Es_Disappear;
    g->StartCoroutine(g->DisableBonus());
    int spinEnds = 0;
    const auto ear = EventBag::AddListening(EnumEvent::EvUI_SpinEnd, [&spinEnds] { ++spinEnds; });
    e.RunFor(4.0);
    EXPECT_EQ(bonusEnds, 0);
    EXPECT_EQ(spinEnds, 0) << "the controller hands the bar back itself";
    EventBag::RemoveListening(EnumEvent::EvUI_SpinEnd, ear);
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Normal;
    g->gameObject()->SetActive(true);
    sd->bonusAction |= EnumBonusAction::Es_Disappear;
    g->StartCoroutine(g->DisableBonus());
    e.RunFor(4.0);
    EXPECT_EQ(bonusEnds, 1) << "an ordinary game that wins nothing ends the bonus itself";
}

TEST_F(BonusGameTest, AGameOnAStageWithoutAPlotAsksForItsBonusMoneyAsItStarts) {
    for (const bool plot : {false, true}) {
        SCOPED_TRACE(plot ? "plot stage" : "stage without a plot");
        acts.clear();
        sd->jsonRule_Engine.initOption.flagOption = plot ? EnumInitFlag::Plot : EnumInitFlag{};
        GameLevel* l = MakeLevel("level", 3, {EnumBonusSelectReward::Coin}, {Row({})});
        MakeGame({l}, EnumBonusNextType::None);
        Start();
        const bool asked = std::any_of(acts.begin(), acts.end(),
                                       [](const SentAct& a) { return a.act == Lib::kActBonusSelect; });
        EXPECT_EQ(asked, !plot) << "a plot asks for it before it hands over";
        game->gameObject()->SetActive(false);
    }
}

TEST_F(BonusGameTest, OnlyTheGameThatTakesTheAppearBitStarts) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* a = MakeLevel("a", 3, {R::Coin}, {Row({})});
    BonusGame* first = MakeGame({a}, EnumBonusNextType::None);
    GameLevel* b = MakeLevel("b", 3, {R::Coin}, {Row({})});
    engine::Ref<BonusGame> firstRef = first;
    BonusGame* second = MakeGame({b}, EnumBonusNextType::None);
    Start();
    EXPECT_NE(firstRef->gameObject()->activeSelf(), second->gameObject()->activeSelf());
    // Without the bit nothing starts.
    EventBag::Invoke(EnumEvent::Ev_StartBonus);
    e.RunFor(0.5);
    EXPECT_NE(firstRef->gameObject()->activeSelf(), second->gameObject()->activeSelf());
}

TEST_F(BonusGameTest, AnotherCountUpAfterTheBonusDoesNotEndItAgain) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* only = MakeLevel("only", 3, {R::Coin}, {Row({})});
    MakeGame({only}, EnumBonusNextType::None);
    Start();
    Tap(only, 0);
    e.RunFor(1.0);
    CloseResult();
    ASSERT_EQ(bonusEnds, 1);
    // A later reward count-up outside the bonus.
    sd->enumStageState &= ~EnumStageSceneState::Es_BonusGame;
    gd().coinAniMoney = 500;
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
    e.RunFor(5.0);
    EXPECT_EQ(bonusEnds, 1);
}

// A game started again soon after it ended, as a full gauge's big bonus comes straight after the game that
// filled it, belongs to the new start: the clean-up that hides the game 2 s after its end leaves it alone.
// Started again after that clean-up, it comes back on show all the same.
class BonusRestartTest : public BonusGameTest, public ::testing::WithParamInterface<double> {};

TEST_P(BonusRestartTest, AGameStartedAgainAfterItsEndStaysOnShowAndPlays) {
    const double after = GetParam();
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* only = MakeLevel("only", 3, {R::Coin}, {Row({})});
    MakeGame({only}, EnumBonusNextType::None);
    Start();
    Tap(only, 0);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    closeButton->onClick.Invoke();
    e.RunFor(after);
    ASSERT_EQ(bonusEnds, 1) << "a small win ends the bonus as its count-up begins";
    Start();
    e.RunFor(3.0);
    ASSERT_TRUE(game->gameObject()->activeSelf()) << "started " << after << " s after the end";
    EXPECT_TRUE(only->gameObject()->activeSelf());
    Tap(only, 1);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    CloseResult();
    EXPECT_EQ(bonusEnds, 2);
    EXPECT_EQ(BonusActs().size(), 2u);
    EXPECT_FALSE(game->gameObject()->activeSelf()) << "the second game's own clean-up hides it";
}

INSTANTIATE_TEST_SUITE_P(AfterTheEnd, BonusRestartTest, ::testing::Values(0.5, 1.9, 2.5));

TEST_F(BonusGameTest, AGameSavedAfterThreeOfFivePicksResumesAndPaysOnlyTheRest) {
    sd->currentSelPer = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f};
    GameLevel* level = MakeLevel("level", 6, {R::Coin}, {Row({})});
    level->maxCount = 5;
    MakeGame({level}, EnumBonusNextType::None);
    Start();
    for (int i : {5, 1, 3}) Tap(level, i);
    const int paidSoFar = game->totalMoney;
    ASSERT_EQ(paidSoFar, PickedValue(*level));
    sd->enumStageState |= EnumStageSceneState::Es_BonusGame;
    EventBag::Invoke(EnumEvent::Ev_ExportBonus);
    ASSERT_TRUE(sd->bonusSaveState);
    // As stored with the stage state and read back when the stage is entered again.
    const std::string stored = Lib::RecordText(Lib::RecordToJson(*sd->bonusSaveState, Lib::JsonNulls::Omit));
    const std::vector<int> positions = level->indexPosition;
    std::vector<int> values;
    for (int s = 0; s < 6; ++s) values.push_back(static_cast<int>(level->Value(0, s)));
    EXPECT_NE(stored.find("\"sel\":[[5,1,3]]"), std::string::npos) << stored;

    // The app was closed: the scene goes, and a new one restores the game.
    engine::Engine::Get().Destroy(game->gameObject());
    engine::Engine::Get().Destroy(level->gameObject());
    e.RunFrames(2);
    auto parsed = Lib::ParseRecordText(stored);
    ASSERT_TRUE(parsed);
    auto record = Lib::RecordFromJson<BonusState>(*parsed);
    ASSERT_TRUE(record);
    sd->bonusSaveState = *record;
    GameLevel* restored = MakeLevel("restored", 6, {R::Coin}, {Row({})});
    restored->maxCount = 5;
    MakeGame({restored}, EnumBonusNextType::None);
    EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    e.RunFor(1.0);
    EXPECT_EQ(restored->indexPosition, positions);
    EXPECT_EQ(restored->selectedIndex, (std::vector<int>{5, 1, 3}));
    EXPECT_EQ(restored->currentCount, 3);
    EXPECT_EQ(game->totalMoney, paidSoFar) << "replayed picks pay nothing";
    EXPECT_TRUE(BonusActs().empty());

    Tap(restored, 0);
    Tap(restored, 2);
    Tap(restored, 4); // past the five picks
    e.RunFor(1.0);
    const int rest = values[static_cast<std::size_t>(positions[0])] + values[static_cast<std::size_t>(positions[2])];
    EXPECT_EQ(game->totalMoney, paidSoFar + rest);
    ASSERT_TRUE(ResultShown());
    const std::int64_t before = gd().usr.uInfo.coin;
    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, paidSoFar + rest}}));
    EXPECT_EQ(gd().usr.uInfo.coin, before + paidSoFar + rest);
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusGameTest, AFinishedGameRestoresToItsResultAndASettledOneIsNotKept) {
    sd->currentSelPer = {0.1f, 0.2f, 0.3f};
    GameLevel* level = MakeLevel("level", 3, {R::Coin}, {Row({})});
    MakeGame({level}, EnumBonusNextType::None);
    Start();
    Tap(level, 1);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    sd->enumStageState |= EnumStageSceneState::Es_BonusGame;
    EventBag::Invoke(EnumEvent::Ev_ExportBonus);
    ASSERT_TRUE(sd->bonusSaveState);
    EXPECT_TRUE(sd->bonusSaveState->end);
    const BonusState saved = *sd->bonusSaveState;
    const int total = game->totalMoney;

    // The app was closed with the result showing.
    engine::Engine::Get().Destroy(game->resultPopup.get());
    engine::Engine::Get().Destroy(game->gameObject());
    engine::Engine::Get().Destroy(level->gameObject());
    e.RunFrames(2);
    GameLevel* again = MakeLevel("again", 3, {R::Coin}, {Row({})});
    MakeGame({again}, EnumBonusNextType::None);
    sd->bonusSaveState = saved;
    EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    e.RunFor(2.0);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(game->totalMoney, total);
    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, total}}));
    // A save after the settlement keeps no game: the next entry cannot pay it again.
    EventBag::Invoke(EnumEvent::Ev_ExportBonus);
    EXPECT_FALSE(sd->bonusSaveState);
    EXPECT_ANY_THROW(EventBag::Invoke(EnumEvent::Ev_ImportBonus));
}

TEST_F(BonusGameTest, AnAniGameSavedInItsSecondLevelResumesThere) {
    sd->currentSelPer = {0.1f, 0.2f, 0.3f};
    sd->loadCompleted = true;
    GameLevel* a = MakeLevel("a", 3, {R::Coin}, {Row({})});
    GameLevel* b = MakeLevel("b", 3, {R::Coin}, {Row({})});
    MakeGame({a, b}, EnumBonusNextType::Ani);
    Start();
    Tap(a, 1);
    e.RunFor(1.0);
    ASSERT_EQ(game->currentLevel, 1);
    const int paid = game->totalMoney;
    const std::vector<int> firstPositions = a->indexPosition, secondPositions = b->indexPosition;
    sd->enumStageState |= EnumStageSceneState::Es_BonusGame;
    EventBag::Invoke(EnumEvent::Ev_ExportBonus);
    const BonusState saved = *sd->bonusSaveState;
    EXPECT_EQ(saved.lv, 1);
    EXPECT_EQ(saved.sel, (std::vector<std::vector<int>>{{1}, {}}));
    ASSERT_EQ(saved.lp.size(), 2u);
    EXPECT_EQ(saved.lp[0], firstPositions);
    EXPECT_FALSE(saved.lp[1]) << "the level being played has no hidden row yet";

    engine::Engine::Get().Destroy(game->gameObject());
    engine::Engine::Get().Destroy(a->gameObject());
    engine::Engine::Get().Destroy(b->gameObject());
    e.RunFrames(2);
    GameLevel* a2 = MakeLevel("a2", 3, {R::Coin}, {Row({})});
    GameLevel* b2 = MakeLevel("b2", 3, {R::Coin}, {Row({})});
    MakeGame({a2, b2}, EnumBonusNextType::Ani);
    sd->bonusSaveState = saved;
    EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    e.RunFor(2.0);
    EXPECT_EQ(a2->indexPosition, firstPositions);
    EXPECT_EQ(b2->indexPosition, secondPositions);
    ASSERT_TRUE(b2->gameObject()->activeSelf());
    EXPECT_EQ(game->totalMoney, paid);
    const int rest = static_cast<int>(b2->Value(0, b2->SlotOf(2)));
    Tap(b2, 2);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, paid + rest}}));
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusGameTest, AGameSavedAtItsFirstLevelStoresNullHiddenRowsAndReadsEitherForm) {
    sd->loadCompleted = true;
    GameLevel* a = MakeLevel("a", 3, {R::Coin}, {Row({})});
    GameLevel* b = MakeLevel("b", 3, {R::Coin}, {Row({})});
    MakeGame({a, b}, EnumBonusNextType::Ani);
    Start();
    ASSERT_EQ(game->currentLevel, 0);
    const std::vector<int> firstPositions = a->indexPosition;
    sd->enumStageState |= EnumStageSceneState::Es_BonusGame;
    EventBag::Invoke(EnumEvent::Ev_ExportBonus);
    ASSERT_TRUE(sd->bonusSaveState);
    const nlohmann::ordered_json stored = Lib::RecordToJson(*sd->bonusSaveState, Lib::JsonNulls::Omit);
    EXPECT_EQ(stored["lp"], Lib::JsonText::Parse("[null,null]"));

    // The stored form and the older one with empty rows resume the same game.
    for (const char* lp : {"[null,null]", "[[],[]]"}) {
        SCOPED_TRACE(lp);
        nlohmann::ordered_json text = stored;
        text["lp"] = Lib::JsonText::Parse(lp);
        auto read = Lib::RecordFromJson<BonusState>(text);
        ASSERT_TRUE(read) << read.error();
        a->indexPosition.clear();
        sd->bonusSaveState = *read;
        EventBag::Invoke(EnumEvent::Ev_ImportBonus);
        EXPECT_EQ(game->currentLevel, 0);
        EXPECT_EQ(a->indexPosition, firstPositions);
    }
}

TEST_F(BonusGameTest, ABrokenRecordIsReportedAndSendsThePlayerToTheLobby) {
    GameLevel* a = MakeLevel("a", 3, {R::Coin}, {Row({})});
    GameLevel* b = MakeLevel("b", 3, {R::Coin}, {Row({})});
    MakeGame({a, b}, EnumBonusNextType::Ani);
    int lobby = 0;
    EventBag::AddListening(EnumEvent::EvPop_ErrorLobby, [&lobby] { ++lobby; });
    BonusState broken;
    broken.lv = 1; // two levels played, one pick list
    broken.sel = {{0}};
    sd->bonusSaveState = broken;
    EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    EXPECT_EQ(lobby, 1);
    EXPECT_TRUE(Reported("importAction_std error, currentlevel 1, bonusstate {"));
    // A level outside the list goes back to the stage's restore, which drops the bonus.
    broken.lv = 5;
    sd->bonusSaveState = broken;
    EXPECT_ANY_THROW(EventBag::Invoke(EnumEvent::Ev_ImportBonus));
    EXPECT_EQ(lobby, 1);
}

// A collect-mode game: its total runs on over games until its gauge of two cells is full.
void CollectWithAGaugeOfTwo(BonusGame* g) {
    g->getTotalMoney = true;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* cell = engine::GameObject::Create("cell" + std::to_string(i));
        g->gaugeObject.push_back(cell->AddComponent<engine::Animator>());
    }
    g->gaugeMax = 2;
}

TEST_F(BonusGameTest, CollectModeKeepsTheTotalUntilTheGaugeIsFull) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* level = MakeLevel("level", 3, {R::Coin, R::Count}, {Row({}), Row({1, 1, 1})});
    BonusGame* g = MakeGame({level}, EnumBonusNextType::None);
    CollectWithAGaugeOfTwo(g);
    Start();
    Tap(level, 0);
    e.RunFor(1.0);
    CloseResult();
    EXPECT_EQ(g->gaugeLevel, 1);
    EXPECT_TRUE(BonusActs().empty()) << "the gauge is not full";
    EXPECT_EQ(g->totalMoney, 10000);
    EXPECT_EQ(bonusEnds, 1);

    Start();
    Tap(level, 1);
    e.RunFor(1.0);
    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, 20000}}));
    EXPECT_EQ(g->gaugeLevel, 0);
    EXPECT_EQ(bonusEnds, 2);
}

// Five games of no gold: the full gauge pays nothing, starts again, and the game ends once by itself.
TEST_F(BonusGameTest, CollectModeWithAFullGaugeOverNothingEndsWithoutAPayment) {
    sd->currentSelPer = {0.0f, 0.0f, 0.0f};
    GameLevel* level = MakeLevel("level", 3, {R::Coin, R::Count}, {Row({}), Row({1, 1, 1})});
    BonusGame* g = MakeGame({level}, EnumBonusNextType::None);
    CollectWithAGaugeOfTwo(g);
    for (int game = 0; game < 2; ++game) {
        Start();
        Tap(level, game);
        e.RunFor(1.0);
        CloseResult();
        e.RunFor(5.0);
    }
    EXPECT_EQ(g->totalMoney, 0);
    EXPECT_TRUE(BonusActs().empty()) << "nothing to pay";
    EXPECT_EQ(g->gaugeLevel, 0);
    EXPECT_EQ(bonusEnds, 2);
}

// Failed games carry the running total on, but a total paid with its full gauge is gone: the next full
// gauge pays only the gold gathered since.
TEST_F(BonusGameTest, CollectModePaysARunningTotalOnceWhateverTheFailCount) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    GameLevel* level = MakeLevel("level", 6, {R::Coin, R::Count}, {Row({}), Row({1, 1, 1, 1, 1, 1})});
    BonusGame* g = MakeGame({level}, EnumBonusNextType::None);
    CollectWithAGaugeOfTwo(g);
    int next = 0;
    auto play = [&] {
        Start();
        const int before = g->totalMoney;
        for (int taps = 0; taps < 6 && !ResultShown(); ++taps) {
            Tap(level, next++ % 6);
            e.RunFor(1.0);
        }
        const int gathered = g->totalMoney - before;
        CloseResult();
        return gathered;
    };
    const int first = play() + play();
    ASSERT_EQ(BonusActs().size(), 1u);
    EXPECT_EQ(BonusActs()[0].lastWin, first);
    EXPECT_EQ(g->gaugeLevel, 0);

    // Three failed games in a row before the next: the total of those is carried, the paid one is not.
    sd->bonusFailCount = 3;
    int second = 0;
    for (int game = 0; game < 3 && BonusActs().size() < 2; ++game) second += play();
    ASSERT_EQ(BonusActs().size(), 2u);
    EXPECT_EQ(BonusActs()[1].lastWin, second) << "the total paid before is paid again";
    EXPECT_GT(second, 0);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

using R = EnumBonusSelectReward;

class BonusSettlementTest : public BonusFixture {};

TEST_F(BonusSettlementTest, AChangeGameSettlesItsLastLevelAsTheBigBonusAct) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* a = MakeLevel("a", 3, {R::Coin}, {Row({})});
    GameLevel* b = MakeLevel("b", 3, {R::Coin}, {Row({})});
    MakeGame({a, b}, EnumBonusNextType::Change);
    for (int level : {0, 1}) {
        sd->bonusGameLevel = level;
        acts.clear();
        Start();
        GameLevel* played = level == 0 ? a : b;
        ASSERT_TRUE(played->gameObject()->activeSelf()) << "level " << level;
        Tap(played, 0);
        e.RunFor(1.0);
        CloseResult();
        EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{level == 0 ? Lib::kActBonusCoin : Lib::kActBigBonusEnd, 10000}}));
    }
    EXPECT_EQ(bonusEnds, 2);
}

TEST_F(BonusSettlementTest, WhatTheGameSettledIsKeptAfterItClearsItsTotal) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* a = MakeLevel("a", 3, {R::Coin}, {Row({})});
    BonusGame* game = MakeGame({a}, EnumBonusNextType::Change);
    sd->bonusGameLevel = 0;
    Start();
    EXPECT_EQ(game->settledMoney, 0);
    Tap(a, 0);
    e.RunFor(1.0);
    CloseResult();
    e.RunFor(3.0);
    EXPECT_EQ(game->totalMoney, 0) << "the game clears its total once it is over";
    EXPECT_EQ(game->settledMoney, 10000);
    // The next game starts from nothing settled.
    Start();
    EXPECT_EQ(game->settledMoney, 0);
}

TEST_F(BonusSettlementTest, TheStagePoolPaysOnlyOutsideTheNStepMode) {
    struct Case {
        int nStep, subStep;
        bool taken;
    };
    for (const Case& c : std::vector<Case>{{0, 3, false}, {2, 3, false}, {3, 3, false}, {-1, 0, true}}) {
        sd->currentSelPer = {0.1f, 0.1f, 0.1f};
        GameLevel* l = MakeLevel("l", 3, {R::Coin}, {Row({})});
        MakeGame({l}, EnumBonusNextType::None);
        sd->nStep = c.nStep;
        sd->subStep = c.subStep;
        Lib::StageInfo& pool = sd->ClassInfo();
        pool.tbm = 1'000'000;
        acts.clear();
        Start();
        Tap(l, 1);
        e.RunFor(1.0);
        CloseResult();
        EXPECT_EQ(BonusActs().size(), 1u) << "the act is sent in every step";
        // 10,000 coins at level 12 are 8,333 pool units.
        EXPECT_EQ(pool.tbm, c.taken ? 1'000'000 - 8333 : 1'000'000) << "nStep " << c.nStep;
        engine::Engine::Get().Destroy(game->gameObject());
        e.RunFrames(2);
    }
}

TEST_F(BonusSettlementTest, AMultiplierLevelShowsItsFormulaAndPaysTheProduct) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* coins = MakeLevel("coins", 3, {R::Coin}, {Row({})});
    GameLevel* multi = MakeLevel("multi", 3, {R::Multi}, {Row({2.5f, 2.5f, 2.5f})});
    BonusGame* g = MakeGame({coins, multi}, EnumBonusNextType::Ani);
    g->resultFormulaText = engine::GameObject::Create("formula")->AddComponent<engine::Text>();
    Start();
    Tap(coins, 0);
    e.RunFor(1.0);
    Tap(multi, 2);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(g->resultFormulaText->text(), "10,000X2.5=25,000 c");
    EXPECT_EQ(gd().lastWin, 25000);
    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, 25000}}));
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusSettlementTest, TheRepeatModePlaysTheFirstLevelOncePerBonusUnit) {
    sd->currentSelPer = {0.1f, 0.2f, 0.3f};
    GameLevel* l = MakeLevel("l", 3, {R::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::Repeat);
    g->countText = engine::GameObject::Create("left")->AddComponent<engine::Text>();
    sd->bonusPay = 2;
    Start();
    EXPECT_EQ(g->countText->text(), "2");
    const int first = static_cast<int>(l->Value(0, l->SlotOf(0)));
    Tap(l, 0);
    e.RunFor(1.0);
    EXPECT_EQ(g->currentLevel, 1);
    EXPECT_EQ(g->countText->text(), "1");
    EXPECT_FALSE(ResultShown()) << "one repeat left";
    l->ResetSelectObjects(); // the repeat animation's event, bound in the scene
    e.RunFor(2.5);
    const int second = static_cast<int>(l->Value(0, l->SlotOf(2)));
    Tap(l, 2);
    e.RunFor(1.0);
    ASSERT_TRUE(ResultShown());
    CloseResult();
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBonusCoin, first + second}}));
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusSettlementTest, ARetriggerGameOnlyHandsBackToItsController) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f};
    GameLevel* l = MakeLevel("l", 3, {R::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None);
    g->istrigger = true;
    int retriggerEnds = 0;
    EventBag::AddListening(EnumEvent::Ev_BonusRetriggerEn, [&retriggerEnds] { ++retriggerEnds; });
    Start();
    Tap(l, 0);
    e.RunFor(2.0);
    EXPECT_EQ(retriggerEnds, 1);
    EXPECT_FALSE(ResultShown());
    EXPECT_TRUE(BonusActs().empty());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 5), 0);
}

TEST_F(BonusSettlementTest, ASelectWinLevelEndsOnItsFirstWin) {
    GameLevel* l = MakeLevel("l", 4, {R::Win}, {Row({0, 1, 0, 0})}, EnumBonusLevelType::Select_Win);
    l->maxCount = 3;
    MakeGame({l}, EnumBonusNextType::None);
    Start();
    for (std::size_t i = 0; i < l->indexPosition.size(); ++i) l->indexPosition[i] = static_cast<int>(i);
    int wins = 0;
    EventBag::AddListening(EnumEvent::EvMs_BonusWin, [&wins] { ++wins; });
    Tap(l, 1);
    e.RunFor(1.0);
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(ResultShown());
    Tap(l, 2);
    EXPECT_EQ(l->selectCount, 1) << "later taps are ignored";
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
