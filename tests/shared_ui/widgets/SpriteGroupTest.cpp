#include "shared_ui/SharedUiFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"
#include "shared_ui/widgets/SpriteGroup.h"

namespace Tarvo::Lib {
namespace {

class SpriteGroupTest : public testing::SharedUiFixture {
protected:
    SpriteGroupTest() {
        root = engine::GameObject::Create("Group");
        root->SetActive(false);
        a = engine::GameObject::Create("a", root)->AddComponent<engine::SpriteRenderer>();
        auto* hidden = engine::GameObject::Create("hidden", root);
        b = engine::GameObject::Create("b", hidden)->AddComponent<engine::SpriteRenderer>();
        hidden->SetActive(false);
        mesh = engine::GameObject::Create("mesh", root)->AddComponent<engine::SpriteSkin>();
        group = root->AddComponent<SpriteGroup>();
        group->_alpha = 0.8f;
        root->SetActive(true);
    }
    engine::GameObject* root = nullptr;
    engine::SpriteRenderer* a = nullptr;
    engine::SpriteRenderer* b = nullptr;
    engine::SpriteSkin* mesh = nullptr;
    SpriteGroup* group = nullptr;
};

TEST_F(SpriteGroupTest, EveryFrameAppliesItsAlphaToEverySpriteBelowInactiveOnesToo) {
    EXPECT_EQ(group->sprCount, 2);
    EXPECT_EQ(group->meshCount, 1);
    e.Step();
    EXPECT_FLOAT_EQ(a->color().a, 0.8f);
    EXPECT_FLOAT_EQ(b->color().a, 0.8f);
    EXPECT_FLOAT_EQ(mesh->color.a, 0.8f);
    group->SetAlpha(0.3f); // shown until the next frame applies the stored value
    EXPECT_FLOAT_EQ(a->color().a, 0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
    e.Step();
    EXPECT_FLOAT_EQ(a->color().a, 0.8f);
}

TEST_F(SpriteGroupTest, ADestroyedSpriteIsSkipped) {
    e.Destroy(b->gameObject());
    e.Step();
    group->_alpha = 0.4f;
    e.Step();
    EXPECT_FLOAT_EQ(a->color().a, 0.4f);
}

TEST_F(SpriteGroupTest, FadeOutFallsLinearlyThenHidesTheGroup) {
    e.Step();
    group->FadeOut(2);
    e.RunFor(1);
    EXPECT_NEAR(a->color().a, 0.8f - 0.5f, 0.02f);
    EXPECT_NEAR(mesh->color.a, 0.3f, 0.02f);
    e.RunFor(0.5);
    EXPECT_NEAR(a->color().a, 0.8f - 0.75f, 0.02f);
    EXPECT_TRUE(root->activeSelf());
    e.RunFor(0.6);
    EXPECT_FLOAT_EQ(a->color().a, 0);
    EXPECT_FLOAT_EQ(b->color().a, 0);
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(SpriteGroupTest, ChangeAlphaRunsUntilStopped) {
    group->ChangeAlphaStart();
    EXPECT_FLOAT_EQ(a->color().a, 0.8f);
    group->ChangeAlphaStop();
    group->FadeOut(1);
    group->ChangeAlphaStop(); // stops every routine of the group, the fade too
    e.RunFor(1.5);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_FLOAT_EQ(a->color().a, 0.8f);
}

} // namespace
} // namespace Tarvo::Lib
