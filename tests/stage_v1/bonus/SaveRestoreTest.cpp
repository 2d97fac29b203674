#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/RecordJson.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/bonus/BonusFixture.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

// Games of levels of three objects, each object paying 10% of the bonus money (10,000 coins). A restore
// builds a second game of the same shape, as the stage scene does when it is entered again.
class SaveRestoreTest : public BonusFixture {
protected:
    SaveRestoreTest() { sd->currentSelPer = {0.1f, 0.1f, 0.1f}; }
    std::vector<GameLevel*> Levels(int n, const std::string& tag, int lastBudget = 1) {
        std::vector<GameLevel*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(MakeLevel(tag + std::to_string(i), 3, {R::Coin}, {Row({})}, EnumBonusLevelType::Select,
                                    i == n - 1 ? lastBudget : 1));
        return out;
    }
    // The stage is left: the game is saved and switched off; the record is what the stage keeps.
    BonusState Leave() {
        game->Ev_ExportBonus();
        EXPECT_TRUE(sd->bonusSaveState);
        BonusState saved = sd->bonusSaveState ? *sd->bonusSaveState : BonusState{};
        game->SetEnabled(false);
        game->gameObject()->SetActive(false);
        gd().ClearPopup(); // a new process starts with no popup open
        return saved;
    }
    void Restore(const BonusState& saved) {
        sd->bonusSaveState = saved;
        EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    }
};

TEST_F(SaveRestoreTest, AnAniGameSavedInItsLastLevelReplaysTheLevelsPlayedAndKeepsThePicks) {
    std::vector<GameLevel*> first = Levels(3, "a", 2);
    MakeGame(first, EnumBonusNextType::Ani);
    Start();
    Tap(first[0], 0, 2.0);
    Tap(first[1], 1, 2.0);
    ASSERT_EQ(game->currentLevel, 2);
    Tap(first[2], 2, 1.0); // one pick of two
    const BonusState saved = Leave();
    EXPECT_EQ(saved.lv, 2);
    EXPECT_EQ(saved.co, 30000);
    EXPECT_EQ(saved.max, 2);
    ASSERT_EQ(saved.sel.size(), 3u);
    EXPECT_EQ(saved.sel[2], (std::vector<int>{2}));
    ASSERT_EQ(saved.lp.size(), 3u);
    EXPECT_TRUE(saved.lp[0] && saved.lp[1]);
    EXPECT_FALSE(saved.lp[2]);
    EXPECT_EQ(saved.cp, first[2]->indexPosition);
    EXPECT_EQ(saved.lco, (std::vector<int>{10000, 10000, 10000}));

    acts.clear();
    levelNexts = 0;
    std::vector<GameLevel*> second = Levels(3, "b", 2);
    MakeGame(second, EnumBonusNextType::Ani);
    Restore(saved);
    e.RunFor(5.0);
    EXPECT_EQ(levelNexts, 1); // before level 1 only
    EXPECT_EQ(second[0]->indexPosition, *saved.lp[0]);
    EXPECT_EQ(second[1]->indexPosition, *saved.lp[1]);
    EXPECT_EQ(second[2]->indexPosition, saved.cp);
    EXPECT_EQ(second[2]->currentMaxCount, 2);
    EXPECT_EQ(second[2]->currentCount, 1);
    EXPECT_EQ(second[2]->selectObjects[2]->nth, 1); // the saved pick shows picked
    EXPECT_EQ(game->totalMoney, 30000);             // the saved total, nothing added by the replay
    EXPECT_TRUE(acts.empty());
    Tap(second[2], 0, 3.0);
    ASSERT_TRUE(ResultShown());
    CloseResult();
    EXPECT_EQ(ActIds(), (std::vector<int>{kActBonusPaid}));
    EXPECT_EQ(acts[0].coinAniMoney, 40000);
}

