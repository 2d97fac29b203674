#include "engine/presentation/PresentationComponents.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(ComponentLists, EachFloorRegistersItsOwnTypesBasesFirst) {
    struct Case {
        const char* floor;
        void (*registerAll)(ComponentRegistry&);
        std::vector<std::pair<std::string, std::string>> types; // name, base
    };
    // Bases that only lend their fields: a scene cannot hold them alone.
    const std::vector<std::string> fieldsOnly = {"Renderer", "Graphic", "Selectable", "Collider2D"};
    const Case cases[] = {
        {"render",
         RegisterRenderComponents,
         {{"Renderer", ""},
          {"SpriteRenderer", "Renderer"},
          {"LineRenderer", "Renderer"},
          {"SpriteSkin", "Renderer"},
          {"SortingGroup", ""},
          {"SpriteMask", ""},
          {"Camera", ""},
          {"ParticleSystem", ""}}},
        {"ui",
         RegisterUiComponents,
         {{"Transform", ""},
          {"RectTransform", "Transform"},
          {"Canvas", ""},
          {"CanvasScaler", ""},
          {"CanvasGroup", ""},
          {"Graphic", ""},
          {"Image", "Graphic"},
          {"Text", "Graphic"},
          {"Selectable", ""},
          {"Button", "Selectable"},
          {"Toggle", "Selectable"},
          {"InputField", "Selectable"},
          {"Slider", "Selectable"},
          {"GridLayoutGroup", ""},
          {"EventTrigger", ""},
          {"Renderer", ""},
          {"TextMesh", "Renderer"}}},
        {"physics",
         RegisterPhysicsComponents,
         {{"Collider2D", ""},
          {"BoxCollider2D", "Collider2D"},
          {"CircleCollider2D", "Collider2D"},
          {"PolygonCollider2D", "Collider2D"}}},
        {"audio", RegisterAudioComponents, {{"AudioSource", ""}, {"AudioListener", ""}}},
        {"animation", RegisterAnimationComponents, {{"Animator", ""}, {"Animation", ""}}},
    };
    for (const Case& c : cases) {
        ComponentRegistry registry;
        c.registerAll(registry);
        EXPECT_EQ(registry.Names().size(), c.types.size()) << c.floor;
        for (const auto& [name, base] : c.types) {
            const ComponentType* t = registry.Find(name);
            ASSERT_NE(t, nullptr) << c.floor << ": " << name;
            const bool alone = std::find(fieldsOnly.begin(), fieldsOnly.end(), name) == fieldsOnly.end();
            EXPECT_EQ(static_cast<bool>(t->create), alone) << name;
            EXPECT_EQ(t->base ? t->base->name : std::string(), base) << name;
        }
    }
}

TEST(ComponentLists, TheEngineListHoldsEveryFloorAndIsSafeToRepeat) {
    ComponentRegistry registry;
    RegisterPresentationComponents(registry);
    const std::vector<std::string> names = registry.Names();
    EXPECT_EQ(names.size(), 33u);
    for (const char* name :
         {"Transform", "RectTransform", "SpriteRenderer", "Image", "AudioSource", "Animator", "Animation", "SpawnPool"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    RegisterPresentationComponents(registry);
    EXPECT_EQ(registry.Names(), names);
    // The process-wide registry is another one.
    ComponentRegistry other;
    EXPECT_EQ(other.Find("Image"), nullptr);
}

} // namespace
} // namespace engine
