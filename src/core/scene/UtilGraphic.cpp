/*
 * Builds scene objects from graphic and text elements, as UI elements or on sprite renderers. A
 * builder makes and places the object first and only then loads its picture or template, so a
 * failed load still returns a usable object. UI elements take the element's size directly in their
 * rect transform, while the sprite form multiplies positions and template sizes by ratioinv.
 * Templates are measured after they are instantiated and rescaled to fit.
 */
#include "core/scene/UtilGraphic.h"

#include "core/scene/UtilSprite.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tarvo::Lib {

namespace {

using StageScene::EnumGraphicType;
using StageScene::GraphicJson;

// An empty path gives the bare name, so the result gets no leading slash.
std::string Join(const std::string& path, const std::string& name) { return path.empty() ? name : path + "/" + name; }

// Returns null after logging when the picture can't be loaded, so a caller has to test the result
// before using it.
const engine::Sprite* Picture(const std::string& path, const std::string& name) {
    const std::string where = Join(path, name + ".png");
    const engine::Sprite* s = engine::SpriteAtlas::Current().Load(engine::Assets::Get().resources(), where);
    if (!s) engine::Log::Warning("graphic " + name + ": no picture " + where);
    return s;
}

// A UI element placed at (x, y) from its parent's centre, of the element's size.
engine::GameObject* UiElement(engine::GameObject* parent, const std::string& name, float x, float y, float width,
                              float height) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::EnsureRectTransform(go);
    // With both anchors on the parent's centre, the size delta is the element's full size and the
    // anchored position is its offset from that centre. Other anchors would change the meaning of
    // the values set below.
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({width, height});
    rt->SetAnchoredPosition({x, y});
    rt->SetLocalScale(engine::Vector3::one());
    return go;
}

// The bundle's template, under `holder`, scaled so what it draws covers the size given (world units).
void TemplateInstance(engine::GameObject* holder, const std::string& path, const std::string& name, float width,
                      float height) {
    const std::string where = Join(path, name);
    auto made = engine::SceneLoader::InstantiateResource(where, holder);
    // On failure the holder stays in the scene without a child, and the warning carries the
    // loader's reason.
    if (!made) {
        engine::Log::Warning("graphic " + name + ": no template " + where + " (" + made.error() + ")");
        return;
    }
    engine::GameObject* instance = made.value();
    instance->transform()->SetLocalPosition({0, 0, 0});
    const engine::Bounds b = UtilSprite::GetChildRendererBounds(instance);
    const engine::Vector3 size = b.size();
    if (size.x <= 0 || size.y <= 0) return; // it draws nothing to measure: kept as authored
    // The bounds were measured with the authored scale in effect, so the correction multiplies
    // that scale instead of replacing it. A scale of 2 that measures 50 wide, with 200 asked for,
    // becomes 2 * 200 / 50 = 8. Width and height are fitted separately, so proportions can change;
    // z is kept.
    const engine::Vector3 s = instance->transform()->localScale();
    instance->transform()->SetLocalScale({s.x * width / size.x, s.y * height / size.y, s.z});
}

} // namespace

engine::GameObject* UtilGraphic::InitPanel(engine::GameObject* parent, const GraphicJson& graphic) {
    engine::GameObject* go = UiElement(parent, graphic.name, graphic.x, graphic.y, graphic.width, graphic.height);
    go->SetLayer(graphic.layer);
    auto* image = go->AddComponent<engine::Image>();
    // Alpha 0 makes the panel transparent while its Image component stays on the object.
    image->SetColor(engine::Color(1, 1, 1, 0));
    return go;
}

engine::GameObject* UtilGraphic::InitGraphic(engine::GameObject* parent, const GraphicJson& graphic,
                                             const std::string& path) {
    // Each case returns, so the warning below is reached only by a type value outside these three.
    // No object has been created by then, and the caller gets null.
    switch (graphic.type) {
    case EnumGraphicType::Panel: return InitPanel(parent, graphic);
    case EnumGraphicType::Image: {
        engine::GameObject* go = UiElement(parent, graphic.name, graphic.x, graphic.y, graphic.width, graphic.height);
        go->SetLayer(graphic.layer);
        auto* image = go->AddComponent<engine::Image>();
        // Without a picture the object still keeps its Image, place and size.
        if (const engine::Sprite* s = Picture(path, graphic.name)) image->SetSprite(*s);
        return go;
    }
    case EnumGraphicType::Prefab: {
        engine::GameObject* go = UiElement(parent, graphic.name, graphic.x, graphic.y, graphic.width, graphic.height);
        go->SetLayer(graphic.layer);
        TemplateInstance(go, path, graphic.name, graphic.width, graphic.height);
        return go;
    }
    }
    engine::Log::Warning("graphic " + graphic.name + ": unknown type " +
                         std::to_string(static_cast<int>(graphic.type)));
    return nullptr;
}

engine::GameObject* UtilGraphic::InitText(engine::GameObject* parent, const StageScene::TextJson& text,
                                          const std::string& path) {
    engine::GameObject* go = UiElement(parent, text.name, text.x, text.y, text.width, text.height);
    auto* label = go->AddComponent<engine::Text>();
    // The font is looked up under the same folder as the pictures: path "a" and font "b" give
    // "a/b".
    label->font = Join(path, text.font);
    label->fontSize = text.fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->SetText(kPlaceholder);
    return go;
}

engine::GameObject* UtilGraphic::InitGraphic(engine::GameObject* parent, const GraphicJson& graphic,
                                             const std::string& path, const std::string& sortingLayer, int sortingOrder,
                                             float ratioinv) {
    // Created before the type is examined, so here even an unknown type returns a placed object,
    // where the UI form returns null.
    engine::GameObject* go = engine::GameObject::Create(graphic.name, parent);
    go->SetLayer(graphic.layer);
    // With a ratioinv of 0.01, an x of 250 pixels lands 2.5 units from the parent's origin.
    go->transform()->SetLocalPosition({graphic.x * ratioinv, graphic.y * ratioinv, 0});
    switch (graphic.type) {
    case EnumGraphicType::Panel: return go; // nothing to draw
    case EnumGraphicType::Image: {
        auto* spr = go->AddComponent<engine::SpriteRenderer>();
        spr->SetSortingLayerName(sortingLayer);
        spr->sortingOrder = sortingOrder;
        if (const engine::Sprite* s = Picture(path, graphic.name)) {
            spr->SetSprite(*s);
            UtilSprite::SetScale(spr, graphic.width, graphic.height, ratioinv);
        }
        return go;
    }
    case EnumGraphicType::Prefab:
        // The size is converted first because the template's bounds are in world units: 300 pixels
        // at 0.01 ask for 3 units.
        TemplateInstance(go, path, graphic.name, graphic.width * ratioinv, graphic.height * ratioinv);
        // Each renderer found gets the same layer and order, which replaces any order the template
        // had among its own parts.
        for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true)) {
            r->SetSortingLayerName(sortingLayer);
            r->sortingOrder = sortingOrder;
        }
        return go;
    }
    engine::Log::Warning("graphic " + graphic.name + ": unknown type " +
                         std::to_string(static_cast<int>(graphic.type)));
    return go;
}

} // namespace Tarvo::Lib
