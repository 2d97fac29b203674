#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage700/Plot700.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;
using R = Plot700::BingoResult;

// Stage 700's card on the plot fixture's stage, three by three over the first three reels, with three
// lamps: row 0 leaves check, action, condition and completion to the script. The average total bet is
// 103 (bet level 0, 103 lines) and the player is level 12, so a 0.1 coin line pays 123.6 -> 123 -> 120.
class BingoPlotFixture : public PlotFixture {
protected:
    BingoPlotFixture() {
        sd->nStep = -1;
        sd->bigSelPer = {0.25f, 0.75f};
        sd->allPlayLineData = {0, 1, 2};
        sd->loadCompleted = true;
        sd->betLevel = 0;
        sd->lineCount = 103;
        Hear(EnumEvent::Ev_SaveStateLocal, "save");
        Hear(EnumEvent::Ev_ResetPlot, "reset");
    }

    Plot700* Build(engine::GameObject* obj = nullptr) {
        if (!obj) obj = plotObject;
        engine::Ref<Plot_Common> common = obj == plotObject
                                              ? plot
                                              : engine::Ref<Plot_Common>(obj->GetComponent<Plot_Common>());
        PlotData r;
        r.plotCheck = EnumPlotCheck::Etc;
        r.plotAction = EnumPlotAction::Etc;
        r.plotCondition = EnumPlotCondition::Etc;
        r.plotComplete = EnumPlotComplete::Etc;
        r.mc1 = r.mb1 = true;
        common->plotData = {r};
        common->st1 = true;
        Plot700* s = obj->AddComponent<Plot700>();
        auto child = [&](const std::string& name) { return engine::GameObject::Create(name, obj); };
        for (int i = 0; i < 3; ++i) {
            s->horizLines.emplace_back(child("h" + std::to_string(i)));
            s->vertLines.emplace_back(child("v" + std::to_string(i)));
            s->bingoCounts.emplace_back(child("lamp" + std::to_string(i)));
        }
        for (int i = 0; i < 5; ++i) s->bonusTitle.emplace_back(child("letter" + std::to_string(i)));
        for (const auto& l : s->bonusTitle) l->SetActive(false);
        for (const auto& l : s->bingoCounts) l->SetActive(false);
        obj->SetActive(true);
        e.RunFrames(1);
        return s;
    }

    // Brings the card live (the intro runs once the plot came up).
    void Live(Plot700* s) {
        ASSERT_TRUE(e.RunUntil([&] { return s->playPlot; }, 2000));
    }

    // A fixed card: row r holds the numbers of `rows[r]`; rows 0 and 2 are coin lines of 0.1 and 0.3,
    // the left diagonal BONUS, the right diagonal experience, the columns empty.
    static void FixCard(Plot700* s) {
        s->board = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        s->itemResults = {R::Coin, R::None, R::Coin, R::None, R::None, R::None, R::BONUS, R::Exp};
        s->coinResults = {0.1f, 0, 0.3f, 0, 0, 0, 0, 0};
    }
    // A window that shows, at every cell of `cells` (card row, card column), the symbol marking it.
    void Window(Plot700* s, const std::vector<std::pair<int, int>>& cells) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{0, 0, 0});
        for (auto [r, c] : cells)
            sd->pLastResultSymbol[std::size_t(c)][std::size_t(r)] = 11 - s->board[std::size_t(r)][std::size_t(c)];
    }
    void Spin(Plot700* s, const std::vector<std::pair<int, int>>& cells) {
        Window(s, cells);
        PlotSpin();
        e.RunFrames(3);
    }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
};

using Plot700Test = BingoPlotFixture;

