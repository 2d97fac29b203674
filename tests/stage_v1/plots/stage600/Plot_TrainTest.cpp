#include "stage_v1/plots/stage600/Plot_Train.h"

#include <atomic>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/Engine.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/plots/framework/PlotFixture.h"
#include "stage_v1/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kGuest = 12;

// A small train stage of our own: a platform at the origin, the train picture at local x 3 (where guests
// walk to), guests walking 60 units a second, a pool "collectPool" with guest figures, three car kinds of
// two cars each, four levels of 2 to 5 guests and 1 to 4 paying cars, and a step table that gives the
// train bonus a base of 12,345 coins on step 0.
class Plot_TrainTest : public PlotHubFixture {
protected:
    Plot_TrainTest() {
        sd->gameId = 600;
        sd->nStep = -1;
        sd->stageClassLevel = 1;
        sd->bigSelPer = {0.3f, 0.7f};
        sd->payRate = {0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
        gd().usr.uInfo.lev = 1;
        Hear(EnumEvent::Ev_SaveStateLocal, "save");
        Hear(EnumEvent::EvBnNg_PlayBonusEn, "bonusEnd");
        Hear(EnumEvent::EvCa_PlaySt, "countUp");
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        engine::GameObject* poolObj = engine::GameObject::Create("collectPool");
        pool = poolObj->AddComponent<engine::SpawnPool>();
        engine::GameObject* shelf = engine::GameObject::Create("shelf");
        shelf->SetActive(false);
        engine::GameObject* g = engine::GameObject::Create("guestFigure", shelf);
        g->AddComponent<engine::SpriteRenderer>();
        g->AddComponent<engine::Animator>();
        EXPECT_TRUE(pool->AddTemplateObject(Plot_Train::guestName, g));
        engine::Engine::Get().Destroy(shelf);
    }

    static constexpr const char* kTuning = R"({"guestRange": [40, 30, 20, 10], "guestCnt": [2, 3, 4, 5],
        "numTrain": [1, 2, 3, 4], "maxPer": 0.5, "diffPer": 0.25})";

    // The plot on its own object, with the stage's parts it reads; the tuning is applied when given.
    Plot_Train* Build(const char* tuning = kTuning) {
        engine::GameObject* obj = engine::GameObject::Create("Plot");
        obj->SetActive(false);
        Plot_Train* s = obj->AddComponent<Plot_Train>();
        engine::GameObject* platform = engine::GameObject::Create("platform", obj);
        s->progress = platform->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* picture = engine::GameObject::Create("train", obj);
        picture->transform()->SetLocalPosition({3, 0, 0});
        s->train = picture->AddComponent<engine::SpriteRenderer>();
        s->guestCountText = engine::GameObject::Create("count", obj)->AddComponent<engine::Text>();
        s->moneyText = engine::GameObject::Create("money", obj)->AddComponent<engine::Text>();
        s->fsResultMoney = engine::GameObject::Create("fsMoney", obj)->AddComponent<engine::Text>();
        s->fsResultFormulaText = engine::GameObject::Create("fsFormula", obj)->AddComponent<engine::Text>();
        s->maxSerialGuestAppear = {2, 2, 2, 2};
        s->fsMultiplier = {1, 2, 3, 4};
        s->symbolId = {21, 22, 23, 24};
        s->movePerSecond = 60;
        s->collectTime = 0.1f;
        s->trainSpeed = 120;
        for (int i = 0; i < 4; ++i) {
            s->upgradeTrain.emplace_back(engine::GameObject::Create("badge" + std::to_string(i), obj));
            s->currentLevel.emplace_back(engine::GameObject::Create("marker" + std::to_string(i), obj));
        }
        engine::GameObject* root = engine::GameObject::Create("trainRoot", obj);
        s->trainRoot = root->transform();
        engine::GameObject* loco = engine::GameObject::Create("loco", root);
        loco->transform()->SetLocalPosition({2, 0, 0}); // where the new train stops
        s->firstTrainAni = loco->AddComponent<engine::Animator>();
        s->firstTrainSpr = loco->AddComponent<engine::SpriteRenderer>();
        s->trainObjects.resize(4);
        for (int k = 1; k < 4; ++k)
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* car = engine::GameObject::Create("car" + std::to_string(k) + std::to_string(i),
                                                                     root);
                Train* t = car->AddComponent<Train>();
                t->width = 1;
                s->trainObjects[std::size_t(k)].SetItem(i, t);
            }
        s->trainBodySprite.assign(4, std::vector<engine::Sprite>(4));
        obj->SetActive(true);
        e.RunFrames(1);
        sd->plotExternalString = tuning ? tuning : "";
        EventBag::Invoke(EnumEvent::EvPl_ExternalData);
        return s;
    }

    // One spin that collects `cells` guests: the reel group's collect list, then its plot action.
    void Spin(int cells) {
        auto& list = sd->resultCollectSlots[kGuest];
        list.clear();
        for (int i = 0; i < cells; ++i)
            list.emplace_back(engine::GameObject::Create("cell" + std::to_string(i))->AddComponent<FakeBonusGame>());
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    // Spins until `count` guests have boarded (each spin's guest boards before the next spin).
    void Board(Plot_Train* s, int count) {
        while (s->currentGuestCount < count && !s->isBonus) {
            const int before = s->currentGuestCount;
            Spin(1);
            ASSERT_TRUE(e.RunUntil([&] { return s->currentGuestCount > before || s->isBonus; }, 600));
        }
    }
    [[nodiscard]] Json Record(int room = 1) const {
        return Lib::JsonText::Parse(Lib::UtilPrefs::GetString("600_" + std::to_string(room) + "_plot", "{}"));
    }
    void StepBase(int base) {
        sd->nStep = 0;
        sd->subStep = 1;
        sd->bigStep = 1;
        sd->nTbm = {base};
    }
    static void CountUpEnds() { EventBag::Invoke(EnumEvent::EvCa_PlayEn); }

    engine::Ref<engine::SpawnPool> pool;
};

