#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "stage_v1/bonus/BonusFixture.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

class GaugeMiniTest : public BonusFixture {
protected:
    GaugeMiniTest() { sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.2f, 0.5f}; }
    // The mini-jackpot level of five objects: slots 2 to 4 hold jackpots, slot 4 the top one.
    MiniJackpotLevel* Mini() { return MakeLevel<MiniJackpotLevel>("mini", 5, {R::BigBonus}, {Row({0, 0, 1, 2, 3})}); }
    static void AddCells(BonusGame& g, int cells, bool texts) {
        for (int i = 0; i < cells; ++i) {
            g.gaugeObject.push_back(
                engine::GameObject::Create("cell" + std::to_string(i))->AddComponent<engine::Animator>());
            if (texts) {
                g.gaugeText.push_back(
                    engine::GameObject::Create("step" + std::to_string(i))->AddComponent<engine::Text>());
                g.gaugeValues.push_back(0);
            }
        }
    }
    GameLevel* Normal() { return MakeLevel("level", 3, {R::Coin}, {Row({})}); }
    // The game on screen, as while it plays.
    void Show() { game->gameObject()->SetActive(true); }
    // The mini-jackpot level on screen: the game hands it the taps.
    void ShowMini(MiniJackpotLevel* mini) {
        Show();
        game->playMini = true;
        mini->gameObject()->SetActive(true);
    }
};

TEST_F(GaugeMiniTest, AnAnimatorGaugePutsCoinsOnEveryStepButTheLast) {
    MakeGame({Normal()}, EnumBonusNextType::None, Mini(), [](BonusGame& g) { AddCells(g, 5, true); });
    ASSERT_EQ(game->gaugeMax, 5);
    Show();
    std::vector<bool> full;
    for (int i = 0; i < 5; ++i) {
        game->GaugeChange(1);
        e.RunFor(2.0);
        full.push_back(game->GaugeFullForMini());
    }
    EXPECT_EQ(game->gaugeValues, (std::vector<int>{100000, 100000, 100000, 100000, 0}));
    EXPECT_EQ(game->totalMoney, 400000);
    EXPECT_EQ(game->gaugeLevel, 5);
    EXPECT_EQ(sd->bonusGameLevel, 5);
    // Four steps reached make the next game the mini-jackpot game.
    EXPECT_EQ(full, (std::vector<bool>{false, false, false, true, true}));
    EXPECT_EQ(game->gaugeText[0]->text(), "100000");
}

TEST_F(GaugeMiniTest, AStepCountUpThatWouldMoveLessThanACoinAFrameStillEnds) {
    Ext().bm = 5;
    MakeGame({Normal()}, EnumBonusNextType::None, nullptr, [](BonusGame& g) {
        AddCells(g, 3, true);
        g.gaugeChangeRate = 1000; // 5 coins over 1000 s: far below a coin a frame
    });
    Show();
    game->GaugeChange(1);
    e.RunFrames(10);
    EXPECT_EQ(game->gaugeText[0]->text(), "5");
    EXPECT_FALSE(static_cast<bool>(game->changeGaugeCoinCor));
}

TEST_F(GaugeMiniTest, AGaugeThatCountsStartsMakesTheFifthStartTheMiniJackpotGame) {
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini, [](BonusGame& g) {
        AddCells(g, 5, false);
        g.gaugeOnStart = true;
    });
    std::vector<int> levels;
    std::vector<bool> minis;
    for (int i = 0; i < 5; ++i) {
        game->Init();
        minis.push_back(game->isMini || game->playMini);
        e.RunFor(5.0);
        levels.push_back(game->gaugeLevel);
    }
    EXPECT_EQ(minis, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 4})); // the mini-jackpot opening does not move it
    EXPECT_TRUE(game->playMini);
    EXPECT_TRUE(mini->gameObject()->activeSelf());
}

TEST_F(GaugeMiniTest, AnImageGaugeMovesAtMostToItsEndAndDrainsImageByImage) {
    MakeGame({Normal()}, EnumBonusNextType::None, Mini(), [](BonusGame& g) {
        for (int i = 0; i < 3; ++i)
            g.gaugeImages.push_back(
                engine::GameObject::Create("img" + std::to_string(i))->AddComponent<engine::Image>());
        g.gaugePerObj = 3;
    });
    ASSERT_EQ(game->gaugeMax, 9);
    Show();
    game->GaugeChange(8);
    e.RunFor(5.0);
    EXPECT_FALSE(game->GaugeFullForMini());
    EXPECT_NEAR(game->gaugeImages[2]->fillAmount(), 1.0f / 3.0f, 1e-6);
    game->GaugeChange(10);
    e.RunFor(5.0);
    EXPECT_EQ(game->gaugeLevel, 9);
    EXPECT_TRUE(game->GaugeFullForMini());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(game->gaugeImages[static_cast<std::size_t>(i)]->fillAmount(), 0.0f);
}

