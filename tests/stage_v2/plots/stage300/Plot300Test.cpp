#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "engine/EngineComponents.h"
#include "engine/presentation/SpawnPool.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage300/Plot300.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = Plot_Base::Json;

constexpr int kGuestA = 3, kGuestB = 4;
// Ingredient symbols by code: 0 bun, 1 patty, 2 cheese, 3 lettuce.
constexpr int kBun = 10, kPatty = 11, kCheese = 12, kLettuce = 13;

// The burger shop on the plot fixture's stage: guest kinds 0 (symbol 3, recipe patty-cheese-bun) and 1
// (symbol 4, recipe patty-lettuce-bun with its final code 0), row 0 the burger row with its pick game.
// Guests come from a "GuestPool" whose guests have a recipe bubble of six children: the check-mark
// holder (five marks), one spare and four icons. Two stands of four layers each.
class Plot300Test : public PlotFixture {
protected:
    Plot300Test() {
        engine::RegisterEngineComponents(); // the pool copies the guests' animators and renderers
        sd->nStep = -1;
        sd->allPlayLineData = {0};
        sd->selPer = {{0.1f}, {0.2f}, {0.3f}};
        sd->payRate = {1.0f, 2.0f, 3.0f};
        gd().usr.uInfo.lev = 12;
        gd().common.baseLevel = 3;
        for (auto [ev, name] : {std::pair{EnumEvent::EvMs_Plot1, "burger"},
                                {EnumEvent::EvMs_Plot2, "guest"},
                                {EnumEvent::EvMs_Plot3, "guest3"},
                                {EnumEvent::EvMs_Plot4, "guest4"}})
            Hear(ev, name);
        MakePool();
    }

    void MakePool() {
        engine::GameObject* poolObj = engine::GameObject::Create("GuestPool");
        guestPool = poolObj->AddComponent<engine::SpawnPool>();
        engine::GameObject* shelf = engine::GameObject::Create("shelf");
        shelf->SetActive(false);
        for (int kind = 0; kind < 2; ++kind) {
            engine::GameObject* g = engine::GameObject::Create("guest" + std::to_string(kind), shelf);
            g->AddComponent<engine::Animator>();
            engine::GameObject::Create("anchor", g);
            engine::GameObject* bubble = engine::GameObject::Create("bubble", g);
            bubble->AddComponent<engine::SpriteRenderer>();
            engine::GameObject* holder = engine::GameObject::Create("marks", bubble);
            for (int i = 0; i < 5; ++i)
                engine::GameObject::Create("mark" + std::to_string(i), holder)->SetActive(false);
            for (int i = 0; i < 5; ++i)
                engine::GameObject::Create("icon" + std::to_string(i), bubble)->AddComponent<engine::SpriteRenderer>();
            EXPECT_TRUE(guestPool->AddTemplateObject(std::to_string(kind), g));
        }
        engine::Engine::Get().Destroy(shelf);
    }

