#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"

#include "core/events/EventBag.h"
#include "core/settings/ReelSetting.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "stage_v1/reels/presentation/Display.h"
#include "stage_v1/reels/presentation/PresentationFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;

constexpr const char* kDisplayController = R"({"name": "Display", "defaultState": "idle",
  "states": [{"name": "idle", "length": 1.5}, {"name": "NS", "length": 1.5}, {"name": "FS", "length": 1.5}]})";

class SmallViewsV1 : public PresentationFixture {
protected:
    Display* MakeDisplay() {
        anim = MakeAnimator(kDisplayController, "mode");
        engine::GameObject* go = engine::GameObject::Create("Display");
        go->SetActive(false);
        auto* d = go->AddComponent<Display>();
        d->nsObject = anim;
        d->display = engine::GameObject::Create("text", go)->AddComponent<engine::Text>();
        go->SetActive(true);
        return d;
    }
    Gauge* MakeGauge() {
        engine::GameObject* go = engine::GameObject::Create("Gauge");
        auto* g = go->AddComponent<Gauge>();
        g->amountText = engine::GameObject::Create("amount", go)->AddComponent<engine::Text>();
        g->gaugeBar = engine::GameObject::Create("bar", go)->AddComponent<engine::Image>();
        return g;
    }
    engine::Animator* anim = nullptr;
};

// "5" then "4" shows 4 and plays the free-spin state each time; an empty text plays the normal state
// and empties the number once that state's length has passed.
TEST_F(SmallViewsV1, TheDisplayCountsDownAndClearsAfterTheNormalState) {
    Display* d = MakeDisplay();
    int fsPlays = 0;
    sd->displayMent = "5";
    EventBag::Invoke(EnumEvent::EvUI_Display);
    fsPlays += anim->GetCurrentAnimatorStateInfo(0).IsName("FS") ? 1 : 0;
    anim->Play("idle");
    sd->displayMent = "4";
    EventBag::Invoke(EnumEvent::EvUI_Display);
    fsPlays += anim->GetCurrentAnimatorStateInfo(0).IsName("FS") ? 1 : 0;
    EXPECT_EQ(d->display->text(), "4");
    EXPECT_EQ(fsPlays, 2);
    sd->displayMent.clear();
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("NS"));
    e.RunFor(1.4);
    EXPECT_EQ(d->display->text(), "4");
    e.RunFor(0.2);
    EXPECT_EQ(d->display->text(), "");
}

TEST_F(SmallViewsV1, ADisplayWithoutItsTextDoesNothing) {
    auto* d = engine::GameObject::Create("Display")->AddComponent<Display>();
    sd->displayMent = "8";
    EventBag::Invoke(EnumEvent::EvUI_Display);
    EXPECT_EQ(d->display.get(), nullptr);
}

TEST_F(SmallViewsV1, AGaugeOfItsOwnHoldsTenPerStepAndTen) {
    Gauge* g = MakeGauge();
    engine::Tweens::Manager().Init(engine::TweenLogBehaviour::Verbose);
    g->Init(2, 7);
    EXPECT_EQ(engine::Tweens::Manager().defaults().logBehaviour, engine::TweenLogBehaviour::ErrorsOnly)
        << "its flights tween with the library set up to write only its errors";
    EXPECT_EQ(g->max, 30);
    EXPECT_EQ(g->CollectSymbol(), 7);
    EXPECT_EQ(g->id, 2);
    EXPECT_FLOAT_EQ(g->maxinv, 1.0f / 30);
}

// Increase(3) from 8 of 10: 9 / 10, then 10 / 10, then full; the third unit is not counted.
TEST_F(SmallViewsV1, IncreaseStopsAtTheCapacity) {
    gd().reel.gatherSymbolTi = 0.3f;
    gd().reel.gatherTextTi = 300; // 0.1 s per unit of 3
    Gauge* g = MakeGauge();
    g->Init(0, 4);
    g->current = 8;
    g->StartCoroutine(g->Increase(3));
    EXPECT_EQ(g->current, 8) << "waits for the flight first";
    e.RunFor(0.32);
    EXPECT_EQ(g->amountText->text(), "9 / 10");
    EXPECT_FALSE(g->reset);
    e.RunFor(0.1);
    EXPECT_EQ(g->amountText->text(), "10 / 10");
    EXPECT_TRUE(g->reset);
    EXPECT_FLOAT_EQ(g->gaugeBar->fillAmount(), 1.0f);
    e.RunFor(1);
    EXPECT_EQ(g->current, 10);
    g->ResetGauge();
    EXPECT_EQ(g->current, 0);
    EXPECT_FALSE(g->reset);
    EXPECT_EQ(g->amountText->text(), "0 / 10");
    EXPECT_FLOAT_EQ(g->gaugeBar->fillAmount(), 0.0f);
}

