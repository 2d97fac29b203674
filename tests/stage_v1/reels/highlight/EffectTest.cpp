#include "stage_v1/reels/highlight/Effect.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {
namespace {

engine::Sprite Named(const char* name) {
    engine::Sprite s;
    s.name = name;
    s.pixelsPerUnit = 100;
    return s;
}

// The highlight kinds on an engine-v1 hub whose stage names its panel sprites.
class EffectV1 : public Lib::testing::GlobalDataFixture {
protected:
    EffectV1() {
        gd().SetOrthoSize(100);
        sd = engine::GameObject::Create("StageSceneData")->AddComponent<StageSceneData>();
        sd->imageDic.Add("glowShadow", Named("glowShadow"));
        sd->imageDic.Add("glowBack", Named("glowBack"));
        sd->highlightPanelName.shadow = "glowShadow";
        sd->highlightPanelName.backPanel = "glowBack";
    }
    Effect* Make(EnumEffectType type, const std::function<void(Effect&, engine::GameObject&)>& set = {}) {
        engine::GameObject* go = engine::GameObject::Create("Effect");
        go->SetActive(false);
        auto* fx = go->AddComponent<Effect>();
        fx->type = type;
        if (set) set(*fx, *go);
        go->SetActive(true);
        return fx;
    }
    StageSceneData* sd = nullptr;
};

// The panel takes its sprites from this engine's hub; without a free-spin name its free-spin panel is
// the normal one. Started twice without a stop it swells once.
TEST_F(EffectV1, APanelReadsTheStagesSpritesAndSwellsOnce) {
    Effect* fx = Make(EnumEffectType::Panel);
    auto* panel = fx->gameObject()->GetComponent<Effect_Panel>();
    fx->Width(1);
    fx->Height(1);
    fx->Init(engine::GameObject::Create("reel")->transform(), {0, 0, 0});
    EXPECT_EQ(panel->backPanel->sprite().name, "glowBack");
    EXPECT_EQ(panel->shadow->sprite().name, "glowShadow");
    EXPECT_EQ(panel->backPanelFS.get(), panel->backPanel.get());
    fx->StartHighlight();
    fx->StartHighlight();
    EXPECT_EQ(panel->swells, 1);
}

TEST_F(EffectV1, AParticle1WidthIsTakenInCanvasUnits) {
    Effect* fx = Make(EnumEffectType::Particle1);
    fx->Width(100);
    EXPECT_FLOAT_EQ(fx->Width(), 1.0f);
    Effect* plain = Make(EnumEffectType::Particle);
    plain->Width(100);
    EXPECT_FLOAT_EQ(plain->Width(), 100.0f);
}

// A zero-sized particle effect shows its object and moves no spark; a stop while not playing
// changes nothing.
TEST_F(EffectV1, AZeroSizedParticleEffectMovesNoSpark) {
    engine::ParticleSystem* spark = nullptr;
    Effect* fx = Make(EnumEffectType::Particle, [&spark](Effect& f, engine::GameObject& go) {
        engine::GameObject* a = engine::GameObject::Create("a", &go);
        a->transform()->SetLocalPosition({0.25f, 0.5f, 0});
        spark = a->AddComponent<engine::ParticleSystem>();
        f.particle1 = spark;
        f.particle2 = engine::GameObject::Create("b", &go)->AddComponent<engine::ParticleSystem>();
    });
    fx->StopHighlight();
    EXPECT_EQ(spark->transform()->localPosition().z, 0.0f) << "not playing: nothing reset";
    fx->Init(engine::GameObject::Create("cell")->transform(), {0, 0, 0});
    fx->StartHighlight();
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    e.RunFor(0.5);
    EXPECT_EQ(spark->transform()->localPosition().x, 0.25f);
    EXPECT_EQ(spark->transform()->localPosition().y, 0.5f);
}

} // namespace
} // namespace Tarvo::StageScene::Play
