#include "stage_v1/plots/stage200/Plot_BaseBall.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "core/text/UtilString.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsAuthService.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/cycle/pay/Pay_Std.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = nlohmann::ordered_json;
using P = Plot_BaseBall;

// A small baseball stage of our own: five reels of three rows, the middle line played (row 1 on every
// reel), 25 symbols a reel with the out symbol weighing 10 of the fifth reel's 100, six runner figures,
// two out lamps, four inning cells a side with their tens digits, a gauge of five levels, runs of 0.1 s a
// base and batters up in 0.1 s. The average total bet is 1,000 and the player is at level 7.
class Plot_BaseBallTest : public PlotHubFixture {
protected:
    Plot_BaseBallTest() {
        sd->gameId = 200;
        sd->nStep = -1;
        sd->stageClassLevel = 0;
        sd->loadCompleted = true;
        sd->allPlayLineData = {0};
        sd->lineCount = 1000;
        sd->betLevel = 0;
        sd->selPer = {{0.1f}, {0.2f}, {0.3f}};
        gd().usr.uInfo.lev = 7;
        std::vector<int> reel(25, 4);
        reel[P::kOut] = 10;
        sd->currentGenTable = std::make_shared<std::vector<std::vector<int>>>(5, reel);
        sd->cancelGenTable = StageSceneData::Grid(5, reel);
        sd->arrDivFirstNS = std::make_shared<std::vector<int>>(5, 100);
        sd->arrDivCancelHit = std::vector<int>(5, 100);
        sd->distNSRef = reel;
        sd->distTableNS = std::vector<int>(25, 1);
        for (int d = 0; d < 10; ++d) Picture(std::to_string(d));
        Picture("home");
        Picture("visitor");
        for (auto [ev, name] : {std::pair{EnumEvent::EvMs_Plot1, "out"},
                                {EnumEvent::EvMs_Plot2, "homerun"},
                                {EnumEvent::EvMs_Plot3, "win"},
                                {EnumEvent::EvMs_Plot4, "draw"},
                                {EnumEvent::EvMs_Plot5, "lose"},
                                {EnumEvent::EvMs_Plot6, "single"},
                                {EnumEvent::EvMs_Plot7, "double"},
                                {EnumEvent::EvMs_Plot8, "triple"},
                                {EnumEvent::EvNg_ActionBonus, "actionBonus"},
                                {EnumEvent::Ev_StartBonus, "startBonus"},
                                {EnumEvent::EvTop_CoinChange, "coinChange"},
                                {EnumEvent::EvSpinBar_ButtonOff, "buttonOff"}})
            Hear(ev, name);
    }

    void Picture(const std::string& name) {
        engine::Sprite s;
        s.name = name;
        sd->imageDic.Add(name, s);
    }
    engine::SpriteRenderer* Cell(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        engine::GameObject::Create(name + "tens", go)->AddComponent<engine::SpriteRenderer>();
        go->SetActive(false);
        return go->AddComponent<engine::SpriteRenderer>();
    }

    // The plot with its scene parts; the tuning is applied when given, and "Init" is sent.
    P* Build(const char* tuning = nullptr, bool init = true) {
        engine::GameObject* obj = engine::GameObject::Create("Plot");
        obj->SetActive(false);
        P* p = obj->AddComponent<P>();
        pay = engine::GameObject::Create("Pay", obj)->AddComponent<Pay_Std>();
        p->payModule = pay.get();
        p->winBonusCount = 7;
        p->baseRunTime = 0.1f;
        p->batterAppearTime = 0.1f;
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* go = engine::GameObject::Create("runner" + std::to_string(i), obj);
            p->runner.emplace_back(go->AddComponent<engine::SpriteRenderer>());
            p->runnerAni.emplace_back(go->AddComponent<engine::Animator>());
            go->SetActive(false);
        }
        for (int i = 0; i < 2; ++i)
            p->outLight.emplace_back(engine::GameObject::Create("out" + std::to_string(i), obj));
        for (int i = 0; i < 4; ++i) {
            p->homeScore.emplace_back(Cell("home" + std::to_string(i), obj));
            p->visitorScore.emplace_back(Cell("visitor" + std::to_string(i), obj));
        }
        p->homeTotalScore = Cell("homeTotal", obj);
        p->visitorTotalScore = Cell("visitorTotal", obj);
        p->homeLight = engine::GameObject::Create("homeLamp", obj);
        p->visitorLight = engine::GameObject::Create("visitorLamp", obj);
        p->turnAni = engine::GameObject::Create("turn", obj)->AddComponent<engine::Animator>();
        p->turnRenderer = p->turnAni->gameObject()->AddComponent<engine::SpriteRenderer>();
        p->offense.name = "offense";
        p->defense.name = "defense";
        p->messageRenderer = engine::GameObject::Create("message", obj)->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* gauge = engine::GameObject::Create("gauge", obj);
        for (int i = 0; i < 5; ++i) engine::GameObject::Create("level" + std::to_string(i), gauge);
        p->gaugeParent = gauge->transform();
        p->coinAnim = engine::GameObject::Create("coin", obj)->AddComponent<engine::Animator>();
        p->coinAnim->gameObject()->SetActive(false);
        p->plotCoinText = engine::GameObject::Create("coinText", obj)->AddComponent<engine::Text>();
        obj->SetActive(true);
        e.RunFrames(1);
        sd->plotExternalString = tuning ? tuning : "";
        EventBag::Invoke(EnumEvent::EvPl_ExternalData);
        if (init) p->Init();
        return p;
    }
    // Waits until the batter is up and makes it ready, as its appear animation does.
    static bool Ready(P* p, engine::Engine& eng) {
        if (!eng.RunUntil([&] { return p->isBatterAppear; }, 600)) return false;
        p->SetIsReady();
        return true;
    }
    // The next game's batter up and ready, after the board was cleared.
    static bool NextGame(P* p, engine::Engine& eng) {
        return eng.RunUntil([&] { return !p->isBatterAppear; }, 600) && Ready(p, eng);
    }
    // One spin whose last reel shows `symbol` in the middle row: the pay check, then the plot's play, then
    // a second for the field; the runners' animations report each base they reach.
    void Spin(P* p, int symbol) {
        sd->pLastResultSymbol[4] = {9, symbol, 9};
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
        const std::vector<int> before = p->activeRunner;
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
        for (int r : before)
            for (int step = 0; step < 3 && Active(p, r) && RunnerStateOf(p, r) < std::min(p->Bases(r), 3); ++step)
                p->RunnerPosition(r);
        e.RunFor(1);
        if (!p->isBonus) p->SetIsReady();
    }
    static bool Active(P* p, int r) {
        return std::find(p->activeRunner.begin(), p->activeRunner.end(), r) != p->activeRunner.end();
    }
    static int RunnerStateOf(P* p, int r) {
        const auto it = std::find(p->activeRunner.begin(), p->activeRunner.end(), r);
        const auto pos = static_cast<std::size_t>(it - p->activeRunner.begin());
        return pos < p->runnerState.size() ? p->runnerState[pos] : 0;
    }
    // A saved game: runners' bases, the inning and side at bat, the runs per inning, the outs.
    static Json Game(std::vector<int> runners, int inning, bool home, std::vector<int> homeRuns,
                     std::vector<int> visitorRuns, int outs = 0, bool bonus = false) {
        return Json{{"runner", runners}, {"inning", inning}, {"homePoints", homeRuns}, {"visitPoints", visitorRuns},
                    {"homeTurn", home},  {"outCount", outs}, {"isBonus", bonus}};
    }
    // The plot brought back from a saved game, its batter up and ready.
    P* Restore(const Json& game, const char* tuning = nullptr) {
        Lib::UtilPrefs::SetString("200_0_plot", game.dump());
        sd->plotString = R"({"level": 0})";
        P* p = Build(tuning);
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        EXPECT_TRUE(Ready(p, e));
        return p;
    }
    [[nodiscard]] static Json Record() { return Lib::JsonText::Parse(Lib::UtilPrefs::GetString("200_0_plot", "{}")); }
    [[nodiscard]] int OutWeight() const { return (*sd->currentGenTable)[4][P::kOut]; }

    engine::Ref<Pay> pay;
};

