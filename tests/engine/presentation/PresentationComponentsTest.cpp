#include "engine/EngineComponents.h"
#include "engine/object/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

TEST(ComponentLists, TheEngineListRegistersEachTypeAfterItsBase) {
    // Bases that only lend their fields: a scene cannot hold them alone.
    const std::vector<std::string> fieldsOnly = {"Renderer", "Graphic", "Selectable", "Collider2D"};
    const std::vector<std::pair<std::string, std::string>> types = {
        // name, base
        {"Renderer", ""},
        {"SpriteRenderer", "Renderer"},
        {"LineRenderer", "Renderer"},
        {"SpriteSkin", "Renderer"},
        {"SortingGroup", ""},
        {"SpriteMask", ""},
        {"Camera", ""},
        {"ParticleSystem", ""},
        {"Transform", ""},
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
        {"TextMesh", "Renderer"},
        {"Collider2D", ""},
        {"BoxCollider2D", "Collider2D"},
        {"CircleCollider2D", "Collider2D"},
        {"PolygonCollider2D", "Collider2D"},
        {"AudioSource", ""},
        {"AudioListener", ""},
        {"Animator", ""},
        {"Animation", ""},
        {"SpawnPool", ""},
    };
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    EXPECT_EQ(registry.Names().size(), types.size());
    for (const auto& [name, base] : types) {
        const ComponentType* t = registry.Find(name);
        ASSERT_NE(t, nullptr) << name;
        const bool alone = std::find(fieldsOnly.begin(), fieldsOnly.end(), name) == fieldsOnly.end();
        EXPECT_EQ(static_cast<bool>(t->create), alone) << name;
        // A base registered after its type would leave the type without it.
        EXPECT_EQ(t->base ? t->base->name : std::string(), base) << name;
    }
}

TEST(ComponentLists, TheEngineListHoldsEveryFloorAndIsSafeToRepeat) {
    ComponentRegistry registry;
    RegisterEngineComponents(registry);
    const std::vector<std::string> names = registry.Names();
    EXPECT_EQ(names.size(), 33u);
    for (const char* name :
         {"Transform", "RectTransform", "SpriteRenderer", "Image", "AudioSource", "Animator", "Animation", "SpawnPool"})
        EXPECT_NE(registry.Find(name), nullptr) << name;
    RegisterEngineComponents(registry);
    EXPECT_EQ(registry.Names(), names);
    // The process-wide registry is another one.
    ComponentRegistry other;
    EXPECT_EQ(other.Find("Image"), nullptr);
}

} // namespace
} // namespace engine
