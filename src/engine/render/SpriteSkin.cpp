#include "engine/render/SpriteSkin.h"

#include "engine/object/GameObject.h"
#include "engine/base/Log.h"
#include "engine/object/Transform.h"

#include <algorithm>

namespace engine {

bool SpriteSkin::SetMeshVariant(const std::string& name) {
    if (!variants.empty() && std::find(variants.begin(), variants.end(), name) == variants.end()) {
        Log::Warning("sprite mesh on '" + (gameObject() ? gameObject()->Path() : std::string("?")) + "' has no variant '" +
                     name + "'");
        return false;
    }
    meshVariant_ = name;
    return true;
}

Bounds SpriteSkin::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    return WorldBoundsOfRect(*t, {-meshSize.x * 0.5f, -meshSize.y * 0.5f, meshSize.x, meshSize.y});
}

} // namespace engine