TEST_F(Plot700Test, ADealtCardHoldsNumbersOneToNineAndRowsAndColumnsOnlyTheirKinds) {
    Plot700* s = Build();
    for (int deal = 0; deal < 20; ++deal) {
        s->failCount = deal % 6;
        s->DealCard();
        for (const auto& r : s->board)
            for (int v : r) {
                EXPECT_GE(v, 1);
                EXPECT_LE(v, 9);
            }
        int coinRows = 0;
        for (int r = 0; r < 3; ++r) {
            const R k = s->itemResults[std::size_t(r)];
            EXPECT_TRUE(k == R::Coin || k == R::None);
            if (k == R::Coin) ++coinRows;
        }
        // Three of the five default factors are non-zero; a three-row card takes three of the five.
        EXPECT_LE(coinRows, 3);
        for (int c = 0; c < 3; ++c) EXPECT_NE(s->itemResults[std::size_t(3 + c)], R::Coin);
        // failCount + 1 forced positions, at most N + 2 = 5, each a BONUS result.
        const int forced = std::min(s->failCount + 1, 5);
        EXPECT_EQ(static_cast<int>(s->bonusPositions.size()), forced);
        for (int p : s->bonusPositions) {
            const int id = p < 3 ? 3 + p : (p == 3 ? s->LeftDiagonal() : s->RightDiagonal());
            EXPECT_EQ(s->itemResults[std::size_t(id)], R::BONUS);
        }
        for (int d : {s->LeftDiagonal(), s->RightDiagonal()})
            if (s->itemResults[std::size_t(d)] == R::Coin) {
                EXPECT_GE(s->coinResults[std::size_t(d)], 1.0f);
                EXPECT_LE(s->coinResults[std::size_t(d)], 5.0f);
            }
    }
}

TEST_F(Plot700Test, TheStepModeForcesTheTunedPositionsPlusTheFailures) {
    Plot700* s = Build();
    sd->nStep = 0;
    s->lineBonusReward = {1, 2, 0, 0, 0};
    s->bonusCount = 1;
    s->failCount = 1;
    s->DealCard();
    EXPECT_EQ(s->bonusPositions.size(), 3u);
}

TEST_F(Plot700Test, CoinAmountsLoseTheirLastDigitFromAHundredOn) {
    Plot700* s = Build();
    EXPECT_EQ(s->CoinAmount(0.1f), 120); // 123.6 -> 123 -> 120
    sd->lineCount = 8;                   // 0.99 x 8 x 12 = 95.04 -> 95
    EXPECT_EQ(s->CoinAmount(0.99f), 95);
    sd->lineCount = 100; // 1.0284 x 100 x 12 = 1234.08 -> 1234 -> 1230
    EXPECT_EQ(s->CoinAmount(1.0284f), 1230);
}

