#include "stage_v1/plots/stage300/Plot_Burger.h"
#include "engine/EngineComponents.h"

#include <gtest/gtest.h>

#include "core/json/JsonText.h"
#include "core/settings/CommonSetting.h"
#include "core/util/UtilPrefs.h"
#include "engine/animation/Animator.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderComponents.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Burger::Json;

Lib::IntArray2D Recipe(std::vector<int> r) {
    Lib::IntArray2D a;
    a.col = std::move(r);
    return a;
}

// A burger counter in room class 0: guests 3 to 7, ingredients 10 to 15 (index 0 to 5), guest 0 orders
// 1, 2 and the top bun, guest 1 orders 3 and 4; two orders make the level; a guest's card has five
// pictures and five ticks; the fixture's lines read the middle, top and bottom rows.
class Plot_BurgerTest : public PlotHubFixture {
protected:
    Plot_BurgerTest() {
        engine::RegisterAnimatorComponent();
        engine::RegisterEngineComponents();
        sd->allPlayLineData = {0, 1, 2};
        sd->selPer = {{0.1f}, {0.2f}, {0.3f}};
        sd->payRate = {1, 2, 3};
        gd().usr.uInfo.lev = 30;
        gd().common.baseLevel = 10;
        guests = engine::GameObject::Create("GuestPool")->AddComponent<engine::SpawnPool>();
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(guests->AddTemplateObject(std::to_string(i), GuestTemplate()));
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
        Hear(EnumEvent::EvMs_Plot2, "guestSignal");
    }
    static engine::GameObject* GuestTemplate() {
        engine::GameObject* g = engine::GameObject::Create("guest");
        g->AddComponent<engine::Animator>();
        engine::GameObject::Create("feet", g);
        engine::GameObject* card = engine::GameObject::Create("card", g);
        card->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* ticks = engine::GameObject::Create("ticks", card);
        for (int i = 0; i < 5; ++i) engine::GameObject::Create("tick", ticks)->SetActive(false);
        for (int i = 0; i < 5; ++i) engine::GameObject::Create("pic", card)->AddComponent<engine::SpriteRenderer>();
        g->SetActive(false);
        return g;
    }
    Plot_Burger* Build() {
        engine::GameObject* go = engine::GameObject::Create("Plot");
        go->SetActive(false);
        b = go->AddComponent<Plot_Burger>();
        b->guestSymbolId = {3, 4, 5, 6, 7};
        b->ingredientSymbolId = {10, 11, 12, 13, 14, 15};
        b->recipe = {Recipe({1, 2, 0}), Recipe({3, 4}), Recipe({1, 2}), Recipe({1, 2}), Recipe({1, 2})};
        b->ingredientSize = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
        for (int i = 0; i < 7; ++i) {
            engine::Sprite s;
            s.name = "recipe" + std::to_string(i);
            b->recipeSprites.push_back(s);
        }
        b->makeCnt = {2, 3};
        b->guestParent = engine::GameObject::Create("guests");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* mark = engine::GameObject::Create("mark");
            engine::GameObject* filled = engine::GameObject::Create("filled", mark);
            filled->SetActive(false);
            b->progress.push_back(filled);
        }
        for (int i = 0; i < 2; ++i) {
            engine::Animator* stack = engine::GameObject::Create("burger")->AddComponent<engine::Animator>();
            for (int k = 0; k < 5; ++k)
                engine::GameObject::Create("layer", stack->gameObject())->AddComponent<engine::SpriteRenderer>();
            b->burgers.push_back(stack);
            b->coinText.push_back(engine::GameObject::Create("coin")->AddComponent<engine::Text>());
        }
        b->gaugeParent = engine::GameObject::Create("gauge");
        for (int i = 0; i < 3; ++i) engine::GameObject::Create("step", b->gaugeParent.get());
        go->SetActive(true);
        e.RunFrames(1);
        return b.get();
    }
    // The winning lines' first symbols: middle, top and bottom rows of reel 0 (reel 1 shows `next`).
    void Spin(int middle, int top = 9, int bottom = 9, std::vector<int> next = {9, 9, 9}) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{9, 9, 9});
        sd->pLastResultSymbol[0] = {top, middle, bottom};
        sd->pLastResultSymbol[1] = std::move(next);
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    }
    [[nodiscard]] Json Saved() const { return Lib::JsonText::Parse(*Lib::UtilPrefs::GetString("300_0_plot")); }
    [[nodiscard]] engine::Transform* Layer(int stack, int k) const {
        return b->burgers[static_cast<std::size_t>(stack)]->transform()->GetChild(k);
    }
    [[nodiscard]] engine::Transform* CardOf(int slot) const {
        return b->activeGuest[static_cast<std::size_t>(slot)]->transform()->GetChild(1);
    }

    engine::Ref<engine::SpawnPool> guests;
    engine::Ref<Plot_Burger> b;
};

