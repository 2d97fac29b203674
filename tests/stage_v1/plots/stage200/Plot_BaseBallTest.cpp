#include "stage_v1/plots/stage200/Plot_BaseBall.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/UtilPrefs.h"
#include "engine/object/Engine.h"
#include "stage_v1/cycle/pay/Pay_Std.h"
#include "stage_v1/plots/PlotComponents.h"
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
    [[nodiscard]] static Json Record() { return Json::parse(Lib::UtilPrefs::GetString("200_0_plot", "{}")); }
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
    const Json plot = Json::parse(sd->plotString);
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

} // namespace
} // namespace Tarvo::StageScene::Play::testing
