#include "core/scene/UtilScreen.h"
#include "core/scene/UtilAnimator.h"
#include "core/scene/UtilSprite.h"
#include "core/scene/UtilTransform.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace Tarvo::Lib {
namespace {

TEST(UtilScreenTest, RatioIndexByNinths) {
    const std::vector<float> norms = {16, 18, 19.5f};
    struct Row {
        float ratio;
        int index;
    };
    for (const Row r : {Row{1.5f, 0}, Row{16.0f / 9.0f, 0}, Row{1.9f, 0}, Row{2.0f, 1}, Row{2.2f, 2}}) {
        EXPECT_EQ(UtilScreen::GetRatioIndex(norms, r.ratio), r.index) << r.ratio;
    }
    EXPECT_EQ(UtilScreen::GetRatioIndex({}, 3.0f), 0);
    EXPECT_FLOAT_EQ(UtilScreen::GetLayoutVal(10, 10, 0.7f), 10);
    EXPECT_FLOAT_EQ(UtilScreen::GetLayoutVal(10, 20, 0.25f), 12.5f);
}

TEST(UtilScreenTest, ScreenMeasures) {
    engine::Engine e({.frameStep = 1.0f / 60, .screenWidth = 2340, .screenHeight = 1080});
    EXPECT_NEAR(UtilScreen::GetRatio(), 2.1667f, 1e-3);
    EXPECT_NEAR(UtilScreen::GetUIWidth(), 19.5f, 1e-4);
    engine::LogCapture log(true);
    UtilScreen::FixScreen();
    EXPECT_EQ(e.screenWidth(), 1920);
    EXPECT_TRUE(log.Contains("width changed to 1920"));
}

TEST(UtilScreenTest, WideningAbsoluteForUIAndCompoundingForObjects) {
    engine::Engine e;
    auto* ui = engine::EnsureRectTransform(engine::GameObject::Create("ui"));
    auto* obj = engine::GameObject::Create("obj")->transform();
    UtilScreen::SetLayout(ui, 0.2f);
    UtilScreen::SetLayout(ui, 0.2f);
    EXPECT_FLOAT_EQ(ui->localScale().x, 1.2f);
    UtilScreen::SetLayout(obj, 0.2f);
    UtilScreen::SetLayout(obj, 0.2f);
    EXPECT_FLOAT_EQ(obj->localScale().x, 1.44f);
    UtilScreen::SetLayoutRate(obj, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(obj->localScale().x, 1.44f); // both percents 0: nothing
    ui->SetSizeDelta({200, 50});
    UtilScreen::SetLayoutUI(ui, -10, -20, 0.5f); // a negative rate narrows
    EXPECT_FLOAT_EQ(ui->sizeDelta().x, 170);
    EXPECT_FLOAT_EQ(ui->sizeDelta().y, 50);
    engine::LogCapture log(true);
    UtilScreen::SetLayout(static_cast<engine::Transform*>(nullptr), 0.1f);
    UtilScreen::SetLayoutUI(nullptr, 0.1f);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "top layout trans is null"));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "layout trans is null"));
}

TEST(UtilScreenTest, UiPositionClimbsWhileParentsAreUIElements) {
    engine::Engine e;
    auto* plain = engine::GameObject::Create("plain");
    auto* canvas = engine::GameObject::Create("canvas", plain);
    auto* bar = engine::GameObject::Create("bar", canvas);
    auto* button = engine::GameObject::Create("button", bar);
    engine::EnsureRectTransform(canvas)->SetAnchoredX(100);
    engine::EnsureRectTransform(bar)->SetAnchoredX(20);
    auto* rt = engine::EnsureRectTransform(button);
    rt->SetAnchoredX(3);
    plain->transform()->SetLocalPosition({1000, 0, 0});
    EXPECT_FLOAT_EQ(UtilScreen::GetUiPosition(rt), 123);
    UtilScreen::SetLayoutPosRate(rt, 1.0f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 6);
    UtilScreen::SetLayoutPos(plain->transform(), 7);
    EXPECT_EQ(plain->transform()->localPosition(), (engine::Vector3{7, 0, 0}));
}

