#include "stage_v1/plots/stage700/Plot_Bingo.h"

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/json/JsonText.h"
#include "core/util/UtilPrefs.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Bingo::Json;
using R = Plot_Bingo::BingoResult;
using Act = Lib::EnumActionState;

// A 5 x 5 card with two bingo lamps (two lines close a card) on a stage of bet 1000 in room class 1.
class Plot_BingoTest : public PlotHubFixture {
protected:
    Plot_BingoTest() {
        Lib::SetSeedSource(e, 7);
        sd->gameId = 700;
        sd->stageClassLevel = 1;
        sd->betMoney = 1000;
        sd->plotString = "";
        sd->selPer = {{0.3f, 0.7f}};
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        Hear(EnumEvent::EvTop_CoinChange, "coins");
        Hear(EnumEvent::EvTop_ExpChange, "exp");
    }
    static engine::GameObject* Obj(const std::string& name) {
        engine::GameObject* g = engine::GameObject::Create(name);
        g->SetActive(false);
        return g;
    }
    Plot_Bingo* Build() {
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        b = go->AddComponent<Plot_Bingo>();
        for (int i = 0; i < 5; ++i) {
            b->horizLines.push_back(Obj("h" + std::to_string(i)));
            b->vertLines.push_back(Obj("v" + std::to_string(i)));
            b->rightResults.push_back(Obj("right")->AddComponent<engine::Text>());
            b->bottomResults.push_back(Obj("bottom")->AddComponent<engine::SpriteRenderer>());
            b->bonusTitle.push_back(Obj("letter"));
            b->circles.emplace_back();
            for (int c = 0; c < 5; ++c) {
                b->circles.back().push_back(Obj("circle"));
                b->numbers.push_back(Obj("number")->AddComponent<engine::SpriteRenderer>());
            }
        }
        b->diaLineLeft = Obj("dl");
        b->diaLineRight = Obj("dr");
        b->diaLeftResult = Obj("dlr")->AddComponent<engine::SpriteRenderer>();
        b->diaRightResult = Obj("drr")->AddComponent<engine::SpriteRenderer>();
        b->diaLeftCoinResult = Obj("dlc")->AddComponent<engine::Text>();
        b->diaRightCoinResult = Obj("drc")->AddComponent<engine::Text>();
        for (int i = 0; i < 12; ++i) {
            b->resultHit.push_back(Obj("hit"));
            b->resultCoinObjects.push_back(i == 0 ? Obj("coins") : nullptr);
        }
        for (int i = 0; i < 2; ++i) b->bingoCounts.push_back(Obj("lamp"));
        b->plotResult = Obj("result");
        b->resultText = Obj("resultText")->AddComponent<engine::Text>();
        go->SetActive(true);
        e.RunFrames(1);
        return b.get();
    }
    // A card whose every number is known: row 0 pays 100 coins, the right diagonal carries a letter,
    // the left one experience, the rest nothing.
    void KnownCard() {
        for (std::size_t r = 0; r < 5; ++r)
            for (std::size_t c = 0; c < 5; ++c) b->board[r][c] = static_cast<int>(r + c) % 9 + 1;
        std::fill(b->itemResults.begin(), b->itemResults.end(), R::None);
        std::fill(b->coinResults.begin(), b->coinResults.end(), 0);
        b->itemResults[0] = R::Coin;
        b->coinResults[0] = 100;
        b->itemResults[11] = R::BONUS;
        b->itemResults[10] = R::Exp;
        b->ExportPlot(false);
    }
    // A window that shows the marking symbol at each of these card cells and nothing elsewhere.
    void Spin(const std::vector<std::pair<std::size_t, std::size_t>>& at) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>(5, 0));
        for (auto [r, c] : at) sd->pLastResultSymbol[c][r] = 11 - b->board[r][c];
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    [[nodiscard]] Json Card() const { return Lib::JsonText::Parse(*Lib::UtilPrefs::GetString("700_1_plot")); }
    [[nodiscard]] int Count(R kind, int from, int to) const {
        int n = 0;
        for (int id = from; id < to; ++id) n += b->itemResults[static_cast<std::size_t>(id)] == kind;
        return n;
    }
    void Rebuild() {
        e.Destroy(b->gameObject());
        e.RunFrames(1);
        Build();
    }

    engine::Ref<Plot_Bingo> b;
};

