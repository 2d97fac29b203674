#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/Engine.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "stage_v2/StageV2Components.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;

constexpr int kGuest = 12;

// Stage 600's train on the plot fixture's stage: a platform at the origin, the train picture at local
// x 3 (where guests walk to), guests walking 60 units a second (one unit a frame), a pool "collectPool"
// with guest figures, four levels of 5 to 8 guests and 1 to 4 money cars, and room class 0 with a
// bonus pool of 10,000 coins.
class TrainPlotFixture : public PlotFixture {
protected:
    TrainPlotFixture() {
        sd->nStep = -1;
        sd->stageClassLevel = 0;
        sd->bigSelPer = {0.3f, 0.7f};
        sd->payRate = {0.1f, 0.2f, 0.3f, 0.4f, 0.9f};
        Hear(EnumEvent::Ev_SaveStateLocal, "save");
        Hear(EnumEvent::EvBnNg_PlayBonusEn, "bonusEnd");
        Hear(EnumEvent::EvCa_PlaySt, "countUp");
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        engine::GameObject* poolObj = engine::GameObject::Create("collectPool");
        pool = poolObj->AddComponent<engine::SpawnPool>();
        engine::GameObject* shelf = engine::GameObject::Create("shelf");
        shelf->SetActive(false);
        engine::GameObject* g = engine::GameObject::Create("guestFigure", shelf);
        g->AddComponent<engine::SpriteRenderer>();
        g->AddComponent<engine::Animator>();
        EXPECT_TRUE(pool->AddTemplateObject(Plot600::guestName, g));
        engine::Engine::Get().Destroy(shelf);
    }

    Lib::UserStageClass& Room() {
        auto& classes = sd->userStage->rClass;
        if (classes.empty()) classes.resize(1);
        if (!classes[0]) classes[0].emplace();
        if (!classes[0]->sExt) classes[0]->sExt.emplace();
        return *classes[0];
    }

    Plot600* Build(engine::GameObject* obj = nullptr, bool intro = false) {
        if (!obj) obj = plotObject;
        Plot_Common* common = obj == plotObject ? plot.get() : obj->GetComponent<Plot_Common>();
        PlotData r;
        r.plotCheck = EnumPlotCheck::Collect;
        r.collectSymbolId = {kGuest};
        r.plotAction = EnumPlotAction::Etc;
        r.plotCondition = EnumPlotCondition::Etc;
        r.plotComplete = EnumPlotComplete::Etc;
        r.mc1 = true;
        common->plotData = {r};
        common->st1 = intro;
        Plot600* s = obj->AddComponent<Plot600>();
        engine::GameObject* platform = engine::GameObject::Create("platform", obj);
        s->progress = platform->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* picture = engine::GameObject::Create("train", obj);
        picture->transform()->SetLocalPosition({3, 0, 0});
        s->train = picture->AddComponent<engine::SpriteRenderer>();
        s->guestCountText = engine::GameObject::Create("count", obj)->AddComponent<engine::Text>();
        s->maxGuestCount = {5, 6, 7, 8};
        s->numTrain = {1, 2, 3, 4};
        s->symbolId = {21, 22, 23, 24};
        s->fsMultiplier = {{1.5f, 2, 2.5f, 3}, {2, 3, 4, 5}};
        s->movePerSecond = 60;
        s->collectTime = 0.1f;
        for (int i = 0; i < 4; ++i)
            s->upgradeTrain.emplace_back(engine::GameObject::Create("badge" + std::to_string(i), obj));
        obj->SetActive(true);
        e.RunFrames(1);
        return s;
    }

    // Three car types of two cars each under the train root, and the new train rolled in (the first
    // car behind the absent locomotive).
    void TrainAtStation(Plot600* s) {
        engine::GameObject* root = engine::GameObject::Create("trainRoot", plotObject);
        s->trainRoot = root->transform();
        s->trainObjects.resize(4);
        for (int k = 1; k < 4; ++k)
            for (int i = 0; i < 2; ++i) {
                engine::GameObject* car = engine::GameObject::Create("car" + std::to_string(k) + std::to_string(i),
                                                                     root);
                car->transform()->SetPosition({-5, 0, 0});
                s->trainObjects[std::size_t(k)].SetItem(i, car->AddComponent<Train>());
            }
        s->poolStatus.assign(4, 0);
        s->StartCoroutine(s->PlotStart());
        ASSERT_TRUE(e.RunUntil([&] { return HasFlag(sd->enumStageState, SS::Es_Play); }, 600));
        ASSERT_EQ(s->usingTrain, (std::vector<int>{1}));
    }

