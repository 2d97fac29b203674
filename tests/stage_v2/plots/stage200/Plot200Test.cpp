#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage200/Plot200.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;

// The stage-200 game built in code on the plot fixture's stage: row 0 the game row with its pick game,
// the middle payline paying, so the last reel's middle cell is the one that counts. Six runner figures,
// two out lamps, three bonus levels (the gauge parent has four children).
class Plot200Test : public PlotFixture {
protected:
    Plot200Test() {
        sd->nStep = -1;
        sd->loadCompleted = true;
        sd->allPlayLineData = {0};
        sd->lineCount = 3;
        sd->betLevel = 0; // an average bet of 3
        gd().usr.uInfo.lev = 12;
        gd().common.baseLevel = 13; // the larger of the two is the level factor
        for (auto [ev, name] : {std::pair{EnumEvent::EvMs_Plot1, "out"},
                                {EnumEvent::EvMs_Plot2, "homerun"},
                                {EnumEvent::EvMs_Plot3, "win"},
                                {EnumEvent::EvMs_Plot4, "draw"},
                                {EnumEvent::EvMs_Plot5, "lose"},
                                {EnumEvent::EvMs_Plot6, "single"},
                                {EnumEvent::EvMs_Plot7, "double"},
                                {EnumEvent::EvMs_Plot8, "triple"}})
            Hear(ev, name);
    }

    void Build(std::vector<int> stInning) {
        game = Game("ballGame");
        PlotData r;
        r.plotCheck = EnumPlotCheck::Etc;
        r.plotAction = EnumPlotAction::Etc;
        r.plotCondition = EnumPlotCondition::Etc;
        r.plotComplete = EnumPlotComplete::Etc;
        r.mc1 = true;
        r.targetBonusGame = game;
        plot->plotData = {r};
        plot->st1 = true;
        plot->levelInitState = true;
        s200 = plotObject->AddComponent<Plot200>();
        s200->stInning = std::move(stInning);
        s200->winBonusCount = 7;
        s200->loseRate = 0.5f;
        s200->drawRate = 1.25f;
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* go = engine::GameObject::Create("runner" + std::to_string(i));
            s200->runner.emplace_back(go->AddComponent<engine::SpriteRenderer>());
            s200->runnerAni.emplace_back(go->AddComponent<engine::Animator>());
            go->SetActive(false);
        }
        for (int i = 0; i < 2; ++i) s200->outLight.emplace_back(engine::GameObject::Create("out" + std::to_string(i)));
        s200->homeLight = engine::GameObject::Create("homeLamp");
        s200->visitorLight = engine::GameObject::Create("visitorLamp");
        engine::GameObject* gauge = engine::GameObject::Create("gauge");
        for (int i = 0; i < 4; ++i) engine::GameObject::Create("level" + std::to_string(i), gauge);
        s200->gaugeParent = gauge->transform();
        Up();
        Settle();
    }

    // The batter is up and ready.
    void Settle() {
        ASSERT_TRUE(e.RunUntil([&] { return s200->isBatterAppear; }, 600));
        s200->SetIsReady();
    }

    // One spin whose last reel shows `symbol` in the middle row; the scenes play out and the next batter
    // gets ready.
    void Spin(int symbol) {
        sd->pLastResultSymbol[4] = {9, symbol, 9};
        s200->EvNgPa_GetPay();
        PlotSpin();
        e.RunFrames(30);
        if (!s200->plotCompleted) s200->SetIsReady();
    }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    engine::Ref<Bonus::BonusGame> game;
    engine::Ref<Plot200> s200;
};

TEST_F(Plot200Test, TheStartStepSetsTheInningAndTheSideAtBat) {
    Build({5});
    EXPECT_EQ(s200->currentInning, 2);
    EXPECT_TRUE(s200->homeOffence);
    EXPECT_EQ(plot->maxBonusLevel, 3);
    EXPECT_EQ(s200->activeRunner, std::vector<int>{0});
}

