#include "stage_v1/plots/stage1500/Plot1500.h"

#include <gtest/gtest.h>

#include "core/base/SharedRandom.h"
#include "core/json/JsonText.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/ui/EventTrigger.h"
#include "stage_v1/plots/framework/PlotFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Json = Plot_Common::Json;

constexpr const char* kFish = R"({"name": "Fish", "defaultState": "swim",
  "parameters": [{"name": "flap", "type": "trigger"}, {"name": "die", "type": "trigger"},
                 {"name": "next", "type": "trigger"}, {"name": "level", "type": "int"},
                 {"name": "move", "type": "bool"}],
  "states": [{"name": "swim", "length": 1, "loop": true}]})";

// A tank stage: row 0 finds the food symbols 2 to 11 on the lines and is the growth gauge (ten units to
// the full), row 1 the life gauge (a hundred units); both complete through the script. The fish starts at
// (0, -0.5); plankton drops after three spins without food; the pool "foodPool" holds foods 1 to 11.
class Plot1500Test : public PlotFixture {
protected:
    Plot1500Test() {
        Lib::SetSeedSource(e, 11);
        engine::RegisterAnimatorComponent();
        sd->allPlayLineData = {0, 1, 2};
        pool = engine::GameObject::Create("foodPool")->AddComponent<engine::SpawnPool>();
        for (int id = 1; id <= 11; ++id) EXPECT_TRUE(pool->AddTemplate(std::to_string(id), Json::object()));
        EXPECT_TRUE(pool->AddTemplate("coin", Json::object()));
    }
    Plot1500* Build() {
        plot->st1 = true;
        PlotData growth = GaugeRow({}, 100, 10);
        growth.plotCheck = EnumPlotCheck::Hit;
        growth.collectSymbolId = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        growth.plotAction = EnumPlotAction::GaugeEx;
        growth.mc1 = true;
        PlotData life = GaugeRow({}, 100, 100, Change::Decrease);
        life.plotCheck = EnumPlotCheck::None;
        life.mc1 = true;
        plot->plotData = {growth, life};
        auto parsed = engine::AnimatorController::Parse(kFish, "fish");
        engine::Animator* fish = engine::GameObject::Create("fish")->AddComponent<engine::Animator>();
        fish->SetController(parsed.controller);
        fish->transform()->SetLocalPosition({0, -0.5f, 0});
        f = plotObject->AddComponent<Plot1500>();
        f->sunFish = fish;
        f->planktonSpin = 3;
        f->foodRoot = engine::GameObject::Create("tank");
        f->saveCoinText = engine::GameObject::Create("coins")->AddComponent<engine::Text>();
        f->arrowAni = engine::GameObject::Create("arrow");
        f->arrowAni->SetActive(false);
        for (int i = 0; i < 4; ++i) {
            engine::Sprite s;
            s.name = "fish" + std::to_string(i);
            f->gaugeFishImg.push_back(s);
        }
        f->gaugeFishSpr = engine::GameObject::Create("gaugeFish")->AddComponent<engine::SpriteRenderer>();
        for (int i = 0; i < 3; ++i) f->coinObj.push_back(engine::GameObject::Create("flyingCoin"));
        Up();
        return f.get();
    }
    // The reels' last result: these symbols lead lines 0, 1 and 2.
    void Spin(int a = 0, int b = 0, int c = 0) {
        sd->pLastResultSymbol = StageSceneData::Grid(5, std::vector<int>{0, 0, 0});
        sd->pLastResultSymbol[0] = {b, a, c};
        PlotSpin();
    }
    [[nodiscard]] std::vector<int> Ids() const {
        std::vector<int> out;
        for (const auto* food : f->foods) out.push_back(food->id);
        return out;
    }
    [[nodiscard]] engine::Vector3 FishAt() const { return f->fishtrans->localPosition(); }
    [[nodiscard]] float Growth() { return RowAt(0).gauge->size().x; }
    [[nodiscard]] float Life() { return RowAt(1).gauge->size().x; }

    engine::Ref<engine::SpawnPool> pool;
    engine::Ref<Plot1500> f;
};

TEST_F(Plot1500Test, ANewFishComesWithAnEmptyGrowthGaugeAndAFullLife) {
    Build();
    e.RunFrames(2);
    EXPECT_EQ(Growth(), 0);
    EXPECT_FLOAT_EQ(Life(), 1.0f);
    EXPECT_EQ(f->sunFish->GetInteger("level"), 1);
    EXPECT_TRUE(f->sunFish->gameObject()->activeSelf());
    EXPECT_EQ(f->gaugeFishSpr->sprite().name, "fish0");
    EXPECT_EQ(f->saveCoinText->text(), "0");
    EXPECT_EQ(f->forceGenPos[3], (engine::Vector3{1.5f, 2.2f, 1}));
}