    // One spin that collects `cells` guests.
    void Spin(int cells) {
        ClearCollects();
        Collect(kGuest, cells);
        PlotSpin();
    }

    // Whether an error report holding `fragment` went out.
    [[nodiscard]] bool Sent(const std::string& fragment) const {
        for (const auto& r : watch_->reports)
            if (r.find(fragment) != std::string::npos) return true;
        return false;
    }
    static void EvCaEnd() { EventBag::Invoke(EnumEvent::EvCa_PlayEn); }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    engine::Ref<engine::SpawnPool> pool;
};

using Plot600Test = TrainPlotFixture;

// ----- Appearance -----

TEST_F(Plot600Test, TheGuestShowsOnTheFirstReelOnlyAndAfterThreeRefusalsWhateverTheChance) {
    Plot600* s = Build();
    s->currentGuestRange = 0; // the draw never lets it show
    std::vector<bool> seen;
    for (int i = 0; i < 8; ++i) seen.push_back(s->AppearCheck(false, 0));
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, true, false, false, false, true}));
    for (int reel = 1; reel < 5; ++reel) EXPECT_FALSE(s->AppearCheck(true, reel)) << reel;
    // Reels 2 to 5 neither count as a refusal.
    EXPECT_EQ(s->currentGuestNoAppear, 0);
}

TEST_F(Plot600Test, ASuccessfulDrawClearsTheRefusalsAndAnArmedDecisionGoesFirstOnce) {
    Plot600* s = Build();
    s->currentGuestNoAppear = 2;
    s->currentGuestRange = 100; // every draw lets it show
    EXPECT_TRUE(s->AppearCheck(false, 0));
    EXPECT_EQ(s->currentGuestNoAppear, 0);
    s->forcedGuest = true;
    s->guestAppear = false;
    EXPECT_FALSE(s->AppearCheck(false, 0));
    EXPECT_FALSE(s->forcedGuest);
    EXPECT_TRUE(s->AppearCheck(false, 0));
}

TEST_F(Plot600Test, TheInitMessageHandsTheGeneratorTheLevelSymbolsAndTheCheck) {
    Tarvo::StageScene_v2::RegisterStageV2Components();
    Plot600* s = Build();
    sd->gen = std::make_unique<Gen_Std>(*sd);
    plotObject->SendMessage("Init");
    auto* gen = dynamic_cast<Gen_Std*>(sd->gen.get());
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->wildSymbolId, (std::vector<int>{21, 22, 23, 24}));
    ASSERT_TRUE(gen->AppearCheck);
    s->currentGuestRange = 100;
    EXPECT_TRUE(gen->AppearCheck(false, 0));
    EXPECT_FALSE(gen->AppearCheck(false, 1));
    sd->gen.reset();
}

TEST_F(Plot600Test, ATrainMachineGeneratorReadsThePlotUntilThePlotIsGone) {
    Tarvo::StageScene_v2::RegisterStageV2Components();
    Plot600* s = Build();
    sd->gen = std::make_unique<Gen_Train>(*sd);
    plotObject->SendMessage("Init");
    auto* gen = dynamic_cast<Gen_Train*>(sd->gen.get());
    ASSERT_NE(gen, nullptr);
    ASSERT_NE(gen->plot, nullptr);
    EXPECT_EQ(gen->plot->symbolId, (std::vector<int>{21, 22, 23, 24}));
    s->currentGuestRange = 100;
    ASSERT_TRUE(gen->plot->AppearCheck);
    EXPECT_TRUE(gen->plot->AppearCheck(false, 0));
    engine::Engine::Get().Destroy(plotObject);
    e.RunFrames(1);
    EXPECT_EQ(gen->plot, nullptr);
    // The hook of a plot that is gone answers no.
    EXPECT_FALSE(gen->AppearCheck(false, 0));
    sd->gen.reset();
}

// ----- Guests -----