TEST(UtilTransformTest, FindChildByNameIsDepthFirst) {
    engine::Engine e;
    auto* root = engine::GameObject::Create("root");
    auto* a = engine::GameObject::Create("A", root);
    engine::GameObject::Create("B", root);
    auto* deep = engine::GameObject::Create("B", a); // under A, found before the sibling B
    EXPECT_EQ(UtilTransform::FindChildByName(root->transform(), "B"), deep->transform());
    EXPECT_EQ(UtilTransform::FindChildByName(root->transform(), "none"), nullptr);
}

TEST(UtilSpriteTest, ScaleToPixelsPerUnit) {
    engine::Engine e;
    auto* r = engine::GameObject::Create("cell")->AddComponent<engine::SpriteRenderer>();
    UtilSprite::SetScale(r, 0.01f);
    EXPECT_EQ(r->transform()->localScale(), engine::Vector3::one()); // no sprite: unchanged
    engine::Sprite s;
    s.name = "seven";
    s.rect = {0, 0, 200, 100};
    s.pixelsPerUnit = 100;
    r->SetSprite(s);
    UtilSprite::SetScale(r, 0.5f);
    EXPECT_EQ(r->transform()->localScale(), (engine::Vector3{50, 50, 1}));
    UtilSprite::SetScale(r, 4, 2, 1);
    EXPECT_EQ(r->transform()->localScale(), (engine::Vector3{2, 2, 1}));
    const engine::Bounds b = UtilSprite::GetChildRendererBounds(r->gameObject());
    EXPECT_GT(b.size().x, 0);
    EXPECT_EQ(UtilSprite::GetChildRendererBounds(engine::GameObject::Create("empty")), engine::Bounds{});
}

TEST(UtilAnimatorTest, NoParameterWhileSwitchedOff) {
    engine::Engine e;
    auto parsed = engine::AnimatorController::Parse(
        R"({"name": "B", "defaultState": "a", "parameters": [{"name": "appear", "type": "trigger"}], "states": [{"name": "a", "length": 1}]})",
        "b");
    auto* go = engine::GameObject::Create("bar");
    auto* ani = go->AddComponent<engine::Animator>();
    ani->SetController(parsed.controller);
    const int hash = engine::Animator::StringToHash("appear");
    EXPECT_TRUE(UtilAnimator::HasParameter(ani, hash));
    EXPECT_EQ(UtilAnimator::ParamType(ani, hash), engine::AnimatorParameterType::Trigger);
    go->SetActive(false);
    EXPECT_FALSE(UtilAnimator::HasParameter(ani, hash));
    EXPECT_EQ(UtilAnimator::ParamType(ani, hash), engine::AnimatorParameterType::None);
}

} // namespace
} // namespace Tarvo::Lib

#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"

namespace Tarvo::Lib {
namespace {

TEST(FlagWordTest, OptedInWordsCombineAndTest) {
    EnumStageSceneState s = EnumStageSceneState::Es_Play;
    s |= EnumStageSceneState::Es_Spin;
    EXPECT_TRUE(HasFlag(s, EnumStageSceneState::Es_Spin));
    EXPECT_TRUE(HasFlag(s, EnumStageSceneState::Es_Play | EnumStageSceneState::Es_Spin));
    s &= ~EnumStageSceneState::Es_Spin;
    EXPECT_FALSE(HasFlag(s, EnumStageSceneState::Es_Spin));
    EXPECT_TRUE(HasFlag(EnumTopState::Es_Popup | EnumTopState::Es_Base, EnumTopState::Es_Base));
    static_assert(!FlagWord<EnumWinLevel>, "plain enums get no bit operators");
}

} // namespace
} // namespace Tarvo::Lib