constexpr const char* kPlain = R"({"loseRate": 0.5, "drawRate": 1, "scoreGap": 3, "incOutCnt": 1, "decOutCnt": 1,
    "decOut9": 1, "stInning": [5, 2, 2, 2, 2, 2]})";
constexpr const char* kSteps = R"({"loseRate": 0.5, "drawRate": 1, "scoreGap": 3, "incOutCnt": 1, "decOutCnt": 1,
    "decOut9": 1, "stInning": [2, 2, 2, 2, 2, 2],
    "newStep": {"stInning": [[2, 3, 4], [5, 6, 7]], "decOut9": 4, "nTbm": [9, 8], "bigCnt": 3}})";

// ----- State, saving and lifecycle -----

TEST_F(Plot_BaseBallTest, AFirstLoadWaitsForTheStageAndStartsAtTheFirstStartWithNoRuns) {
    sd->loadCompleted = false;
    P* p = Build(kPlain, false);
    EXPECT_EQ(sd->perOneSymbols, (std::vector<int>{15, 16, 17, 18, 19}));
    EXPECT_EQ(p->reel5Orig.size(), 25u);
    EXPECT_EQ(p->reel5DivOrig, 100);
    p->homeScores = {1, 2, 3, 4};
    p->Init();
    e.RunFor(1);
    EXPECT_FALSE(p->isBatterAppear);
    sd->loadCompleted = true;
    ASSERT_TRUE(Ready(p, e));
    e.RunFor(1);
    // Half-inning 5: the home half of inning 2.
    EXPECT_EQ(p->currentInning, 2);
    EXPECT_TRUE(p->homeOffence);
    EXPECT_EQ(p->homeScores, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(p->homeLight->activeSelf());
    EXPECT_FALSE(p->visitorLight->activeSelf());
    for (int i = 0; i < 4; ++i) {
        const auto n = static_cast<std::size_t>(i);
        EXPECT_EQ(p->visitorScore[n]->gameObject()->activeSelf(), i <= 2) << i;
        EXPECT_EQ(p->homeScore[n]->gameObject()->activeSelf(), i <= 2) << i;
        if (i <= 2) EXPECT_EQ(p->visitorScore[n]->color(), engine::Color::white()) << i;
        if (i < 2) EXPECT_EQ(p->homeScore[n]->color(), engine::Color::white()) << i;
    }
    // Only the cell of the half-inning in play blinked, and stays marked now the batter is up.
    EXPECT_EQ(p->homeScore[2]->color(), StageKernel::Baseball::kMarked);
    EXPECT_EQ(p->turnRenderer->sprite().name, "offense");
    EXPECT_EQ(p->runner[0]->sprite().name, "home");
    EXPECT_EQ(p->activeRunner, (std::vector<int>{0}));
}

TEST_F(Plot_BaseBallTest, TheTuningSetsTheStartFromTheStepTableOrThePlainOne) {
    struct Case {
        const char* name;
        const char* tuning;
        int nStep;
        int inning;
        bool home;
    };
    const std::vector<Case> cases{
        {"plain start 5", kPlain, -1, 2, true},
        {"step 4 of 2 rows of 3", kSteps, 4, 3, false}, // [1][1] = 6
        {"step 5", kSteps, 5, 3, true},                 // [1][2] = 7
        {"past the table", kSteps, 6, 1, false},
        {"step mode off", kSteps, -1, 1, false},
        // A step part without a step table keeps what stood (here inning 3, home at bat), not "stInning".
        {"no step table", R"({"stInning": [5], "newStep": {"scoreGap": 4}})", 0, 3, true},
        // An empty step table: the start follows the step start, 2.
        {"empty step table", R"({"stInning": [5], "newStep": {"stInning": []}})", 0, 1, false},
        // A start past the last inning's home half is held there.
        {"past the last inning", R"({"stInning": [9]})", -1, 3, true},
    };
    for (const Case& c : cases) {
        sd->nStep = c.nStep;
        P* p = Build(nullptr, false);
        p->currentInning = 3;
        p->homeOffence = true;
        sd->plotExternalString = c.tuning;
        EventBag::Invoke(EnumEvent::EvPl_ExternalData);
        EXPECT_EQ(p->currentInning, c.inning) << c.name;
        EXPECT_EQ(p->homeOffence, c.home) << c.name;
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
    sd->nStep = 0;
    P* p = Build(kSteps, false);
    EXPECT_EQ(sd->bigStep, 2);
    EXPECT_EQ(sd->subStep, 3);
    EXPECT_EQ(p->nDecOut9, 4);
    EXPECT_EQ(sd->nTbm, (std::vector<int>{9, 8}));
    EXPECT_EQ(sd->bigCnt, 3);
}

TEST_F(Plot_BaseBallTest, ATuningWithoutItsKeysKeepsTheValuesAndSaysSo) {
    engine::LogCapture log;
    P* p = Build(R"({"loseRate": 0.25, "stInning": []})", false);
    EXPECT_FLOAT_EQ(p->loseRate, 0.25f);
    EXPECT_FLOAT_EQ(p->drawRate, 1);
    EXPECT_EQ(p->stInning, (std::vector<int>(6, 2)));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stage 200 plot tuning.drawRate: missing"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stage 200 plot tuning.stInning: empty"));
}