// A fresh card: numbers 1 to 9, rows pay coins or nothing, columns give experience, a letter or nothing,
// diagonals coins, experience or a letter, and exactly failCount + 2 letters, never more than the places
// (five columns and two diagonals) hold; the shared generator goes on as if no card had been drawn.
TEST_F(Plot_BingoTest, ACardDrawsItsNumbersResultsAndLettersAndLeavesTheSharedDrawAlone) {
    Build();
    sd->plotExternalString = R"({"lineCoinReward":[[0.1,0.2,0.3]]})";
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(b->lineCoinReward, (std::vector<std::vector<float>>{{0.1f, 0.2f, 0.3f, 0, 0}}));
    const struct { int fails, letters; } cases[] = {{0, 2}, {1, 3}, {4, 6}, {5, 7}, {6, 7}, {40, 7}};
    for (const auto& c : cases) {
        b->failCount = c.fails;
        engine::SysRandom before = Lib::SharedRandom();
        b->SetData();
        EXPECT_EQ(Lib::SharedRandom().Next(), before.Next()) << c.fails;
        EXPECT_EQ(Count(R::BONUS, 5, 12), c.letters) << c.fails;
        EXPECT_EQ(Count(R::Coin, 5, 10) + Count(R::None, 10, 12), 0) << "columns never coins, diagonals never empty";
        EXPECT_EQ(Count(R::BONUS, 0, 5) + Count(R::Exp, 0, 5), 0);
        EXPECT_EQ(b->coinResults[0], 100);
        EXPECT_EQ(b->coinResults[2], 300);
        EXPECT_EQ(b->itemResults[4], R::None) << "a short row pays nothing on its missing lines";
        for (const auto& line : b->board)
            for (int v : line) EXPECT_TRUE(v >= 1 && v <= 9) << v;
        b->resultObjects.clear();
    }
    // The built-in table's two unset rows count as rows of zeros.
    Plot_Bingo* fresh = b.get();
    fresh->lineCoinReward = {{}, {}};
    fresh->SetData();
    EXPECT_EQ(Count(R::Coin, 0, 5), 0);
}

// A card played over two stage entries: a row spin pays into the card's coins, the stage is left and
// entered again, a diagonal spin closes the card with its letter, the coins are paid once after the
// result shows, and a new card comes.
TEST_F(Plot_BingoTest, ACardMarksSavesComesBackAndClosesWithItsCoinsAndLetter) {
    Build();
    b->Init();
    e.RunFor(2);
    ASSERT_TRUE(b->playPlot) << "revealed";
    KnownCard();
    Spin({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    e.RunFor(3);
    EXPECT_EQ(b->hitLineList, (std::vector<int>{0}));
    EXPECT_EQ(b->savedCoin, 100);
    EXPECT_EQ(b->bingoCount, 1);
    EXPECT_TRUE(b->bingoCounts[0]->activeSelf());
    EXPECT_FALSE(b->bingoCounts[1]->activeSelf());
    EXPECT_TRUE(b->horizLines[0]->activeSelf());
    EXPECT_TRUE(b->circles[0][4]->activeSelf());
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_PlotAction));
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotString), (Json{{"spincount", 1}, {"bonusspincount", 1}}));
    const auto board = b->board;

    Rebuild();
    progress = 0;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EXPECT_EQ(b->board, board);
    EXPECT_EQ(b->bingoCount, 1);
    EXPECT_EQ(b->savedCoin, 100);
    EXPECT_EQ(b->spinCount, 1);
    EXPECT_TRUE(b->circles[0][2]->activeSelf());
    EXPECT_FALSE(b->circles[1][1]->activeSelf());
    EXPECT_TRUE(b->horizLines[0]->activeSelf());
    EXPECT_TRUE(b->lines[0].isComplete);
    EXPECT_EQ(b->lines[11].hitCount, 1) << "(0,0) lies on the right diagonal";
    EXPECT_TRUE(b->bingoCounts[0]->activeSelf());
    EXPECT_TRUE(b->playPlot);

    const std::int64_t coins = gd().usr.uInfo.coin;
    Spin({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    e.RunFrames(2);
    // Saved as it will stand once closed: the letter counted, not to be counted again.
    EXPECT_EQ(Card()["bonuscount"], 1);
    EXPECT_EQ(Card()["getbonus"], false);
    EXPECT_EQ(Card()["finishAction"], true);
    EXPECT_FALSE(b->playPlot);
    e.RunFor(4.5);
    EXPECT_EQ(b->bonusCount, 1);
    EXPECT_EQ(b->failCount, 0);
    EXPECT_TRUE(b->plotResult->activeSelf());
    EXPECT_EQ(b->resultText->text(), "100");
    EXPECT_EQ(gd().usr.uInfo.coin, coins) << "not paid before the result has shown";
    EXPECT_EQ(Card()["savedcoin"], 100) << "a quit now keeps the coins";
    e.RunFor(2);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 100);
    EXPECT_EQ(Heard("coins"), 1);
    EXPECT_FALSE(b->plotResult->activeSelf());
    EXPECT_EQ(Card()["savedcoin"], 0);
    EXPECT_TRUE(Card()["hitcells"].empty()) << "a new card";
    EXPECT_EQ(b->bingoCount, 0);
    EXPECT_TRUE(b->bonusTitle[0]->activeSelf());
}

