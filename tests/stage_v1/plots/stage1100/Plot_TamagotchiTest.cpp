#include "stage_v1/plots/stage1100/Plot_Tamagotchi.h"

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/json/JsonText.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Tamagotchi::Json;

constexpr const char* kShow = R"({"name": "Show", "defaultState": "idle",
  "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "appear", "length": 0.5},
             {"name": "disappear", "length": 0.5}]})";

// A pet stage in room class 2: pets 2 to 4 and needs 5 to 8 on the fixture's three lines (middle, top,
// bottom), wild 1; the pool "plot" holds Pet0 to Pet2; five bonus positions of three pets each.
class Plot_TamagotchiTest : public PlotHubFixture {
protected:
    Plot_TamagotchiTest() {
        Lib::SetSeedSource(e, 5);
        engine::RegisterAnimatorComponent();
        sd->stageClassLevel = 2;
        sd->allPlayLineData = {0, 1, 2};
        sd->selPer = {{0.4f, 0.6f}};
        sd->spinCounts = {3, 4, 5, 6};
        pool = engine::GameObject::Create("plot")->AddComponent<engine::SpawnPool>();
        const Json pet = {{"components", {{{"type", "Animator"}}}}};
        for (const char* name : {"Pet0", "Pet1", "Pet2"}) EXPECT_TRUE(pool->AddTemplate(name, pet));
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
    }
    static engine::Animator* Show(const std::string& name) {
        auto parsed = engine::AnimatorController::Parse(kShow, name);
        engine::Animator* a = engine::GameObject::Create(name)->AddComponent<engine::Animator>();
        a->SetController(parsed.controller);
        return a;
    }
    Plot_Tamagotchi* Build() {
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        t = go->AddComponent<Plot_Tamagotchi>();
        t->cushion = Show("cushion");
        t->mentAni = Show("ment");
        t->brushAni = Show("brush");
        t->bubble = Show("bubble");
        t->bubble->gameObject()->SetActive(false);
        t->gaugePetAni = Show("gaugePet");
        t->wantBubble = engine::GameObject::Create("want")->AddComponent<engine::SpriteRenderer>();
        for (const char* n : {"brush", "eat", "sleep", "music"}) {
            engine::Sprite s;
            s.name = n;
            t->wantImages.push_back(s);
        }
        t->gaugeBar = engine::GameObject::Create("bar")->AddComponent<engine::SpriteRenderer>();
        t->gaugeBar->SetSize({0.3f, 0});
        t->petParent = engine::GameObject::Create("pets");
        t->despawnParent = engine::GameObject::Create("away");
        for (int i = 0; i < 5; ++i) {
            t->bonusSelects.emplace_back();
            for (int k = 0; k < 3; ++k) t->bonusSelects.back().push_back(engine::GameObject::Create("select"));
        }
        go->SetActive(true);
        e.RunFrames(1);
        return t.get();
    }
    // The reels' last result: these symbols on reel 0 (and `second` on reel 1) of lines 0, 1 and 2.
    void Spin(int middle, int top = 9, int bottom = 9, std::vector<int> second = {9, 9, 9}) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        sd->pLastResultSymbol[0] = {top, middle, bottom};
        sd->pLastResultSymbol[1] = std::move(second);
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    [[nodiscard]] Json Saved() const { return Lib::JsonText::Parse(*Lib::UtilPrefs::GetString("1100_2_plot")); }
    [[nodiscard]] float Bar() const { return t->gaugeBar->size().y; }
    [[nodiscard]] static std::string State(const engine::Ref<engine::Animator>& a) {
        return a->GetCurrentAnimatorStateInfo(0).name;
    }
    // Meets every need of the pet's level, one ask at a time.
    void MeetLevel() {
        const int level = t->growthLevel;
        while (t->growthLevel == level && t->currentPet != -1) {
            e.RunFor(1.1);
            ASSERT_NE(t->currentWant, -1);
            Spin(t->wantSymbolId[static_cast<std::size_t>(t->currentWant)]);
            e.RunFor(0.2);
            t->PetActionCompleted(nullptr);
        }
        // The end of the growth animation starts the next level's asks.
        if (t->currentPet != -1) t->PetActionCompleted(nullptr);
    }
    void Restore(const Json& saved) {
        Lib::UtilPrefs::SetString("1100_2_plot", saved.dump());
        sd->plotString = R"({"spinCount":1})";
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    }

