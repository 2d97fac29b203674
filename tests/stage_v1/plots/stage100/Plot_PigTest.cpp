#include "stage_v1/plots/stage100/Plot_Pig.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/Engine.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = nlohmann::ordered_json;

// A small race stage of our own: the wolf at x 0 (half-width 0.5), the house at x 10 (half-width 1) and a
// pig of half-width 0.5, so the track runs from 0.5 to 9 (8.5 units); four levels; runners walking 10
// track units a second at speed 1; the collect fly time 0.3 s.
class Plot_PigTest : public PlotHubFixture {
protected:
    Plot_PigTest() {
        sd->gameId = 100;
        sd->nStep = -1;
        sd->stageClassLevel = 0;
        sd->selPer = {{0.1f}, {0.2f}, {0.3f}, {0.4f}};
        gd().isFirst = false;
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvSpinBar_ButtonOff, "buttonOff");
    }
    // A runner of half-width `half` (its sprite's x extent is twice that) at local x `x`.
    engine::Animator* Runner(const std::string& name, float x, float half, engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, parent);
        go->transform()->SetLocalPosition({x, 0, 0});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        engine::Sprite s;
        s.name = name;
        s.rect = {0, 0, 400 * half, 100};
        s.pixelsPerUnit = 100;
        r->SetSprite(s);
        r->SetSize({4 * half, 1});
        return go->AddComponent<engine::Animator>();
    }
    Plot_Pig* Build(bool up = true) {
        engine::GameObject* obj = engine::GameObject::Create("Plot");
        obj->SetActive(false);
        Plot_Pig* p = obj->AddComponent<Plot_Pig>();
        p->wolf = Runner("wolf", 0, 0.5f, obj);
        p->pig = Runner("pig", 5, 0.5f, obj);
        p->pigSpr = p->pig->gameObject()->GetComponent<engine::SpriteRenderer>();
        p->house = Runner("house", 10, 1, obj);
        p->houseSpr = p->house->gameObject()->GetComponent<engine::SpriteRenderer>();
        p->pigs.assign(4, engine::Sprite{});
        p->houses.assign(4, engine::Sprite{});
        p->movePerSecond = 10;
        p->spinButton = engine::GameObject::Create("spin", obj)->AddComponent<engine::Button>();
        if (up) {
            obj->SetActive(true);
            e.RunFrames(1);
        }
        return p;
    }
    // One spin: symbol id -> cells, then the reel group's plot action.
    void Spin(std::vector<std::pair<int, int>> symbols) {
        for (auto& [id, list] : sd->resultCollectSlots) list.clear();
        for (auto [id, n] : symbols)
            for (int i = 0; i < n; ++i)
                sd->resultCollectSlots[id].emplace_back(
                    engine::GameObject::Create("cell")->AddComponent<FakeBonusGame>());
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    [[nodiscard]] Json Record() const { return Lib::JsonText::Parse(Lib::UtilPrefs::GetString("100_0_plot", "{}")); }
    static float X(const engine::Ref<engine::Animator>& a) { return a->transform()->localPosition().x; }
    // A race that has walked to its start.
    Plot_Pig* Racing() {
        Plot_Pig* p = Build();
        p->Init();
        EXPECT_TRUE(e.RunUntil([&] { return !p->isRewind && p->wolf->gameObject()->activeSelf(); }, 1200));
        return p;
    }
};

// ----- Set-up and the start walk -----

TEST_F(Plot_PigTest, TheTrackComesFromTheWolfAndTheHouse) {
    Plot_Pig* p = Build();
    EXPECT_FLOAT_EQ(p->wolfWidth, 0.5f);
    EXPECT_FLOAT_EQ(p->pigWidth, 0.5f);
    EXPECT_FLOAT_EQ(p->startPosition, 0.5f);
    EXPECT_FLOAT_EQ(p->endPosition, 9);
    EXPECT_FLOAT_EQ(p->maxLength, 8.5f);
    EXPECT_FLOAT_EQ(p->PigX(20), 0.5f + 8.5f * 0.2f + 0.5f);
    EXPECT_FLOAT_EQ(p->WolfProgress(p->WolfX(37)), 37);
    // The pig symbols became collect symbols of the stage.
    EXPECT_EQ(sd->resultCollect.count(4), 1u);
}