TEST_F(Plot_BaseBallTest, AResetAdvancesTheStepAndLeavesStepModePastTheTable) {
    sd->nStep = 4;
    P* p = Restore(Game({1}, 2, false, {1, 1, 0, 0}, {2, 0, 3, 0}, 1), kSteps);
    ASSERT_EQ(p->totalVisitorScore, 5);
    sd->winTable = {1, 2};
    sd->spinCounts = {3, 4};
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_FALSE(Lib::UtilPrefs::HasKey("200_0_plot"));
    EXPECT_TRUE(p->runnerState.empty());
    EXPECT_TRUE(sd->spinCounts.empty());
    ASSERT_TRUE(NextGame(p, e));
    EXPECT_EQ(sd->nStep, 5);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("200_nstep", 99), 5);
    EXPECT_EQ(p->currentInning, 3); // step 5: half-inning 7
    EXPECT_TRUE(p->homeOffence);
    EXPECT_EQ(p->totalVisitorScore, 0);
    EXPECT_EQ(p->visitScores, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(p->outCount, 0);
    EXPECT_FALSE(p->outLight[0]->activeSelf());
    EXPECT_EQ(sd->winTable, (std::vector<int>{1, 2}));

    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    ASSERT_TRUE(e.RunUntil([&] { return p->currentInning == 1; }, 600));
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("200_nstep", 99), -1);
    EXPECT_TRUE(sd->winTable.empty());
    EXPECT_FALSE(p->homeOffence);
}

TEST_F(Plot_BaseBallTest, ALostPickGameAboveLevelZeroKeepsTheStep) {
    sd->nStep = 1;
    sd->bonusGameLevel = 2;
    sd->winBonusGame = false;
    P* p = Restore(Game({}, 3, true, {0, 0, 0, 0}, {0, 0, 0, 0}), kSteps);
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    ASSERT_TRUE(e.RunUntil([&] { return p->currentInning == 1; }, 600));
    EXPECT_EQ(sd->nStep, 1);
    EXPECT_FALSE(Lib::UtilPrefs::HasKey("200_nstep"));
    EXPECT_FALSE(p->homeOffence);
}

TEST_F(Plot_BaseBallTest, ARestartWithoutAStepStartTakesTheLevelsStart) {
    sd->bonusGameLevel = 2;
    P* p = Restore(Game({}, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}));
    p->stInning = {2, 2, 5};
    p->stepInning = -1;
    p->StartCoroutine(p->RestartCor());
    ASSERT_TRUE(e.RunUntil([&] { return p->currentInning == 2; }, 600));
    EXPECT_TRUE(p->homeOffence);
}