TEST_F(Plot600Test, OneGuestWalksPerSpinAndBoardsOnArrival) {
    Plot600* s = Build();
    s->SetExternal();
    ASSERT_EQ(s->currentMaxGuestCount, 5);
    s->currentGuestCount = 2;
    Spin(3); // three guests on the reels make one figure
    ASSERT_TRUE(e.RunUntil([&] { return s->currentGuestCount == 3; }, 600));
    EXPECT_EQ(RowAt(0).gaugeCurrent, 3);
    EXPECT_EQ(s->guestCountText->text(), "3/5");
    EXPECT_TRUE(s->spawnedGuests.empty());
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_FALSE(s->isComplete);
    e.RunFrames(120);
    EXPECT_EQ(s->currentGuestCount, 3);
}

TEST_F(Plot600Test, TheCollectedIconFliesToThePlatformAndGoesBackHiddenWhereItWas) {
    Plot600* s = Build();
    s->SetExternal();
    engine::GameObject* holder = engine::GameObject::Create("iconHolder", plotObject);
    engine::GameObject* flyer = engine::GameObject::Create("flyer", holder);
    flyer->SetActive(false);
    s->guestCollect = engine::GameObject::Create("icon", flyer)->AddComponent<engine::SpriteRenderer>();
    engine::Sprite head;
    head.name = "guest0";
    s->guestSprite = {head};
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    s->guestStartPosition = {-4, 1, 0};
    Spin(1);
    e.RunFrames(3);
    EXPECT_TRUE(flyer->activeSelf());
    EXPECT_EQ(flyer->transform()->parent(), camera->transform());
    EXPECT_EQ(s->guestCollect->sprite().name, "guest0");
    e.RunFrames(12);
    EXPECT_FALSE(flyer->activeSelf());
    EXPECT_EQ(flyer->transform()->parent(), holder->transform());
    EXPECT_FLOAT_EQ(flyer->transform()->localScale().x, 1.0f);
}

TEST_F(Plot600Test, AWalkHeldByAPopupResumesWhenItCloses) {
    Plot600* s = Build();
    s->SetExternal();
    Spin(1);
    ASSERT_TRUE(e.RunUntil([&] { return !s->spawnedGuests.empty(); }, 600));
    gd().topState = gd().topState | Lib::EnumTopState::Es_Popup;
    e.RunFrames(300);
    EXPECT_EQ(s->currentGuestCount, 0);
    gd().topState = Lib::EnumTopState::Es_None;
    EXPECT_TRUE(e.RunUntil([&] { return s->currentGuestCount == 1; }, 600));
}

TEST_F(Plot600Test, TheLastGuestCompletesTheTrainAndAGuestArrivingAfterwardsDoesNotCount) {
    Plot600* s = Build();
    s->SetExternal();
    gd().language = "JA";
    sd->enumStageState = SS::Es_Play | SS::Es_Auto;
    s->currentGuestCount = 4;
    Spin(1);
    ASSERT_TRUE(e.RunUntil([&] { return s->isComplete; }, 600));
    e.RunFrames(2);
    EXPECT_EQ(s->currentGuestCount, 5);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_TRUE(HasFlag(sd->enumStageState, SS::Es_PlotStop));
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_EQ(s->guestCountText->text(), "出発準備");
    // A complete train takes no more guests.
    Spin(1);
    e.RunFrames(200);
    EXPECT_EQ(s->currentGuestCount, 5);
    EXPECT_TRUE(s->spawnedGuests.empty());
}

TEST_F(Plot600Test, AnArrivalAtAFullTrainReturnsTheFigureWithoutCounting) {
    Plot600* s = Build();
    s->SetExternal();
    Spin(1);
    ASSERT_TRUE(e.RunUntil([&] { return !s->spawnedGuests.empty(); }, 600));
    s->currentGuestCount = 5; // full while the guest walks, as after a restore
    ASSERT_TRUE(e.RunUntil([&] { return s->spawnedGuests.empty(); }, 600));
    EXPECT_EQ(s->currentGuestCount, 5);
    EXPECT_EQ(pool->SpawnedCount(), 0);
}

// ----- Car money -----

struct MoneyCase {
    int bm, n;
    float maxPer, diffPer;
    std::vector<int> cars;
};