// ----- Appearance -----

TEST_F(Plot_TrainTest, TheAppearanceCheckFollowsItsRunsOnTheFirstReelOnly) {
    struct Case {
        const char* name;
        bool isAppear;
        std::vector<bool> answers;
    };
    const std::vector<Case> cases{
        // Two guests in a row, then the third is refused and starts a run without guests.
        {"comes up every spin", true, {true, true, false, true, true, false}},
        // Three decisions in a row without a guest: the fourth forces one in.
        {"never comes up", false, {false, false, false, true, false, false, false, true}},
    };
    for (const Case& c : cases) {
        Plot_Train* s = Build();
        std::vector<bool> seen;
        for (std::size_t i = 0; i < c.answers.size(); ++i) seen.push_back(s->AppearCheck(c.isAppear, 0));
        EXPECT_EQ(seen, c.answers) << c.name;
        const int appear = s->currentGuestAppear, none = s->currentGuestNoAppear;
        EXPECT_FALSE(s->AppearCheck(true, 1)) << c.name;
        EXPECT_FALSE(s->AppearCheck(false, 2)) << c.name;
        EXPECT_EQ(s->currentGuestAppear, appear) << c.name;
        EXPECT_EQ(s->currentGuestNoAppear, none) << c.name;
    }
}

TEST_F(Plot_TrainTest, AForcedAnswerGoesFirstOnceWithoutTouchingTheCounters) {
    Plot_Train* s = Build();
    s->currentGuestNoAppear = 3; // the next normal decision forces a guest in
    s->forcedGuest = true;
    s->guestAppear = false;
    EXPECT_FALSE(s->AppearCheck(false, 0));
    EXPECT_EQ(s->currentGuestNoAppear, 3);
    EXPECT_TRUE(s->AppearCheck(false, 0));
}