TEST_F(Plot_BaseBallTest, TheSavedFormsCarryTheirOwnKeys) {
    P* p = Restore(Game({2, 1}, 2, true, {1, 0, 2, 0}, {0, 3, 0, 0}, 1));
    sd->bonusGameLevel = 2;
    p->ExportPlot();
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const Json plot = Lib::JsonText::Parse(sd->plotString);
    EXPECT_EQ(plot["level"], 2);
    EXPECT_EQ(plot["outCnt"], 1);
    EXPECT_FALSE(plot.contains("outCount"));
    EXPECT_FALSE(plot.contains("isBonus"));
    const Json record = Record();
    EXPECT_EQ(record["outCount"], 1);
    EXPECT_EQ(record["isBonus"], false);
    EXPECT_EQ(record["runner"], (std::vector<int>{2, 1}));
    EXPECT_EQ(record["homePoints"], (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(record["homeTurn"], true);
    EXPECT_EQ(record["inning"], 2);
}

TEST_F(Plot_BaseBallTest, EveryRestorePathGivesItsLoadingShareOnce) {
    struct Case {
        const char* name;
        const char* record; // none: no preference
        const char* plotString;
        bool restored;
    };
    const std::vector<Case> cases{
        {"no record", nullptr, R"({"level": 0})", false},
        {"no plot string", R"({"inning": 3, "homeTurn": true, "homePoints": [1, 1, 1, 1]})", "", false},
        {"a record that does not read", "{not json", R"({"level": 0})", false},
        {"a record", R"({"inning": 3, "homeTurn": true, "homePoints": [1, 1, 1, 1]})", R"({"level": 0})", true},
    };
    for (const Case& c : cases) {
        Lib::UtilPrefs::RemoveKey("200_0_plot");
        if (c.record) Lib::UtilPrefs::SetString("200_0_plot", c.record);
        sd->plotString = c.plotString;
        progress = 0;
        reports.clear();
        P* p = Build();
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        // A game is up on every path: restored, or new.
        ASSERT_TRUE(Ready(p, e)) << c.name;
        e.RunFor(1);
        EXPECT_FLOAT_EQ(progress, 0.2f) << c.name;
        EXPECT_EQ(p->currentInning, c.restored ? 3 : 1) << c.name;
        EXPECT_EQ(p->totalHomeScore, c.restored ? 4 : 0) << c.name;
        EXPECT_EQ(Reported("stage 200 plot import error"), std::string(c.name) == "a record that does not read")
            << c.name;
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_BaseBallTest, ARecordThatPartlyReadsRestoresTheRestAndSaysSo) {
    engine::LogCapture log;
    Json game = Game({0, 3, 7, 2, 1, 1}, 5, false, {1, -2}, {1, 2, 3, 4}, 5);
    game["homeTurn"] = "yes";
    P* p = Restore(game);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "stage 200 plot record: restored without homeTurn"));
    EXPECT_EQ(p->currentInning, 3);
    EXPECT_FALSE(p->homeOffence);
    EXPECT_EQ(p->homeScores, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(p->outCount, 2); // held at the two out lamps
    EXPECT_TRUE(p->outLight[1]->activeSelf());
    // The batter's 0 is left out; three runners at most stand on base, none past third.
    EXPECT_EQ(p->runnerState, (std::vector<int>{3, 3, 2}));
    EXPECT_EQ(p->Bases(1), 3);
    EXPECT_EQ(p->Bases(2), 2);
    EXPECT_EQ(p->currentBatter, 3);
    EXPECT_EQ(p->activeRunner, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(p->totalVisitorScore, 10);
    EXPECT_EQ(p->totalHomeScore, 1);
}

TEST_F(Plot_BaseBallTest, ARestoredPendingBonusAsksForThePickGameUnlessThePickGameIsBack) {
    P* p = Restore(Game({}, 3, false, {4, 0, 0, 0}, {1, 0, 0, 0}, 0, true));
    sd->stageSceneState |= SS::Es_BonusReady;
    e.RunFrames(2);
    EXPECT_EQ(sd->bonusPay, 7);
    EXPECT_EQ(Heard("actionBonus"), 1);
    EXPECT_TRUE(p->isBonus);
    engine::Engine::Get().Destroy(p->gameObject());
    e.RunFrames(1);

    events.clear();
    sd->bonusPay = 0;
    sd->stageSceneState |= SS::Es_BonusGame;
    sd->bonusSaveState.emplace();
    sd->bonusSaveState->lv = 9;
    P* q = Restore(Game({}, 3, false, {4, 0, 0, 0}, {1, 0, 0, 0}, 0, true));
    e.RunFrames(2);
    EXPECT_FALSE(q->isBonus);
    EXPECT_EQ(Heard("actionBonus"), 0);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.3f})); // the saved level, held at the last row
}

TEST_F(Plot_BaseBallTest, AnOpenPopupHoldsTheGameStartUntilItCloses) {
    gd().topState |= Lib::EnumTopState::Es_Popup;
    P* p = Build();
    e.RunFor(3);
    EXPECT_FALSE(p->isBatterAppear);
    gd().topState &= ~Lib::EnumTopState::Es_Popup;
    EXPECT_TRUE(Ready(p, e));
}

TEST_F(Plot_BaseBallTest, AGonePlotHearsNothingAndItsPayStepPaysNothing) {
    P* p = Restore(Game({1}, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}));
    ASSERT_FALSE(pay->GetPay.empty());
    const auto multiPay = pay->GetPay.back();
    // The pay step is the stage's pay module's, which may run after the plot is gone.
    engine::Engine::Get().Destroy(p->gameObject());
    e.RunFrames(1);
    sd->stageSceneState |= SS::Es_FS;
    sd->payList = {5};
    sd->betPerLine = 10;
    sd->pLastResultSymbol[4] = {9, 22, 9};
    sd->SetTotalPay(0);
    multiPay();
    EXPECT_EQ(sd->TotalPay(), 0);
    sd->pLastResultSymbol[4] = {9, P::kCoin, 9};
    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    EXPECT_EQ(sd->TotalPay(), 0);
}

// ----- Plays, runs, outs and reel tuning -----

TEST_F(Plot_BaseBallTest, TheOutWeightIsWrittenIntoEveryTableOfTheFifthReel) {
    // The visitors bat leading by 4: two more outs' weight.
    P* p = Restore(Game({}, 1, false, {0, 0, 0, 0}, {4, 0, 0, 0}, 2));
    EXPECT_EQ(OutWeight(), 12);
    EXPECT_EQ(sd->distNSRef[P::kOut], 12);
    EXPECT_EQ(sd->cancelGenTable[4][P::kOut], 12);
    EXPECT_EQ(sd->distTableNS[P::kOut], 12);
    EXPECT_EQ((*sd->arrDivFirstNS)[4], 102);
    EXPECT_EQ(sd->arrDivCancelHit[4], 102);
    EXPECT_EQ(sd->distTableNS[3], 1); // the bag is not refilled while the side bats on
    // The outcome holds the out: with the third out coming, the weight is for the home side, 4 behind.
    sd->genReady = true;
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_EQ(OutWeight(), 8);
    EXPECT_EQ((*sd->arrDivFirstNS)[4], 98);
    EXPECT_EQ(sd->distTableNS[3], 4); // the bag refilled from its reference
    // Without the out in the outcome the weight stays for the side at bat.
    sd->genReady = false;
    p->ChangeOutRate(false);
    EXPECT_EQ(OutWeight(), 12);
}

TEST_F(Plot_BaseBallTest, InTheHomeHalfOfTheLastInningEachOutLowersTheOutWeight) {
    sd->nStep = 0; // the step tuning: dec9 4
    Restore(Game({}, 3, true, {1, 0, 0, 0}, {1, 0, 0, 0}, 1), kSteps);
    sd->genReady = true;
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_EQ(OutWeight(), 10 - 2 * 4);
    EXPECT_EQ(sd->arrDivCancelHit[4], 92);
}