    Plot300* Build(std::vector<int> makeCnt, engine::GameObject* object = nullptr) {
        engine::GameObject* obj = object ? object : plotObject;
        Plot_Common* common = object ? obj->AddComponent<Plot_Common>() : plot.get();
        game = Game("burgerGame");
        PlotData r;
        r.plotCheck = EnumPlotCheck::Request;
        r.collectSymbolId = {kGuestA, kGuestB, kBun, kPatty, kCheese, kLettuce};
        r.plotAction = EnumPlotAction::Etc;
        r.plotCondition = EnumPlotCondition::Count;
        r.plotComplete = EnumPlotComplete::Bonus;
        r.targetBonusGame = game;
        common->plotData = {r};
        common->levelInitState = true;
        Plot300* s = obj->AddComponent<Plot300>();
        s->guestSymbolId = {kGuestA, kGuestB};
        s->ingredientSymbolId = {kBun, kPatty, kCheese, kLettuce};
        s->recipe = {Recipe({1, 2, 0}), Recipe({1, 3, 0})};
        s->recipeSprites.resize(7);
        for (std::size_t i = 0; i < 7; ++i) s->recipeSprites[i].name = "icon" + std::to_string(i);
        s->recipeBack = {engine::Sprite{}, engine::Sprite{}};
        s->recipeBack[1].name = "back3";
        s->ingredientSize = {0.3f, 0.25f, 0.1f, 0.05f};
        s->ingredientSpeed = 20;
        s->makeCnt = std::move(makeCnt);
        s->guestParent = engine::GameObject::Create("counter")->transform();
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* stand = engine::GameObject::Create("stand" + std::to_string(i));
            for (int j = 0; j < 4; ++j) {
                engine::GameObject* layer = engine::GameObject::Create("layer" + std::to_string(j), stand);
                layer->AddComponent<engine::SpriteRenderer>();
                layer->SetActive(false); // layers show as they land
            }
            s->burgers.emplace_back(stand->AddComponent<engine::Animator>());
            stand->SetActive(false);
        }
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* place = engine::GameObject::Create("place" + std::to_string(i));
            s->progress.emplace_back(engine::GameObject::Create("marker", place));
            s->progress.back()->SetActive(false);
        }
        for (int i = 0; i < 2; ++i)
            s->coinText.emplace_back(
                engine::GameObject::Create("coin" + std::to_string(i))->AddComponent<engine::Text>());
        s->selMultipleCnt = {0, 2, 0};
        s->selMultipleCntRef = {0, 2, 0};
        if (object) {
            obj->SetActive(true);
        } else {
            Up();
        }
        e.RunFrames(1);
        return s;
    }

    static Lib::IntArray2D Recipe(std::vector<int> codes) {
        Lib::IntArray2D a;
        a.col = std::move(codes);
        return a;
    }

    // One spin whose paying middle line starts with these symbols (each its own line check hit).
    void Spin(std::vector<int> symbols, Plot_Common* common = nullptr) {
        std::vector<int> lines;
        sd->jsonRule_Line.lineNS.clear();
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>(symbols.size(), 9));
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            sd->pLastResultSymbol[0][i] = symbols[i];
            sd->jsonRule_Line.lineNS.push_back(Line({static_cast<int>(i), 0, 0, 0, 0}));
            lines.push_back(static_cast<int>(i));
        }
        sd->allPlayLineData = lines;
        (void)common;
        PlotSpin();
    }

    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }

    engine::Ref<engine::SpawnPool> guestPool;
    engine::Ref<Bonus::BonusGame> game;
};