// Three spins without food are tolerated, the fourth drops plankton and the count starts again; a spin
// with foods 5 and 9 (9 twice) drops two, away from the fish, each with its tap.
TEST_F(Plot1500Test, SpinsDropFoodAndPlanktonAfterTheTolerance) {
    Build();
    for (int spin = 0; spin < 3; ++spin) Spin();
    EXPECT_TRUE(f->foods.empty());
    Spin();
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    EXPECT_EQ(f->noAppearCnt, 0);
    for (int spin = 0; spin < 3; ++spin) Spin();
    EXPECT_EQ(Ids(), (std::vector<int>{1}));
    Spin(5, 9, 9);
    EXPECT_EQ(Ids(), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(f->noAppearCnt, 0);
    for (const auto* food : f->foods) {
        const engine::Vector3 p = food->obj->localPosition();
        EXPECT_GT(std::hypot(p.x - 0, p.y + 0.5f), 0.34f + 0.2f);
        EXPECT_LE(std::abs(p.x), 1.5f);
        EXPECT_FALSE(food->obj->gameObject()->GetComponent<engine::EventTrigger>()->triggers.empty());
    }
    EXPECT_EQ(f->foods[1]->coin, 700);
    EXPECT_EQ(f->foods[2]->life, 1);
}

// The fish swims to the nearer food and eats it: coins counted, growth and life gauges moved; a tap on
// the swimming fish doubles its speed for that approach only.
TEST_F(Plot1500Test, TheFishEatsTheNearerFoodAndATapSpeedsItUp) {
    Build();
    e.RunFrames(2);
    Spin(5, 9);
    f->foods[0]->obj->SetLocalPosition({1.4f, -0.5f, 0});  // food 5, far
    f->foods[1]->obj->SetLocalPosition({0.54f, -0.5f, 0}); // food 9, 0.2 beyond reach
    RowAt(1).gauge->SetSize({0.5f, 0.5f});
    e.RunFrames(2);
    ASSERT_TRUE(f->FishMoveCor);
    EXPECT_EQ(f->fishtrans->localScale().x, -1) << "faces the food on its right";
    // 0.54 away at a tenth of the path a second: within reach (0.34) once 0.37 of the way is done.
    e.RunFor(3.5);
    EXPECT_EQ(Ids(), (std::vector<int>{5, 9})) << "not there yet";
    e.RunFor(0.7);
    EXPECT_EQ(Ids(), (std::vector<int>{5})) << "the near one eaten first";
    EXPECT_EQ(f->currentCoin, 300);
    e.RunFor(1.5);
    EXPECT_NEAR(Growth(), 0.2f, 1e-5f);
    EXPECT_NEAR(Life(), 0.51f, 1e-5f);
    EXPECT_EQ(f->saveCoinText->text(), "300");
    EXPECT_EQ(pool->SpawnedCount("9"), 0);

    ASSERT_TRUE(f->FishMoveCor) << "on to the far one";
    f->OnFishClick();
    EXPECT_FLOAT_EQ(f->currentSpeed, 0.2f);
    f->OnFishClick();
    EXPECT_FLOAT_EQ(f->currentSpeed, 0.2f) << "taps do not add up";
}

// A tap on a far food turns the fish away from the near one, which stays; a restored food has no tap.
TEST_F(Plot1500Test, ATappedFoodTurnsTheFish) {
    Build();
    e.RunFrames(2);
    Spin(5, 9);
    f->foods[0]->obj->SetLocalPosition({-1.4f, -0.5f, 0});
    f->foods[1]->obj->SetLocalPosition({0.6f, -0.5f, 0});
    e.RunFrames(3);
    f->foods[0]->obj->gameObject()->GetComponent<engine::EventTrigger>()->OnPointerClick({});
    e.RunFrames(1);
    EXPECT_EQ(f->fishtrans->localScale().x, 1) << "faces left now";
    e.RunFor(12);
    EXPECT_EQ(Ids(), (std::vector<int>{9}));
}

// A growth food that fills the gauge grows the fish: level up, gauge emptied, no eating for 1.5 s; at
// level 4 the gauge stays full and the fish only goes on eating.
TEST_F(Plot1500Test, AFullGrowthGaugeGrowsTheFishUpToFourTimes) {
    Build();
    e.RunFrames(2);
    RowAt(0).gauge->SetSize({0.95f, 0.5f});
    Spin(5);
    f->foods[0]->obj->SetLocalPosition({0.5f, -0.5f, 0});
    e.RunFor(3.6);
    EXPECT_EQ(f->growthLevel, 1);
    EXPECT_TRUE(f->growing);
    EXPECT_EQ(Growth(), 0);
    EXPECT_EQ(f->sunFish->GetInteger("level"), 2);
    e.RunFor(1.6);
    EXPECT_FALSE(f->growing);
    EXPECT_EQ(f->gaugeFishSpr->sprite().name, "fish1");

    f->growthLevel = 3;
    RowAt(0).gauge->SetSize({0.95f, 0.5f});
    Spin(5);
    f->foods[0]->obj->SetLocalPosition({0.7f, -0.5f, 0});
    e.RunFor(4);
    EXPECT_EQ(f->growthLevel, 4);
    EXPECT_FALSE(f->growing);
    EXPECT_FLOAT_EQ(Growth(), 1.0f) << "stays full";
}

// A bad food empties the life gauge: the fish dies, floats to the top of the tank (at once when it is
// already there) and the arrow shows; a tap pays its coins to the player, the tank empties and a new
// fish comes at level 0.
TEST_F(Plot1500Test, AnEmptyLifeKillsTheFishAndItsTapPaysOut) {
    Build();
    e.RunFrames(2);
    f->currentCoin = 1300;
    RowAt(1).gauge->SetSize({0.3f, 0.5f});
    Spin(3);
    f->foods[0]->obj->SetLocalPosition({0.5f, -0.5f, 0});
    Spin(5, 6);
    f->foods[1]->obj->SetLocalPosition({-1.4f, 2.0f, 0});
    f->foods[2]->obj->SetLocalPosition({1.4f, 2.0f, 0});
    e.RunFor(4.5);
    EXPECT_TRUE(f->deadfish);
    EXPECT_EQ(Life(), 0);
    e.RunFor(3);
    const engine::Vector3 top{0, 1.9f - 0.34f + 0.3f, 0};
    EXPECT_NEAR(FishAt().x, top.x, 1e-5f);
    EXPECT_NEAR(FishAt().y, top.y, 1e-5f);
    EXPECT_TRUE(f->arrowAni->activeSelf());
    EXPECT_NEAR(f->arrowAni->transform()->localPosition().y, top.y, 1e-5f);
    Spin(7);
    EXPECT_EQ(f->foods.size(), 2u) << "a dead fish gets no food";

    const std::int64_t coins = gd().usr.uInfo.coin;
    f->OnFishClick();
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 1300) << "credited at the tap";
    EXPECT_EQ(f->currentCoin, 0);
    EXPECT_FALSE(f->arrowAni->activeSelf());
    e.RunFor(1.2);
    EXPECT_EQ(f->saveCoinText->text(), "0");
    EXPECT_TRUE(f->foods.empty());
    EXPECT_EQ(pool->SpawnedCount("5"), 0);
    e.RunFor(3);
    EXPECT_EQ(gd().evTop_CoinChange, 1300.0f);
    EXPECT_EQ(gd().usr.uInfo.coin, coins + 1300) << "announced, not paid twice";
    EXPECT_EQ(f->growthLevel, 0);
    EXPECT_TRUE(f->sunFish->gameObject()->activeSelf()) << "a new fish";
    EXPECT_NEAR(FishAt().y, -0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(Life(), 1.0f);
}

TEST_F(Plot1500Test, AFishDyingAtTheTopIsThereAtOnce) {
    Build();
    e.RunFrames(2);
    f->fishtrans->SetLocalPosition({0, 1.9f - 0.34f + 0.3f, 0});
    f->deadfish = false;
    f->StartCoroutine(f->MoveComplete(RowAt(1)));
    e.RunFrames(3);
    EXPECT_TRUE(f->deadfish);
    EXPECT_TRUE(f->arrowAni->activeSelf());
}

// A saved tank comes back: the coins in money format, the level, the foods where they lay without taps,
// and three seconds later the fish heads for the nearer one.
TEST_F(Plot1500Test, ASavedTankComesBackAndTheFishHeadsForTheNearerFood) {
    Build();
    e.RunFrames(2);
    const Json saved = Lib::JsonText::Parse(R"({"growthLevel":2,"currentCoin":1500,"food":[
        {"id":7,"pos":{"x":-1.2,"y":1.5,"z":0}},{"id":8,"pos":{"x":0.9,"y":-0.5,"z":0}},{"id":40,"pos":{"x":0,"y":0,"z":0}}]})");
    f->Import(saved);
    EXPECT_EQ(f->saveCoinText->text(), "1,500");
    EXPECT_EQ(f->sunFish->GetInteger("level"), 3);
    EXPECT_EQ(f->gaugeFishSpr->sprite().name, "fish2");
    ASSERT_EQ(Ids(), (std::vector<int>{7, 8})) << "an unknown food left out";
    EXPECT_EQ(f->foods[1]->obj->localPosition().x, 0.9f);
    const auto* trigger = f->foods[1]->obj->gameObject()->GetComponent<engine::EventTrigger>();
    EXPECT_TRUE(!trigger || trigger->triggers.empty());
    e.RunFor(2.9);
    EXPECT_FALSE(f->FishMoveCor);
    e.RunFor(0.3);
    ASSERT_TRUE(f->FishMoveCor);
    EXPECT_EQ(f->fishtrans->localScale().x, -1) << "to food 8 on the right";
    EventBag::Invoke(EnumEvent::Ev_ExportPlot);
    const Json custom = Lib::JsonText::Parse(sd->plotString)["custom"];
    EXPECT_EQ(custom["growthLevel"], 2);
    EXPECT_EQ(custom["currentCoin"], 1500);
    ASSERT_EQ(custom["food"].size(), 2u);
    EXPECT_EQ(custom["food"][0]["id"], 7);
    EXPECT_FLOAT_EQ(custom["food"][0]["pos"]["y"].get<float>(), 1.5f);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