TEST_F(SaveRestoreTest, AGameKilledAtItsResultIsPaidOnceAndASettledGameKeepsNoRecord) {
    std::vector<GameLevel*> first = Levels(1, "a");
    MakeGame(first, EnumBonusNextType::None);
    Start();
    Tap(first[0], 0, 3.0);
    ASSERT_TRUE(ResultShown());
    const BonusState saved = Leave(); // killed with the result on screen
    EXPECT_TRUE(saved.end);
    EXPECT_TRUE(acts.empty());

    std::vector<GameLevel*> second = Levels(1, "b");
    MakeGame(second, EnumBonusNextType::None);
    Restore(saved);
    e.RunFor(3.0);
    ASSERT_TRUE(ResultShown());
    CloseResult();
    EXPECT_EQ(ActIds(), (std::vector<int>{kActBonusPaid}));
    EXPECT_EQ(countUps, 1);
    // Every save from now on keeps no game to restore, so a restart pays nothing again.
    EXPECT_FALSE(sd->bonusSaveState);
    game->Ev_ExportBonus();
    EXPECT_FALSE(sd->bonusSaveState);
    sd->stageSceneState |= EnumStageSceneState::Es_BonusGame;
    sd->jsonRule_Pay.payNS.bonusType = EnumBonusGameType::Normal;
    EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    e.RunFor(3.0);
    EXPECT_EQ(acts.size(), 1u);
    EXPECT_FALSE(Lib::HasFlag(sd->stageSceneState, EnumStageSceneState::Es_BonusGame));
}

TEST_F(SaveRestoreTest, AGameKilledAtAnyMomentIsPaidExactlyOnce) {
    struct Moment {
        const char* what;
        bool tap, close;
    };
    const std::vector<Moment> moments{
        {"opened, no pick yet", false, false},
        {"the result on screen", true, false},
        {"the result closed", true, true},
    };
    int run = 0;
    for (const Moment& m : moments) {
        acts.clear();
        sd->bonusSaveState.reset();
        std::vector<GameLevel*> first = Levels(1, "a" + std::to_string(run));
        MakeGame(first, EnumBonusNextType::None);
        Start();
        if (m.tap) Tap(first[0], 0, 3.0);
        if (m.close) CloseResult();
        game->Ev_ExportBonus(); // the save the stage holds when the process dies
        const std::optional<BonusState> kept = sd->bonusSaveState;
        game->SetEnabled(false);
        game->gameObject()->SetActive(false);
        gd().ClearPopup();

        std::vector<GameLevel*> second = Levels(1, "b" + std::to_string(run++));
        MakeGame(second, EnumBonusNextType::None);
        if (kept) {
            Restore(*kept);
            e.RunFor(3.0);
            if (!ResultShown()) Tap(second[0], 1, 3.0);
            if (ResultShown()) CloseResult();
        }
        int paid = 0;
        for (const SentAct& a : acts) paid += a.act == kActBonusPaid;
        EXPECT_EQ(paid, 1) << m.what;
        for (const SentAct& a : acts)
            if (a.act == kActBonusPaid) EXPECT_EQ(a.coinAniMoney, 10000) << m.what; // the pick's coins, whole
        game->SetEnabled(false);
        game->gameObject()->SetActive(false);
        gd().ClearPopup();
    }
}

TEST_F(SaveRestoreTest, ARestoreWaitsForTheLoadingBarOnlySoLong) {
    int music = 0;
    EventBag::AddListening(EnumEvent::EvSn_Play, [&music] {
        if (static_cast<int>(Lib::SoundManager::type()) == kSoundBonusMusic) ++music;
    });
    BonusGame::LoadingGaugeFull() = [] { return false; }; // a loading scene that never fills its bar
    Pool().tbm = 0;                                       // and a pool that booked nothing
    MakeGame(Levels(1, "a", 2), EnumBonusNextType::None);
    BonusState saved;
    saved.lv = 0, saved.max = 2, saved.sel = {{0}}, saved.lp = {std::nullopt}, saved.cp = {0, 1, 2};
    Restore(saved);
    e.RunFor(3.0);
    EXPECT_EQ(music, 0);
    e.RunFor(BonusGame::kLoadingWaitLimit);
    EXPECT_EQ(music, 1);
    BonusGame::LoadingGaugeFull() = nullptr;
}

