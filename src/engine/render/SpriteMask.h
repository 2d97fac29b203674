#pragma once
// A mask that shows the renderers under it only inside its sprite's shape (the reel windows). It
// works on the renderers it last collected: after spawning or swapping symbols, RefreshRenderers
// collects them again. Masked materials read the mask in world coordinates: the mask texture is the
// main texture of the shared material of the renderer on the mask's own object, and the mask writes
// its mapping and settings into the materials it masks.

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <string_view>

#include <vector>

namespace engine {

class Material;
class Renderer;

// The world plane the mask's texture is laid on.
enum class MaskMappingAxis { XY = 0, XZ = 1, YZ = 2 };

// Names of the mask's properties in a masked material.
inline constexpr const char* kMaskTexture = "_AlphaTex";
inline constexpr const char* kMaskClampHorizontal = "_ClampHoriz";
inline constexpr const char* kMaskClampVertical = "_ClampVert";
inline constexpr const char* kMaskUseAlphaChannel = "_UseAlphaChannel";
inline constexpr const char* kMaskAxis = "_MaskAxis";           // MaskMappingAxis as a float
inline constexpr const char* kMaskWorldRect = "_MaskWorldRect"; // (centre x, centre y, width, height) on the plane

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

    MaskMappingAxis mappingAxis = MaskMappingAxis::XY;
    bool clampHorizontally = true;
    bool clampVertically = true;
    bool useAlphaChannel = false;
    // The main texture of the shared material of the renderer on this object; empty without one.
    [[nodiscard]] Texture2D maskTexture() const;
    // Writes the mapping axis and the mask's world rectangle on that plane (its size times its world
    // scale, around its position) into the material.
    void ApplyAxisToMaterial(Material& material) const;
    // Writes a setting as 1 or 0 into the named property.
    static void SetMaterialFlag(Material& material, std::string_view property, bool value);

protected:
    void Awake() override { RefreshRenderers(); }

private:
    Vector2 size_{};
    std::vector<Ref<Renderer>> renderers_;
    std::vector<Renderer*> collected_; // scratch of RefreshRenderers, empty between calls
};

} // namespace engine