TEST_F(Plot700Test, AWindowMarksByElevenMinusTheNumberAndCompletesItsLines) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    // Symbol 2 marks the 9, symbol 10 the 1; symbols outside 2-10 mark nothing.
    Window(s, {});
    sd->pLastResultSymbol[2][2] = 2;
    sd->pLastResultSymbol[0][0] = 10;
    sd->pLastResultSymbol[1][1] = 11;
    EXPECT_EQ(s->CellsToMark(), (std::vector<int>{0, 8}));

    // The top row: a 0.1 coin line.
    Spin(s, {{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(s->bingoCount, 1);
    EXPECT_EQ(s->hitLineList, std::vector<int>{0});
    EXPECT_EQ(s->savedCoin, 120);
    EXPECT_EQ(plot->plotData[0].gaugeCurrent, 1);
    // The same symbols again mark nothing more.
    Spin(s, {{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ(s->bingoCount, 1);
    EXPECT_EQ(s->hitCellIdxs, (std::vector<int>{0, 1, 2}));
    e.RunFor(3);
    EXPECT_TRUE(s->playPlot);
}

TEST_F(Plot700Test, OneCellCompletingThreeLinesCountsEachButNeverPastTheLamps) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    // Everything but the centre: row 0, row 2, column 0 and column 2 complete (four lines, three lamps).
    s->MarkCells({0, 1, 2, 3, 5, 6, 7, 8});
    EXPECT_EQ(s->bingoCount, 3);
    EXPECT_FALSE(s->playPlot);
    EXPECT_TRUE(s->finishAction);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_EQ(s->hitLineList.size(), 4u);
    // 0.1 and 0.3 rows: 120 + 370.
    EXPECT_EQ(s->savedCoin, 490);
}

TEST_F(Plot700Test, TheCentreCellCompletesItsRowColumnAndBothDiagonalsAtOnce) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    s->MarkCells({1, 3, 5, 7, 0, 2, 6, 8});
    const int before = static_cast<int>(s->currentLine.size());
    std::vector<int> done;
    EXPECT_EQ(s->cells[4].CheckHit(s->lines, done), 4);
    EXPECT_EQ(done, (std::vector<int>{1, 4, s->LeftDiagonal(), s->RightDiagonal()}));
    EXPECT_EQ(s->cells[4].CheckHit(s->lines, done), 0);
    EXPECT_GE(before, 0);
}

TEST_F(Plot700Test, TheSaveBetweenMarkingAndDrawingCountsTheFinishedCardsLetter) {
    struct Case {
        bool bonus;
        int letters, fails;
        bool savedBonus;
    };
    for (const Case c : {Case{true, 3, 0, false}, Case{false, 2, 3, false}}) {
        engine::GameObject* obj = engine::GameObject::Create(c.bonus ? "WithBonus" : "Without");
        obj->SetActive(false);
        obj->AddComponent<Plot_Common>();
        Plot700* s = Build(obj);
        s->bonusCount = 2;
        s->failCount = 2;
        s->getBonus = c.bonus;
        s->bingoCount = s->maxBingoCount;
        s->beforedraw = true;
        Json o = s->Export();
        EXPECT_EQ(o["bonuscount"], c.letters);
        EXPECT_EQ(o["failcount"], c.fails);
        EXPECT_EQ(o["getbonus"], c.savedBonus);
        s->beforedraw = false;
        o = s->Export();
        EXPECT_EQ(o["bonuscount"], 2);
        EXPECT_EQ(o["failcount"], 2);
        EXPECT_EQ(o["getbonus"], c.bonus);
    }
}

TEST_F(Plot700Test, AFinishedCardEarnsOneLetterOrAFailureAndDealsTheNextAfterTheReset) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    s->failCount = 2;
    s->bonusCount = 1;
    // Row 1, column 0 and the left diagonal (BONUS) complete: three bingos.
    Spin(s, {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 0}, {0, 2}});
    ASSERT_EQ(s->bingoCount, 3);
    ASSERT_TRUE(e.RunUntil([&] { return s->bonusCount == 2; }, 600));
    EXPECT_EQ(s->failCount, 0);
    EXPECT_FALSE(s->getBonus);
    ASSERT_TRUE(e.RunUntil([&] { return Count("reset") == 1; }, 1200));
    EXPECT_FALSE(s->finishAction);
    EXPECT_EQ(s->bingoCount, 0);
    EXPECT_TRUE(s->hitCellIdxs.empty());
    // The next card comes up live.
    EXPECT_TRUE(e.RunUntil([&] { return s->playPlot; }, 600));
    EXPECT_EQ(s->bonusCount, 2);
}

// A finished card holds the spin bar until its panel closes, even when the spin's cycle end opens it:
// a spin then would mark no card. Free spins and auto play run on by themselves and are not held. A card
// finished in a run's last free spin leaves the bar to the run's end, which closed it for the run's
// result: opened by the panel, the bar would take a tap that starts nothing.
TEST_F(Plot700Test, AFinishedCardHoldsTheSpinBarUntilItsPanelCloses) {
    struct Case {
        const char* what;
        SS mode;
        int freeSpinsLeft;
        bool held;
        bool openAfterPanel;
    };
    const Case cases[] = {
        {"a paid spin", SS::Es_None, 0, true, true},          {"a free spin, two left", SS::Es_FS, 2, false, true},
        {"a free spin, one left", SS::Es_FS, 1, false, true}, {"auto play", SS::Es_Auto, 0, false, true},
        {"the last free spin", SS::Es_FS, 0, false, false},
    };
    Plot700* s = Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Live(s);
        FixCard(s);
        s->bonusCount = 0; // every card here earns a letter: the fifth would start the big bonus instead
        sd->fsCnt = c.freeSpinsLeft;
        sd->enumStageState |= SS::Es_Play | c.mode;
        const int resets = Count("reset");
        Spin(s, {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 0}, {0, 2}});
        ASSERT_TRUE(e.RunUntil([&] { return s->finishAction; }, 600));
        // Its lines drawn, the card is done; then the cycle end of the spin that finished it.
        ASSERT_TRUE(e.RunUntil([&] { return s->currentLine.empty(); }, 600));
        sd->enumStageState |= SS::Es_Play;
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        e.RunFrames(2);
        EXPECT_EQ(!HasFlag(sd->enumStageState, SS::Es_Play), c.held);
        // In a run the bar is shut between its spins; after the last one, the run's end shuts it while it
        // waits for the run's result. Only the panel's closing may open it here.
        if (c.mode == SS::Es_FS) sd->enumStageState &= ~SS::Es_Play;
        ASSERT_TRUE(e.RunUntil([&] { return Count("reset") > resets; }, 1200));
        EXPECT_EQ(HasFlag(sd->enumStageState, SS::Es_Play), c.openAfterPanel);
        sd->enumStageState &= ~c.mode;
        sd->fsCnt = 0;
    }
}