TEST_F(SaveRestoreTest, AFinishedMultiplierGameComesBackWithItsLastMultiplierPick) {
    GameLevel* l = MakeLevel("m", 3, {R::Coin, R::Multi}, {Row({}), Row({2, 3, 4})});
    MakeGame({l}, EnumBonusNextType::None);
    BonusState saved;
    saved.lv = 0, saved.end = true, saved.co = 20000, saved.mu = 3, saved.max = 1;
    saved.sel = {{1}};
    saved.lp = {std::nullopt};
    saved.cp = {0, 1, 2};
    Restore(saved);
    e.RunFor(3.0);
    ASSERT_TRUE(ResultShown());
    EXPECT_EQ(sd->selectedMultiplierIndex, 1);
    EXPECT_EQ(gd().lastWin, 60000);
    CloseResult();
    ASSERT_EQ(acts.size(), 1u);
    EXPECT_EQ(acts[0].coinAniMoney, 60000);
}

TEST_F(SaveRestoreTest, ARecordThatDoesNotFitTheLevelsIsReportedAndOffersTheLobby) {
    struct Case {
        const char* what;
        BonusState record;
    };
    BonusState beyond;
    beyond.lv = 5, beyond.sel = {{0}}, beyond.cp = {0, 1, 2};
    BonusState fewPicks;
    fewPicks.lv = 1, fewPicks.sel = {{0}}, fewPicks.lp = {std::vector<int>{0, 1, 2}, std::nullopt},
    fewPicks.cp = {0, 1, 2};
    BonusState noOrders;
    noOrders.lv = 1, noOrders.sel = {{0}, {1}}, noOrders.cp = {0, 1, 2};
    BonusState badOrder;
    badOrder.lv = 0, badOrder.sel = {{0}}, badOrder.cp = {0, 7, 2};
    // Orders that leave one of their places out: two objects would show on one place.
    BonusState gapOrder;
    gapOrder.lv = 0, gapOrder.sel = {{0}}, gapOrder.cp = {2, 1};
    BonusState gapPlayed;
    gapPlayed.lv = 1, gapPlayed.sel = {{0}, {1}}, gapPlayed.lp = {std::vector<int>{2, 0}, std::nullopt},
    gapPlayed.cp = {0, 1, 2};
    const std::vector<Case> cases{
        {"a level past the list", beyond},
        {"fewer pick records than levels", fewPicks},
        {"no orders of the levels played", noOrders},
        {"an order past the objects", badOrder},
        {"an order that leaves a place out", gapOrder},
        {"a played level's order that leaves a place out", gapPlayed},
    };
    for (const Case& c : cases) {
        errorLobby = 0;
        log_.Clear();
        MakeGame(Levels(2, c.what), EnumBonusNextType::Ani);
        Restore(c.record);
        e.RunFor(1.0);
        EXPECT_EQ(errorLobby, 1) << c.what;
        const std::string expected = "importAction_std error, currentlevel " + std::to_string(c.record.lv) +
                                     ", bonusstate " +
                                     Lib::RecordText(Lib::RecordToJson(c.record, Lib::JsonNulls::Write));
        EXPECT_TRUE(log_.Contains(expected)) << c.what;
        game->SetEnabled(false);
    }
}

TEST_F(SaveRestoreTest, SavedLevelMoneyBeyondTheMoneyLinesGoesToTheLastLine) {
    std::vector<GameLevel*> levels = Levels(2, "a");
    std::vector<engine::Text*> lines;
    MakeGame(levels, EnumBonusNextType::Ani, nullptr, [&lines](BonusGame& g) {
        for (int i = 0; i < 2; ++i) {
            lines.push_back(engine::GameObject::Create("line" + std::to_string(i))->AddComponent<engine::Text>());
            g.moneyText.push_back(lines.back());
        }
    });
    BonusState saved;
    saved.lv = 1, saved.co = 600, saved.max = 1;
    saved.sel = {{0}, {}};
    saved.lp = {std::vector<int>{0, 1, 2}, std::nullopt};
    saved.cp = {2, 1, 0};
    saved.lco = {100, 200, 300};
    Restore(saved);
    EXPECT_EQ(lines[0]->text(), "100");
    EXPECT_EQ(lines[1]->text(), "300");
}

