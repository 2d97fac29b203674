#include "engine/ui/Image.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFields.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
    if (!std::isfinite(amount)) amount = 0;
    fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_.valid()) return;
    const Canvas* c = canvas();
    const float reference = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100.0f;
    const float ppu = sprite_.pixelsPerUnit > 0 ? sprite_.pixelsPerUnit / reference : 1.0f;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta({sprite_.rect.width / ppu, sprite_.rect.height / ppu});
}

bool Image::hasBorder() const {
    const SpriteBorder& b = sprite_.border;
    return b.left > 0 || b.bottom > 0 || b.right > 0 || b.top > 0;
}

void RegisterImage(ComponentRegistry& registry) {
    registry.Register<Image>(
        "Image",
        [](ComponentBuilder<Image>& b) {
            b.Property<Sprite>(
                "sprite", [](const Image& t) { return t.sprite(); }, [](Image& t, const Sprite& v) { t.SetSprite(v); });
            b.Field("type", &Image::type)
                .Field("fillMethod", &Image::fillMethod)
                .Field("fillOrigin", &Image::fillOrigin);
            b.Field("fillClockwise", &Image::fillClockwise).Field("preserveAspect", &Image::preserveAspect);
            b.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
        },
        "Graphic");
}

bool Image::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    part["image"] = sprite().name;
    if (type == ImageType::Filled) part["fill"] = fillAmount();
    if (color() != Color::white()) part["color"] = dump::ColorPart(color());
    if (!material.properties().empty()) part["material"] = dump::MaterialPart(material);
    return true;
}

std::string Image::DumpText(const nlohmann::ordered_json& part) const {
    if (!part.contains("image")) return {};
    const std::string& name = part["image"].get_ref<const std::string&>();
    std::string text = " image=" + (name.empty() ? std::string("none") : name);
    if (part.contains("fill")) text += " fill=" + dump::Number(part["fill"].get<float>());
    if (part.contains("color")) text += " color=" + dump::ColorText(part["color"]);
    if (part.contains("material")) text += dump::MaterialText(part["material"]);
    return text;
}

} // namespace engine
