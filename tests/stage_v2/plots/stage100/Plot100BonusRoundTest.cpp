// The stage-100 plot with the real spin engine and the real pick-bonus game: from the catch through the
// engine's bonus action, the catch scene and the game's picks and settlement to the reset that decides
// the next level.

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "engine/render/ParticleSystem.h"
#include "stage_v2/bonus/SelectObject.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/plots/stage100/Plot100Fixture.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

struct RoundAct {
    int act = 0;
    std::int64_t lastWin = 0;
    friend bool operator==(const RoundAct&, const RoundAct&) = default;
};

class Plot100BonusRoundTest : public Plot100Fixture {
protected:
    Plot100BonusRoundTest() {
        gd().usr.uInfo.coin = 5000;
        gd().bigWin.rate = {10, 25, 50};
        gd().bigWin.coinCnt = {2, 3};
        gd().bigWin.coinRate = {0, 5};
        gd().bigWin.changeTime = {2, 1, 1};
        gd().bigWin.skipTime = {1, 2, 3};
        gd().enumSceneState = Lib::EnumSceneState::Es_StageScene;
        gd().betMoney = 1000000; // every bonus total counts up as a plain win
        sd->betMoney = 1000000;
        sd->lineCount = 1000;
        sd->jsonRule_Engine.initOption.flagOption = EnumInitFlag::Plot;
        sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
        EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
            roundActs.push_back({gd().actID, static_cast<std::int64_t>(gd().lastWin)});
        });
        EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn, [this] { ++bonusEnds; });
        MakeCoinAni();
        engineObj = engine::GameObject::Create("Engine_Std")->AddComponent<Play::Engine_Std>();
    }

    void MakeCoinAni() {
        engine::GameObject* go = engine::GameObject::Create("CoinAni");
        go->SetActive(false);
        Play::CoinAni_Std* ca = go->AddComponent<Play::CoinAni_Std>();
        ca->normalMoneyText = engine::GameObject::Create("normalMoney", go)->AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* c = engine::GameObject::Create("coin" + std::to_string(i), go);
            c->SetActive(false);
            ca->coins.push_back(c->AddComponent<engine::Animator>());
        }
        ca->getCoinAction = engine::GameObject::Create("getCoin", go)->AddComponent<engine::Animator>();
        ca->bigwinAnimator = engine::GameObject::Create("banner", go)->AddComponent<engine::Animator>();
        ca->coinParticle = engine::GameObject::Create("shower", go)->AddComponent<engine::ParticleSystem>();
        gd().topCoinTrans = engine::GameObject::Create("topCoin")->transform();
        go->SetActive(true);
    }

    // The wolf's game: one level of five coin picks, one pick allowed, a result popup whose button closes.
    void MakeLevels() {
        engine::GameObject* lo = engine::GameObject::Create("pick");
        level = lo->AddComponent<Bonus::GameLevel>();
        level->rewardType = {Lib::EnumBonusSelectReward::Coin};
        Lib::FloatArray2D row;
        row.col = std::vector<float>{};
        level->rewardValue = {row};
        level->selectType = Lib::EnumBonusLevelType::Select;
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* o = engine::GameObject::Create("obj" + std::to_string(i), lo);
            Bonus::SelectObject* so = o->AddComponent<Bonus::SelectObject>();
            so->rewardText = engine::GameObject::Create("text", o)->AddComponent<engine::Text>();
            so->rewardObj = engine::GameObject::Create("reward", o);
            level->selectObjects.push_back(so);
        }
        lo->SetActive(false);
    }
    // A game of its own for the wolf's row, wired before it comes up as a scene's would be.
    void WireGame() {
        if (Bonus::BonusGame* old = game.get()) e.Destroy(old->gameObject());
        engine::GameObject* go = engine::GameObject::Create("wolfPickGame");
        go->SetActive(false);
        Bonus::BonusGame* g = go->AddComponent<Bonus::BonusGame>();
        game = g;
        RowAt(0).targetBonusGame = g;
        level->bonusRoot = g;
        g->gameLevels.push_back(level);
        g->pageChangeType = Lib::EnumBonusNextType::None;
        engine::GameObject* popup = engine::GameObject::Create("result");
        popup->AddComponent<engine::Animator>();
        closeButton = engine::GameObject::Create("close", popup)->AddComponent<engine::Button>();
        closeButton->onClick.AddListener([this] {
            if (Bonus::BonusGame* bg = game.get()) bg->ClosePopup();
        });
        g->resultText = engine::GameObject::Create("resultText", popup)->AddComponent<engine::Text>();
        popup->SetActive(false);
        g->resultPopup = popup;
        go->SetActive(true);
    }

    Lib::StageExt& Ext() {
        if (!sd->userStage->rClass[0]) sd->userStage->rClass[0].emplace();
        Lib::UserStageClass* rc = sd->userStage->RoomClass(0);
        if (!rc->sExt) rc->sExt.emplace();
        return *rc->sExt;
    }

    engine::Ref<Play::Engine_Std> engineObj;
    engine::Ref<Bonus::GameLevel> level;
    engine::Ref<engine::Button> closeButton;
    std::vector<RoundAct> roundActs;
    int bonusEnds = 0;
};