TEST_F(SaveRestoreTest, AMiniJackpotGameSavedBeforeItsResultDecidesAgainAndKeepsItsPicks) {
    MiniJackpotLevel* mini = MakeLevel<MiniJackpotLevel>("mini", 5, {R::BigBonus}, {Row({0, 0, 1, 2, 3})});
    sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.2f, 0.5f};
    MakeGame(Levels(1, "n"), EnumBonusNextType::None, mini);
    BonusState saved;
    saved.bb = true, saved.max = 3, saved.co = 10000;
    saved.sel = {{0}};
    saved.cp = {0, 1, 2, 3, 4};
    sd->jackpotTryCount = 0;
    sd->nStep = 2; // a restore takes any new-player step as one
    sd->bigCnt = 3;
    Restore(saved);
    e.RunFor(3.0);
    EXPECT_EQ(ActIds(), (std::vector<int>{kActMiniJackpotAgain}));
    EXPECT_TRUE(sd->bigbonusWin);
    EXPECT_EQ(sd->jackpotTryCount, 3);
    EXPECT_TRUE(game->playMini);
    EXPECT_EQ(mini->indexPosition, saved.cp);
    EXPECT_EQ(mini->selectObjects[0]->nth, 1);
    EXPECT_EQ(game->totalMoney, 10000);
}

TEST_F(SaveRestoreTest, ARestoredDuelTakesNoTapUntilItsHandsAreDrawnAgain) {
    GameLevel* first = MakeLevel("duel", 3, {R::Win}, {Row({1, 1, 1})}, EnumBonusLevelType::VS, 3);
    first->enemyWaitTime = 1.0f;
    MakeGame({first}, EnumBonusNextType::None);
    Start(4.0);
    ASSERT_TRUE(first->isPlaying);
    const BonusState saved = Leave();

    GameLevel* second = MakeLevel("duel2", 3, {R::Win}, {Row({1, 1, 1})}, EnumBonusLevelType::VS, 3);
    second->enemyWaitTime = 1.0f;
    second->isPlaying = true; // unlike a restore's first look: the duel must take it back
    MakeGame({second}, EnumBonusNextType::None);
    Restore(saved);
    e.RunFor(0.5); // shown again, the enemy's hand still drawing
    EXPECT_FALSE(second->isPlaying);
    second->SelectAction(0);
    EXPECT_EQ(second->currentCount, 0);
    e.RunFor(2.0);
    EXPECT_TRUE(second->isPlaying);
}

TEST_F(SaveRestoreTest, AfterARestoreTheObjectsOfAnUnfinishedLevelPlayAsLiveOnesAgain) {
    std::vector<GameLevel*> first = Levels(1, "a", 2);
    MakeGame(first, EnumBonusNextType::None);
    Start();
    Tap(first[0], 0, 2.0); // one pick of two
    const BonusState saved = Leave();

    std::vector<GameLevel*> second = Levels(1, "b", 2);
    auto* actor = engine::GameObject::Create("actor", second[0]->gameObject())->AddComponent<ActionObject>();
    second[0]->actionObjects.push_back(actor);
    MakeGame(second, EnumBonusNextType::None);
    Restore(saved);
    e.RunFor(0.05); // the redraw under way: its reactions are no live ones
    EXPECT_TRUE(actor->isImporting);
    e.RunFor(5.0);
    EXPECT_FALSE(actor->isImporting);
    for (const auto& o : second[0]->selectObjects) EXPECT_FALSE(o->isImporting);
    EXPECT_EQ(second[0]->currentCount, 1);
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
