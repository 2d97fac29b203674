#pragma once
// Masking of symbol sprites inside a reel's window: every sprite under a reel's slot holder gets a
// material of its own, and the sprite materials of the reel's area become masked copies that read the
// alpha mask in world coordinates. The reels call it when they are set up and whenever they place a
// symbol; the plots call it for their own masked areas. It keeps nothing: the materials it makes
// belong to the renderers that hold them.

#include <string_view>
#include <vector>

#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteMask.h"

namespace Tarvo::Lib {

class SlotMask {
public:
    SlotMask() = delete;

    static constexpr const char* kMaskedSpriteShader = "Alpha Masked/Sprites Alpha Masked - World Coords";
    static constexpr const char* kMaskedUnlitShader = "Alpha Masked/Unlit Alpha Masked - World Coords";
    static constexpr const char* kEmptySprite = "empty_sprite";

    // The game's masked shaders, added to an engine's shader list at start-up.
    static void AddShaders(engine::ShaderTable& shaders);

    // A copy of the slot holder's "empty_sprite" material named "Material<index>", given to the first
    // skinned sprite mesh under root or else to every active sprite renderer under it; then the mask's
    // area is masked. With no mask given, the first mask under root is used. Empty (and nothing masked)
    // when root has no "empty_sprite" or nothing under it to draw with the copy.
    [[nodiscard]] static std::vector<engine::Material> ApplyMask(const engine::Transform* root, int index,
                                                                 const engine::SpriteMask* mask);
    // Gives every active renderer of the mask's area (the mask's siblings and theirs) masked materials:
    // one masked copy per source sprite or unlit material, shared by every renderer that used it.
    // Nothing changes without the masked shaders.
    static void ApplyMaskToChildren(const engine::SpriteMask* mask);
    // Scales the mask to a slot of width by height canvas units.
    static void ResizeMask(engine::SpriteMask* mask, float slotwidth, float slotheight);
    // The "empty_sprite" material itself, unmasked, on the first sprite mesh or every active sprite.
    [[nodiscard]] static std::vector<engine::Material> ApplyMask(const engine::Transform* root,
                                                                 const engine::SpriteMask* mask);
    static void ResizeMask(engine::SpriteMask* mask, int multicount);

private:
    static void ApplyMaskSettings(const engine::SpriteMask& mask, engine::Material& material);
    static std::vector<engine::Material> SetOnSprites(const engine::Transform* root, engine::Material material);
};

} // namespace Tarvo::Lib