TEST_F(Plot_BaseBallTest, APendingBonusTunesNoOutWeightAndMarksTheBonus) {
    sd->stageSceneState |= SS::Es_BonusGame; // the resume waits
    P* p = Restore(Game({}, 1, false, {0, 0, 0, 0}, {6, 0, 0, 0}, 0, true));
    ASSERT_TRUE(p->isBonus);
    (*sd->currentGenTable)[4][P::kOut] = 33;
    sd->genReady = true;
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_EQ(OutWeight(), 33);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_BonusNext));
}

TEST_F(Plot_BaseBallTest, ACoinRowPaysOnceAndMultipliersPayOnlyInFreeSpins) {
    sd->jsonRule_Line.lineNS.push_back(Line({0, 0, 0, 1, 2})); // line 3 meets reel 4 in row 1 too
    sd->allPlayLineData = {0, 3};
    sd->betPerLine = 2.5f;
    P* p = Restore(Game({}, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}));
    sd->pLastResultSymbol[4] = {P::kCoin, P::kCoin, 9};
    sd->SetTotalPay(10);
    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    EXPECT_EQ(p->reelPosition, (std::vector<int>{1}));
    EXPECT_EQ(sd->TotalPay(), 14); // 2 x 2 for the one row, though two lines reach it

    // The multiplier pay reads the last reel at the line's own row there: 22 doubles line 0 (row 1).
    sd->allPlayLineData = {0};
    sd->betPerLine = 10;
    sd->payList = {5};
    sd->pLastResultSymbol[4] = {9, 22, 9};
    ASSERT_FALSE(pay->GetPay.empty());
    const auto multiPay = pay->GetPay.back();
    sd->SetTotalPay(0);
    multiPay();
    EXPECT_EQ(sd->TotalPay(), 0);
    sd->stageSceneState |= SS::Es_FS;
    multiPay();
    EXPECT_EQ(sd->TotalPay(), 100);
    sd->payList = {3};
    sd->betPerLine = 0.7f;
    sd->pLastResultSymbol[4] = {9, 24, 9};
    sd->SetTotalPay(0);
    multiPay();
    EXPECT_EQ(sd->TotalPay(), 8); // 4 x 2.1, truncated
}

TEST_F(Plot_BaseBallTest, APlayBeforeTheBatterIsUpIsIgnoredButACoinIsKept) {
    P* p = Restore(Game({}, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}));
    p->isReady = false;
    sd->pLastResultSymbol[4] = {9, P::kOut, 9};
    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    EXPECT_EQ(p->outCount, 0);
    EXPECT_EQ(p->spinCount, 1);
    sd->pLastResultSymbol[4] = {9, P::kCoin, 9};
    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    EXPECT_EQ(p->coinPosition, (std::vector<int>{1}));
    EventBag::Invoke(EnumEvent::EvPl_HighlightAction);
    EXPECT_TRUE(p->coinPosition.empty());
    EXPECT_EQ(p->spinCount, 2);
}

TEST_F(Plot_BaseBallTest, AHomeRunScoresTheRunnersInTheOrderOfTheirDistance) {
    // Runners on third (figure 0) and first (figure 1); the batter is figure 2.
    P* p = Restore(Game({3, 1}, 1, false, {0, 0, 0, 0}, {0, 0, 0, 0}));
    ASSERT_EQ(p->currentBatter, 2);
    events.clear();
    sd->pLastResultSymbol[4] = {9, P::kHomeRun, 9};
    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    std::vector<int> runs;
    for (int i = 0; i < 5; ++i) {
        e.RunFor(0.1);
        runs.push_back(p->totalVisitorScore);
    }
    // Third scores after one base's run, first after three, the batter after four.
    EXPECT_EQ(runs, (std::vector<int>{1, 1, 2, 3, 3}));
    EXPECT_EQ(p->visitScores[1], 3);
    EXPECT_EQ(p->inningScore, 3);
    EXPECT_EQ(Heard("homerun"), 1);
    EXPECT_EQ(p->messageRenderer->sprite().name, p->homerun.name);
    EXPECT_TRUE(p->runnerState.empty());
    EXPECT_EQ(Record()["visitPoints"], (std::vector<int>{0, 3, 0, 0}));
    e.RunFor(1);
    EXPECT_EQ(p->currentBatter, 3);
    EXPECT_EQ(p->activeRunner, (std::vector<int>{3}));
}

TEST_F(Plot_BaseBallTest, AWalkOffDoubleBringsNoBatterAndTheRunThatPutsHomeAheadWins) {
    // The home half of inning 3, the visitors ahead 3 to 2, runners on second and third.
    P* p = Restore(Game({2, 3}, 3, true, {2, 0, 0, 0}, {3, 0, 0, 0}));
    ASSERT_EQ(p->totalHomeScore, 2);
    events.clear();
    Spin(p, P::kDouble);
    EXPECT_EQ(Heard("win"), 1);
    EXPECT_EQ(p->totalHomeScore, 4);
    EXPECT_EQ(p->currentBatter, 2); // no next batter came up
    EXPECT_TRUE(p->isBonus);
    EXPECT_EQ(Heard("act:1000:0"), 1);
    EXPECT_EQ(Record()["isBonus"], true);
}