TEST_F(Plot_TrainTest, TheInitMessageHandsATrainGeneratorTheLevelSymbolsAndTheCheck) {
    Tarvo::StageScene::RegisterStageV1Components();
    sd->gen = std::make_unique<Gen_Train>(*sd);
    Plot_Train* s = Build();
    s->gameObject()->SendMessage("Init");
    auto* gen = dynamic_cast<Gen_Train*>(sd->gen.get());
    ASSERT_NE(gen, nullptr);
    ASSERT_NE(gen->plot, nullptr);
    EXPECT_EQ(gen->plot->symbolId, (std::vector<int>{21, 22, 23, 24}));
    s->currentGuestNoAppear = 3;
    EXPECT_TRUE(gen->plot->AppearCheck(false, 0));
    engine::Engine::Get().Destroy(s->gameObject());
    e.RunFrames(1);
    EXPECT_EQ(gen->plot, nullptr);
    sd->gen.reset();
}

// ----- Tuning and the guest target -----

TEST_F(Plot_TrainTest, TheTuningDocumentReplacesTheTablesAndTheStepTables) {
    Plot_Train* s = Build(R"({"guestRange": [1, 2, 3, 4], "guestCnt": [6, 7, 8, 9], "numTrain": [2, 2, 2, 2],
        "maxPer": 0.4, "diffPer": 0.1, "newStep": {"guestCnt": [[3, 4], [5, 6], [7, 8]], "tbm": [100, 200],
        "bigCnt": 2, "guestRange": [50, 60, 70, 80]}})");
    EXPECT_EQ(s->guestRanges, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(s->maxGuestCount, (std::vector<int>{6, 7, 8, 9}));
    EXPECT_FLOAT_EQ(s->maxPer, 0.4f);
    EXPECT_EQ(sd->bigStep, 3);
    EXPECT_EQ(sd->subStep, 2);
    EXPECT_EQ(sd->nTbm, (std::vector<int>{100, 200}));
    EXPECT_EQ(sd->bigCnt, 2);
    EXPECT_EQ(s->stepGuestRanges, (std::vector<int>{50, 60, 70, 80}));
}

TEST_F(Plot_TrainTest, AFirstStartChoosesTheTargetStoresTheStepAndWritesALevelZeroRecord) {
    struct Case {
        int nStep, subStep;
        int target;     // -1: no target chosen (it stays at 99)
        int storedStep; // -100: "600_nstep" not written
    };
    const std::vector<Case> cases{
        {-1, 0, 2, -1},   // no steps: the level's target
        {5, 0, 99, -100}, // column 5 is past the four level targets: nothing chosen
        {9, 4, 2, -1},    // column 1; no step table rows: steps end
        {1, 2, 6, 1},     // step 1 of row 0 of the step table
    };
    for (const Case& c : cases) {
        Lib::UtilPrefs::RemoveKey("600_nstep");
        Lib::UtilPrefs::RemoveKey("600_1_plot");
        sd->nStep = c.nStep;
        sd->subStep = c.subStep;
        sd->bigStep = 4;
        Plot_Train* s = Build(c.subStep == 2 ? R"({"guestRange": [40, 30, 20, 10], "guestCnt": [2, 3, 4, 5],
            "numTrain": [1, 2, 3, 4], "maxPer": 0.5, "diffPer": 0.25, "newStep": {"guestCnt": [[5, 6]]}})"
                                             : kTuning);
        sd->subStep = c.subStep;
        s->currentMaxGuestCount = 99;
        s->Init();
        EXPECT_EQ(s->currentMaxGuestCount, c.target == -1 ? 99 : c.target) << c.nStep;
        EXPECT_EQ(Lib::UtilPrefs::GetInt("600_nstep", -100), c.storedStep) << c.nStep;
        const Json r = Record();
        EXPECT_EQ(r["upgradelevel"], 0);
        EXPECT_EQ(r["guestcount"], 0);
        EXPECT_EQ(r["isBigBonus"], false);
        engine::Engine::Get().Destroy(s->gameObject());
        e.RunFrames(1);
    }
}

// ----- Car amounts -----