// The fifth letter: act 5000, the coins paid with the card already saved without them, and the pick
// game started only when the engine asks outside a spin and a current scatter.
TEST_F(Plot_BingoTest, TheFifthLetterPaysOnceAndStartsThePickGame) {
    Build();
    b->Init();
    e.RunFor(2);
    KnownCard();
    b->bonusCount = 4;
    int savedAtCredit = -1;
    EventBag::AddListening(EnumEvent::EvTop_CoinChange, [&] { savedAtCredit = Card()["savedcoin"].get<int>(); });
    Spin({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
    e.RunFor(5);
    EXPECT_EQ(b->bonusCount, 5);
    EXPECT_TRUE(b->isBonus);
    EXPECT_EQ(Heard("act:5000:0"), 1);
    e.RunFor(3);
    EXPECT_EQ(savedAtCredit, 0) << "the card no longer held the coins when they were credited";
    EXPECT_EQ(Heard("coins"), 1);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_EQ(Heard("actionBonus"), 1);

    sd->stageState |= SS::Es_Spin;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(1);
    EXPECT_EQ(Heard("startBonus"), 0) << "a spin is running";
    sd->stageState &= ~SS::Es_Spin;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(1);
    EXPECT_EQ(Heard("startBonus"), 1);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.3f, 0.7f}));
    EXPECT_FALSE(b->isBonus);
    EXPECT_EQ(b->bonusCount, 0);
    EXPECT_EQ(Card()["bonuscount"], 0);
    e.RunFor(2);
    for (const auto& l : b->bonusTitle) EXPECT_FALSE(l->activeSelf());

    // The restore of a card closed with the fifth letter pays nothing more.
    const std::int64_t coins = gd().usr.uInfo.coin;
    Rebuild();
    sd->plotString = R"({"spincount":0,"bonusspincount":0})";
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    e.RunFor(5);
    EXPECT_EQ(gd().usr.uInfo.coin, coins);
}