// The first symbol past the wilds of each winning line counts, once however many lines show it.
TEST_F(Plot_BurgerTest, EachWinningLineCountsItsFirstSymbolPastTheWilds) {
    Build();
    b->Init();
    const struct {
        int middle, top, bottom;
        std::vector<int> next;
        std::vector<int> guests, ingredients;
    } cases[] = {
        {1, 1, 11, {4, 1, 9}, {4}, {9, 11}}, // middle: wild, wild, 9; top: wild, guest 4; bottom: 11
        {10, 10, 3, {9, 9, 9}, {3}, {10}},
        {-1, 9, 9, {9, 12, 9}, {}, {12, 9}}, // an empty cell is passed over
    };
    for (const auto& c : cases) {
        b->guestCount = 2; // no arrivals: only the reading
        Spin(c.middle, c.top, c.bottom, c.next);
        EXPECT_EQ(b->guestHits, c.guests) << c.middle;
        EXPECT_EQ(b->ingredientHits, c.ingredients) << c.middle;
    }
}

// A guest arrives at the empty counter (no ingredient on its own spin); the next spin's ingredients drop
// in recipe order onto its burger; the third layer finishes the order: the reward is the player's at
// once, a mark fills and the guest leaves after four seconds.
TEST_F(Plot_BurgerTest, AGuestOrdersGetsItsBurgerLayerByLayerAndPays) {
    Build();
    b->Init();
    Spin(3, 11);
    e.RunFrames(2);
    ASSERT_TRUE(b->activeGuest[0]);
    EXPECT_EQ(b->currentGuest, (std::vector<int>{0, -1}));
    EXPECT_EQ(b->currentRecipePosition[0], 0) << "nothing on its own spin";
    EXPECT_EQ(Heard("guestSignal"), 1);
    engine::Transform* card = CardOf(0);
    ASSERT_EQ(card->childCount(), 6);
    EXPECT_FALSE(card->GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(card->GetChild(2)->gameObject()->activeSelf());
    EXPECT_EQ(card->GetChild(3)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite().name, "recipe1");
    EXPECT_EQ(card->GetChild(5)->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite().name, "recipe6");
    EXPECT_EQ(Saved()["currentGuest"], (Json{0, -1}));

    Spin(12, 11, 11);
    e.RunFor(0.2);
    EXPECT_EQ(b->currentRecipePosition[0], 1);
    e.RunFor(2.5);
    EXPECT_EQ(b->currentRecipePosition[0], 2) << "12 follows 11 in the recipe, half a second later";
    EXPECT_EQ(Layer(0, 0)->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(Layer(0, 1)->localPosition().y, 0.2f);
    EXPECT_TRUE(CardOf(0)->GetChild(0)->GetChild(2)->gameObject()->activeSelf());
    EXPECT_TRUE(CardOf(0)->GetChild(0)->GetChild(3)->gameObject()->activeSelf());
    EXPECT_EQ(Saved()["currentRecipe"], (Json{2, -1}));

    const std::int64_t coins = gd().usr.uInfo.coin;
    Spin(10);
    e.RunFor(2.2);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 15000) << "500 x level 30";
    EXPECT_EQ(b->currentCount, 1);
    EXPECT_TRUE(b->progress[0]->activeSelf());
    EXPECT_EQ(Saved()["currentGuest"], (Json{-1, -1}));
    e.RunFor(2.5);
    EXPECT_EQ(b->coinText[0]->text(), "+15,000");
    e.RunFor(2);
    EXPECT_FALSE(b->activeGuest[0]);
    EXPECT_EQ(b->guestCount, 0);
    EXPECT_EQ(guests->SpawnedCount(), 0);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 15000) << "paid once";
}