TEST_F(Plot300Test, AGuestSymbolBringsAGuestWithItsRecipeAndStand) {
    Plot300* s = Build({3});
    EXPECT_EQ(RowAt(0).collectMax, 3);
    Spin({kGuestA, kGuestB, kGuestA});
    e.RunFrames(2);
    EXPECT_EQ(s->guestCount, 2);
    EXPECT_EQ(s->currentGuest, (std::vector<int>{0, 1}));
    EXPECT_EQ(s->currentRecipePosition, (std::vector<int>{0, 0}));
    EXPECT_EQ(s->burgerIndex, (std::vector<int>{0, 1}));
    EXPECT_EQ(Count("guest"), 2);
    EXPECT_EQ(Count("guest3"), 1);
    EXPECT_EQ(Count("guest4"), 1);
    ASSERT_TRUE(s->activeGuest[0]);
    // The bubble: its back for three layers, the three last children show the icons, the final code 0 icon 6.
    engine::Transform* bubble = s->activeGuest[1]->transform()->GetChild(1);
    EXPECT_EQ(bubble->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite().name, "back3");
    EXPECT_FALSE(bubble->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(bubble->GetChild(2)->gameObject()->activeSelf());
    EXPECT_EQ(bubble->GetChild(3)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite().name, "icon1");
    EXPECT_EQ(bubble->GetChild(4)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite().name, "icon3");
    EXPECT_EQ(bubble->GetChild(5)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite().name, "icon6");
    EXPECT_TRUE(s->burgers[1]->gameObject()->activeSelf());
    // A third guest symbol finds the counter full.
    Spin({kGuestA});
    EXPECT_EQ(s->guestCount, 2);
}

TEST_F(Plot300Test, ALandedIngredientFeedsOnlyTheFirstServedGuest) {
    Plot300* s = Build({3});
    Spin({kGuestA, kGuestB});
    e.RunFrames(2);
    s->firstGuest = 1;
    Spin({kPatty});
    e.RunFor(2);
    EXPECT_EQ(s->currentRecipePosition, (std::vector<int>{0, 1}));
    Spin({kPatty, kCheese, kLettuce});
    e.RunFor(3);
    // Slot 1 takes its lettuce; the patty and the cheese go to slot 0.
    EXPECT_EQ(s->currentRecipePosition, (std::vector<int>{2, 2}));
}

TEST_F(Plot300Test, LayersLandOnTheHeightOfTheLayersBelow) {
    Plot300* s = Build({3});
    Spin({kGuestA});
    e.RunFrames(2);
    Spin({kPatty, kCheese});
    e.RunFor(3);
    engine::Transform* stand = s->burgers[0]->transform();
    EXPECT_FLOAT_EQ(stand->GetChild(0)->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(stand->GetChild(1)->localPosition().y, 0.25f);
    EXPECT_TRUE(stand->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(stand->GetChild(2)->gameObject()->activeSelf());
    // The check marks of the two layers: marks 2 and 3 of the holder (the first two stay hidden).
    engine::Transform* marks = s->activeGuest[0]->transform()->GetChild(1)->GetChild(0);
    EXPECT_FALSE(marks->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(marks->GetChild(2)->gameObject()->activeSelf());
    EXPECT_TRUE(marks->GetChild(3)->gameObject()->activeSelf());
    EXPECT_FALSE(marks->GetChild(4)->gameObject()->activeSelf());
}

TEST_F(Plot300Test, TheLastBurgerSettlesTheBatchAsksForTheStepMoneyAndPaysTheGuest) {
    // The reward asked for, as the act goes out (nothing here settles it).
    int asked = -1;
    const auto ear = EventBag::AddListening(EnumEvent::EvNet_Send, [this, &asked] {
        if (gd().actID == Lib::kActPlotCoin) asked = sd->coin11500;
    });
    Plot300* s = Build({1});
    Spin({kGuestA});
    e.RunFrames(2);
    Spin({kPatty, kCheese, kBun});
    ASSERT_TRUE(e.RunUntil([&] { return RowAt(0).gaugeCurrent == 1; }, 1200));
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActSpinBatch, Lib::kActBonusSelect}));
    EXPECT_EQ(sd->selectedMultiplierIndex, 1);
    EXPECT_EQ(RowAt(0).selPer, std::vector<float>{0.2f});
    EXPECT_FLOAT_EQ(sd->currentPayRate, 2.0f);
    EXPECT_EQ(Count("burger"), 1);
    EXPECT_TRUE(s->progress[0]->activeSelf());
    EXPECT_EQ(s->currentGuest[0], -1);
    ASSERT_TRUE(e.RunUntil([&] { return acts.size() == 3; }, 600));
    EXPECT_EQ(acts[2], Lib::kActPlotCoin);
    EXPECT_EQ(gd().ty, 300);
    EXPECT_EQ(asked, 500 * 12);
    // The guest leaves and the row completes into its bonus.
    ASSERT_TRUE(e.RunUntil([&] { return RowAt(0).isBonus; }, 1200));
    EXPECT_EQ(s->guestCount, 0);
    EXPECT_FALSE(s->activeGuest[0]);
    EventBag::RemoveListening(EnumEvent::EvNet_Send, ear);
}

// A reward reaches the player's coins when the server credits it (and clears the amount), at once; a
// refused one credits nothing and leaves no amount behind for the next act.
class Plot300RewardTest : public Plot300Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Plot300RewardTest, ARewardReachesThePlayersCoinsOnlyWhenTheServerCreditsIt) {
    const bool credited = GetParam();
    const auto server = EventBag::AddListening(EnumEvent::EvNet_Send, [this, credited] {
        if (gd().actID == Lib::kActPlotCoin && credited) sd->coin11500 = 0;
    });
    Build({1});
    gd().usr.uInfo.coin = 1000;
    Spin({kGuestA});
    e.RunFrames(2);
    Spin({kPatty, kCheese, kBun});
    ASSERT_TRUE(e.RunUntil([&] { return acts.size() >= 3; }, 1800));
    EXPECT_EQ(gd().usr.uInfo.coin, credited ? 1000 + 500 * 12 : 1000);
    EXPECT_EQ(sd->coin11500, 0);
    EventBag::RemoveListening(EnumEvent::EvNet_Send, server);
}

INSTANTIATE_TEST_SUITE_P(Server, Plot300RewardTest, ::testing::Bool());