TEST_F(Plot200Test, HitsMoveTheRunnersAndARunnerPastThirdScores) {
    Build({2});
    Spin(Plot200::kSingle); // A on first
    Spin(Plot200::kDouble); // A on third, B on second
    EXPECT_EQ(s200->Bases(0), 3);
    EXPECT_EQ(s200->Bases(1), 2);
    EXPECT_EQ(s200->totalVisitorScore, 0);
    Spin(Plot200::kSingle); // A scores, B on third, C on first
    EXPECT_EQ(s200->totalVisitorScore, 1);
    EXPECT_EQ(s200->visitScores[1], 1);
    EXPECT_EQ(s200->activeRunner, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Count("single"), 2);
    EXPECT_EQ(Count("double"), 1);
}

TEST_F(Plot200Test, ThreeOutsChangeSidesAndTheHomeHalfEndsTheInning) {
    Build({2});
    Spin(Plot200::kSingle);
    for (int i = 0; i < 3; ++i) Spin(Plot200::kOut);
    EXPECT_TRUE(s200->homeOffence);
    EXPECT_EQ(s200->currentInning, 1);
    EXPECT_EQ(s200->outCount, 0);
    EXPECT_TRUE(s200->runnerState.empty());
    EXPECT_EQ(s200->activeRunner.size(), 1u); // only the new batter
    for (int i = 0; i < 3; ++i) Spin(Plot200::kOut);
    EXPECT_FALSE(s200->homeOffence);
    EXPECT_EQ(s200->currentInning, 2);
    EXPECT_EQ(Count("out"), 6);
}

TEST_F(Plot200Test, AWalkOffDoubleEndsTheGameOnTheSecondRunAsAHomeWin) {
    Build({7}); // inning 3, home at bat
    s200->totalVisitorScore = 3;
    s200->totalHomeScore = 2;
    Spin(Plot200::kSingle);
    Spin(Plot200::kSingle);
    Spin(Plot200::kSingle); // bases loaded
    const int batter = s200->currentBatter;
    sd->pLastResultSymbol[4] = {9, Plot200::kDouble, 9};
    s200->EvNgPa_GetPay();
    PlotSpin();
    EXPECT_EQ(s200->currentBatter, batter); // no batter follows a walk-off
    ASSERT_TRUE(e.RunUntil([&] { return Count("win") == 1; }, 600));
    EXPECT_EQ(s200->totalHomeScore, 4); // the third runner's run never counts
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_EQ(sd->bonusPay, 7);
    EXPECT_EQ(acts, std::vector<int>{Lib::kActPlotDraw});
    EXPECT_TRUE(s200->isBonus);
}

TEST_F(Plot200Test, TheVisitorsThirdOutInTheLastInningWithHomeAheadWinsWithoutTheHomeHalf) {
    Build({6});
    s200->totalHomeScore = 1;
    for (int i = 0; i < 3; ++i) Spin(Plot200::kOut);
    ASSERT_TRUE(e.RunUntil([&] { return Count("win") == 1; }, 600));
    EXPECT_FALSE(s200->homeOffence);
    EXPECT_TRUE(RowAt(0).isBonus);
}

TEST_F(Plot200Test, AWinAtTheTopLevelAsksForTheBigBonus) {
    sd->bonusGameLevel = 3;
    Build({7, 7, 7, 7});
    Spin(Plot200::kHomeRun);
    ASSERT_TRUE(e.RunUntil([&] { return Count("win") == 1; }, 600));
    EXPECT_EQ(acts, std::vector<int>{Lib::kActBigBonusSelect});
    EXPECT_EQ(Count("homerun"), 1);
}