TEST_F(Plot_BaseBallTest, TheVisitorsThirdOutInTheLastInningEndsTheGameOnlyWithHomeAhead) {
    struct Case {
        int home, visitor;
        bool won;
    };
    for (const Case c : {Case{3, 2, true}, Case{2, 3, false}, Case{2, 2, false}}) {
        events.clear();
        P* p = Restore(Game({}, 3, false, {c.home, 0, 0, 0}, {c.visitor, 0, 0, 0}, 2));
        Spin(p, P::kOut);
        EXPECT_EQ(Heard("win"), c.won ? 1 : 0) << c.home << ":" << c.visitor;
        EXPECT_EQ(p->isBonus, c.won);
        // Otherwise the home half is played.
        EXPECT_EQ(p->homeOffence, !c.won);
        EXPECT_EQ(p->currentInning, 3);
        EXPECT_EQ(Heard("lose") + Heard("draw"), 0);
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_BaseBallTest, OutsLightTheirLampsAndTheThirdChangesSidesIntoTheNextInning) {
    P* p = Restore(Game({1}, 1, true, {0, 2, 0, 0}, {1, 0, 0, 0}, 1));
    Spin(p, P::kOut);
    EXPECT_EQ(p->outCount, 2);
    EXPECT_TRUE(p->outLight[1]->activeSelf());
    EXPECT_EQ(p->messageRenderer->sprite().name, p->out2.name);
    EXPECT_EQ(Record()["outCount"], 2);
    EXPECT_EQ(p->currentBatter, 1); // the same figure bats again
    Spin(p, P::kOut);
    // The home half of inning 1 is over: the visitors bat in inning 2.
    EXPECT_EQ(p->currentInning, 2);
    EXPECT_FALSE(p->homeOffence);
    EXPECT_EQ(p->outCount, 0);
    EXPECT_FALSE(p->outLight[0]->activeSelf());
    EXPECT_TRUE(p->visitorLight->activeSelf());
    EXPECT_FALSE(p->homeLight->activeSelf());
    EXPECT_TRUE(p->runnerState.empty());
    EXPECT_EQ(p->activeRunner, (std::vector<int>{2}));
    EXPECT_FALSE(p->runnerAni[0]->gameObject()->activeSelf());
    // The home cell of the inning played turns white; the new visitor cell starts at 0.
    EXPECT_EQ(p->homeScore[1]->color(), engine::Color::white());
    EXPECT_EQ(p->visitorScore[2]->sprite().name, "0");
    EXPECT_TRUE(p->visitorScore[2]->gameObject()->activeSelf());
    EXPECT_EQ(p->turnRenderer->sprite().name, "defense");
    EXPECT_EQ(Record()["inning"], 2);
    EXPECT_EQ(Record()["homeTurn"], false);
}

// ----- Game end, rewards and the bonus -----

TEST_F(Plot_BaseBallTest, ALossOrADrawPaysItsShareBeforeItShowsAndANewGameStarts) {
    struct Case {
        int home, visitor;
        const char* event;
        int paid;
    };
    for (const Case c : {Case{1, 2, "lose", 3500}, Case{2, 2, "draw", 7000}}) {
        events.clear();
        gd().usr.uInfo.coin = 100;
        P* p = Restore(Game({2}, 3, true, {c.home, 0, 0, 0}, {c.visitor, 0, 0, 0}, 2));
        sd->pLastResultSymbol[4] = {9, P::kOut, 9};
        EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
        ASSERT_TRUE(e.RunUntil([&] { return p->coinAnim->gameObject()->activeSelf(); }, 60)) << c.event;
        // Shown with the coins already the player's and no game left to bring back.
        EXPECT_EQ(gd().usr.uInfo.coin, 100 + c.paid) << c.event;
        EXPECT_FALSE(Lib::UtilPrefs::HasKey("200_0_plot")) << c.event;
        EXPECT_EQ(p->plotCoinText->text(), Lib::UtilString::BigMoneyFormat(c.paid, 1)) << c.event;
        ASSERT_TRUE(NextGame(p, e)) << c.event;
        EXPECT_EQ(Heard(c.event), 1);
        EXPECT_EQ(Heard("coinChange"), 1) << c.event;
        EXPECT_EQ(gd().evTop_CoinChange, static_cast<float>(c.paid));
        EXPECT_EQ(gd().usr.uInfo.coin, 100 + c.paid) << c.event;
        EXPECT_EQ(p->currentInning, 1) << c.event;
        EXPECT_FALSE(p->homeOffence) << c.event;
        EXPECT_EQ(p->totalHomeScore + p->totalVisitorScore, 0) << c.event;
        EXPECT_FALSE(p->isBonus);
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_BaseBallTest, AGameKilledAfterItsConsolationPaysNothingAgain) {
    gd().usr.uInfo.coin = 0;
    P* p = Restore(Game({}, 3, true, {0, 0, 0, 0}, {1, 0, 0, 0}, 2));
    sd->pLastResultSymbol[4] = {9, P::kOut, 9};
    EventBag::Invoke(EnumEvent::EvNgPa_GetPay);
    EventBag::Invoke(EnumEvent::EvRgPl_Action);
    ASSERT_TRUE(e.RunUntil([&] { return gd().usr.uInfo.coin > 0; }, 60));
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    engine::Engine::Get().Destroy(p->gameObject());
    e.RunFrames(1);
    // The next start: the stage still holds its plot string, the game is gone.
    P* q = Build();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    ASSERT_TRUE(Ready(q, e));
    EXPECT_EQ(q->currentInning, 1);
    EXPECT_EQ(q->outCount, 0);
    Spin(q, P::kOut);
    EXPECT_EQ(gd().usr.uInfo.coin, 3500);
}

TEST_F(Plot_BaseBallTest, AWinAsksForTheBonusStepOrTheTopLevel) {
    struct Case {
        int level;
        const char* act;
    };
    for (const Case c : {Case{3, "act:1000:0"}, Case{4, "act:5000:0"}}) {
        events.clear();
        sd->bonusGameLevel = c.level;
        P* p = Restore(Game({}, 3, false, {3, 0, 0, 0}, {2, 0, 0, 0}, 2));
        Spin(p, P::kOut);
        EXPECT_EQ(Heard(c.act), 1) << c.level;
        EXPECT_EQ(Heard("act:1000:0") + Heard("act:5000:0"), 1) << c.level;
        EXPECT_EQ(sd->bonusPay, 7);
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_BaseBallTest, AWinDuringAutoPlayIsArmedByTheNextCheckAndKeptAcrossAQuit) {
    P* p = Restore(Game({}, 3, false, {3, 0, 0, 0}, {2, 0, 0, 0}, 2));
    sd->stageSceneState |= SS::Es_Auto;
    events.clear();
    Spin(p, P::kOut);
    EXPECT_EQ(Heard("win"), 1);
    EXPECT_EQ(Heard("buttonOff"), 1);
    EXPECT_EQ(Heard("actionBonus"), 0);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_EQ(p->spinCount, 0);
    // The third out wrote no game, but the win keeps its bonus.
    EXPECT_EQ(Record()["isBonus"], true);
    // The next spin plays nothing and its check arms the bonus.
    Spin(p, P::kSingle);
    EXPECT_TRUE(p->runnerState.empty());
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageSceneState, SS::Es_BonusNext));
}

TEST_F(Plot_BaseBallTest, TheWinMessageWaitsForTheBoardButNotForever) {
    P* p = Restore(Game({}, 3, false, {3, 0, 0, 0}, {2, 0, 0, 0}, 2));
    p->messageAni = engine::GameObject::Create("board")->AddComponent<engine::Animator>(); // never idle
    events.clear();
    Spin(p, P::kOut);
    EXPECT_EQ(Heard("buttonOff"), 0);
    e.RunFor(10);
    EXPECT_EQ(Heard("buttonOff"), 1);
    EXPECT_EQ(p->messageRenderer->sprite().name, p->winSprite.name);
}

TEST_F(Plot_BaseBallTest, TheEnginesBonusStartWaitsWhileTheStageCannotRunIt) {
    struct Case {
        const char* name;
        SS state, pre;
        HS hit;
        int fsCnt;
        bool starts;
    };
    const std::vector<Case> cases{
        {"a scatter outside free spins", SS::Es_Play, SS::Es_None, HS::Es_ScatterCurrent, 5, false},
        {"a spin running", SS::Es_Play | SS::Es_Spin, SS::Es_None, HS::Es_None, 5, false},
        {"free spins without spins left", SS::Es_Play, SS::Es_FS, HS::Es_None, 0, false},
        {"free spins with spins left", SS::Es_Play, SS::Es_FS, HS::Es_None, 1, true},
        {"an idle stage", SS::Es_Play, SS::Es_None, HS::Es_None, 0, true},
    };
    for (const Case& c : cases) {
        events.clear();
        sd->bonusGameLevel = 5; // past the rows of selPer: the last row
        sd->stageSceneState |= SS::Es_BonusGame;
        P* p = Restore(Game({}, 3, false, {3, 0, 0, 0}, {2, 0, 0, 0}, 0, true));
        sd->stageSceneState = c.state;
        sd->preState = c.pre;
        sd->hitState = c.hit | HS::Es_BonusHit;
        sd->fsCnt = c.fsCnt;
        sd->currentSelPer = {};
        EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
        e.RunFor(1);
        EXPECT_EQ(p->isBonus, !c.starts) << c.name;
        EXPECT_EQ(Heard("startBonus"), c.starts ? 1 : 0) << c.name;
        if (c.starts) {
            EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.3f})) << c.name;
            EXPECT_FALSE(HasFlag(sd->stageSceneState, SS::Es_Play)) << c.name;
            EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit)) << c.name;
        }
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
        sd->bonusSaveState.reset();
    }
}

