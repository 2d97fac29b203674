#include "shared_ui/widgets/SlotMask.h"

#include <algorithm>
#include <string>

#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"

namespace Tarvo::Lib {

namespace {

const engine::SpriteRenderer* EmptySprite(const engine::Transform* root) {
    if (!root) return nullptr;
    for (const engine::GameObject* child : root->gameObject()->children())
        if (child->name() == SlotMask::kEmptySprite) return child->GetComponent<engine::SpriteRenderer>();
    return nullptr;
}

} // namespace

void SlotMask::AddShaders(engine::ShaderTable& shaders) {
    shaders.Add(kMaskedSpriteShader);
    shaders.Add(kMaskedUnlitShader);
}

std::vector<engine::Material> SlotMask::SetOnSprites(const engine::Transform* root, engine::Material material) {
    std::vector<engine::Material> set{std::move(material)};
    engine::GameObject* go = root->gameObject();
    if (auto* skin = go->GetComponentInChildren<engine::SpriteSkin>()) {
        skin->SetSharedMaterials(set);
        return set;
    }
    const std::vector<engine::SpriteRenderer*> sprites = go->GetComponentsInChildren<engine::SpriteRenderer>();
    if (sprites.empty()) return {};
    for (engine::SpriteRenderer* r : sprites) r->SetSharedMaterials(set);
    return set;
}

std::vector<engine::Material> SlotMask::ApplyMask(const engine::Transform* root, int index,
                                                  const engine::SpriteMask* mask) {
    if (!root) return {};
    if (!mask) mask = root->gameObject()->GetComponentInChildren<engine::SpriteMask>();
    const engine::SpriteRenderer* empty = EmptySprite(root);
    if (!empty) {
        engine::Log::Warning("slot mask: no " + std::string(kEmptySprite) + " under " + root->gameObject()->Path());
        return {};
    }
    engine::Material copy = empty->sharedMaterial();
    copy.name = "Material" + std::to_string(index);
    std::vector<engine::Material> set = SetOnSprites(root, std::move(copy));
    if (set.empty()) return {};
    ApplyMaskToChildren(mask);
    return set;
}

std::vector<engine::Material> SlotMask::ApplyMask(const engine::Transform* root, const engine::SpriteMask* mask) {
    (void)mask; // this form masks nothing
    const engine::SpriteRenderer* empty = EmptySprite(root);
    if (!empty) return {};
    return SetOnSprites(root, empty->sharedMaterial());
}

void SlotMask::ApplyMaskSettings(const engine::SpriteMask& mask, engine::Material& material) {
    mask.ApplyAxisToMaterial(material);
    engine::SpriteMask::SetMaterialFlag(material, engine::kMaskClampHorizontal, mask.clampHorizontally);
    engine::SpriteMask::SetMaterialFlag(material, engine::kMaskClampVertical, mask.clampVertically);
    engine::SpriteMask::SetMaterialFlag(material, engine::kMaskUseAlphaChannel, mask.useAlphaChannel);
}

void SlotMask::ApplyMaskToChildren(const engine::SpriteMask* mask) {
    if (!mask) return;
    const engine::Shader maskedSprite = engine::Shader::Find(kMaskedSpriteShader);
    const engine::Shader maskedUnlit = engine::Shader::Find(kMaskedUnlitShader);
    const engine::Shader defaultSprite = engine::Shader::Find(engine::kDefaultSpriteShader);
    const engine::Shader unlit = engine::Shader::Find(engine::kUnlitTransparentShader);
    if (!maskedSprite || !maskedUnlit) return;
    const engine::Texture2D maskTexture = mask->maskTexture();
    engine::GameObject* maskObject = mask->gameObject();
    engine::GameObject* area = maskObject->parent();
    if (!area) return;

    // For this call: each unmasked source met so far and its masked copy.
    std::vector<engine::Material> sources, copies;
    for (engine::Renderer* r : area->GetComponentsInChildren<engine::Renderer>()) {
        if (r->gameObject() == area || r->gameObject() == maskObject) continue;
        std::vector<engine::Material> materials = r->sharedMaterials();
        bool replaced = false;
        for (engine::Material& m : materials) {
            const auto known = std::find(sources.begin(), sources.end(), m);
            if (known != sources.end()) {
                m = copies[static_cast<std::size_t>(known - sources.begin())];
                replaced = true;
            } else if ((defaultSprite && m.shader == defaultSprite.name()) || (unlit && m.shader == unlit.name())) {
                sources.push_back(m);
                engine::Material copy = m;
                copy.SetShader(m.shader == defaultSprite.name() ? maskedSprite : maskedUnlit);
                copy.name = m.name + " Masked";
                copy.SetTexture(engine::kMaskTexture, maskTexture);
                ApplyMaskSettings(*mask, copy);
                copies.push_back(copy);
                m = std::move(copy);
                replaced = true;
            } else if (m.shader == maskedSprite.name() || m.shader == maskedUnlit.name()) {
                if (m.GetTexture(engine::kMaskTexture) != maskTexture) m.SetTexture(engine::kMaskTexture, maskTexture);
                ApplyMaskSettings(*mask, m);
                replaced = true; // a value: the renderer takes it back
            }
        }
        if (replaced) r->SetSharedMaterials(std::move(materials));
    }
}

void SlotMask::ResizeMask(engine::SpriteMask* mask, float slotwidth, float slotheight) {
    if (!mask) return;
    const GlobalData* gd = GlobalData::Instance();
    if (!gd) return;
    mask->transform()->SetLocalScale({gd->CanvasToOrtho(slotwidth), gd->CanvasToOrtho(slotheight), 1});
}

void SlotMask::ResizeMask(engine::SpriteMask* mask, int multicount) {
    (void)mask;
    (void)multicount;
}

} // namespace Tarvo::Lib