TEST_F(Plot600Test, CarMoneyIsSymmetricAroundTheAverageCarAndAddsUpToAboutThePool) {
    const MoneyCase cases[] = {
        // src 6172: 2468.8 -> 2468 -> 2460 and 9875.2 -> 9875; the last becomes 12345 + 9875 - 12335 cut.
        {12345, 1, 0.6f, 0.1f, {2460, 9880}},
        // src 24691: 9876 -> 9870, 24691 -> 24600, the pair at 0.5: 37036 -> 37000 and 12345 -> 12300, and
        // 39505; the last becomes 123457 + 39505 - 123275 = 39687 -> 39600.
        {123457, 4, 0.6f, 0.1f, {9870, 12300, 24600, 37000, 39600}},
        {0, 4, 0.6f, 0.1f, {0, 0, 0, 0, 0}},
        // A spread past the average itself still pays no car below 0, nor more than the pool.
        {10000, 1, 1.5f, 0.1f, {0, 10000}},
    };
    for (const MoneyCase& c : cases) {
        engine::SysRandom rnd(5);
        const std::vector<int> cars = Plot600::TrainMoney(c.bm, c.n, c.maxPer, c.diffPer, rnd);
        EXPECT_EQ(cars, c.cars) << c.bm << "/" << c.n;
    }
}

TEST_F(Plot600Test, ShuffledCarsKeepTheTwoCheapestFirstAndTheTwoDearestLast) {
    for (int seed = 0; seed < 20; ++seed) {
        engine::SysRandom rnd(seed);
        const std::vector<int> cars = Plot600::TrainMoney(1000000, 6, 0.6f, 0.1f, rnd);
        ASSERT_EQ(cars.size(), 7u);
        std::vector<int> sorted = cars;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(cars[0], sorted[0]);
        EXPECT_EQ(cars[1], sorted[1]);
        for (int i = 2; i <= 4; ++i) {
            EXPECT_GE(cars[std::size_t(i)], cars[1]);
            EXPECT_LE(cars[std::size_t(i)], cars[5]);
        }
        EXPECT_LE(std::accumulate(cars.begin(), cars.end(), 0), 1000000);
        for (int v : cars) EXPECT_GE(v, 0);
    }
}

// ----- Cars -----

struct CarCase {
    int types;                 // car types in the pool
    std::vector<int> onScreen; // usingTrain before the car is added
    int expectedType;
    bool overflow;
};

TEST_F(Plot600Test, ANewCarDiffersFromTheLastTwoOrFallsBackToTypeOneWithAReport) {
    const CarCase cases[] = {
        {3, {1, 2}, 3, false},
        {3, {2, 1}, 3, false},
        {3, {0, 3, 2}, 1, false},
        {1, {0, 1}, 1, true}, // one type only: every draw collides
    };
    for (const CarCase& c : cases) {
        watch_->reports.clear();
        Plot600* s = Build();
        s->trainObjects.assign(std::size_t(c.types + 1), TrainArray2D{});
        for (int k = 1; k <= c.types; ++k)
            for (int i = 0; i < 2; ++i)
                s->trainObjects[std::size_t(k)].SetItem(
                    i,
                    engine::GameObject::Create("car" + std::to_string(k) + std::to_string(i))->AddComponent<Train>());
        s->poolStatus.assign(s->trainObjects.size(), 0);
        s->usingTrain = c.onScreen;
        s->trainBonusMoney = {100, 200};
        s->trainCount = 1;
        s->AddTrain();
        ASSERT_EQ(s->usingTrain.size(), c.onScreen.size() + 1);
        EXPECT_EQ(s->usingTrain.back(), c.expectedType);
        EXPECT_EQ(Sent("600 addtrain whilecnt overflow"), c.overflow);
        // Status 0 hands out the second car of the type and turns to the first.
        const Train* car = s->trainObjects[std::size_t(c.expectedType)].Item(1).get();
        EXPECT_EQ(s->lastTrain.get(), car);
        EXPECT_EQ(s->poolStatus[std::size_t(c.expectedType)], 1);
        EXPECT_EQ(car->Money(), 200);
        EXPECT_EQ(s->trainCount, 2);
        plotObject->SetActive(false);
        engine::Engine::Get().Destroy(s);
        e.RunFrames(1);
        plotObject->SetActive(true);
    }
}