TEST_F(Plot_TrainTest, TheCarsSplitTheBaseAndThePayoutIsWhatTheCarsShow) {
    struct Case {
        int n;
        std::vector<int> cars;
    };
    // Base 12,345, maxPer 0.5 and diffPer 0.25: the average car A = 12345 / (n + 1).
    const std::vector<Case> cases{
        {1, {3080, 9260}},                   // Cut(A - H), then int(H + A) taking up the rest, cut
        {2, {2050, 4110, 6180}},             // Cut(A - H), Cut(A), then the largest
        {4, {1230, 1850, 2460, 3080, 3720}}, // the pairs around A; the last car absorbs the difference
    };
    for (const Case& c : cases) {
        Plot_Train* s = Build();
        StepBase(12345);
        s->numTrain = {c.n};
        s->BuildTrainMoney();
        EXPECT_EQ(s->trainBonusMoney, c.cars) << c.n;
        // The payout is the sum of the cars, never a total from before the last car's share.
        EXPECT_EQ(s->resultMoney, std::accumulate(c.cars.begin(), c.cars.end(), 0)) << c.n;
    }
}

TEST_F(Plot_TrainTest, AStepPastTheEndOfTheStepTableTakesTheLevelBase) {
    Plot_Train* s = Build();
    sd->nStep = -1;
    const int levelBase = s->BonusBase();
    StepBase(12345);
    sd->bigStep = 3; // steps 0 to 2 are in force, the table holds one entry
    sd->nStep = 2;
    EXPECT_EQ(s->BonusBase(), levelBase);
    sd->nStep = 0;
    EXPECT_EQ(s->BonusBase(), 12345);
}

TEST_F(Plot_TrainTest, TooFewCarKindsStillGiveACar) {
    Plot_Train* s = Build();
    s->trainObjects.resize(2); // one car kind only
    s->usingTrain = {0, 1};
    s->poolStatus.assign(2, 0);
    s->AddTrain();
    EXPECT_EQ(s->usingTrain, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(s->poolStatus[1], 1);
}

// ----- A whole level, saved and restored mid-way -----

TEST_F(Plot_TrainTest, ATrainIsFilledSavedRestoredRiddenAndPaidOnce) {
    engine::Engine::Get().random().InitState(600);
    static constexpr const char* kSteps = R"({"guestRange": [40, 30, 20, 10], "guestCnt": [5, 6, 7, 8],
        "numTrain": [1, 2, 3, 4], "maxPer": 0.5, "diffPer": 0.25,
        "newStep": {"guestCnt": [[2, 3, 4, 5]], "tbm": [12345, 12345, 12345, 12345]}})";
    sd->nStep = 0;
    Plot_Train* s = Build(kSteps);
    s->Init();
    ASSERT_TRUE(e.RunUntil([&] { return Heard("bonusEnd") == 1; }, 600)); // the first train rolled in
    ASSERT_EQ(s->currentMaxGuestCount, 2);
    Board(s, 1);
    EXPECT_EQ(s->guestCountText->text(), "1/2");
    EXPECT_EQ(Record()["guestcount"], 1);

    // The stage is saved and the app stops; the next start restores the level.
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string saved = sd->plotString;
    EXPECT_EQ(Lib::JsonText::Parse(saved)["spincount"], 1);
    engine::Engine::Get().Destroy(s->gameObject());
    e.RunFrames(1);
    Plot_Train* r = Build(kSteps);
    r->Init();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_EQ(r->upgradeLevel, 0);
    EXPECT_EQ(r->currentGuestCount, 1);
    EXPECT_EQ(r->spinCount, 1);
    EXPECT_EQ(r->guestCountText->text(), "1/2");

    // The second guest fills the train in a plain idle stage: the bonus is asked for at once.
    events.clear();
    Board(r, 2);
    ASSERT_TRUE(r->isBonus);
    e.RunFrames(2);
    EXPECT_EQ(Heard("actionBonus"), 1);
    EXPECT_EQ(r->spinCount, 0);

    // The engine's bonus action: the ride, then the payout's count-up, which credits as it starts.
    std::vector<bool> endedAtCredit;
    EventBag::AddListening(EnumEvent::EvCa_PlaySt,
                           [&] { endedAtCredit.push_back(Record()["isBonusEnd"].get<bool>()); });
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    ASSERT_TRUE(e.RunUntil([&] { return Heard("countUp") == 1; }, 3000));
    EXPECT_EQ(r->trainBonusMoney, (std::vector<int>{3080, 9260}));
    EXPECT_EQ(gd().coinAniMoney, 12340);
    EXPECT_EQ(r->totalMoney, 12340);
    EXPECT_EQ(Heard("act:1000:0"), 1);
    EXPECT_EQ(Heard("act:2000:0"), 1);
    // The record said the ride was paid before the count-up credited it.
    EXPECT_EQ(endedAtCredit, (std::vector<bool>{false}));
    EXPECT_EQ(Record()["isBonusEnd"], false);
    EXPECT_EQ(Record()["guestcount"], 0);

    CountUpEnds();
    EXPECT_EQ(r->upgradeLevel, 1);
    EXPECT_EQ(sd->nStep, 1);
    EXPECT_EQ(Record()["upgradelevel"], 1);
    ASSERT_TRUE(e.RunUntil([&] { return Heard("bonusEnd") == 1; }, 1200));
    EXPECT_EQ(r->guestCountText->text(), "0/3"); // step 1 of the step table
}

