#include "engine/ui/Text.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFields.h"

#include <algorithm>

namespace engine {

namespace {

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// A markup tag the label hides (or, for sprites, draws as one picture).
enum class Tag { None, Hidden, Sprite };

Tag TagAt(std::string_view rest, std::size_t& length) {
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) return Tag::None;
    std::string_view body = rest.substr(1, close - 1);
    length = close + 1;
    if (StartsWith(body, "sprite")) return Tag::Sprite;
    if (!body.empty() && body.front() == '/') body.remove_prefix(1);
    static constexpr std::string_view kHidden[] = {"b",    "i",        "u",     "s",    "color",
                                                   "size", "material", "alpha", "mark", "font"};
    for (std::string_view k : kHidden) {
        if (body == k) return Tag::Hidden;
        if (StartsWith(body, k) && body.size() > k.size() && (body[k.size()] == '=' || body[k.size()] == ' '))
            return Tag::Hidden;
    }
    return Tag::None;
}

} // namespace

int Text::MeasureGlyphs(std::string_view line, bool richText) {
    int glyphs = 0;
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (richText && c == '<') {
            std::size_t len = 0;
            const Tag t = TagAt(line.substr(i), len);
            if (t != Tag::None) {
                if (t == Tag::Sprite) ++glyphs;
                i += len;
                continue;
            }
        }
        // One glyph per code point: skip UTF-8 continuation bytes.
        if ((c & 0xC0) != 0x80) ++glyphs;
        ++i;
    }
    return glyphs;
}

int Text::GlyphCount() const {
    int widest = 0;
    std::string_view rest = text_;
    for (;;) {
        const std::size_t nl = rest.find('\n');
        widest = std::max(widest, MeasureGlyphs(rest.substr(0, nl), richText));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return widest;
}

int Text::lineCount() const {
    if (text_.empty()) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

float Text::preferredWidth() const {
    return static_cast<float>(GlyphCount()) * kAdvance * static_cast<float>(fontSize);
}

float Text::preferredHeight() const {
    return static_cast<float>(lineCount()) * lineSpacing * static_cast<float>(fontSize);
}

Rect Text::textBounds() const {
    const float w = preferredWidth(), h = preferredHeight();
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3; // left/centre/right, upper/middle/lower
    const float x = col == 0 ? r.x : (col == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w);
    const float y = row == 0 ? r.y + r.height - h : (row == 1 ? r.y + (r.height - h) * 0.5f : r.y);
    return {x, y, w, h};
}

float Text::renderedWidth() const {
    const RectTransform* rt = rectTransform();
    return preferredWidth() * (rt ? rt->lossyScale().x : 1.0f);
}

void RegisterText(ComponentRegistry& registry) {
    registry.Register<Text>(
        "Text",
        [](ComponentBuilder<Text>& b) {
            b.Property<std::string>(
                "text", [](const Text& t) { return t.text(); }, [](Text& t, const std::string& v) { t.SetText(v); });
            b.Field("fontSize", &Text::fontSize).Field("font", &Text::font).Field("alignment", &Text::alignment);
            b.Field("lineSpacing", &Text::lineSpacing).Field("richText", &Text::richText);
        },
        "Graphic");
}

bool Text::DumpState(nlohmann::ordered_json& part) const {
    if (!enabled()) return true;
    part["text"] = text();
    if (color() != Color::white()) part["textColor"] = dump::ColorPart(color());
    return true;
}

// The line shows the words only; their colour is in the JSON form.
std::string Text::DumpText(const nlohmann::ordered_json& part) const {
    return part.contains("text") ? " text=" + dump::Quote(part["text"].get<std::string>()) : std::string();
}

} // namespace engine