TEST_F(Plot600Test, APoolEntryInAnUnknownStateAddsNoCar) {
    Plot600* s = Build();
    s->trainObjects.assign(2, TrainArray2D{});
    for (int i = 0; i < 2; ++i)
        s->trainObjects[1].SetItem(i, engine::GameObject::Create("car" + std::to_string(i))->AddComponent<Train>());
    s->poolStatus = {0, 7};
    s->usingTrain = {0};
    s->AddTrain();
    EXPECT_EQ(s->usingTrain, (std::vector<int>{0}));
    EXPECT_TRUE(s->currentTrains.empty());
    EXPECT_EQ(s->poolStatus[1], 7);
    // The plot action watch is armed for a second instead.
    ASSERT_FALSE(watch_->starts.empty());
    EXPECT_EQ(watch_->starts.back(),
              (StageScene_v2::testing::WatchChannel::Start{Lib::EnumActionState::PlotAction, 1.0f}));
}

// ----- The train bonus -----

TEST_F(Plot600Test, ARideAsksForThePoolThenPaysItsCarsAndTheCountUpEndMovesTheTrainUp) {
    Plot600* s = Build();
    s->SetExternal();
    s->moneyText = engine::GameObject::Create("money", plotObject)->AddComponent<engine::Text>();
    TrainAtStation(s);
    Room().sExt->bm = 12345;
    Room().sInfo.tbm = 1000000;
    s->isComplete = true;
    RowAt(0).isBonus = true;
    acts.clear();
    s->StartCoroutine(s->MoveBonus(RowAt(0)));
    ASSERT_TRUE(e.RunUntil([&] { return Count("countUp") == 1; }, 1200));
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActBonusSelect, Lib::kActBonusCoin}));
    EXPECT_EQ(s->trainBonusMoney, (std::vector<int>{2460, 9880}));
    EXPECT_EQ(s->resultMoney, 12340);
    EXPECT_EQ(s->totalMoney, 12340);
    e.RunFrames(40);
    EXPECT_EQ(s->moneyText->text(), "12,340");
    EXPECT_EQ(gd().lastWin, 12340);
    EXPECT_EQ(gd().coinAniMoney, 12340);
    EXPECT_FALSE(RowAt(0).isBonus);
    EXPECT_FALSE(s->isComplete);
    // 12340 coins at level 12 are 10283 pool units.
    EXPECT_EQ(Room().sInfo.tbm, 1000000 - 10283);
    EXPECT_EQ(s->Level(), 0);
    EXPECT_TRUE(s->PayPending());
    EvCaEnd();
    e.RunFrames(2);
    EXPECT_EQ(s->Level(), 1);
    EXPECT_EQ(Room().sExt->step, 1);
    EXPECT_EQ(RowAt(0).gaugeMax, 6.0f);
    EXPECT_EQ(Count("bonusEnd"), 1);
}

TEST_F(Plot600Test, APopupHoldsTheRideUntilItCloses) {
    Plot600* s = Build();
    s->SetExternal();
    TrainAtStation(s);
    Room().sExt->bm = 10000;
    RowAt(0).isBonus = true;
    s->StartCoroutine(s->MoveBonus(RowAt(0)));
    ASSERT_TRUE(e.RunUntil([&] { return HasFlag(sd->enumStageState, SS::Es_BonusGame); }, 600));
    e.RunFrames(150); // past the ride's start, the cars on their way
    gd().topState = gd().topState | Lib::EnumTopState::Es_Popup;
    e.RunFrames(1);
    ASSERT_FALSE(s->currentTrains.empty());
    const float x = s->currentTrains.front()->position().x;
    e.RunFrames(120);
    EXPECT_EQ(s->currentTrains.front()->position().x, x);
    EXPECT_EQ(Count("countUp"), 0);
    gd().topState = Lib::EnumTopState::Es_None;
    EXPECT_TRUE(e.RunUntil([&] { return Count("countUp") == 1; }, 1200));
}