TEST_F(Plot_TrainTest, AnotherCountUpEndingMovesTheTrainNowhere) {
    Plot_Train* s = Build();
    s->Init();
    ASSERT_TRUE(e.RunUntil([&] { return Heard("bonusEnd") == 1; }, 600));
    s->upgradeLevel = 2;
    CountUpEnds(); // a win's count-up, not the train's payout
    EXPECT_EQ(s->upgradeLevel, 2);
    EXPECT_FALSE(s->isBigBonus);
}

TEST_F(Plot_TrainTest, ARestartAfterTheRideEndedPaysTheRideOnceAndLevelsUpOnce) {
    Lib::UtilPrefs::SetString(
        "600_1_plot", R"({"upgradelevel":1,"guestcount":3,"isBonusEnd":true,"totalMoney":4000,"isBigBonus":false})");
    sd->plotString = R"({"level":1,"guestCnt":3,"guest":[],"spincount":0})";
    Plot_Train* s = Build();
    s->Init();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_EQ(s->resultMoney, 4000);
    EXPECT_EQ(Heard("countUp"), 0); // the credit waits for the loading to end
    ASSERT_TRUE(e.RunUntil([&] { return Heard("countUp") == 1; }, 600));
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EXPECT_EQ(gd().coinAniMoney, 4000);
    EXPECT_EQ(Record()["isBonusEnd"], false);
    CountUpEnds();
    CountUpEnds(); // a second end (another count-up) changes nothing
    EXPECT_EQ(s->upgradeLevel, 2);
}

TEST_F(Plot_TrainTest, TheLastLevelsPayoutLeadsToTheBigBonusAndTheResetStartsTheNextStep) {
    Lib::UtilPrefs::SetString(
        "600_1_plot", R"({"upgradelevel":3,"guestcount":5,"isBonusEnd":true,"totalMoney":100,"isBigBonus":false})");
    sd->plotString = R"({"level":3,"guestCnt":5,"guest":[],"spincount":0})";
    Plot_Train* s = Build(R"({"guestRange": [40, 30, 20, 10], "guestCnt": [2, 3, 4, 5], "numTrain": [1, 2, 3, 4],
        "maxPer": 0.5, "diffPer": 0.25, "newStep": {"guestCnt": [[7, 8], [9, 10]], "tbm": [100, 200]}})");
    sd->nStep = 2; // bigStep 2 x subStep 2: steps 0 to 3
    s->Init();
    for (int k = 0; k < 4; ++k) s->upgradeTrain[std::size_t(k)]->SetActive(true);
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    ASSERT_TRUE(e.RunUntil([&] { return Heard("countUp") == 1; }, 600));
    CountUpEnds();
    EXPECT_EQ(s->upgradeLevel, 0);
    EXPECT_TRUE(s->isBigBonus);
    EXPECT_EQ(Record()["isBigBonus"], true);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(s->upgradeTrain[std::size_t(k)]->activeSelf()) << k;
    // With steps in force and the big bonus due the step advances, the target stays.
    EXPECT_EQ(sd->nStep, 3);
    ASSERT_TRUE(e.RunUntil([&] { return Heard("startBonus") == 1; }, 600));
    EXPECT_EQ(sd->currentSelPer, sd->bigSelPer);
    EXPECT_FLOAT_EQ(sd->currentPayRate, 0.9f);
    // The pick game's end: the last step was 3 of 0..3, so the steps end.
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_FALSE(s->isBigBonus);
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(s->currentMaxGuestCount, 2);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("600_nstep", -100), -1);
}

