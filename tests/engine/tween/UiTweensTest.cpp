#include "engine/tween/UiTweens.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/presentation/SceneDump.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UiTweensTest, ColourFadeFillAndAnchorReachTheirTargets) {
    Engine e;
    auto* cell = GameObject::Create("cell")->AddComponent<SpriteRenderer>();
    auto* label = GameObject::Create("label")->AddComponent<Text>();
    auto* group = GameObject::Create("panel")->AddComponent<CanvasGroup>();
    auto* gauge = GameObject::Create("gauge")->AddComponent<Image>();
    auto* rt = EnsureRectTransform(GameObject::Create("bar"));
    UiTweens::Color(cell, Color{1, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fade(label, 0, 0.5f).SetEase(Ease::Linear);
    UiTweens::Fade(group, 0, 0.5f).SetEase(Ease::Linear);
    UiTweens::FillAmount(gauge, 0.25f, 0.5f).SetEase(Ease::Linear);
    UiTweens::AnchorPosX(rt, -61, 0.5f).SetEase(Ease::Linear);
    e.RunFrames(15);
    EXPECT_NEAR(cell->color().g, 0.5f, 1e-3);
    EXPECT_NEAR(label->color().a, 0.5f, 1e-3);
    EXPECT_NEAR(group->GetAlpha(), 0.5f, 1e-3);
    EXPECT_NEAR(gauge->fillAmount(), 0.625f, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().x, -30.5f, 1e-3);
    e.RunFrames(15);
    EXPECT_EQ(cell->color(), (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(label->color().a, 0);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.25f);
}

TEST(UiTweensTest, ATweenOfADestroyedImageStopsWithoutTouchingIt) {
    Engine e;
    auto* go = GameObject::Create("img");
    auto* img = go->AddComponent<Image>();
    bool completed = false;
    UiTweens::Fade(img, 0, 1).OnComplete([&] { completed = true; });
    e.RunFrames(10);
    e.Destroy(go);
    e.RunFrames(60);
    EXPECT_FALSE(completed);
}

TEST(UiTweensTest, SceneDumpShowsTheAnimatorState) {
    Engine e;
    RegisterEngineComponents();
    auto parsed = AnimatorController::Parse(
        R"({"name": "W", "defaultState": "bigwin", "states": [{"name": "bigwin", "length": 1}]})", "w");
    auto* go = GameObject::Create("Banner");
    go->AddComponent<Animator>()->SetController(parsed.controller);
    EXPECT_NE(SceneDump::Text().find("ani=bigwin"), std::string::npos) << SceneDump::Text();
}

} // namespace
} // namespace engine