TEST_F(Plot600Test, TheLastLevelsRideAsksForTheBigBonusAfterItsPayAndTheCountUpEndStartsIt) {
    Plot600* s = Build();
    plot->bonusLevel = 3;
    sd->inStageLevel = 3;
    s->SetExternal();
    TrainAtStation(s);
    Room().sExt->bm = 50000;
    RowAt(0).isBonus = true;
    acts.clear();
    sd->enumStageState |= EnumStageSceneState::Es_Play; // the framework's hand-over leaves the stage in play
    s->StartCoroutine(s->MoveBonus(RowAt(0)));
    ASSERT_TRUE(e.RunUntil([&] { return Count("countUp") == 1; }, 3000));
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActBonusSelect, Lib::kActBonusCoin, Lib::kActBigBonusSelect}));
    // numTrain 4 at the last level: five money cars, every entry handed out once.
    EXPECT_EQ(s->trainBonusMoney.size(), 5u);
    EXPECT_EQ(s->trainCount, 5);
    EXPECT_EQ(s->totalMoney, s->resultMoney);
    EXPECT_LE(s->resultMoney, 50000);
    EXPECT_TRUE(s->isBigBonus);
    // From the payout to the big bonus's start the stage takes no spin, though the count-up's end
    // gives the bar back.
    EXPECT_FALSE(HasFlag(sd->enumStageState, EnumStageSceneState::Es_Play));
    EvCaEnd();
    EXPECT_FALSE(HasFlag(sd->enumStageState, EnumStageSceneState::Es_Play));
    EXPECT_TRUE(e.RunUntil([&] { return Count("startBonus") == 1; }, 400));
    EXPECT_FALSE(HasFlag(sd->enumStageState, EnumStageSceneState::Es_Play));
    EXPECT_EQ(s->Level(), 3);
    EXPECT_EQ(Count("bonusEnd"), 0);
}

TEST_F(Plot600Test, ABonusStartWithoutAFullTrainEndsAtOnce) {
    Build();
    EventBag::Invoke(EnumEvent::EvNgBn_PlayBonusSt);
    e.RunFrames(2);
    EXPECT_EQ(Count("bonusEnd"), 1);
    EXPECT_TRUE(acts.empty());
}

TEST_F(Plot600Test, AnOrdinaryWinsCountUpEndLeavesTheTrainAlone) {
    Plot600* s = Build();
    s->SetExternal();
    EvCaEnd();
    e.RunFrames(2);
    EXPECT_EQ(s->Level(), 0);
    EXPECT_EQ(Count("bonusEnd"), 0);
}

TEST_F(Plot600Test, APayoutRestoredAtTheLastLevelStartsTheBigBonusOnceAndItsResetReturnsToLevelZero) {
    Plot600* s = Build();
    s->SetExternal();
    plot->bonusLevel = 3;
    RowAt(0).isBonus = true; // the ride had ended, its pay not yet settled
    acts.clear();
    s->Import(Json::object({{"guestcount", 0}, {"totalMoney", 500}, {"isBigBonus", false}, {"isComplete", false}}));
    EXPECT_EQ(s->Level(), 3);
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActBonusCoin, Lib::kActBigBonusSelect}));
    EXPECT_EQ(gd().lastWin, 500);
    EXPECT_TRUE(s->isBigBonus);
    EXPECT_FALSE(RowAt(0).isBonus);
    EvCaEnd(); // the big bonus's own payout ends too: nothing more starts
    ASSERT_TRUE(e.RunUntil([&] { return Count("startBonus") >= 1; }, 400));
    e.RunFrames(200);
    EXPECT_EQ(Count("startBonus"), 1);
    EXPECT_EQ(Count("bonusEnd"), 0);
    EXPECT_EQ(sd->currentSelPer, sd->bigSelPer);
    EXPECT_FLOAT_EQ(sd->currentPayRate, 0.9f);
    EXPECT_TRUE(HasFlag(sd->bonusAction, EnumBonusAction::Es_Appear));
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_FALSE(s->isBigBonus);
    EXPECT_EQ(s->Level(), 0);
    EXPECT_EQ(plot->bonusLevel, 0);
    for (const auto& badge : s->upgradeTrain) EXPECT_FALSE(badge->activeSelf());
}

// ----- N-step levels -----

TEST_F(Plot600Test, AnUpgradeAtTheLastStepKeepsTheValuesAndTheNextEndsTheStepMode) {
    Plot600* s = Build();
    sd->nStep = 0;
    s->guestCnt = {2, 3, 4, 9};
    s->stepGuestRanges = {90, 80, 70, 60};
    sd->subStep = 2;
    s->SetExternal();
    EXPECT_EQ(s->currentMaxGuestCount, 2);
    s->Upgrade(); // step 1 of 2: the step values of level 1
    EXPECT_EQ(sd->nStep, 1);
    EXPECT_EQ(s->currentMaxGuestCount, 3);
    EXPECT_EQ(s->currentGuestRange, 80);
    s->Upgrade(); // step 2 = subStep: level 2, values kept
    EXPECT_EQ(sd->nStep, 2);
    EXPECT_EQ(s->Level(), 2);
    EXPECT_EQ(s->currentMaxGuestCount, 3);
    s->Upgrade(); // past subStep: the mode ends for good, level 3's normal values
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
    EXPECT_EQ(s->currentMaxGuestCount, 8);
    EXPECT_EQ(s->currentGuestRange, 20);
}