// Restores of cards saved half-way: a letter line on an open card lights the letter it brings without
// counting it; nothing saved or an unreadable card still fills the loading gauge by the plot's share.
TEST_F(Plot_BingoTest, RestoresLightTheComingLetterAndAlwaysFillTheirShare) {
    Build();
    progress = 0;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(progress, 0.2f) << "no card saved";
    Json card = {{"board", Json::array()},
                 {"bonuscount", 2},
                 {"failcount", 1},
                 {"getbonus", true},
                 {"coinresult", Json::array()},
                 {"itemresults", Json::array()},
                 {"finishAction", false},
                 {"isbonus", false},
                 {"savedcoin", 0},
                 {"hitlines", {11}},
                 {"hitcells", {0, 6, 12, 18, 24}}};
    for (int r = 0; r < 5; ++r) card["board"].push_back({1, 2, 3, 4, 5});
    Lib::UtilPrefs::SetString("700_1_plot", card.dump());
    sd->plotString = R"({"spincount":3,"bonusspincount":4})";
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(progress, 0.4f);
    EXPECT_EQ(b->bonusCount, 2);
    EXPECT_TRUE(b->bonusTitle[2]->activeSelf());
    EXPECT_FALSE(b->bonusTitle[3]->activeSelf());
    EXPECT_EQ(b->bingoCount, 1);
    EXPECT_TRUE(b->diaLineRight->activeSelf());
    EXPECT_EQ(b->bonusSpinCount, 4);
    EXPECT_TRUE(b->playPlot);

    Lib::UtilPrefs::SetString("700_1_plot", "{not json");
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(progress, 0.6f);
    EXPECT_TRUE(Card()["board"].is_array()) << "a new card in its place";
}

// A spin that marks nothing still runs: the card is saved and the action flag comes off.
TEST_F(Plot_BingoTest, ASpinThatMarksNothingClearsThePlotAction) {
    Build();
    b->Init();
    e.RunFor(2);
    KnownCard();
    sd->stageState |= SS::Es_PlotAction;
    Spin({});
    e.RunFor(1);
    EXPECT_EQ(b->spinCount, 1);
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_PlotAction));
    EXPECT_TRUE(b->hitCellIdxs.empty());
    b->isBonus = true;
    Spin({{0, 0}});
    e.RunFor(1);
    EXPECT_TRUE(b->hitCellIdxs.empty()) << "a pending bonus only closes the action";
}

// An experience line credits the bet as experience when its flight lands; a column without a result
// gives nothing.
TEST_F(Plot_BingoTest, AnExperienceLineCreditsTheBetWhenItsFlightLands) {
    Build();
    b->Init();
    e.RunFor(2);
    KnownCard();
    const std::int64_t exp = gd().usr.uInfo.exp;
    Spin({{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}});
    e.RunFor(1);
    EXPECT_EQ(gd().usr.uInfo.exp, exp) << "still drawing";
    e.RunFor(2);
    EXPECT_EQ(gd().usr.uInfo.exp, exp + 1000);
    EXPECT_EQ(gd().evTop_ExpChange, 1000);
    EXPECT_EQ(Heard("exp"), 1);
    EXPECT_TRUE(b->resultHit[10]->activeSelf());
    EXPECT_EQ(b->savedCoin, 0);
}

TEST_F(Plot_BingoTest, TheTuningSetsTheStepTable) {
    Build();
    sd->plotExternalString = R"({"lineCoinReward":[[1],[0,0,0,0,0,0.5]],"newStep":{"tbm":[3,4,5],"bigCnt":9}})";
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(b->lineCoinReward[0], (std::vector<float>{1, 0, 0, 0, 0}));
    EXPECT_EQ(b->lineCoinReward[1].size(), 6u) << "a long row stays";
    EXPECT_EQ(sd->nTbm, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(sd->bigStep, 3);
    EXPECT_EQ(sd->subStep, 3);
    EXPECT_EQ(sd->bigCnt, 9);
}

// The one-pass marking, which the plot does not start: every hit cell marked and drawn, the lines it
// completes counted (held at the lamps) and rewarded.
TEST_F(Plot_BingoTest, TheOnePassMarkingCountsAndDrawsAtOnce) {
    Build();
    b->Init();
    e.RunFor(2);
    KnownCard();
    b->StartCoroutine(b->PlotAction_old({0, 1, 2, 3, 4, 6, 12, 18, 24}));
    EXPECT_EQ(b->bingoCount, 2);
    EXPECT_TRUE(b->circles[4][4]->activeSelf());
    EXPECT_TRUE(b->horizLines[0]->activeSelf());
    e.RunFrames(3);
    EXPECT_TRUE(b->diaLineRight->activeSelf());
    EXPECT_TRUE(b->resultHit[11]->activeSelf());
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