    engine::Ref<engine::SpawnPool> pool;
    engine::Ref<Plot_Tamagotchi> t;
};

// Which pet a spin brings: the first symbol past the wilds decides a line; the earlier played line wins.
TEST_F(Plot_TamagotchiTest, TheFirstSymbolPastTheWildsOfTheEarliestLineBringsThePet) {
    Build();
    const struct {
        int middle, top, bottom;
        std::vector<int> second;
        int pet;
    } cases[] = {
        {9, 9, 9, {9, 9, 9}, -1}, // no pet
        {1, 9, 9, {9, 3, 9}, 1},  // wild, then pet 3 on the middle line
        {1, 9, 9, {9, 9, 9}, -1}, // wild, then another symbol
        {4, 2, 9, {9, 9, 9}, 2},  // two lines: the middle line is played first
        {9, 2, 4, {9, 9, 9}, 0},  // the middle line has none: the top line's
        {5, 3, 9, {9, 9, 9}, 1},  // a need before any pet is not awaited
    };
    for (const auto& c : cases) {
        t->currentPet = -1;
        Spin(c.middle, c.top, c.bottom, c.second);
        EXPECT_EQ(t->currentPet, c.pet) << c.middle << " " << c.top << " " << c.bottom;
    }
    const int spins = t->spinCount;
    Spin(2);
    EXPECT_EQ(t->currentPet, 1) << "a raised pet ignores pet symbols";
    EXPECT_EQ(t->spinCount, spins + 1);
}

// A new pet: the level-0 needs of its kind (no eating), an ask after a second, and each met need raises
// the gauge by its share of the level, once however many lines show it.
TEST_F(Plot_TamagotchiTest, APetAsksItsNeedsAndEachMetNeedRaisesTheGauge) {
    Build();
    Spin(2);
    EXPECT_EQ(t->currentNeeds, (std::vector<int>{0, 0, 0, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(t->currentLevelMaxCount, 9);
    EXPECT_EQ(Saved()["currentPet"], 0);
    e.RunFor(0.9);
    EXPECT_EQ(t->currentWant, -1) << "a second first";
    e.RunFor(0.2);
    ASSERT_NE(t->currentWant, -1);
    EXPECT_NE(t->currentWant, 1);
    EXPECT_TRUE(t->bubble->gameObject()->activeSelf());
    EXPECT_EQ(t->wantBubble->sprite().name, t->wantImages[static_cast<std::size_t>(t->currentWant)].name);
    EXPECT_EQ(Saved()["currentNeeds"].size(), 8u);
    EXPECT_EQ(Saved()["currentWant"], t->currentWant);

    const int need = t->wantSymbolId[static_cast<std::size_t>(t->currentWant)];
    const int other = need == 8 ? 7 : 8;
    Spin(other);
    EXPECT_EQ(t->currentLevelCount, 0) << "another need does nothing";
    Spin(need, need, need);
    EXPECT_EQ(t->currentLevelCount, 1);
    EXPECT_EQ(t->currentWant, -1);
    EXPECT_EQ(Saved()["currentWant"], -1);
    EXPECT_EQ(Saved()["currentLevelCount"], 1);
    e.RunFor(0.5);
    EXPECT_TRUE(t->gaugeMoving);
    e.RunFor(0.5);
    EXPECT_FALSE(t->gaugeMoving);
    EXPECT_NEAR(Bar(), 2.99f * 0.25f / 9, 1e-5f);
    EXPECT_EQ(t->gaugeBar->size().x, 0.3f) << "width kept";
    e.RunFor(1);
    EXPECT_FALSE(t->bubble->gameObject()->activeSelf());
    t->PetActionCompleted(nullptr);
    e.RunFor(1.1);
    EXPECT_NE(t->currentWant, -1) << "the next ask";
}

// A pet grows through four levels (the cushion leaves at level 2) and completes; the fifth completed
// pet marks the bonus and, outside a spin, asks the engine for it.
TEST_F(Plot_TamagotchiTest, AGrownPetCompletesAndTheFifthStartsTheBonus) {
    Build();
    t->collectedPet = {1, 0, 2, 2};
    t->bonusCount = 4;
    Spin(2);
    for (int level = 0; level < 2; ++level) MeetLevel();
    EXPECT_EQ(t->growthLevel, 2);
    EXPECT_EQ(t->currentLevelMaxCount, 13);
    e.RunFrames(2);
    EXPECT_EQ(State(t->cushion), "disappear");
    MeetLevel();
    EXPECT_EQ(t->growthLevel, 3);
    EXPECT_EQ(t->currentNeeds.size(), 15u);
    MeetLevel();
    EXPECT_EQ(t->collectedPet, (std::vector<int>{1, 0, 2, 2, 0}));
    EXPECT_EQ(t->bonusCount, 5);
    EXPECT_TRUE(t->finishing);
    EXPECT_EQ(t->currentPet, -1);
    const Json saved = Saved();
    EXPECT_EQ(saved["currentPet"], -1);
    EXPECT_EQ(saved["gaugeLevelCount"], 0);
    EXPECT_TRUE(saved.contains("currentLevelCount")) << "a key once written stays";
    const int spins = t->spinCount;
    Spin(3);
    EXPECT_EQ(t->currentPet, -1) << "no spin is read during the show";
    EXPECT_EQ(t->spinCount, spins + 1);
    e.RunFor(2);
    EXPECT_TRUE(t->isBonus);
    EXPECT_FALSE(t->finishing);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_BonusNext));
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_Play));
    EXPECT_EQ(Heard("actionBonus"), 1);

    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFor(0.5);
    EXPECT_EQ(Heard("startBonus"), 1);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.4f, 0.6f}));
    EXPECT_TRUE(t->bonusSelects[4][0]->activeSelf());
    EXPECT_FALSE(t->bonusSelects[4][1]->activeSelf());
    EXPECT_EQ(t->spinCount, 0);

    // The bonus over: the row of pets goes back to the pool and the counters of the bets start again.
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_FALSE(t->isBonus);
    EXPECT_TRUE(t->collectedPet.empty());
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(sd->spinCounts, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_FALSE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(Saved()["collectedPet"].empty());
}