TEST_F(Plot_PigTest, AFreshRaceWalksThePigFromItsHouseToItsStartAndStoresBoth) {
    Plot_Pig* p = Build();
    p->Init();
    EXPECT_FALSE(p->wolf->gameObject()->activeSelf());
    EXPECT_TRUE(p->isRewind);
    EXPECT_EQ(Record()["isRewind"], true);
    ASSERT_TRUE(e.RunUntil([&] { return !p->isRewind; }, 1200));
    EXPECT_FLOAT_EQ(X(p->pig), p->PigX(20));
    EXPECT_FLOAT_EQ(X(p->wolf), 0);
    EXPECT_TRUE(p->wolf->gameObject()->activeSelf());
    EXPECT_EQ(Record()["isRewind"], false);
    EXPECT_FLOAT_EQ(Lib::UtilPrefs::GetFloat("100_0_pig", -1), p->PigX(20));
    EXPECT_FLOAT_EQ(Lib::UtilPrefs::GetFloat("100_0_wolf", -1), 0);
}

TEST_F(Plot_PigTest, AFirstPlayShowsTheTutorialAndItsBetCountsUp) {
    gd().isFirst = true;
    sd->loadCompleted = true;
    Plot_Pig* p = Build();
    p->tutorial = engine::GameObject::Create("tutorial");
    p->tutorial->SetActive(false);
    p->tutorialButton = engine::GameObject::Create("tutorialButton");
    p->tutorialButton->SetActive(false);
    p->tutorialBetText = engine::GameObject::Create("bet")->AddComponent<engine::Text>();
    p->Init();
    EXPECT_TRUE(p->tutorial->activeSelf());
    EXPECT_FALSE(gd().isFirst);
    EXPECT_EQ(Lib::UtilPrefs::GetInt("tutorial", 0), 1);
    ASSERT_TRUE(e.RunUntil([&] { return p->tutorialButton->activeSelf(); }, 600));
    for (const char* expected : {"100", "200", "200"}) {
        p->ChangeBet();
        e.RunFor(1.5f);
        EXPECT_EQ(p->tutorialBetText->text(), expected);
    }
    EXPECT_FALSE(p->isRewind); // the race waits behind the tutorial
    p->CloseTutorial();
    EXPECT_FALSE(p->tutorial->activeSelf());
    EXPECT_TRUE(p->isRewind);
}

// ----- Per spin -----