TEST_F(GaugeMiniTest, TheMiniJackpotWinDecision) {
    struct Case {
        const char* what;
        int nStep, subStep, bigStep, tries;
        std::vector<int> bigSelCnt;
        bool winBefore;
        int expectTries;
        bool expectWin;
    };
    const std::vector<Case> cases{
        {"new-player steps", 3, 2, 4, 0, {}, false, 7, true},
        {"past the steps", 8, 2, 4, 0, {}, false, 1, false},
        {"outside, a try count kept", -1, 0, 4, 3, {}, false, 3, false},
        {"outside, with fail counts", -1, 0, 4, 0, {1, 2}, false, 1, true},
        {"outside, no fail counts keeps the decision", -1, 0, 4, 2, {}, true, 2, true},
    };
    MakeGame({Normal()}, EnumBonusNextType::None, Mini());
    for (const Case& c : cases) {
        sd->nStep = c.nStep, sd->subStep = c.subStep, sd->bigStep = c.bigStep;
        sd->jackpotTryCount = c.tries;
        sd->bigCnt = 7;
        sd->bigbonusWin = c.winBefore;
        game->bigSelCnt = c.bigSelCnt;
        game->DecideMiniJackpot(false);
        EXPECT_EQ(sd->jackpotTryCount, c.expectTries) << c.what;
        EXPECT_EQ(sd->bigbonusWin, c.expectWin) << c.what;
        EXPECT_TRUE(sd->manipulate);
    }
}

TEST_F(GaugeMiniTest, ATryCountOfZeroGivesOnePick) {
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini);
    sd->jackpotTryCount = 0;
    mini->Init();
    EXPECT_EQ(mini->currentMaxCount, 1);
    EXPECT_EQ(mini->maxJackpotCount, 4);
    EXPECT_TRUE(sd->manipulate);
}

TEST_F(GaugeMiniTest, MissesRaiseTheTryCountUpToOneLessThanTheObjects) {
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini);
    sd->jackpotTryCount = 1;
    sd->bigbonusWin = false;
    std::vector<int> tries;
    for (int play = 0; play < 5; ++play) {
        ShowMini(mini);
        mini->Init();
        for (int i = 0; i < mini->currentMaxCount; ++i) Tap(mini, i, 0.5);
        e.RunFor(2.0);
        tries.push_back(sd->jackpotTryCount);
        EXPECT_FALSE(mini->jackpotHit);
    }
    EXPECT_EQ(tries, (std::vector<int>{2, 3, 4, 4, 4}));
}

TEST_F(GaugeMiniTest, AJackpotThatCutsToNothingIsShownAndPaidAsOne) {
    sd->currentSelPer = {0.000001f, 0.000001f, 0.000001f, 0.000001f, 0.000001f};
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini);
    sd->jackpotTryCount = 1;
    sd->bigbonusWin = true;
    ShowMini(mini);
    mini->Init();
    EXPECT_EQ(mini->jpMoneyList, (std::vector<int>{1, 1, 1, 1, 1}));
    Tap(mini, 0, 2.0);
    EXPECT_EQ(game->totalMoney, 1);
}

TEST_F(GaugeMiniTest, ADecidedWinShowsTheTopJackpotAtTheFirstTapAndEndsThePlayThere) {
    sd->currentSelPer = {0.1f, 0.1f, 0.1f, 0.2f, 0.5f};
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini);
    int ends = 0;
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&ends] { ++ends; });
    sd->jackpotTryCount = 3;
    sd->bigbonusWin = true;
    ShowMini(mini);
    mini->Init();
    mini->winCount = 0;
    InOrder(*mini);
    Tap(mini, 0, 3.0); // object 0 hid nothing: the top jackpot is moved under it
    EXPECT_EQ(mini->indexPosition[0], 4);
    EXPECT_TRUE(mini->jackpotHit);
    EXPECT_EQ(game->totalMoney, 50000);
    EXPECT_EQ(ends, 1); // picks were left
    EXPECT_EQ(sd->jackpotTryCount, mini->baseJackpotCount);
}

TEST_F(GaugeMiniTest, WithoutADecidedWinATapOnTheTopJackpotFindsNothing) {
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini);
    sd->jackpotTryCount = 2;
    sd->bigbonusWin = false;
    ShowMini(mini);
    mini->Init();
    InOrder(*mini);
    Tap(mini, 4);
    EXPECT_TRUE(mini->indexPosition[4] == 0 || mini->indexPosition[4] == 1);
    EXPECT_FALSE(mini->jackpotHit);
}

TEST_F(GaugeMiniTest, TheMiniJackpotGameIsSettledWithItsOwnActAndEmptiesTheGauge) {
    MiniJackpotLevel* mini = Mini();
    MakeGame({Normal()}, EnumBonusNextType::None, mini, [](BonusGame& g) {
        AddCells(g, 5, false);
        g.miniResultPopup = engine::GameObject::Create("miniResult");
        g.miniResultText = engine::GameObject::Create("miniText", g.miniResultPopup.get())
                               ->AddComponent<engine::Text>();
        engine::Ref<BonusGame> ref = &g;
        auto* close = engine::GameObject::Create("miniClose", g.miniResultPopup.get())->AddComponent<engine::Button>();
        close->onClick.AddListener([ref] {
            if (BonusGame* bg = ref.get()) bg->ClosePopup();
        });
    });
    game->gaugeLevel = 4;
    sd->jackpotTryCount = 1;
    Start(5.0);
    ASSERT_TRUE(game->playMini);
    sd->bigbonusWin = true;
    InOrder(*mini);
    mini->winCount = 0;
    Tap(mini, 1, 3.0);
    ASSERT_TRUE(game->miniResultPopup->activeSelf());
    EXPECT_EQ(game->gaugeLevel, 0);
    game->miniResultPopup->GetComponentInChildren<engine::Button>(true)->onClick.Invoke();
    e.RunFor(3.0);
    EXPECT_EQ(ActIds(), (std::vector<int>{kActMiniJackpotPaid}));
    EXPECT_EQ(acts[0].coinAniMoney, 50000);
    EXPECT_FALSE(game->playMini);
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
