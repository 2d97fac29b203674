/*
 * Lets a mesh variant be chosen by name from a list, computes world bounds from the mesh size, and
 * registers these with the component registry, whose setter stores the variant without checking it
 * against the list.
 */
#include "engine/render/SpriteSkin.h"

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderFields.h"

#include <algorithm>

namespace engine {

bool SpriteSkin::SetMeshVariant(const std::string& name) {
    // An empty list accepts any name. With variants {"a", "b"}, "c" is refused and the current
    // variant stays.
    if (!variants.empty() && std::find(variants.begin(), variants.end(), name) == variants.end()) {
        Log::Warning("sprite mesh on '" + (gameObject() ? gameObject()->Path() : std::string("?")) +
                     "' has no variant '" + name + "'");
        return false;
    }
    meshVariant_ = name;
    return true;
}

Bounds SpriteSkin::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    // The mesh is centred on the object: a size of (4, 2) gives the local rectangle (-2, -1, 4,
    // 2).
    return WorldBoundsOfRect(*t, {-meshSize.x * 0.5f, -meshSize.y * 0.5f, meshSize.x, meshSize.y});
}

void RegisterSpriteSkin(ComponentRegistry& registry) {
    registry.Register<SpriteSkin>(
        "SpriteSkin",
        [](ComponentBuilder<SpriteSkin>& b) {
            b.Field("variants", &SpriteSkin::variants);
            // Read in any key order: the list may come after the chosen variant.
            b.Property<std::string>(
                "meshVariant", [](const SpriteSkin& t) { return t.meshVariant(); },
                [](SpriteSkin& t, const std::string& v) {
                    // Setting the list aside makes SetMeshVariant see an empty one and take the
                    // name unchecked; the list is then put back unchanged.
                    auto keep = std::move(t.variants);
                    t.variants.clear();
                    t.SetMeshVariant(v);
                    t.variants = std::move(keep);
                });
            b.Field("color", &SpriteSkin::color).Field("meshSize", &SpriteSkin::meshSize);
        },
        "Renderer");
}

bool SpriteSkin::DumpState(nlohmann::ordered_json& part) const {
    // A disabled skin leaves the part as it is and still returns true.
    if (enabled()) part["mesh"] = meshVariant();
    return true;
}

} // namespace engine