TEST_F(Plot600Test, TheStepTuningIsReadInTheFirstRoomClassAndItsAbsenceEndsTheStepMode) {
    Plot600* s = Build();
    sd->nStep = 0;
    sd->subStep = 9;
    sd->plotFervoExternalString = R"({"guestCnt":{"a":[2,3,4,5],"v":[4]},"nTbm":{"a":[10,20,30],"v":[3]},)"
                                  R"("bigCnt":3,"guestRange":{"a":[90,80,70,60],"v":[4]}})";
    s->SetExternal();
    EXPECT_EQ(s->guestCnt, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(sd->nTbm, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(sd->subStep, 3);
    EXPECT_EQ(sd->bigCnt, 3);
    EXPECT_EQ(s->currentMaxGuestCount, 2);
    EXPECT_EQ(s->currentGuestRange, 90);
    EXPECT_EQ(sd->nStep, 0);

    // Another room class reads no step tuning: without step guests the mode is over.
    Plot600* t = nullptr;
    {
        engine::GameObject* other = engine::GameObject::Create("Plot2");
        other->SetActive(false);
        other->AddComponent<Plot_Common>();
        plotObject->SetActive(false);
        sd->stageClassLevel = 1;
        sd->userStage->comm.sExt.nStep = 0;
        t = Build(other);
    }
    t->SetExternal();
    EXPECT_TRUE(t->guestCnt.empty());
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
    EXPECT_EQ(t->currentMaxGuestCount, 5);
    EXPECT_EQ(t->currentGuestRange, 35);
}

TEST_F(Plot600Test, ClosingTheBigBonusEndsTheStepModeOfTheFirstRoomClass) {
    Plot600* s = Build();
    Bonus::BonusGame* big = Game("big");
    e.RunFrames(1);
    s->bigbonusGame = big;
    big->coinAniAction = true;
    sd->nStep = 2;
    sd->userStage->comm.sExt.nStep = 2;
    s->CloseJackpot();
    EXPECT_FALSE(big->coinAniAction);
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
}

TEST_F(Plot600Test, TheTuningSetsTheListsAndKeepsWhatItLacks) {
    Plot600* s = Build();
    sd->plotExternalString = R"({"guestCnt":{"a":[4,5,6,7],"v":[4]},"numTrain":{"a":[2,2,3,3],"v":[4]},"maxPer":0.4,)"
                             R"("guestRange":{"a":[1,2],"v":[9]}})";
    s->SetExternal();
    EXPECT_EQ(s->maxGuestCount, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(s->numTrain, (std::vector<int>{2, 2, 3, 3}));
    EXPECT_FLOAT_EQ(s->maxPer, 0.4f);
    EXPECT_FLOAT_EQ(s->diffPer, 0.1f);                             // missing: the fraction in force
    EXPECT_EQ(s->guestRanges, (std::vector<int>{35, 30, 25, 20})); // badly wrapped: kept
    EXPECT_EQ(s->currentMaxGuestCount, 4);
    EXPECT_EQ(RowAt(0).gaugeMax, 4.0f);
}

// ----- Free-spin multiplier -----

TEST_F(Plot600Test, TheFreeSpinTotalIsMultipliedByTheTrainsMultiplierInSinglePrecision) {
    Plot600* s = Build();
    s->fsResultFormulaText = engine::GameObject::Create("formula", plotObject)->AddComponent<engine::Text>();
    s->fsMultiTextUI = engine::GameObject::Create("multi", plotObject)->AddComponent<engine::Text>();
    s->Ev_FreeSpin();
    EXPECT_FLOAT_EQ(sd->multiplier, 1.5f);
    EXPECT_EQ(s->fsMultiTextUI->text(), "x1.5");
    EXPECT_TRUE(s->isfs);
    sd->fsTotalMoney = 12345;
    EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
    EXPECT_EQ(sd->fsTotalMoney, 18517);
    EXPECT_EQ(s->fsoldmoney, 12345);
    EXPECT_EQ(s->fsResultFormulaText->text(), "12,345X1.5=18,517 c");
    EXPECT_FLOAT_EQ(sd->multiplier, 1.0f);
    // The free-spin total's count-up end is not the train's.
    EvCaEnd();
    EXPECT_FALSE(s->isfs);
    EXPECT_EQ(s->Level(), 0);
}

// A run's total is counted up only when it won something: only then is there a count-up end to pass
// over, and a run that won nothing leaves the next end (a train's payout) to the train.
TEST_F(Plot600Test, OnlyARunThatWonSomethingPassesOverTheNextCountUpEnd) {
    struct Case {
        int total;
        bool passesOver;
    };
    Plot600* s = Build();
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        s->Ev_FreeSpin();
        ASSERT_TRUE(s->isfs);
        sd->fsTotalMoney = c.total;
        EventBag::Invoke(EnumEvent::Ev_FreeSpinEn);
        EXPECT_EQ(s->isfs, c.passesOver) << c.total;
    }
}

// ----- Save and restore -----

TEST_F(Plot600Test, ATrainSavedMidWayComesBackWithItsWalkingGuests) {
    Plot600* s = Build();
    s->SetExternal();
    s->currentGuestCount = 3;
    RowAt(0).gaugeCurrent = 3;
    Spin(1);
    ASSERT_TRUE(e.RunUntil(
        [&] { return !s->spawnedGuests.empty() && s->spawnedGuests[0]->transform()->localPosition().x > 0.5f; }, 600));
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const std::string saved = sd->plotString;
    const float x = s->spawnedGuests[0]->transform()->localPosition().x;
    s->WritePosition({});

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    again->AddComponent<Plot_Common>();
    plotObject->SetActive(false);
    Plot600* t = Build(again);
    t->SetExternal();
    sd->plotString = saved;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    e.RunFrames(1);
    EXPECT_EQ(t->currentGuestCount, 3);
    EXPECT_EQ(t->guestCountText->text(), "3/5");
    ASSERT_EQ(t->spawnedGuests.size(), 1u);
    EXPECT_NEAR(t->spawnedGuests[0]->transform()->localPosition().x, x, 1.01f);
    EXPECT_TRUE(e.RunUntil([&] { return t->currentGuestCount == 4; }, 600));
}

TEST_F(Plot600Test, ARestoredFullTrainShowsReadyInsteadOfSpawningGuests) {
    Lib::UtilPrefs::SetString("600_0_guest", "[1.5, 2.0]");
    Plot600* s = Build();
    s->SetExternal();
    s->Import(Json::object({{"guestcount", 5}, {"totalMoney", 0}, {"isBigBonus", false}, {"isComplete", false}}));
    EXPECT_TRUE(s->spawnedGuests.empty());
    EXPECT_TRUE(s->isComplete);
    EXPECT_TRUE(RowAt(0).isBonus);
    EXPECT_EQ(s->guestCountText->text(), "READY!!");
    EXPECT_FALSE(HasFlag(sd->enumStageState, SS::Es_Play));
}

TEST_F(Plot600Test, ARestoreThatCannotRebuildItsGuestsResetsThePlotAndReports) {
    Lib::UtilPrefs::SetString("600_0_guest", "[1.5]");
    Plot600* s = Build();
    s->SetExternal();
    engine::Engine::Get().Destroy(pool->gameObject());
    e.RunFrames(1);
    sd->plotString = "saved text";
    s->Import(Json::object({{"guestcount", 2}, {"totalMoney", 0}, {"isBigBonus", false}, {"isComplete", false}}));
    EXPECT_TRUE(Sent("stage 600 plot import error : "));
    EXPECT_TRUE(Sent("plotstring : saved text"));
    EXPECT_TRUE(s->spawnedGuests.empty());
}

TEST_F(Plot600Test, TheSavedStateHoldsTheFourKeys) {
    Plot600* s = Build();
    s->currentGuestCount = 4;
    s->resultMoney = 777;
    s->isComplete = true;
    const Json o = s->Export();
    EXPECT_EQ(o, Lib::JsonText::Parse(R"({"guestcount":4,"totalMoney":777,"isBigBonus":false,"isComplete":true})"));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