TEST_F(Plot_PigTest, ThePigMovesByItsLevelsSymbolsAndOnTheBigBonusLevelByAll) {
    struct Case {
        int level;
        float gain; // pig symbols counted x the level's step
    };
    for (const Case c : {Case{1, 2}, Case{3, 3}}) {
        Plot_Pig* p = Racing();
        p->currentPig = c.level;
        p->currentPigMove = 1.5f;
        const float before = p->pigCurrent;
        Spin({{4, 2}, {3, 1}});
        e.RunFor(0.5f);
        EXPECT_FLOAT_EQ(p->pigCurrent, before + 1.5f * c.gain) << c.level;
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_PigTest, TheWolfsStepGrowsWithItsEscapesTheRoomAndPastItsChangePoint) {
    struct Case {
        const char* name;
        int failcount, socialCount;
        float wolfCurrent;
        float expected;
    };
    const float f = 1.3f * 1.3f;
    const std::vector<Case> cases{
        {"two escapes on level 2", 2, 1, 0, 2.0f * f * 0.1f},
        {"past the change point", 2, 1, 70, 70 + f * (2.0f / 60 * 70) * 0.1f},
        {"an empty room", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Plot_Pig* p = Racing();
        p->currentPig = 2;
        p->currentWolfMove = 2;
        p->failcount = c.failcount;
        p->wolfCurrent = c.wolfCurrent;
        sd->socialCount = c.socialCount;
        Spin({{2, 1}});
        e.RunFor(0.5f);
        EXPECT_NEAR(p->wolfCurrent, c.expected, 1e-4) << c.name;
        EXPECT_EQ(p->SocialRecords().size(), 1u) << c.name;
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_PigTest, InFreeSpinsTheWolfsFreeSpinSymbolMovesIt) {
    Plot_Pig* p = Racing();
    sd->socialCount = 1;
    sd->stageState |= SS::Es_FS;
    Spin({{2, 3}});
    e.RunFor(0.5f);
    EXPECT_FLOAT_EQ(p->wolfCurrent, 0);
    Spin({{13, 1}});
    e.RunFor(0.5f);
    EXPECT_GT(p->wolfCurrent, 0);
}

// ----- Catch, hand-over and reset -----

TEST_F(Plot_PigTest, ACatchHandsOverToThePickGameAndAWonGameBringsTheNextPig) {
    Plot_Pig* p = Racing();
    sd->socialCount = 6;
    sd->payRate = {0.5f, 0.6f, 0.7f, 0.8f};
    p->currentWolfMove = 40; // one wolf symbol takes it past the pig
    events.clear();
    Spin({{2, 1}});
    ASSERT_TRUE(e.RunUntil([&] { return p->isBonus; }, 600));
    e.RunFrames(2);
    EXPECT_EQ(Heard("actionBonus"), 1);
    EXPECT_EQ(Heard("buttonOff"), 1);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_EQ(p->spinCount, 0);
    // A spin of the pending catch moves nobody.
    const float pigX = X(p->pig);
    Spin({{3, 2}});
    e.RunFor(1);
    EXPECT_FLOAT_EQ(X(p->pig), pigX);

    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_EQ(Heard("act:1000:0"), 1);
    ASSERT_TRUE(e.RunUntil([&] { return Heard("startBonus") == 1; }, 600));
    EXPECT_FALSE(p->spinButton->interactable());
    EXPECT_FLOAT_EQ(sd->currentPayRate, 0.5f);
    e.RunFor(1.5f);
    EXPECT_FALSE(p->isBonus);
    EXPECT_FALSE(p->wolf->gameObject()->activeSelf());

    p->failcount = 2;
    sd->bonusFailCount = 1;
    sd->winBonusGame = true;
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(p->currentPig, 1);
    EXPECT_EQ(p->failcount, 0);
    EXPECT_EQ(sd->bonusFailCount, 0);
    EXPECT_EQ(sd->bonusGameLevel, 1);
    EXPECT_FLOAT_EQ(p->currentWolfMove, 2.4f);
    // The catch took the spin button away; the next race gives it back.
    EXPECT_TRUE(p->spinButton->interactable());
    ASSERT_TRUE(e.RunUntil([&] { return !p->isRewind; }, 1200));
    EXPECT_FLOAT_EQ(X(p->pig), p->PigX(30));
}

TEST_F(Plot_PigTest, TheResetCountsALostGameAndTheBigBonusStartsAgainAtLevelZero) {
    struct Case {
        int level;
        bool won;
        int level2, fails2, bonusFails2;
    };
    const std::vector<Case> cases{
        {1, false, 1, 3, 3}, // a lost game: one more pick next time, the level stays
        {3, false, 0, 0, 2}, // after the big bonus: level 0, its lost games kept
        {3, true, 0, 0, 2},
    };
    for (const Case& c : cases) {
        Plot_Pig* p = Build();
        p->currentPig = c.level;
        p->failcount = 3;
        sd->bonusFailCount = 2;
        sd->winBonusGame = c.won;
        EventBag::Invoke(EnumEvent::Ev_ResetPlot);
        EXPECT_EQ(p->currentPig, c.level2) << c.level;
        EXPECT_EQ(p->failcount, c.fails2) << c.level;
        EXPECT_EQ(sd->bonusFailCount, c.bonusFails2) << c.level;
        EXPECT_EQ(Record()["currentPig"], c.level2);
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_PigTest, TheResetAdvancesTheStepsUntilTheirLimit) {
    struct Case {
        int nStep;
        int after;
        float wolfMove;
    };
    for (const Case c : {Case{2, 3, 9}, Case{3, -1, 2.4f}}) {
        Plot_Pig* p = Build();
        sd->bigStep = sd->subStep = 2;
        sd->nStep = c.nStep;
        p->stepWolfMove = {9, 9, 9, 9};
        p->stepPigMove = p->stepWolfSpd = p->stepPigSpd = {1, 1, 1, 1};
        sd->winBonusGame = true;
        EventBag::Invoke(EnumEvent::Ev_ResetPlot);
        EXPECT_EQ(sd->nStep, c.after) << c.nStep;
        EXPECT_EQ(Lib::UtilPrefs::GetInt("100_nstep", -100), c.after) << c.nStep;
        EXPECT_FLOAT_EQ(p->currentWolfMove, c.wolfMove) << c.nStep;
        engine::Engine::Get().Destroy(p->gameObject());
        e.RunFrames(1);
    }
}

TEST_F(Plot_PigTest, AnEscapeSendsBothBackAndTheWolfGrowsFaster) {
    Plot_Pig* p = Racing();
    p->currentPigMove = 90; // one pig symbol takes it home
    Spin({{3, 1}});
    ASSERT_TRUE(e.RunUntil([&] { return p->isRewind; }, 600));
    EXPECT_EQ(p->failcount, 1);
    EXPECT_EQ(Record()["failcount"], 1);
    EXPECT_EQ(Record()["isRewind"], true);
    ASSERT_TRUE(e.RunUntil([&] { return !p->isRewind; }, 3000));
    EXPECT_FALSE(p->isFinish);
    EXPECT_FLOAT_EQ(X(p->pig), p->PigX(20));
    EXPECT_FLOAT_EQ(X(p->wolf), 0);
    EXPECT_FLOAT_EQ(p->wolfCurrent, 0);
    EXPECT_EQ(Record()["isRewind"], false);
}

TEST_F(Plot_PigTest, AWonGameOnLevelTwoDragsThePigBackForTheBigBonusAndDealsTheHouses) {
    Plot_Pig* p = Build();
    p->rope = Runner("rope", 0, 0.5f, p->gameObject());
    p->houseImage.resize(3);
    for (int k = 0; k < 3; ++k) p->houseImage[std::size_t(k)].name = "house" + std::to_string(k);
    for (int i = 0; i < 6; ++i)
        p->bigBonusHouse.emplace_back(engine::GameObject::Create("h")->AddComponent<engine::Image>());
    p->currentPig = 2;
    sd->winBonusGame = true;
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(p->currentPig, 3);
    EXPECT_TRUE(p->isRewind);
    EXPECT_TRUE(p->wolf->gameObject()->activeSelf()); // the big-bonus walk shows the wolf from its start
    ASSERT_TRUE(e.RunUntil([&] { return !p->isRewind; }, 3000));
    EXPECT_FLOAT_EQ(X(p->wolf), 0);
    EXPECT_NEAR(X(p->pig), p->PigX(10), 0.05f);
    EXPECT_FALSE(p->rope->gameObject()->activeSelf());
    EXPECT_FALSE(p->bigBonusHouse[0]->sprite().name.empty());
    EXPECT_EQ(Record()["isRewind"], false);
}

TEST_F(Plot_PigTest, ACatchInAutoPlayWaitsForTheEngineAndAHandOverBeforeFreeSpinsWaitsToo) {
    Plot_Pig* p = Racing();
    sd->socialCount = 6;
    p->currentWolfMove = 40;
    sd->stageState |= SS::Es_Auto;
    events.clear();
    Spin({{2, 1}});
    ASSERT_TRUE(e.RunUntil([&] { return p->isBonus; }, 600));
    e.RunFrames(2);
    EXPECT_EQ(Heard("actionBonus"), 0);
    EXPECT_EQ(gd().plotWav, 1);
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EventBag::Invoke(EnumEvent::EvNgPl_Check);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    // Free spins about to begin: the hand-over waits, the catch stays pending.
    sd->SetHitState(HS::Es_ScatterCurrent);
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    EXPECT_EQ(Heard("act:1000:0"), 0);
    EXPECT_TRUE(p->isBonus);
}

TEST_F(Plot_PigTest, OnlySpinsWithAWolfSymbolMakeASocialRecordCountingTheSpinsBetween) {
    Plot_Pig* p = Racing();
    for (int i = 0; i < 2; ++i) {
        Spin({{3, 1}});
        e.RunFor(1);
    }
    EXPECT_TRUE(p->SocialRecords().empty());
    Spin({{2, 1}});
    e.RunFor(1);
    ASSERT_EQ(p->SocialRecords().size(), 1u);
    EXPECT_EQ(p->SocialRecords()[0].wSpin, 3);
    p->SocialSendAction();
    EXPECT_TRUE(p->SocialRecords().empty());
}

// ----- Save and restore -----

TEST_F(Plot_PigTest, ARaceSavedMidWayComesBackWhereItStood) {
    Plot_Pig* p = Racing();
    sd->socialCount = 1;
    Spin({{2, 1}, {3, 2}});
    e.RunFor(2);
    const float wolfX = X(p->wolf), pigX = X(p->pig);
    ASSERT_GT(pigX, p->PigX(20));
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotString)["spincount"], 1);
    engine::Engine::Get().Destroy(p->gameObject());
    e.RunFrames(1);

    progress = 0;
    Plot_Pig* r = Build();
    r->Init(); // a saved race: nothing here
    EXPECT_FALSE(r->isRewind);
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    e.RunFor(1);
    EXPECT_FLOAT_EQ(X(r->wolf), wolfX);
    EXPECT_FLOAT_EQ(X(r->pig), pigX);
    EXPECT_NEAR(r->pigCurrent, r->PigProgress(pigX), 1e-4);
    EXPECT_EQ(r->spinCount, 1);
    EXPECT_FLOAT_EQ(progress, 0.2f);
    EXPECT_FALSE(r->isBonus);
}

TEST_F(Plot_PigTest, AWalkCutShortIsFinishedByTheRestore) {
    Lib::UtilPrefs::SetString("100_0_plot", R"({"currentPig":1,"failcount":2,"bonusFailcount":1,"isRewind":true})");
    sd->plotString = R"({"level":1,"failCnt":2,"bonusFailCnt":1,"wolf":3,"pig":4,"spincount":5})";
    Plot_Pig* r = Build();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(X(r->wolf), r->startPosition);
    EXPECT_FLOAT_EQ(X(r->pig), r->PigX(30));
    EXPECT_NEAR(r->wolfCurrent, 0.5f / 8.5f * 100, 1e-4);
    EXPECT_EQ(Record()["isRewind"], false);
    EXPECT_EQ(sd->bonusFailCount, 1);
    EXPECT_EQ(r->failcount, 2);
}

TEST_F(Plot_PigTest, ARestoreWithTheWolfOnThePigAsksForTheBonus) {
    Lib::UtilPrefs::SetString("100_0_plot", R"({"currentPig":0,"failcount":0,"bonusFailcount":0,"isRewind":false})");
    Lib::UtilPrefs::SetFloat("100_0_wolf", 4);
    Lib::UtilPrefs::SetFloat("100_0_pig", 4.5f);
    sd->plotString = R"({"spincount":0})";
    Plot_Pig* r = Build();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    ASSERT_TRUE(e.RunUntil([&] { return r->isBonus; }, 300));
    EXPECT_EQ(Heard("actionBonus"), 0);
    e.RunFor(1.2f);
    EXPECT_EQ(Heard("actionBonus"), 1);
}

TEST_F(Plot_PigTest, ARecordThatDoesNotReadIsReportedAndTheLoadingGoesOn) {
    Lib::UtilPrefs::SetString("100_0_plot", R"({"failcount":0})");
    sd->plotString = R"({"spincount":0})";
    Build();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_TRUE(Reported("stage 100 plot import error : the plot record does not read"));
    EXPECT_FLOAT_EQ(progress, 0.2f);
}

// ----- Tuning -----

TEST_F(Plot_PigTest, TheTuningDocumentSetsTheTablesAndTheSteps) {
    Plot_Pig* p = Build();
    sd->plotExternalString = R"({"wolfSpeedChangePoint": [1, 2, 3, 4], "wolfDiff": [2, 2, 2, 2],
        "pigStart": [5, 6, 7, 8], "wolfSocial": [1], "wolf": {"move": [3, 3, 3, 3]}, "pig": {"spd": [4, 4, 4, 4]},
        "newStep": {"tbm": [1, 2, 3, 4, 5], "bigCnt": 2, "wolf": {"move": [7, 7, 7, 7]}}})";
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(p->wolfSpeedChangePoint, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(p->pigStart, (std::vector<float>{5, 6, 7, 8}));
    EXPECT_EQ(p->wolfMove, (std::vector<float>{3, 3, 3, 3}));
    EXPECT_EQ(p->pigSpd, (std::vector<float>{4, 4, 4, 4}));
    EXPECT_EQ(p->pigMove, (std::vector<float>{2.0f, 2.1f, 2.2f, 2.3f}));
    EXPECT_EQ(sd->bigStep, 5);
    EXPECT_EQ(sd->subStep, 5);
    EXPECT_EQ(sd->bigCnt, 2);
    EXPECT_EQ(p->stepWolfMove, (std::vector<float>{7, 7, 7, 7}));
    EXPECT_TRUE(sd->plotExternalString.empty());
}

TEST_F(Plot_PigTest, TheBigBonusHousesShowEachKindTwice) {
    Plot_Pig* p = Build();
    p->houseImage.resize(3);
    for (int k = 0; k < 3; ++k) p->houseImage[std::size_t(k)].name = "house" + std::to_string(k);
    for (int i = 0; i < 6; ++i)
        p->bigBonusHouse.emplace_back(engine::GameObject::Create("h")->AddComponent<engine::Image>());
    p->SetBigbonusHouse();
    std::map<std::string, int> kinds;
    for (const auto& h : p->bigBonusHouse) ++kinds[h->sprite().name];
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"house0", 2}, {"house1", 2}, {"house2", 2}}));
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