TEST_F(Plot700Test, TheFifthLetterMarksTheBonusClearsTheLettersAndAsksForTheBigBonus) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    s->bonusCount = 4;
    for (int i = 0; i < 4; ++i) s->bonusTitle[std::size_t(i)]->SetActive(true);
    Spin(s, {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {2, 0}, {0, 2}});
    ASSERT_TRUE(e.RunUntil([&] { return plot->plotData[0].isBonus; }, 1500));
    EXPECT_EQ(plot->plotData[0].selPer, sd->bigSelPer);
    ASSERT_TRUE(e.RunUntil([&] { return !s->bonusTitle[0]->activeSelf(); }, 600));
    EXPECT_EQ(s->bonusCount, 0);
    EXPECT_EQ(s->bingoCount, 0);
    acts.clear();
    s->StartCoroutine(s->MoveBonus(plot->plotData[0]));
    e.RunFrames(2);
    EXPECT_EQ(acts, std::vector<int>{Lib::kActBigBonusSelect});
}

TEST_F(Plot700Test, ACoinLineCreditsTheCoinsAndReportsThemWithAct16007) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    const std::int64_t coins = gd().usr.uInfo.coin;
    acts.clear();
    s->GetResult(2); // 0.3 -> 370
    e.RunFor(2.2);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 370);
    EXPECT_EQ(acts, std::vector<int>{Lib::kActPlotCollect});
    EXPECT_EQ(gd().ty, 0);
    EXPECT_EQ(gd().stepA, 370);
    s->lineExpReward = 7;
    const std::int64_t exp = gd().usr.uInfo.exp;
    s->GetResult(s->RightDiagonal());
    e.RunFor(0.5);
    EXPECT_EQ(gd().usr.uInfo.exp, exp + 7);
    EXPECT_EQ(gd().ty, 1);
    EXPECT_EQ(gd().stepA, 7);
}