TEST_F(Plot_TamagotchiTest, TheFifthPetDuringAutoPlayOnlyMarksTheBonus) {
    Build();
    t->collectedPet = {0, 0, 0, 0};
    t->bonusCount = 4;
    Spin(3);
    t->growthLevel = 3;
    t->SetPetWantsTable(3);
    sd->stageState |= SS::Es_Auto;
    MeetLevel();
    e.RunFor(2);
    EXPECT_TRUE(t->isBonus);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_Play));
    EXPECT_EQ(Heard("actionBonus"), 0);
}

// Restores of saved pets, each adding the plot's share of the loading once.
TEST_F(Plot_TamagotchiTest, ASavedPetComesBackWithItsGaugeBubbleAndNeeds) {
    Build();
    progress = 0;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_FLOAT_EQ(progress, 0.2f) << "nothing saved";
    Restore({{"collectedPet", {1}},
             {"currentPet", 0},
             {"growthLevel", 0},
             {"currentLevelCount", 5},
             {"currentWant", 2},
             {"currentNeeds", {0, 3, 3}},
             {"finishing", false}});
    EXPECT_FLOAT_EQ(progress, 0.4f);
    EXPECT_EQ(t->currentLevelCount, 5) << "nine needs, three left and one pending";
    EXPECT_NEAR(Bar(), 2.99f * 0.25f * 5 / 9, 1e-5f);
    EXPECT_TRUE(t->bubble->gameObject()->activeSelf());
    EXPECT_EQ(t->wantBubble->sprite().name, "sleep");
    EXPECT_EQ(pool->SpawnedCount(), 2) << "the completed pet and the current one";
    e.RunFrames(2);
    EXPECT_EQ(State(t->cushion), "appear");
    e.RunFor(2);
    EXPECT_EQ(t->currentWant, 2) << "asks nothing new";
    EXPECT_EQ(t->currentNeeds.size(), 3u);
}

TEST_F(Plot_TamagotchiTest, ASavedPetBetweenLevelsLoadsItsNeedsAndAsksAfterASecond) {
    Build();
    Restore({{"collectedPet", Json::array()},
             {"currentPet", 2},
             {"growthLevel", 2},
             {"currentWant", -1},
             {"currentNeeds", Json::array()}});
    EXPECT_EQ(t->currentNeeds.size(), 13u);
    EXPECT_EQ(t->currentLevelCount, 0);
    EXPECT_NEAR(Bar(), 2.99f * 0.25f * 2, 1e-5f);
    e.RunFrames(2);
    EXPECT_EQ(State(t->cushion), "idle") << "no cushion from level 2 on";
    e.RunFor(1.1);
    EXPECT_NE(t->currentWant, -1);
    EXPECT_EQ(t->currentNeeds.size(), 12u);
}