TEST_F(Plot100BonusRoundTest, ACatchPlaysTheLevelsGameAndALostGameKeepsTheLevel) {
    MakeLevels();
    Build(false);
    WireGame();
    Up();
    Settle();
    Ext().bm = 100000;
    const std::int64_t coins = gd().usr.uInfo.coin;

    // The wolf lands right behind the pig: the catch asks for the bonus while the stage is idle.
    PlaceWolf(PigX() - 1.0f - 0.05f);
    Collect(2, 1);
    PlotSpin();
    ASSERT_TRUE(e.RunUntil([&] { return plot->isBonus; }, 600));
    // The engine's bonus action, the catch scene and the game's start.
    ASSERT_TRUE(e.RunUntil([&] { return level->gameObject()->activeSelf(); }, 600));
    EXPECT_TRUE(watch_->Started(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_EQ(Count("startBonus"), 1);
    ASSERT_GE(roundActs.size(), 3u);
    EXPECT_EQ(roundActs[0].act, Lib::kActSpinBatch); // the catch
    EXPECT_EQ(roundActs[1].act, Lib::kActSpinBatch); // the bonus start
    EXPECT_EQ(roundActs[2].act, Lib::kActBonusSelect);
    EXPECT_TRUE(RowAt(0).bonusPlay);

    e.RunFor(0.5);
    level->selectObjects[2]->Tap();
    e.RunFor(1.5);
    ASSERT_TRUE(game->resultPopup->activeSelf());
    const std::int64_t won = game->totalMoney;
    EXPECT_GT(won, 0);
    closeButton->onClick.Invoke();
    ASSERT_TRUE(e.RunUntil([&] { return bonusEnds == 1; }, 1200));
    EXPECT_EQ(roundActs.back(), (RoundAct{Lib::kActBonusCoin, won}));
    EXPECT_EQ(gd().usr.uInfo.coin, coins + won);

    // Coin picks win no level: the reset keeps level 0 and counts the failed bonus, then the level
    // start scene puts the characters back.
    ASSERT_TRUE(e.RunUntil([&] { return !RowAt(0).bonusPlay; }, 600));
    EXPECT_EQ(plot->bonusLevel, 0);
    EXPECT_EQ(sd->bonusFailCount, 1);
    Settle();
    EXPECT_FALSE(plot->isBonus);
    EXPECT_FLOAT_EQ(WolfX(), 0.0f);
    EXPECT_FLOAT_EQ(PigX(), 2.9f);
    EXPECT_TRUE(s100->wolfTrans->gameObject()->activeSelf());
}

TEST_F(Plot100BonusRoundTest, AWonGameBringsTheNextPig) {
    MakeLevels();
    Build(false);
    WireGame();
    Up();
    Settle();
    Ext().bm = 100000;
    // The game's own win mark, as a won pick sets it, before the engine's reset reaches the plot.
    EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn,
                           [this] { sd->bonusState |= EnumBonusState::Es_WinBonusGame; });
    PlaceWolf(PigX() - 1.0f - 0.05f);
    Collect(2, 1);
    PlotSpin();
    ASSERT_TRUE(e.RunUntil([&] { return level->gameObject()->activeSelf(); }, 1200));
    e.RunFor(0.5);
    level->selectObjects[0]->Tap();
    e.RunFor(1.5);
    closeButton->onClick.Invoke();
    ASSERT_TRUE(e.RunUntil([&] { return bonusEnds == 1; }, 1200));
    ASSERT_TRUE(e.RunUntil([&] { return plot->bonusLevel == 1; }, 600));
    EXPECT_EQ(sd->bonusGameLevel, 1);
    EXPECT_EQ(Ext().step, 1);
    EXPECT_EQ(RowAt(1).collectSymbolId, std::vector<int>{4});
    EXPECT_FLOAT_EQ(RowAt(0).movePerSymbol, 2.4f);
    Settle();
    EXPECT_FLOAT_EQ(PigX(), 1.0f + 0.3f * 9.5f);
    EXPECT_EQ(s100->pigSpr->sprite().name, "pig1");
    EXPECT_EQ(house->sprite().name, "house1");
}

TEST_F(Plot100BonusRoundTest, APlotSavedWithItsBonusPendingStartsTheGameAfterTheRestore) {
    MakeLevels();
    Build(false);
    WireGame();
    Up();
    Settle();
    Ext().bm = 100000;
    // Left with the catch made and its bonus not yet started.
    PlaceWolf(4.0f);
    RowAt(0).isBonus = plot->isBonus = true;
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string saved = sd->plotString;
    RowAt(0).isBonus = plot->isBonus = false;
    PlaceWolf(0);

    sd->plotString = saved;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(WolfX(), 4.0f);
    EXPECT_FALSE(level->gameObject()->activeSelf());
    e.RunFor(0.9);
    EXPECT_EQ(Count("startBonus"), 0); // a second after the import
    ASSERT_TRUE(e.RunUntil([&] { return level->gameObject()->activeSelf(); }, 600));
    EXPECT_TRUE(watch_->Started(Lib::EnumActionState::Engine_BonusGame));
    EXPECT_TRUE(RowAt(0).bonusPlay);
    EXPECT_EQ(roundActs.back().act, Lib::kActBonusSelect);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