TEST_F(Plot700Test, ACardSavedMidWayIsRestoredWithItsMarksLinesAndLetters) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    s->bonusCount = 2;
    s->failCount = 1;
    s->bonusSpinCount = 9;
    Spin(s, {{0, 0}, {0, 1}, {0, 2}, {1, 1}});
    e.RunFor(1);
    ASSERT_EQ(s->bingoCount, 1);
    plot->Ev_ExportPlot();
    const std::string saved = sd->plotString;
    const Json custom = Lib::JsonText::Parse(saved)["custom"];
    EXPECT_EQ(custom["hitcells"], (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(custom["savedcoin"], 120);

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    engine::Ref<Plot_Common> common2 = again->AddComponent<Plot_Common>();
    sd->plotString = saved;
    Plot700* s2 = Build(again);
    common2->Ev_ImportPlot();
    e.RunFrames(3);
    EXPECT_EQ(s2->board, s->board);
    EXPECT_EQ(s2->bingoCount, 1);
    EXPECT_EQ(s2->bonusCount, 2);
    EXPECT_EQ(s2->failCount, 1);
    EXPECT_EQ(s2->bonusSpinCount, 0);
    EXPECT_EQ(s2->savedCoin, 120);
    EXPECT_TRUE(s2->cells[4].isCheck);
    EXPECT_FALSE(s2->cells[3].isCheck);
    EXPECT_TRUE(s2->lines[0].isComplete);
    EXPECT_EQ(s2->lines[1].hitCount, 1);
    EXPECT_TRUE(s2->bingoCounts[0]->activeSelf());
    EXPECT_FALSE(s2->bingoCounts[1]->activeSelf());
    EXPECT_TRUE(s2->bonusTitle[1]->activeSelf());
    EXPECT_FALSE(s2->bonusTitle[2]->activeSelf());
    EXPECT_TRUE(s2->playPlot);
    // The restored card goes on: the rest of row 1 completes it.
    Spin(s2, {{1, 0}, {1, 2}});
    EXPECT_EQ(s2->bingoCount, 2);
}

TEST_F(Plot700Test, TheLineCheckTakesTheFirstSymbolPastTheWildsOfEachPlayedLine) {
    Plot700* s = Build();
    Hear(EnumEvent::EvMs_Plot4, "sym2");
    Hear(EnumEvent::EvMs_Plot5, "sym3");
    sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{7, 7, 7});
    sd->pLastResultSymbol[0][1] = 1; // a wild starts the middle line
    sd->pLastResultSymbol[1][1] = 1;
    sd->pLastResultSymbol[2][1] = 2;
    sd->pLastResultSymbol[0][0] = 3;
    sd->allPlayLineData = {0, 1, 2};
    s->PlotCheck_Custom(plot->plotData[0]);
    e.RunFrames(1);
    EXPECT_EQ(plot->plotData[0].collectHits, (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(Count("sym2"), 1);
    EXPECT_EQ(Count("sym3"), 1);
}

TEST_F(Plot700Test, ARestoredFinishedCardShowsItsPanelThenDealsTheNextCard) {
    Plot700* s = Build();
    Live(s);
    FixCard(s);
    s->plotResult = engine::GameObject::Create("panel");
    s->plotResult->SetActive(false);
    s->MarkCells({0, 1, 2, 3, 5, 6, 7, 8});
    s->getBonus = false;
    s->beforedraw = true;
    s->failCount = 0;
    plot->Ev_ExportPlot();
    s->beforedraw = false;
    const std::string saved = sd->plotString;

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    engine::Ref<Plot_Common> common2 = again->AddComponent<Plot_Common>();
    sd->plotString = saved;
    Plot700* s2 = Build(again);
    s2->plotResult = engine::GameObject::Create("panel2");
    s2->plotResult->SetActive(false);
    const int resets = Count("reset");
    common2->Ev_ImportPlot();
    e.RunFrames(3);
    // The panel closing clears the card at once; the anticipated failure of the finished card stays.
    EXPECT_EQ(s2->failCount, 1);
    EXPECT_TRUE(s2->plotResult->activeSelf());
    ASSERT_TRUE(e.RunUntil([&] { return Count("reset") == resets + 1; }, 600));
    EXPECT_FALSE(s2->plotResult->activeSelf());
    EXPECT_EQ(s2->bingoCount, 0);
}

TEST_F(Plot700Test, TheTuningSetsFactorsExperienceAndTheFreeSpinMultipliers) {
    Plot700* s = Build();
    sd->stageClassLevel = 1;
    sd->plotExternalString = R"({"lineCoinReward":{"a":[0.5,0.7],"v":[2]},"lineExpReward":{"a":[3,8],"v":[2]},)"
                             R"("maxDiaCoin":2,"fsMulti":{"a":[1,2,3],"v":[3]}})";
    s->SetExternal();
    EXPECT_EQ(s->lineCoinReward, (std::vector<float>{0.5f, 0.7f, 0}));
    EXPECT_EQ(s->lineExpReward, 8);
    EXPECT_EQ(s->maxDiaCoin, 2);
    EXPECT_EQ(s->fsMulti, (std::vector<int>{1, 2, 3}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