TEST_F(Plot_TrainTest, TheBigBonusCloseAnnouncesThePickGamesCoinsWithoutCreditingThemAgain) {
    Hear(EnumEvent::EvTop_CoinChange, "coinChange");
    Plot_Train* s = Build();
    gd().usr.uInfo.coin = 5000;
    gd().lastWin = 700; // the pick game's count-up has credited it already
    s->isBigBonus = true;
    s->CloseJackpot();
    e.RunFrames(2);
    EXPECT_EQ(gd().usr.uInfo.coin, 5000);
    EXPECT_EQ(Heard("coinChange"), 1);
}

TEST_F(Plot_TrainTest, ABonusRequestDuringASpinOrOngoingFreeSpinsLeavesTheTrainWaiting) {
    struct Case {
        const char* name;
        SS state, next;
        bool rides;
    };
    const std::vector<Case> cases{
        {"spinning", SS::Es_Spin, SS::Es_None, false},
        {"free spins go on", SS::Es_FS, SS::Es_FS, false},
        {"last free spin", SS::Es_FS, SS::Es_None, true},
        {"idle", SS::Es_Play, SS::Es_None, true},
    };
    for (const Case& c : cases) {
        events.clear();
        Plot_Train* s = Build();
        s->isBonus = true;
        sd->stageState = c.state;
        sd->nextState = c.next;
        EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
        EXPECT_EQ(Heard("act:1000:0"), c.rides ? 1 : 0) << c.name;
        engine::Engine::Get().Destroy(s->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_TrainTest, TheTrainFilledInAutoPlayWaitsReadyAndAsksForNoBonus) {
    Plot_Train* s = Build();
    s->Init();
    ASSERT_TRUE(e.RunUntil([&] { return Heard("bonusEnd") == 1; }, 600));
    sd->stageState |= SS::Es_Auto;
    Board(s, 2);
    e.RunFrames(2);
    EXPECT_TRUE(s->isBonus);
    EXPECT_EQ(Heard("actionBonus"), 0);
    EXPECT_EQ(s->guestCountText->text(), "READY!!");
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    // A spin while the train is full collects no guest.
    Spin(1);
    e.RunFrames(120);
    EXPECT_EQ(s->currentGuestCount, 2);
    EXPECT_TRUE(s->spawnedGuests.empty());
}

TEST_F(Plot_TrainTest, ARestoredLevelWithoutATrainStartsTheLevelAgainAndIsReported) {
    Lib::UtilPrefs::SetString(
        "600_1_plot", R"({"upgradelevel":7,"guestcount":1,"isBonusEnd":false,"totalMoney":0,"isBigBonus":false})");
    sd->plotString = R"({"level":7,"guestCnt":1,"guest":[],"spincount":0})";
    Plot_Train* s = Build();
    s->Init();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_TRUE(Reported("stage 600 plot import error : level 7 has no train"));
    EXPECT_EQ(s->upgradeLevel, 3); // held at the last level, not raised past it
    EXPECT_EQ(s->currentGuestCount, 0);
    EXPECT_FALSE(s->isBigBonus);
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

TEST_F(Plot_TrainTest, ATuningDocumentWithoutItsKeysKeepsTheTables) {
    Plot_Train* s = Build(R"({"guestCnt": [9, 9, 9, 9]})");
    EXPECT_EQ(s->maxGuestCount, (std::vector<int>{9, 9, 9, 9}));
    EXPECT_EQ(s->guestRanges, (std::vector<int>{35, 30, 25, 20}));
    EXPECT_FLOAT_EQ(s->maxPer, 60);
    Plot_Train* t = Build("not json");
    EXPECT_EQ(t->guestRanges, (std::vector<int>{35, 30, 25, 20}));
}

TEST_F(Plot_TrainTest, TheCoinCountReachesItsEndAfterItsDuration) {
    Plot_Train* s = Build();
    s->StartCoroutine(s->CoinGetCor(s->moneyText, 1000, 2345, 0.5f));
    e.RunFrames(1);
    EXPECT_NE(s->moneyText->text(), "3,345");
    e.RunFrames(40);
    EXPECT_EQ(s->moneyText->text(), "3,345");
}

// The stage's own win presenter, which credits a count-up as it starts, and a full train on level 0 whose
// ride pays 12,340 coins (step base 12,345, one car more than numTrain).
class Plot_TrainPayoutTest : public Plot_TrainTest {
protected:
    Plot_Train* FullTrain() {
        sd->betMoney = 100;
        engine::GameObject* go = engine::GameObject::Create("CoinAni");
        go->SetActive(false);
        ca = go->AddComponent<CoinAni_Std>();
        ca->normalMoneyText = engine::GameObject::Create("normalMoney", go)->AddComponent<engine::Text>();
        ca->bigwinAnimator = engine::GameObject::Create("banner", go)->AddComponent<engine::Animator>();
        ca->coinParticle = engine::GameObject::Create("shower", go)->AddComponent<engine::ParticleSystem>();
        ca->bigwinMoneyText = engine::GameObject::Create("bigMoney", go)->AddComponent<engine::Text>();
        ca->closeButton = engine::GameObject::Create("close", go)->AddComponent<engine::Button>();
        go->SetActive(true);
        Lib::UtilPrefs::SetString(
            "600_1_plot", R"({"upgradelevel":0,"guestcount":2,"isBonusEnd":false,"totalMoney":0,"isBigBonus":false})");
        sd->plotString = R"({"level":0,"guestCnt":2,"guest":[],"spincount":3})";
        StepBase(12345);
        sd->bigStep = 4;
        Plot_Train* s = Build(kSteps);
        s->Init();
        gd().usr.uInfo.coin = 1000;
        EventBag::Invoke(EnumEvent::Ev_ImportPlot); // a full train outside free spins: the bonus is asked for
        EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
        EXPECT_TRUE(e.RunUntil([&] { return Heard("countUp") == 1; }, 6000));
        return s;
    }
    // The app stops and starts again with the saved preferences.
    Plot_Train* Restart(Plot_Train* s) {
        engine::Engine::Get().Destroy(s->gameObject());
        e.RunFrames(1);
        Plot_Train* r = Build(kSteps);
        r->Init();
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        e.RunFor(10);
        return r;
    }
    static constexpr const char* kSteps = R"({"guestRange": [40, 30, 20, 10], "guestCnt": [2, 3, 4, 5],
        "numTrain": [1, 2, 3, 4], "maxPer": 0.5, "diffPer": 0.25,
        "newStep": {"guestCnt": [[2, 3, 4, 5]], "tbm": [12345, 12345, 12345, 12345]}})";
    CoinAni_Std* ca = nullptr;
};

TEST_F(Plot_TrainPayoutTest, TheCountUpCreditsTheRideOnceAndItsEndLevelsTheTrainUpOnce) {
    Plot_Train* s = FullTrain();
    EXPECT_EQ(gd().usr.uInfo.coin, 1000 + 12340);
    e.RunFor(20);
    if (ca->isPlaying) ca->CloseBigwin();
    ASSERT_TRUE(e.RunUntil([&] { return s->upgradeLevel == 1; }, 600));
    e.RunFor(5);
    EXPECT_EQ(s->upgradeLevel, 1);
    Plot_Train* r = Restart(s);
    EXPECT_EQ(r->upgradeLevel, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, 1000 + 12340);
}

TEST_F(Plot_TrainPayoutTest, AnAppKilledRightAfterTheCreditDoesNotPayTheRideAgain) {
    Plot_Train* s = FullTrain();
    ASSERT_EQ(gd().usr.uInfo.coin, 1000 + 12340);
    Plot_Train* r = Restart(s);
    EXPECT_EQ(gd().usr.uInfo.coin, 1000 + 12340);
    EXPECT_FALSE(r->PayPending());
}

// ----- Saving -----

TEST_F(Plot_TrainTest, TheStageSaveDropsTheSavedBonusStateOnlyOutsideTheBigBonus) {
    Plot_Train* s = Build();
    for (bool big : {false, true}) {
        sd->bonusSaveState.emplace();
        s->isBigBonus = big;
        EventBag::Invoke(EnumEvent::Ev_ExportPlot);
        EXPECT_EQ(sd->bonusSaveState.has_value(), big) << big;
    }
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotString).begin().key(), "level");
}

