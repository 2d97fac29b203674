#include <gtest/gtest.h>

#include "engine/EngineComponents.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderComponents.h"
#include "stage_v2/data/StageHubFixture.h"
#include "stage_v2/reels/highlight/Effect.h"
#include "stage_v2/reels/highlight/EffectKinds.h"
#include "support/ScratchDir.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

class EffectTest : public StageScene_v2::testing::StageHubFixture {
protected:
    EffectTest() { gd().SetOrthoSize(100); }

    // An effect of the kind, woken with whatever the setter gives it.
    Effect* Make(EnumEffectType type, const std::function<void(Effect&, engine::GameObject&)>& set = {}) {
        engine::GameObject* go = engine::GameObject::Create("Effect");
        go->SetActive(false);
        auto* fx = go->AddComponent<Effect>();
        fx->type = type;
        if (set) set(*fx, *go);
        go->SetActive(true);
        return fx;
    }
    engine::ParticleSystem* Emitter(engine::GameObject& parent, engine::Vector3 at) {
        engine::GameObject* go = engine::GameObject::Create("emitter", &parent);
        go->transform()->SetLocalPosition(at);
        return go->AddComponent<engine::ParticleSystem>();
    }
};

TEST_F(EffectTest, EachKindAddsItsImplementationAndHidesTheEffect) {
    struct Case {
        EnumEffectType type;
        bool panel, particle, prefab;
    };
    for (const Case c :
         {Case{EnumEffectType::Particle, false, true, false}, Case{EnumEffectType::Particle1, false, true, false},
          Case{EnumEffectType::Panel, true, false, false}, Case{EnumEffectType::Prefab, false, false, true}}) {
        Effect* fx = Make(c.type);
        engine::GameObject* go = fx->gameObject();
        EXPECT_EQ(go->GetComponent<Effect_Panel>() != nullptr, c.panel) << static_cast<int>(c.type);
        EXPECT_EQ(go->GetComponent<Effect_Particle>() != nullptr, c.particle) << static_cast<int>(c.type);
        EXPECT_EQ(go->GetComponent<Effect_Prefab>() != nullptr, c.prefab) << static_cast<int>(c.type);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_NE(fx->effect.get(), nullptr);
    }
}