TEST_F(Plot200Test, ALossPaysTheLoseRateTimesTheAverageBetAndLevelFactorTruncated) {
    Build({6});
    Spin(Plot200::kHomeRun); // visitors 1-0
    for (int i = 0; i < 3; ++i) Spin(Plot200::kOut);
    EXPECT_TRUE(s200->homeOffence);
    for (int i = 0; i < 3; ++i) Spin(Plot200::kOut);
    ASSERT_TRUE(e.RunUntil([&] { return Count("lose") == 1; }, 600));
    ASSERT_EQ(acts, std::vector<int>{Lib::kActPlotCoin});
    EXPECT_EQ(gd().ty, 201);
    EXPECT_EQ(sd->coin11500, 19); // 0.5 x 3 x 13 = 19.5
    EXPECT_FALSE(RowAt(0).isBonus);
    // The field is cleared and the save right after the reset starts a fresh game.
    EXPECT_EQ(s200->totalVisitorScore, 0);
    EXPECT_EQ(s200->visitScores, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(s200->Export().is_null());
    // A new game at the same level waits for the message board, then starts from its start step.
    e.RunFrames(60);
    EXPECT_TRUE(s200->plotCompleted);
    s200->MessageDisappear();
    ASSERT_TRUE(e.RunUntil([&] { return !s200->plotCompleted && s200->isBatterAppear; }, 900));
    EXPECT_EQ(s200->currentInning, 3);
    EXPECT_FALSE(s200->homeOffence);
}

TEST_F(Plot200Test, ATieAfterTheHomeThirdOutIsADraw) {
    Build({7});
    const std::int64_t coins = gd().usr.uInfo.coin;
    for (int i = 0; i < 3; ++i) Spin(Plot200::kOut);
    ASSERT_TRUE(e.RunUntil([&] { return Count("draw") == 1; }, 600));
    ASSERT_EQ(acts, std::vector<int>{Lib::kActPlotCoin});
    EXPECT_EQ(gd().ty, 202);
    EXPECT_EQ(sd->coin11500, 48); // 1.25 x 3 x 13 = 48.75
    ASSERT_TRUE(e.RunUntil([&] { return gd().usr.uInfo.coin == coins + 48; }, 600));
}

TEST_F(Plot200Test, TheSaveAfterAResetHoldsNoGameAndAGameRoundTrips) {
    Build({2});
    Spin(Plot200::kDouble);
    Spin(Plot200::kOut);
    s200->RunnerPosition(0);
    s200->RunnerPosition(0);
    const Json saved = s200->Export();
    EXPECT_EQ(saved.dump(), R"({"runner":[2],"inning":1,"homePoints":[0,0,0,0],"visitPoints":[0,0,0,0],)"
                            R"("homeTurn":false,"outCount":1,"isBonus":false})");
    s200->exportReset = true;
    EXPECT_TRUE(s200->Export().is_null());
    EXPECT_TRUE(s200->Export().is_object()); // only the save right after the reset

    Json later = saved;
    later["inning"] = 2;
    later["homeTurn"] = true;
    later["homePoints"] = {1, 2, 4, 0};
    later["visitPoints"] = {3, 0, 1, 0};
    later["outCount"] = 5;
    s200->Import(later);
    EXPECT_EQ(s200->outCount, 2); // no more than the lamps
    EXPECT_EQ(s200->totalHomeScore, 7);
    EXPECT_EQ(s200->totalVisitorScore, 4);
    EXPECT_EQ(s200->inningScore, 4);
    EXPECT_FALSE(s200->IsInitState());
}

TEST_F(Plot200Test, ARestoredGamePutsTheRunnersBackOnTheirBasesAndTheBatterUp) {
    Build({2});
    Json saved = plot->ExportJson();
    saved["custom"] = Lib::JsonText::Parse(R"({"runner":[2,0,1],"inning":2,"homePoints":[1,0,0,0],)"
                                           R"("visitPoints":[0,2,1,0],"homeTurn":true,"outCount":1,"isBonus":false})");
    sd->plotString = saved.dump();
    s200->isBatterAppear = false;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    ASSERT_TRUE(e.RunUntil([&] { return s200->isBatterAppear; }, 600));
    EXPECT_EQ(s200->currentInning, 2);
    EXPECT_TRUE(s200->homeOffence);
    EXPECT_EQ(s200->totalHomeScore, 1);
    EXPECT_EQ(s200->totalVisitorScore, 3);
    EXPECT_EQ(s200->outCount, 1);
    // Two figures for the two runners on base; the batter who had not reached first is gone.
    EXPECT_EQ(s200->Bases(0), 2);
    EXPECT_EQ(s200->Bases(1), 1);
    EXPECT_EQ(s200->activeRunner, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s200->runnerState, (std::vector<int>{2, 1}));
    EXPECT_TRUE(s200->homeLight->activeSelf());
    EXPECT_FALSE(s200->visitorLight->activeSelf());
    EXPECT_TRUE(s200->outLight[0]->activeSelf());
    EXPECT_FALSE(s200->outLight[1]->activeSelf());
    // A double brings the runner from second home and the one from first to third.
    s200->SetIsReady();
    Spin(Plot200::kDouble);
    EXPECT_EQ(s200->totalHomeScore, 2);
    EXPECT_EQ(s200->homeScores[2], 1);
    EXPECT_EQ(s200->Bases(1), 3);
}

TEST_F(Plot200Test, TheTuningSharesReelFiveAndReadsItsKeys) {
    Build({2});
    const auto grid = [](int v) { return std::make_shared<std::vector<IntRow>>(5, IntRow(26, v)); };
    sd->genSymbolListFirstByBLev = {grid(1), grid(2)};
    sd->genTable = {grid(3), grid(4)};
    sd->genDivFirstByBLev = {std::make_shared<IntRow>(5, 30), std::make_shared<IntRow>(5, 40)};
    sd->arrDivFirstbyBLev = {std::make_shared<IntRow>(5, 50), std::make_shared<IntRow>(5, 60)};
    sd->currentGenTable = sd->genTable[1];
    sd->arrDivFirstNS = sd->arrDivFirstbyBLev[1];
    sd->plotExternalString = R"({"loseRate":0.7,"drawRate":1.5,"countTime":0.25,"scoreGap":2,"incOutCnt":2,)"
                             R"("decOutCnt":3,"decOut9":4,"stInning":{"a":[3,5],"v":[2]},"distNS":{"a":[1,2],"v":[2]},)"
                             R"("perOne":{"a":[4],"v":[9]},"symbolCoin":6})";
    s200->SetExternal();
    EXPECT_EQ((*sd->genSymbolListFirstByBLev[1])[4], IntRow(26, 1));
    EXPECT_EQ((*sd->genTable[1])[4], IntRow(26, 3));
    EXPECT_EQ((*sd->genTable[1])[3], IntRow(26, 4)); // other reels keep their own lists
    EXPECT_EQ((*sd->genDivFirstByBLev[1])[4], 30);
    EXPECT_EQ((*sd->arrDivFirstbyBLev[1])[4], 50);
    EXPECT_EQ(s200->reel5Orig, IntRow(26, 3));
    EXPECT_EQ(s200->reel5DivOrig, 50);
    EXPECT_EQ(sd->perOneSymbols, (std::vector<int>{15, 16, 17, 18, 19}));
    EXPECT_FLOAT_EQ(s200->loseRate, 0.7f);
    EXPECT_FLOAT_EQ(s200->drawRate, 1.5f);
    EXPECT_FLOAT_EQ(sd->countStopInterval, 0.25f);
    EXPECT_EQ(s200->scoreGap, 2);
    EXPECT_EQ(s200->decOut9, 4);
    EXPECT_EQ(s200->stInning, (std::vector<int>{3, 5}));
    EXPECT_EQ(sd->distNSRef, (std::vector<int>{1, 2}));
    EXPECT_EQ(sd->distTableNS, (std::vector<int>{1, 2}));
    EXPECT_TRUE(sd->perOneTable.empty()); // its wrapper names the wrong length
    EXPECT_EQ(sd->symbolCoin, 6);
    // The first start step applies: inning 1, home at bat.
    EXPECT_EQ(s200->currentInning, 1);
    EXPECT_TRUE(s200->homeOffence);
    EXPECT_FALSE(sd->plotExternalString.empty());
    // An out weight change reaches the reel-5 weights of every bet level.
    s200->totalVisitorScore = 5; // home bats trailing by 5: 3 x (-5 + 2 - 1)
    s200->ChangeOutRate(false);
    EXPECT_EQ((*sd->genTable[0])[4][16], 0);
    EXPECT_EQ((*sd->genTable[1])[4][16], 0);
    EXPECT_EQ((*sd->arrDivFirstbyBLev[0])[4], 47);
}

// ----- Out weighting -----

class Plot200OutRateTest : public Plot200Test {
protected:
    void Tables(int w0, int div) {
        s200->reel5Orig.assign(26, 5);
        s200->reel5Orig[Plot200::kOut] = w0;
        s200->reel5DivOrig = div;
        sd->currentGenTable = std::make_shared<std::vector<IntRow>>(5, IntRow(26, 5));
        sd->arrDivFirstbyBLev = {std::make_shared<IntRow>(5, 0), std::make_shared<IntRow>(5, 0)};
        sd->distNSRef.assign(26, 7);
        sd->distTableNS.assign(26, 1);
    }
    [[nodiscard]] int Weight() const { return (*sd->currentGenTable)[4][Plot200::kOut]; }
    [[nodiscard]] int Div(std::size_t level) const { return (*sd->arrDivFirstbyBLev[level])[4]; }
};

TEST_F(Plot200OutRateTest, TheOutWeightFollowsTheLeadOfTheSideAtBat) {
    Build({2});
    struct Case {
        int home, visitors;
        bool homeBats;
        int inning, outs, delta;
    };
    const Case cases[] = {
        {0, 2, false, 1, 0, 0},  {0, 3, false, 1, 0, 1}, {0, 5, false, 1, 0, 3}, {3, 0, false, 1, 0, -1},
        {4, 0, false, 1, 0, -2}, {2, 0, false, 1, 0, 0}, {5, 4, true, 3, 2, -2}, {5, 4, true, 2, 2, 0},
        {6, 3, true, 3, 1, 0},   {4, 6, true, 3, 0, 0},  {7, 3, true, 3, 2, 0},
    };
    for (const Case& c : cases) {
        Tables(10, 100);
        s200->totalHomeScore = c.home;
        s200->totalVisitorScore = c.visitors;
        s200->homeOffence = c.homeBats;
        s200->currentInning = c.inning;
        s200->outCount = c.outs;
        s200->ChangeOutRate(false);
        const std::string at = std::to_string(c.home) + "-" + std::to_string(c.visitors) + " outs " +
                               std::to_string(c.outs);
        EXPECT_EQ(Weight(), 10 + c.delta) << at;
        EXPECT_EQ(sd->distNSRef[Plot200::kOut], 10 + c.delta) << at;
        EXPECT_EQ(sd->distTableNS[Plot200::kOut], 10 + c.delta) << at;
        EXPECT_EQ(Div(0), 100 + c.delta) << at;
        EXPECT_EQ(Div(1), 100 + c.delta) << at;
    }
}

TEST_F(Plot200OutRateTest, AWeightCannotGoBelowZeroAndTheTotalDropsOnlyByWhatWasThere) {
    Build({2});
    Tables(2, 50);
    s200->homeOffence = false;
    s200->totalHomeScore = 6; // visitors trail by 6: -4 with the defaults
    s200->decOutCnt = 2;      // -8
    s200->ChangeOutRate(false);
    EXPECT_EQ(Weight(), 0);
    EXPECT_EQ(Div(0), 48);
}

TEST_F(Plot200OutRateTest, AnOutAheadWithTwoOutsWeighsForTheSideComingUp) {
    Build({6});
    Tables(10, 100);
    s200->homeOffence = false; // visitors bat in inning 3, two outs, lead 1-0
    s200->currentInning = 3;
    s200->outCount = 2;
    s200->totalVisitorScore = 1;
    sd->genReady = true;
    s200->EvNgPl_Check();
    // The home team comes up in inning 3 with no outs, trailing by 1: no change.
    EXPECT_EQ(sd->distTableNS[0], 7); // refilled from the reference
    EXPECT_EQ(Weight(), 10);
    s200->isBonus = true;
    Tables(10, 100);
    s200->totalVisitorScore = 4; // would be -2 for the home team
    s200->EvNgPl_Check();
    EXPECT_EQ(Weight(), 5); // untouched while the bonus is pending
}

TEST_F(Plot200OutRateTest, FreeSpinsLeaveTheOutWeightAlone) {
    Build({2});
    Tables(10, 100);
    s200->totalVisitorScore = 5;
    sd->enumGen = EnumGenState::Es_FS;
    s200->ChangeOutRate(false);
    EXPECT_EQ(Weight(), 5);
}

// ----- Pays -----

TEST_F(Plot200Test, ACoinPaysOncePerDistinctRowOfThePayingLines) {
    sd->jsonRule_Line.lineNS.push_back(Line({0, 0, 1, 1, 2})); // crosses reel 4 in the middle row too
    sd->allPlayLineData = {0, 1, 3};
    Build({2});
    sd->betPerLine = 10.7f;
    sd->symbolCoin = 3;
    sd->SetTotalPay(5);
    sd->pLastResultSymbol[4] = {Plot200::kCoin, Plot200::kCoin, 9};
    s200->EvNgPa_GetPay();
    EXPECT_EQ(s200->reelPosition, (std::vector<int>{1, 0}));
    EXPECT_EQ(sd->TotalPay(), 5 + 2 * 3 * 10); // rows 1 and 0, the bet per line truncated
    PlotData& row = RowAt(0);
    s200->PlotCheck_Custom(row);
    EXPECT_EQ(s200->coinPosition, (std::vector<int>{1, 0}));
    EXPECT_TRUE(row.collectHits.empty());
}

// The stage's list of paying lines is refilled by every spin's hit check after the game started: each
// pay computation reads the spin's own lines, and a spin without a paying line counts no row.
TEST_F(Plot200Test, ThePaysAndPlaysFollowEachSpinsOwnPayingLines) {
    sd->jsonRule_Line.lineNS.push_back(Line({0, 0, 1, 1, 2})); // line 3 crosses reel 4 in the middle row
    sd->allPlayLineData.clear();                               // the first frame: nothing paid yet
    Build({2});
    sd->betPerLine = 10;
    sd->symbolCoin = 2;
    struct Case {
        std::vector<int> lines;
        std::vector<int> rows;
        int coinPay;
        std::vector<int> plays;
    };
    const Case cases[] = {
        {{1}, {0}, 20, {}},                             // the top row's coin
        {{3, 0}, {1}, 0, {Plot200::kOut}},              // the middle row's out, the coin row not paying
        {{}, {}, 0, {}},                                // no paying line: nothing counts
        {{0, 1, 2}, {1, 0, 2}, 20, {Plot200::kOut, 9}}, // every row
    };
    for (const Case& c : cases) {
        sd->allPlayLineData = c.lines;
        sd->SetTotalPay(0);
        sd->pLastResultSymbol[4] = {Plot200::kCoin, Plot200::kOut, 9};
        s200->EvNgPa_GetPay();
        EXPECT_EQ(s200->reelPosition, c.rows) << c.lines.size() << " lines";
        EXPECT_EQ(sd->TotalPay(), c.coinPay);
        PlotData& row = RowAt(0);
        s200->PlotCheck_Custom(row);
        EXPECT_EQ(row.collectHits, c.plays);
    }
}

// The reels hand the plays to the plot before the spin's pays are worked out: the plays count in the
// rows of this spin's paying lines, whatever rows the last spin's pays left.
TEST_F(Plot200Test, PlaysCountInThisSpinsPayingRowsBeforeItsPaysAreWorkedOut) {
    sd->jsonRule_Line.lineNS.push_back(Line({0, 0, 1, 1, 2})); // line 3 crosses reel 4 in the middle row
    Build({2});
    sd->allPlayLineData = {1}; // the last spin paid the top row
    s200->EvNgPa_GetPay();
    ASSERT_EQ(s200->reelPosition, (std::vector<int>{0}));
    sd->allPlayLineData = {3}; // this spin pays the middle row only
    sd->pLastResultSymbol[4] = {Plot200::kDouble, Plot200::kSingle, 9};
    PlotData& row = RowAt(0);
    s200->PlotCheck_Custom(row);
    EXPECT_EQ(s200->reelPosition, (std::vector<int>{1}));
    EXPECT_EQ(row.collectHits, (std::vector<int>{Plot200::kSingle}));
}

TEST_F(Plot200Test, MultipliersOnTheLastReelMultiplyTheLinePayInFreeSpinsOnly) {
    Build({2});
    s200->fsMulti = {2, 3, 5, 10, 1};
    sd->betPerLine = 2.5f;
    sd->payList = {4, 0, 0};
    sd->jsonRule_Engine.rule.ns.reel.top = 1;
    // Five cells: one hidden above, the window, one below; row 1 is cell 5 - 1 - 1 - 1 = 2.
    sd->pReelFirstHit = StageSceneData::Grid(5, std::vector<int>{9, 9, 9, 9, 9});
    sd->pReelFirstHit[4][2] = 22;
    sd->SetTotalPay(0);
    s200->MultiPay();
    EXPECT_EQ(sd->TotalPay(), 0);
    sd->enumStageState |= SS::Es_FS;
    s200->MultiPay();
    EXPECT_EQ(sd->TotalPay(), 20); // 2.5 x 4 x (3 - 1)
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
