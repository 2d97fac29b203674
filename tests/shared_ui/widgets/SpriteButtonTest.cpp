#include "shared_ui/SharedUiFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shared_ui/widgets/SpriteButton.h"

namespace Tarvo::Lib {
namespace {

engine::Sprite Named(const char* name) {
    engine::Sprite s;
    s.name = name;
    return s;
}

class SpriteButtonTest : public testing::SharedUiFixture {
protected:
    SpriteButtonTest() {
        auto* go = engine::GameObject::Create("Spin");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite(Named("start"));
        go->AddComponent<engine::BoxCollider2D>();
        button = go->AddComponent<SpriteButton>();
        button->pointerClick.AddListener([this] { ++clicks; });
    }
    engine::SpriteRenderer* renderer = nullptr;
    SpriteButton* button = nullptr;
    int clicks = 0;
};

TEST_F(SpriteButtonTest, TakesTheRendererOnItsObjectAsItComesUp) { EXPECT_EQ(button->sprRenderer.get(), renderer); }

TEST_F(SpriteButtonTest, ClickReachesTheSceneEventOnlyWhileActive) {
    e.input().TapObject("Spin");
    e.Step();
    EXPECT_EQ(clicks, 1);
    button->SetIsActive(false);
    e.input().TapObject("Spin");
    e.Step();
    EXPECT_EQ(clicks, 1);
    button->SetIsActive(true);
    e.input().TapObject("Spin");
    e.Step();
    EXPECT_EQ(clicks, 2);
}

// Each row: the pictures set, the value given, what the renderer shows afterwards.
TEST_F(SpriteButtonTest, ShowsThePictureOfItsStateWhenThePictureIsSet) {
    struct Row {
        const char* enabled;
        const char* disabled;
        bool active;
        const char* shown;
    };
    for (const Row& r : {Row{"on", "off", false, "off"}, Row{"on", "off", true, "on"}, Row{"on", "", false, "start"},
                         Row{"", "off", true, "start"}}) {
        renderer->SetSprite(Named("start"));
        button->enabledSprite = r.enabled[0] ? Named(r.enabled) : engine::Sprite{};
        button->disabledSprite = r.disabled[0] ? Named(r.disabled) : engine::Sprite{};
        button->SetIsActive(r.active);
        EXPECT_EQ(button->IsActive(), r.active);
        EXPECT_EQ(renderer->sprite().name, r.shown) << r.enabled << "/" << r.disabled << " " << r.active;
    }
}

TEST_F(SpriteButtonTest, WithoutARendererOnlyTheStateChanges) {
    auto* go = engine::GameObject::Create("Bare");
    auto* bare = go->AddComponent<SpriteButton>();
    bare->disabledSprite = Named("off");
    bare->SetIsActive(false);
    EXPECT_FALSE(bare->IsActive());
    EXPECT_EQ(bare->sprRenderer.get(), nullptr);
}

} // namespace
} // namespace Tarvo::Lib