TEST_F(EffectTest, WidthOfAParticle1EffectIsTakenInCanvasUnits) {
    Effect* canvas = Make(EnumEffectType::Particle1);
    Effect* world = Make(EnumEffectType::Panel);
    canvas->Width(100);
    world->Width(100);
    canvas->Height(50);
    EXPECT_FLOAT_EQ(canvas->Width(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->Height(), 0.5f);
    EXPECT_FLOAT_EQ(world->Width(), 100.0f);
}

TEST_F(EffectTest, APanelSwellsOncePerStartAfterAStop) {
    engine::GameObject* parent = engine::GameObject::Create("reel");
    parent->transform()->SetLocalPosition({2, 0, 0});
    Effect* fx = Make(EnumEffectType::Panel);
    auto* panel = fx->gameObject()->GetComponent<Effect_Panel>();
    fx->Width(1);
    fx->Height(1);
    fx->Init(parent->transform(), {0, 1, 0});
    // 0.05 of the parent's x across, 0.1 of its own y up.
    EXPECT_NEAR(panel->panelTargetPosition.x, 0.1f, 1e-6);
    EXPECT_NEAR(panel->panelTargetPosition.y, 0.1f, 1e-6);
    fx->StartHighlight();
    fx->StartHighlight();
    EXPECT_EQ(panel->swells, 1);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    e.RunFor(1.5);
    EXPECT_NEAR(panel->backPanel->transform()->localScale().x, 1.1f, 0.002f) << "the swell peaks half way";
    EXPECT_NEAR(panel->backPanel->transform()->localPosition().x, 0.1f, 0.002f);
    e.RunFor(1.6);
    EXPECT_NEAR(panel->backPanel->transform()->localScale().x, 1.0f, 0.01f);
    EXPECT_TRUE(fx->gameObject()->activeSelf()) << "the panel stays shown at rest";
    fx->StopHighlight();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    fx->StartHighlight();
    EXPECT_EQ(panel->swells, 2);
}

TEST_F(EffectTest, ParticlesRunRoundTheRectangleAtTwoWidthsPerSecond) {
    Effect* fx = Make(EnumEffectType::Particle, [&](Effect& f, engine::GameObject& go) {
        f.particle1 = Emitter(go, {-1, -2, 0});
        f.particle2 = Emitter(go, {1, 2, 0});
    });
    fx->Width(2);
    fx->Height(4);
    fx->StartHighlight();
    engine::Transform* p1 = fx->particle1->transform();
    engine::Transform* p2 = fx->particle2->transform();
    e.RunFor(0.5);
    // The first step runs at the start, so each reading is one frame (1/15 of a unit here) ahead.
    EXPECT_NEAR(p1->localPosition().y, 0.0f, 0.1f) << "half way up the left edge";
    EXPECT_NEAR(p2->localPosition().y, 0.0f, 0.1f) << "half way down the right edge";
    e.RunFor(0.75);
    EXPECT_NEAR(p1->localPosition().y, 2.0f, 1e-4);
    EXPECT_NEAR(p1->localPosition().x, 0.0f, 0.1f) << "a quarter second along the top";
    EXPECT_NEAR(p2->localPosition().x, 0.0f, 0.1f) << "and along the bottom";
    EXPECT_TRUE(fx->particle1->isEmitting());
    fx->StopHighlight();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    EXPECT_EQ(p1->localPosition(), (engine::Vector3{-1, -2, -1}));
    EXPECT_EQ(p2->localPosition(), (engine::Vector3{1, 2, -1}));
    p1->SetLocalPosition({5, 5, 5});
    fx->StopHighlight();
    EXPECT_EQ(p1->localPosition(), (engine::Vector3{5, 5, 5})) << "a stopped particle effect ignores a stop";
}

TEST_F(EffectTest, AParticleEffectMakesItsEmittersFromTheBuiltInTemplate) {
    engine::RegisterEngineComponents();
    Effect* fx = Make(EnumEffectType::Particle);
    fx->Width(2);
    fx->Height(4);
    fx->Init(nullptr, {0, 0, 0});
    auto* kind = fx->GetComponent<Effect_Particle>();
    ASSERT_NE(kind->particle1.get(), nullptr);
    ASSERT_NE(kind->particle2.get(), nullptr);
    EXPECT_NE(kind->particle1.get(), kind->particle2.get());
    EXPECT_EQ(kind->particle1->transform()->parent(), fx->transform());
    EXPECT_EQ(kind->particle1->transform()->localPosition(), (engine::Vector3{-1, -2, 0}));
    EXPECT_EQ(kind->particle2->transform()->localPosition(), (engine::Vector3{1, 2, 0}));
    EXPECT_FALSE(kind->particle1->isPlaying()) << "the emitters wait for the highlight";
    fx->StartHighlight();
    e.RunFor(0.25);
    EXPECT_TRUE(kind->particle1->isEmitting());
}

TEST_F(EffectTest, AMissingEmitterTemplateIsReported) {
    testsupport::ScratchDir empty("tarvo-no-resources");
    engine::Settings::Set("data_dir", empty.path.string());
    Effect* fx = Make(EnumEffectType::Particle);
    fx->Init(nullptr, {0, 0, 0});
    EXPECT_TRUE(Reported("Highlight1"));
    fx->Width(1);
    fx->Height(1);
    fx->StartHighlight();
    e.RunFor(0.5);
    EXPECT_TRUE(fx->gameObject()->activeSelf()) << "shown, with nothing to move";
}

TEST_F(EffectTest, APrefabIsOnlyShownAndHidden) {
    Effect* fx = Make(EnumEffectType::Prefab);
    fx->StopHighlight();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
    fx->StartHighlight();
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    EXPECT_TRUE(fx->isPlaying);
    fx->StopHighlight();
    EXPECT_FALSE(fx->gameObject()->activeSelf());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