TEST_F(Plot_BaseBallTest, ThePickGameWaitsForABigWinAndItsHighlights) {
    sd->stageSceneState |= SS::Es_BonusGame;
    P* p = Restore(Game({}, 3, false, {3, 0, 0, 0}, {2, 0, 0, 0}, 0, true));
    sd->stageSceneState = SS::Es_Play | SS::Es_Bigwin | SS::Es_HitAni;
    static const StageSceneData::Grid cells;
    sd->effectQueue.push_back(&cells);
    events.clear();
    Hear(EnumEvent::EvEp_StopHighlight, "stopHighlight");
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(4);
    EXPECT_EQ(Heard("startBonus"), 0);
    sd->stageSceneState &= ~SS::Es_Bigwin;
    e.RunFor(1);
    EXPECT_EQ(Heard("stopHighlight"), 1);
    EXPECT_EQ(Heard("startBonus"), 1);
    EXPECT_FALSE(HasFlag(sd->stageSceneState, SS::Es_HitAni));
    EXPECT_FALSE(p->isBonus);
}

// ----- A whole game -----

TEST_F(Plot_BaseBallTest, AGameIsPlayedSavedRestoredMidwayAndWonIntoThePickGame) {
    P* p = Build(kPlain);
    // kPlain starts in the home half of inning 2; this game starts at the top of inning 1.
    p->stInning = {2, 2, 2, 2, 2, 2};
    sd->plotExternalString.clear();
    engine::Engine::Get().Destroy(p->gameObject());
    e.RunFrames(1);
    p = Build();
    ASSERT_TRUE(Ready(p, e));
    // The visitors: a single, a two-run homer, three outs.
    for (int s : {P::kSingle, P::kHomeRun, P::kOut, P::kOut, P::kOut}) Spin(p, s);
    ASSERT_TRUE(p->homeOffence);
    EXPECT_EQ(p->totalVisitorScore, 2);
    // The home side: a triple, a single that scores it, two outs; the runner stands on first.
    for (int s : {P::kTriple, P::kSingle, P::kOut, P::kOut}) Spin(p, s);
    EXPECT_EQ(p->totalHomeScore, 1);
    EXPECT_EQ(p->runnerState, (std::vector<int>{1}));

    // The stage saves and the app stops; the next start restores the game.
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotString)["outCnt"], 2);
    const int batter = p->currentBatter;
    engine::Engine::Get().Destroy(p->gameObject());
    e.RunFrames(1);
    progress = 0;
    p = Build();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    ASSERT_TRUE(Ready(p, e));
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EXPECT_EQ(p->currentInning, 1);
    EXPECT_TRUE(p->homeOffence);
    EXPECT_EQ(p->outCount, 2);
    EXPECT_EQ(p->totalHomeScore, 1);
    EXPECT_EQ(p->totalVisitorScore, 2);
    EXPECT_EQ(p->Bases(0), 1);
    EXPECT_EQ(p->currentBatter, 1);
    EXPECT_NE(p->currentBatter, batter); // the figures are numbered again from 0
    EXPECT_TRUE(p->outLight[1]->activeSelf());
    EXPECT_EQ(p->homeTotalScore->sprite().name, "1");
    EXPECT_EQ(p->visitorTotalScore->sprite().name, "2");

    // A two-run homer puts home ahead 3 to 2; innings 2 and the top of 3 go without runs.
    Spin(p, P::kHomeRun);
    EXPECT_EQ(p->totalHomeScore, 3);
    for (int i = 0; i < 9; ++i) Spin(p, P::kOut);
    ASSERT_EQ(p->currentInning, 3);
    ASSERT_FALSE(p->homeOffence);
    events.clear();
    for (int i = 0; i < 3; ++i) Spin(p, P::kOut);
    // The visitors' third out decides it: the home side wins without its half.
    EXPECT_EQ(Heard("win"), 1);
    EXPECT_TRUE(p->isBonus);
    EXPECT_EQ(Heard("actionBonus"), 1);
    EXPECT_EQ(Heard("act:1000:0"), 1);
    EXPECT_EQ(sd->bonusPay, 7);
    EXPECT_EQ(Record()["isBonus"], true);

    // The engine's bonus action starts the pick game; its end brings a new game.
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(1);
    EXPECT_EQ(Heard("startBonus"), 1);
    EXPECT_FALSE(p->isBonus);
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    ASSERT_TRUE(NextGame(p, e));
    EXPECT_FALSE(Lib::UtilPrefs::HasKey("200_0_plot"));
    EXPECT_EQ(p->currentInning, 1);
    EXPECT_FALSE(p->homeOffence);
    EXPECT_EQ(p->totalHomeScore + p->totalVisitorScore, 0);
    EXPECT_EQ(p->activeRunner, (std::vector<int>{0}));
    EXPECT_EQ(OutWeight(), 10);
}