// Two guests: the one who came first is served first, and the same ingredient goes to it only.
TEST_F(Plot_BurgerTest, TheFirstGuestIsServedFirst) {
    Build();
    b->recipe[1] = Recipe({1, 3});
    b->Init();
    Spin(3, 4);
    e.RunFrames(2);
    EXPECT_EQ(b->currentGuest, (std::vector<int>{0, 1}));
    Spin(11);
    e.RunFor(1.5);
    EXPECT_EQ(b->currentRecipePosition, (std::vector<int>{1, 0}));
    Spin(5);
    e.RunFrames(2);
    EXPECT_EQ(Heard("guestSignal"), 2) << "a third guest at a full counter is nobody";
}

// The level's last order arms the bonus once the spin bar shows; the bonus start sends act 1000 below the
// gauge's last step and 5000 at it.
TEST_F(Plot_BurgerTest, TheLevelsTargetArmsTheBonusAndTheGaugeChoosesTheAct) {
    Build();
    b->makeCnt = {1, 1, 1};
    b->Init();
    b->currentCount = 0;
    Spin(4);
    e.RunFrames(2);
    Spin(13);
    e.RunFor(1.5);
    Spin(14);
    e.RunFor(3);
    EXPECT_TRUE(b->isBonusEnd);
    EXPECT_TRUE(HasFlag(sd->hitState, HS::Es_BonusHit));
    EXPECT_FALSE(HasFlag(sd->stageState, SS::Es_Play));
    EXPECT_EQ(Heard("actionBonus"), 1);
    EXPECT_EQ(Saved()["isBonus"], true);
    const int spins = b->spinCount[0];
    Spin(3);
    EXPECT_EQ(b->spinCount[0], spins) << "a met level ignores spins";

    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFrames(2);
    EXPECT_EQ(Heard("act:1000:0"), 1);
    EXPECT_EQ(Heard("startBonus"), 1);
    EXPECT_FALSE(b->isBonusEnd);
    sd->bonusGameLevel = 2;
    EventBag::Invoke(EnumEvent::EvNgPl_Bonus);
    e.RunFrames(2);
    EXPECT_EQ(Heard("act:5000:0"), 1);
    EXPECT_EQ(sd->currentSelPer, (std::vector<float>{0.3f}));
}

// A counter left mid-order comes back: the guest of the empty first slot's neighbour becomes the first,
// its layers are redrawn, and a burger saved complete is finished two seconds after the rebuild.
TEST_F(Plot_BurgerTest, ASavedCounterComesBackAndFinishesASavedCompleteBurger) {
    Build();
    Lib::UtilPrefs::SetString("300_0_plot", Json{{"currentCount", 0},
                                                 {"currentGuest", {-1, 1}},
                                                 {"currentRecipe", {-1, 2}},
                                                 {"firstGuest", 0},
                                                 {"isBonus", false}}
                                                .dump());
    sd->plotString = R"({"level":0,"spinCnt":7})";
    b->Init();
    EXPECT_TRUE(b->isImport);
    EXPECT_EQ(b->spinCnt, 7);
    progress = 0;
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    EXPECT_EQ(b->firstGuest, 1);
    ASSERT_TRUE(b->activeGuest[1]);
    EXPECT_TRUE(Layer(0, 1)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Layer(0, 1)->localPosition().y, 0.4f);
    EXPECT_FLOAT_EQ(progress, 0) << "after the wait";
    const std::int64_t coins = gd().usr.uInfo.coin;
    e.RunFor(2.2);
    EXPECT_FLOAT_EQ(progress, 0.2f);
    e.RunFor(1);
    EXPECT_EQ(b->currentCount, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 400 * 30);

    // A preference document with no saved stage is a fresh start.
    Build();
    sd->plotString.clear();
    b->Init();
    EXPECT_FALSE(b->isImport);
    EXPECT_EQ(b->firstGuest, 0);
}