TEST_F(Plot_TrainTest, ARestoreWithAFullTrainAsksForTheBonusOrWaitsInFreeSpins) {
    for (bool inFs : {false, true}) {
        Lib::UtilPrefs::SetString(
            "600_1_plot", R"({"upgradelevel":0,"guestcount":2,"isBonusEnd":false,"totalMoney":0,"isBigBonus":false})");
        sd->plotString = R"({"level":0,"guestCnt":2,"guest":[],"spincount":4})";
        sd->stageState = inFs ? SS::Es_FS : SS::Es_Play;
        events.clear();
        Plot_Train* s = Build();
        s->Init();
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        e.RunFrames(2);
        EXPECT_EQ(s->isBonus, inFs) << inFs;
        EXPECT_EQ(Heard("actionBonus"), inFs ? 0 : 1) << inFs;
        EXPECT_EQ(s->guestCountText->text(), inFs ? "READY!!" : "2/2") << inFs;
        EXPECT_EQ(s->usingTrain, (std::vector<int>{0, 1})) << inFs;
        engine::Engine::Get().Destroy(s->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_TrainTest, WalkingGuestsComeBackFromThePlotString) {
    Lib::UtilPrefs::SetString(
        "600_1_plot", R"({"upgradelevel":0,"guestcount":0,"isBonusEnd":false,"totalMoney":0,"isBigBonus":false})");
    sd->plotString = R"({"level":0,"guestCnt":0,"guest":[1.5, 2.5],"spincount":2})";
    Plot_Train* s = Build();
    s->Init();
    EXPECT_EQ(s->movingGuestPos, (std::vector<float>{1.5f, 2.5f}));
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_EQ(s->spawnedGuests.size(), 2u);
    ASSERT_TRUE(e.RunUntil([&] { return s->currentGuestCount == 2; }, 600));
    EXPECT_TRUE(s->isBonus);
}

// ----- Free spins -----

TEST_F(Plot_TrainTest, FreeSpinsPayTheirTotalTimesTheLevelsMultiplier) {
    Plot_Train* s = Build();
    s->upgradeLevel = 1;
    s->Ev_FreeSpin();
    EXPECT_FLOAT_EQ(sd->multiplier, 2);
    sd->fsTotalMoney = 12345;
    s->currentMaxGuestCount = 4;
    s->currentGuestCount = 4;
    s->Ev_FreeSpinEn();
    EXPECT_EQ(sd->fsTotalMoney, 24690);
    EXPECT_EQ(s->fsResultMoney->text(), "12,345");
    EXPECT_EQ(s->fsResultFormulaText->text(), "12,345X2.0=24,690 c");
    EXPECT_FLOAT_EQ(sd->multiplier, 1);
    // The full train follows the free spins.
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_BonusNext));
    s->FSResultAnim();
    ASSERT_TRUE(e.RunUntil([&] { return s->fsResultMoney->text() == "24,690"; }, 120));
}

// ----- Social records -----

TEST_F(Plot_TrainTest, TheSocketThreadReturnsRecordsWhileSpinsAddThem) {
    Plot_Train* s = Build();
    std::atomic<bool> done{false};
    std::thread sender([&] {
        while (!done) s->SocialSendAction();
    });
    for (int i = 0; i < 2000; ++i) s->SocialCheck();
    done = true;
    sender.join();
    s->SocialSendAction();
    EXPECT_TRUE(s->SocialRecords().empty());
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