TEST_F(Plot300Test, AtTheLastLevelTheLastBurgerAsksForTheBigBonusAndEmptiesTheBag) {
    sd->bonusGameLevel = 2;
    Plot300* s = Build({3, 3, 1});
    Spin({kGuestA});
    e.RunFrames(2);
    Spin({kPatty, kCheese, kBun});
    ASSERT_TRUE(e.RunUntil([&] { return RowAt(0).gaugeCurrent == 1; }, 1200));
    EXPECT_EQ(acts, (std::vector<int>{Lib::kActSpinBatch, Lib::kActBigBonusSelect}));
    EXPECT_EQ(RowAt(0).selPer, std::vector<float>{0.3f});
    EXPECT_EQ(s->selMultipleCnt, (std::vector<int>{0, 0, 0}));
}

TEST_F(Plot300Test, MarkersStandCentredWithoutATunedLayout) {
    const std::vector<float> three = Plot300::DefaultMarkerX(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0], -1.425f, 1e-5f);
    EXPECT_NEAR(three[1], -0.55f, 1e-5f);
    EXPECT_NEAR(three[2], 0.325f, 1e-5f);
    const std::vector<float> four = Plot300::DefaultMarkerX(4);
    ASSERT_EQ(four.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(four[i], -1.6f + 0.7f * static_cast<float>(i), 1e-5f);
    Plot300* s = Build({2});
    EXPECT_TRUE(s->progress[1]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(s->progress[2]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_NEAR(s->progress[1]->transform()->parent()->localPosition().x, -2.3f + 3.5f / 3 * 2, 1e-5f);
}

TEST_F(Plot300Test, MoreBurgersThanMarkersFinishWithoutLightingAMarkerPastTheList) {
    Plot300* s = Build({4});
    s->progress.resize(1);
    RowAt(0).gaugeCurrent = 2;
    Spin({kGuestA});
    e.RunFrames(2);
    Spin({kPatty, kCheese, kBun});
    ASSERT_TRUE(e.RunUntil([&] { return RowAt(0).gaugeCurrent == 3; }, 1200));
    EXPECT_EQ(s->guestCount, 1); // leaving takes four seconds
}

// Two guest kinds with recipes of three codes, two slots, pick counts of at most 2 in three entries.
TEST_F(Plot300Test, ASavedValueOutsideTheTablesIsRefused) {
    Plot300* s = Build({3});
    ASSERT_TRUE(s->levelIngredients.empty());
    struct Case {
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {R"({"currentGuest":[0,1],"currentRecipe":[0,3],"firstGuest":1,"bonusIngredientLevel":0,)"
         R"("spincount0":3,"spincount1":3,"selmulticnt":[0,2,0]})",
         true},
        {R"({"currentGuest":[-1,-1],"currentRecipe":[-1,-1]})", true},
        {R"({"currentGuest":[2,-1]})", false},
        {R"({"currentGuest":[-2,-1]})", false},
        {R"({"currentGuest":[0,1,0]})", false},
        {R"({"currentRecipe":[4,-1]})", false},
        {R"({"currentRecipe":[-2,-1]})", false},
        {R"({"firstGuest":2})", false},
        {R"({"firstGuest":-1})", false},
        {R"({"bonusIngredientLevel":1})", false},
        {R"({"spincount0":-1})", false},
        {R"({"spincount1":"3"})", false},
        {R"({"selmulticnt":[0,3,0]})", false},
        {R"({"selmulticnt":[0,2,0,0]})", false},
        {R"({"selmulticnt":[0,-1,0]})", false},
        {R"("burger")", false},
        {R"(null)", true},
    };
    for (const Case& c : cases) {
        const std::string problem = s->ImportProblem(Lib::JsonText::Parse(c.text));
        EXPECT_EQ(problem.empty(), c.taken) << c.text << ": " << problem;
    }
}

TEST_F(Plot300Test, AHalfServedGuestIsSavedAndRestoredWithItsLayersAndMarks) {
    Plot300* s = Build({3});
    Spin({kGuestA, kGuestB});
    e.RunFrames(2);
    s->firstGuest = 1;
    Spin({kPatty});
    e.RunFor(2);
    Spin({kLettuce});
    e.RunFor(2);
    RowAt(0).gaugeCurrent = 1;
    const Json custom = s->Export();
    EXPECT_EQ(custom.dump(), R"({"currentGuest":[0,1],"currentRecipe":[0,2],"firstGuest":1,)"
                             R"("bonusIngredientLevel":0,"spincount0":3,"spincount1":3,"selmulticnt":[0,2,0]})");
    sd->plotString = plot->ExportJson().dump();
    engine::Engine::Get().Destroy(plotObject);
    e.RunFrames(1);

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    Plot300* r = Build({3}, again);
    Plot_Common* common = again->GetComponent<Plot_Common>();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    ASSERT_TRUE(e.RunUntil([&] { return r->guestCount == 2; }, 600));
    EXPECT_EQ(common->plotData[0].gaugeCurrent, 1);
    EXPECT_TRUE(r->progress[0]->activeSelf());
    EXPECT_FALSE(r->progress[1]->activeSelf());
    EXPECT_EQ(r->currentGuest, (std::vector<int>{0, 1}));
    EXPECT_EQ(r->currentRecipePosition, (std::vector<int>{0, 2}));
    EXPECT_EQ(r->firstGuest, 1);
    EXPECT_EQ(r->burgerIndex, (std::vector<int>{1, 0})); // the first-served guest stands at the first stand
    engine::Transform* stand = r->burgers[0]->transform();
    EXPECT_TRUE(stand->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(stand->GetChild(1)->localPosition().y, 0.25f);
    EXPECT_FALSE(stand->GetChild(2)->gameObject()->activeSelf());
    engine::Transform* marks = r->activeGuest[1]->transform()->GetChild(1)->GetChild(0);
    EXPECT_TRUE(marks->GetChild(2)->gameObject()->activeSelf());
    EXPECT_TRUE(marks->GetChild(3)->gameObject()->activeSelf());
    // The next ingredient continues the burger.
    Spin({kBun});
    ASSERT_TRUE(e.RunUntil([&] { return common->plotData[0].gaugeCurrent == 2; }, 1200));
}

TEST_F(Plot300Test, ABurgerFinishedButNotPaidFinishesTwoSecondsAfterTheRestore) {
    Plot300* s = Build({3});
    Spin({kGuestA});
    e.RunFrames(2);
    Json saved = plot->ExportJson();
    saved["custom"]["currentRecipe"] = {3, -1};
    sd->plotString = saved.dump();
    engine::Engine::Get().Destroy(plotObject);
    e.RunFrames(1);
    (void)s;

    engine::GameObject* again = engine::GameObject::Create("Plot2");
    again->SetActive(false);
    Plot300* r = Build({3}, again);
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    e.RunFor(1.9);
    EXPECT_EQ(r->guestCount, 1);
    EXPECT_EQ(Count("burger"), 0);
    e.RunFor(0.3);
    EXPECT_EQ(Count("burger"), 1);
    ASSERT_TRUE(e.RunUntil([&] { return again->GetComponent<Plot_Common>()->plotData[0].gaugeCurrent == 1; }, 600));
}

TEST_F(Plot300Test, AStageLeftDuringThePickGameRestoresNoGuests) {
    Plot300* s = Build({3});
    Spin({kGuestA});
    e.RunFrames(2);
    s->currentGuest = {0, -1};
    sd->bonusSaveState.emplace();
    e.RunFrames(1);
    s->StartCoroutine(s->ImportCor());
    EXPECT_EQ(s->guestCount, 0);
    EXPECT_EQ(guestPool->SpawnedCount(), 1); // the guest from before, nothing new
}

TEST_F(Plot300Test, EachResetOfTheStepModeTakesTheNextLevelsCountUntilTheRunEnds) {
    sd->nStep = 0;
    sd->stageClassLevel = 0;
    sd->plotFervoExternalString = R"({"makeCnt":{"a":[1,2],"v":[2]}})";
    Plot300* s = Build({3, 4, 5});
    s->SetExternal();
    EXPECT_EQ(sd->subStep, 2);
    sd->bonusGameLevel = 1;
    RowAt(0).gaugeCurrent = 1;
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(sd->nStep, 1);
    EXPECT_EQ(RowAt(0).collectMax, 2);
    EXPECT_EQ(RowAt(0).gaugeCurrent, 0);
    EXPECT_TRUE(s->ResetPlot());
    EXPECT_EQ(sd->nStep, -1);
    EXPECT_EQ(sd->userStage->comm.sExt.nStep, -1);
    EXPECT_EQ(RowAt(0).collectMax, 4); // the normal count of level 1
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