// The reset ends a run of steps at its last step, empties the counter and opens it again.
TEST_F(Plot_BurgerTest, TheResetEmptiesTheCounterAndMovesTheStepsOn) {
    Build();
    sd->plotExternalString = R"({"guestReward":[5,4,3,2,1],"newStep":{"makeCnt":[[1,2],[3,4]],"tbm":[7]}})";
    sd->nStep = 2;
    EventBag::Invoke(EnumEvent::EvPl_ExternalData);
    EXPECT_EQ(sd->bigStep, 2);
    EXPECT_EQ(sd->subStep, 2);
    EXPECT_EQ(b->currentMakeCnt, 3);
    EXPECT_EQ(b->guestRewardRate, (std::vector<int>{5, 4, 3, 2, 1}));
    b->Init();
    EXPECT_EQ(b->currentGuestMax, 3);
    Spin(3);
    e.RunFrames(2);
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(sd->nStep, 3);
    EXPECT_EQ(b->currentGuestMax, 4);
    EXPECT_EQ(guests->SpawnedCount(), 0);
    EXPECT_EQ(b->currentGuest, (std::vector<int>{-1, -1}));
    EventBag::Invoke(EnumEvent::Ev_ResetPlot);
    EXPECT_EQ(sd->nStep, -1) << "past the last step";
    EXPECT_EQ(Lib::UtilPrefs::GetInt("300_nstep"), -1);
}

TEST_F(Plot_BurgerTest, TheMarksAreLaidOutAroundTheirCentre) {
    Build();
    const struct {
        int n;
        std::vector<float> x;
    } cases[] = {{1, {-0.55f}}, {3, {-1.425f, -0.55f, 0.325f}}};
    for (const auto& c : cases) {
        b->currentGuestMax = c.n;
        b->SetMaxGuest();
        for (std::size_t i = 0; i < c.x.size(); ++i)
            EXPECT_NEAR(b->progress[i]->transform()->parent()->localPosition().x, c.x[i], 1e-5f) << c.n;
        EXPECT_EQ(b->progress[2]->transform()->parent()->gameObject()->activeSelf(), c.n == 3);
    }
}

// The counter's operations the scene may call: a layer placed at once (the last one finishing the
// order), an ingredient handed to the guest whose next entry it is, drawing orders raised, and the bonus
// ingredient display filled and cleared.
TEST_F(Plot_BurgerTest, TheSceneOperationsPlaceLayersAndFillTheBonusDisplay) {
    Build();
    b->Init();
    Spin(4);
    e.RunFrames(2);
    ASSERT_EQ(b->currentGuest[0], 1) << "guest 1 orders 3 and 4";
    b->BuildBurger(4);
    EXPECT_EQ(b->currentRecipePosition[0], 0) << "4 is not its next";
    b->BuildBurger(3);
    EXPECT_EQ(b->currentRecipePosition[0], 1);
    const std::int64_t coins = gd().usr.uInfo.coin;
    b->AddIngredient(0, 14, 1);
    EXPECT_EQ(b->currentRecipePosition[0], 2);
    EXPECT_FLOAT_EQ(Layer(0, 1)->localPosition().y, 0.4f);
    e.RunFor(1.5);
    EXPECT_EQ(b->currentCount, 1);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 400 * 30);

    engine::GameObject* root = engine::GameObject::Create("root");
    auto* r1 = root->AddComponent<engine::SpriteRenderer>();
    auto* r2 = engine::GameObject::Create("child", root)->AddComponent<engine::SpriteRenderer>();
    r1->sortingOrder = 2;
    Plot_Burger::ChangeOrder(root, 10);
    EXPECT_EQ(r1->sortingOrder, 12);
    EXPECT_EQ(r2->sortingOrder, 10);

    for (int i = 0; i < 2; ++i) {
        b->levelIngredients.push_back(engine::GameObject::Create("slot")->AddComponent<engine::Image>());
        engine::Sprite s;
        s.name = "ingredient" + std::to_string(i);
        b->ingredients.push_back(s);
    }
    b->BurgerCollect(1);
    EXPECT_EQ(b->levelIngredients[0]->sprite().name, "ingredient1");
    EXPECT_EQ(b->levelIngredients[0]->color().a, 1.0f);
    EXPECT_EQ(b->bonusIngredientLevel, 1);
    b->ResetCollect();
    EXPECT_EQ(b->bonusIngredientLevel, 0);
    EXPECT_EQ(b->levelIngredients[0]->color().a, 0.0f);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