TEST_F(SmallViewsV1, AGaugeFromTheStageRuleTakesItsEntry) {
    GaugeItem a, b;
    a.id = 0, a.symbol = 3, a.max = 5;
    b.id = 1, b.symbol = 9, b.max = 40;
    sd->jsonRule_Gauge.gaugeNS.gaugeList = {a, b};
    Gauge* g = MakeGauge();
    g->Init(GaugeView{1, "g"});
    EXPECT_EQ(g->max, 40);
    EXPECT_EQ(g->CollectSymbol(), 9);
    Gauge* missing = MakeGauge();
    missing->Init(GaugeView{2, "g"});
    EXPECT_EQ(missing->max, 0);
    EXPECT_FLOAT_EQ(missing->maxinv, 0.0f);
}

// A flight that climbs as much as it crosses moves straight; one that climbs more hops. Either way
// the symbol shrinks on its way and goes back to its pool at its own scale.
TEST_F(SmallViewsV1, TheCollectFlightMovesStraightOnADiagonal) {
    gd().reel.gatherSymbolTi = 0.5f;
    engine::GameObject* camObj = engine::GameObject::Create("cam");
    camObj->SetTag("MainCamera");
    camObj->AddComponent<engine::Camera>();
    engine::GameObject* poolObj = engine::GameObject::Create("collect7Effect");
    auto* pool = poolObj->AddComponent<engine::SpawnPool>();
    engine::GameObject* proto = engine::GameObject::Create("proto");
    proto->transform()->SetLocalScale({2, 2, 2});
    ASSERT_TRUE(pool->AddTemplateObject("7", proto));
    Gauge* g = MakeGauge();
    g->Init(0, 7);
    g->transform()->SetPosition({3, 3, 0});
    engine::GameObject* origin = engine::GameObject::Create("cell");
    g->Collect(origin->transform());
    e.RunFor(0.25);
    // Half way in time the straight move is half way along both axes.
    bool found = false;
    for (engine::Camera* cam : engine::Engine::Get().FindObjectsOfType<engine::Camera>(false)) {
        for (int c = 0; c < cam->transform()->childCount(); ++c) {
            engine::Transform* t = cam->transform()->GetChild(c);
            found = true;
            EXPECT_NEAR(t->position().x, t->position().y, 1e-4) << "a straight move on the diagonal";
            EXPECT_GT(t->position().x, 0.2f);
            EXPECT_LT(t->position().x, 2.8f);
        }
    }
    EXPECT_TRUE(found);
    e.RunFor(0.4);
    for (engine::Camera* cam : engine::Engine::Get().FindObjectsOfType<engine::Camera>(false))
        for (int c = 0; c < cam->transform()->childCount(); ++c)
            EXPECT_FALSE(cam->transform()->GetChild(c)->gameObject()->activeSelf());
}

TEST_F(SmallViewsV1, ATrainCarShowsItsMoneyAndMeasuresItsBody) {
    engine::GameObject* go = engine::GameObject::Create("car");
    go->SetActive(false);
    auto* car = go->AddComponent<Train>();
    car->mainBody = engine::GameObject::Create("body", go)->AddComponent<engine::SpriteRenderer>();
    engine::Sprite s;
    s.name = "body";
    s.rect = {0, 0, 300, 100};
    s.pixelsPerUnit = 100;
    car->mainBody->SetSprite(s);
    car->trainMoneyText = engine::GameObject::Create("money", go)->AddComponent<engine::TextMesh>();
    go->SetActive(true);
    EXPECT_FLOAT_EQ(car->width, 1.5f);
    car->SetMoney(12345);
    EXPECT_EQ(car->Money(), 12345);
    EXPECT_EQ(car->trainMoneyText->text(), "12,345");
    car->Disable();
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(car->trainMoneyText->gameObject()->activeSelf());
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