TEST_F(Plot_BaseBallTest, ALongSeededRunKeepsTheBoardTheRecordAndTheRunnersInStep) {
    engine::Engine::Get().random().InitState(200);
    P* p = Build();
    ASSERT_TRUE(Ready(p, e));
    int games = 0;
    for (int spin = 0; spin < 400; ++spin) {
        const int symbol = P::kHomeRun + engine::Engine::Get().random().Range(0, 5);
        const int ended = Heard("lose") + Heard("draw");
        Spin(p, symbol);
        if (p->isBonus) {
            EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
            e.RunFor(1);
            EventBag::Invoke(EnumEvent::Ev_ResetPlot);
            ASSERT_TRUE(NextGame(p, e)) << spin;
            ++games;
            continue;
        }
        if (Heard("lose") + Heard("draw") > ended) {
            ASSERT_TRUE(Ready(p, e)) << spin; // a loss or a draw started a new game
            ASSERT_EQ(p->totalHomeScore + p->totalVisitorScore, 0) << spin;
            ++games;
            continue;
        }
        ASSERT_LE(p->outCount, 2) << spin;
        ASSERT_LE(p->runnerState.size(), 3u) << spin;
        ASSERT_EQ(p->activeRunner.size(), p->runnerState.size() + 1) << spin;
        for (int b : p->runnerState) ASSERT_TRUE(b >= 1 && b <= 3) << spin;
        const int last = p->currentInning;
        ASSERT_EQ(p->totalVisitorScore, StageKernel::Baseball::Runs(p->visitScores, last)) << spin;
        ASSERT_EQ(p->totalHomeScore, StageKernel::Baseball::Runs(p->homeScores, p->homeOffence ? last : last - 1))
            << spin;
        if (spin == 200) {
            // Midway the app stops and the game comes back as it stood.
            EventBag::Invoke(EnumEvent::Ev_ExportPlot);
            const std::vector<int> runners = p->runnerState, home = p->homeScores, visitor = p->visitScores;
            const int outs = p->outCount, inning = p->currentInning;
            const bool side = p->homeOffence;
            engine::Engine::Get().Destroy(p->gameObject());
            e.RunFrames(1);
            p = Build();
            EventBag::Invoke(EnumEvent::Ev_ImportPlot);
            ASSERT_TRUE(Ready(p, e));
            EXPECT_EQ(p->runnerState, runners);
            EXPECT_EQ(p->homeScores, home);
            EXPECT_EQ(p->visitScores, visitor);
            EXPECT_EQ(p->outCount, outs);
            EXPECT_EQ(p->currentInning, inning);
            EXPECT_EQ(p->homeOffence, side);
        }
    }
    EXPECT_GT(games, 3);
}

// The stage's analytics service recording what the plot sends.
class Plot_BaseBallAnalyticsTest : public Plot_BaseBallTest {
protected:
    Plot_BaseBallAnalyticsTest() {
        auto svc = std::make_unique<platform::LocalAnalyticsAuthService>(platform::MainThreadQueue::Shared(),
                                                                         (dir_ / "events.jsonl").string());
        service = svc.get();
        platform::AnalyticsAuthService::SetCurrent(std::move(svc));
        platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        gd().dependencyStatus = 0;
    }
    ~Plot_BaseBallAnalyticsTest() override { platform::AnalyticsAuthService::SetCurrent(nullptr); }
    // Each event as name:label=value, its label being the third parameter.
    [[nodiscard]] std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& ev : service->Unflushed()) {
            if (ev.parameters.size() < 3) continue;
            const auto& p = ev.parameters[2];
            const auto* n = std::get_if<long long>(&p.value);
            out.push_back(ev.name + ":" + p.name + "=" + (n ? std::to_string(*n) : "?"));
        }
        return out;
    }
    platform::LocalAnalyticsAuthService* service = nullptr;
};

TEST_F(Plot_BaseBallAnalyticsTest, AGameEndReportsItsSpinsAndMarginOnlyOutsideStepMode) {
    for (const int step : {-1, 0}) {
        sd->nStep = step;
        const std::size_t before = Sent().size();
        P* p = Restore(Game({}, 3, true, {1, 0, 0, 0}, {2, 0, 0, 0}, 2));
        Spin(p, P::kSingle);
        Spin(p, P::kOut);
        const std::vector<std::string> all = Sent();
        const std::vector<std::string> sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        if (step == -1) EXPECT_EQ(sent, (std::vector<std::string>{"plot:bonusStart=2", "plot:lose=-1"}));
        else EXPECT_TRUE(sent.empty());
        EXPECT_EQ(p->spinCount, 0) << step;
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