TEST_F(Plot_TamagotchiTest, FiveSavedPetsResumeTheBonusOrMarkItInFreeSpins) {
    Build();
    const Json five = {{"collectedPet", {0, 1, 2, 0, 1}},
                       {"currentPet", -1},
                       {"growthLevel", 0},
                       {"currentWant", -1},
                       {"currentNeeds", Json::array()}};
    sd->stageState = SS::Es_Play | SS::Es_FS;
    progress = 0;
    Restore(five);
    EXPECT_FLOAT_EQ(progress, 0.2f) << "its share once";
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_TRUE(HasFlag(sd->stageState, SS::Es_Play));
    e.RunFor(1);
    EXPECT_EQ(Heard("startBonus"), 0);
    sd->stageState = SS::Es_Play;
    Restore(five);
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_Play));
    e.RunFor(1);
    EXPECT_EQ(Heard("startBonus"), 1);
}

TEST_F(Plot_TamagotchiTest, ProgressThatDoesNotReadBackIsNoProgress) {
    Build();
    const Json bad[] = {
        Lib::JsonText::Parse(
            R"({"collectedPet":[7],"currentPet":0,"growthLevel":0,"currentWant":-1,"currentNeeds":[]})"),
        Lib::JsonText::Parse(
            R"({"collectedPet":[],"currentPet":0,"growthLevel":9,"currentWant":-1,"currentNeeds":[]})"),
        Lib::JsonText::Parse(R"({"collectedPet":[],"currentPet":0,"growthLevel":0,"currentNeeds":[]})")};
    for (const Json& b : bad) {
        Restore(b);
        EXPECT_EQ(t->currentPet, -1) << b.dump();
        EXPECT_EQ(pool->SpawnedCount(), 0);
    }
}

// A reset keeps the awaited need and the needs list; the stage save holds only the spin count.
TEST_F(Plot_TamagotchiTest, AResetKeepsTheAwaitedNeedAndTheStageSaveOnlyCountsSpins) {
    Build();
    Spin(2);
    e.RunFor(1.1);
    const int want = t->currentWant;
    const auto needs = t->currentNeeds;
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(t->currentPet, -1);
    EXPECT_EQ(t->currentWant, want);
    EXPECT_EQ(t->currentNeeds, needs);
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    EXPECT_EQ(Lib::JsonText::Parse(sd->plotString), (Json{{"spinCount", 1}}));
}

TEST_F(Plot_TamagotchiTest, AFirstStartPlaysTheIntroAndTheTuningSetsTheSteps) {
    Build();
    t->Init();
    e.RunFrames(1);
    EXPECT_TRUE(t->mentAni->gameObject()->activeSelf());
    e.RunFor(1.2);
    EXPECT_FALSE(t->mentAni->gameObject()->activeSelf());
    EXPECT_EQ(State(t->cushion), "appear");
    sd->plotExternalString = R"({"other":1})";
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_NE(sd->nTbm, (std::vector<int>{4, 5, 6}));
    sd->plotExternalString = R"({"newStep":{"tbm":[4,5,6],"bigCnt":2}})";
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(sd->nTbm, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(sd->bigStep, 3);
    EXPECT_EQ(sd->subStep, 3);
    EXPECT_EQ(sd->bigCnt, 2);
}

// What only the scene starts: the effect shows the awaited need; the completion show on its own ends the
// show without a bonus below five pets.
TEST_F(Plot_TamagotchiTest, TheEffectShowsTheAwaitedNeedAndTheShowEndsTheFinishing) {
    Build();
    t->effectSprite = engine::GameObject::Create("effect")->AddComponent<engine::SpriteRenderer>();
    t->currentWant = 3;
    t->StartCoroutine(t->CollectEffect());
    e.RunFrames(2);
    EXPECT_EQ(t->effectSprite->sprite().name, "music");
    t->finishing = true;
    t->bonusCount = 2;
    t->PetComplete();
    e.RunFor(1);
    EXPECT_FALSE(t->finishing);
    EXPECT_FALSE(t->isBonus);
    EXPECT_EQ(State(t->cushion), "appear");
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
