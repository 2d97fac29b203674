#pragma once
// A mask that shows the renderers under it only inside its sprite's shape (the reel windows). It
// works on the renderers it last collected: after spawning or swapping symbols, RefreshRenderers
// collects them again.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

class Renderer;

class SpriteMask : public Component {
public:
    SpriteMask() = default;

    Sprite sprite;
    float alphaCutoff = 0.2f;
    // The masked area's size in local units; zero takes the sprite's size.
    [[nodiscard]] Vector2 size() const;
    void Resize(Vector2 size) { size_ = size; }

    // Collects every renderer under this object (inactive ones too) and marks the sprites among them
    // to show inside the mask. Returns how many.
    int RefreshRenderers();
    // Live renderers of the last collection.
    [[nodiscard]] std::vector<Renderer*> renderers() const;
    // Whether the mask applies now: enabled and active.
    [[nodiscard]] bool isMasking() const { return isActiveAndEnabled(); }

protected:
    void Awake() override { RefreshRenderers(); }

private:
    Vector2 size_{};
    std::vector<Ref<Renderer>> renderers_;
};

} // namespace engine
