#include "engine/ui/TextMesh.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Transform.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFields.h"

#include <algorithm>

namespace engine {

template <>
struct EnumNames<TextAlignment> {
    static const EnumNameList<TextAlignment>& names() {
        static const EnumNameList<TextAlignment> n = {
            {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
        return n;
    }
};

Vector2 TextMesh::localSize() const {
    if (text_.empty()) return {};
    int widest = 0, lines = 1;
    std::string_view rest = text_;
    for (;;) {
        const std::size_t nl = rest.find('\n');
        widest = std::max(widest, Text::MeasureGlyphs(rest.substr(0, nl), richText));
        if (nl == std::string_view::npos) break;
        ++lines;
        rest.remove_prefix(nl + 1);
    }
    const float em = characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10.0f;
    return {static_cast<float>(widest) * Text::kAdvance * em, static_cast<float>(lines) * lineSpacing * em};
}

Rect TextMesh::localRect() const {
    const Vector2 s = localSize();
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3; // left/centre/right, upper/middle/lower
    return {-s.x * 0.5f * static_cast<float>(col), -s.y + s.y * 0.5f * static_cast<float>(row), s.x, s.y};
}

Bounds TextMesh::bounds() const {
    const Transform* t = transform();
    if (!t) return {};
    return WorldBoundsOfRect(*t, localRect());
}

void RegisterTextMesh(ComponentRegistry& registry) {
    registry.Register<TextMesh>(
        "TextMesh",
        [](ComponentBuilder<TextMesh>& b) {
            b.Property<std::string>(
                "text", [](const TextMesh& t) { return t.text(); },
                [](TextMesh& t, const std::string& v) { t.SetText(v); });
            b.Property("color", &TextMesh::color, &TextMesh::SetColor);
            b.Field("fontSize", &TextMesh::fontSize).Field("characterSize", &TextMesh::characterSize);
            b.Field("lineSpacing", &TextMesh::lineSpacing).Field("anchor", &TextMesh::anchor);
            b.Field("alignment", &TextMesh::alignment).Field("richText", &TextMesh::richText);
        },
        "Renderer");
}

bool TextMesh::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    part["text"] = text_;
    if (color_ != Color::white()) part["textColor"] = dump::ColorPart(color_);
    if (sortingOrder != 0) part["order"] = sortingOrder;
    return true;
}

std::string TextMesh::DumpText(const nlohmann::ordered_json& part) const {
    return part.contains("text") ? " text=" + dump::Quote(part["text"].get<std::string>()) : std::string();
}

} // namespace engine
