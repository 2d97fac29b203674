#pragma once
// A text drawn in the world (a label over the reels), sorted like any renderer. No fonts: it measures
// as the UI text does, every glyph Text::kAdvance em wide and every line lineSpacing em high, one em
// being characterSize × fontSize / 10 world units (fontSize 0: 13). The anchor says which point of
// the text block sits at the object's position.

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

class TextMesh : public Renderer {
public:
    TextMesh() = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    [[nodiscard]] Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    int fontSize = 0;
    float characterSize = 1;
    float lineSpacing = 1;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    bool richText = true;

    // The size of the text block in local units.
    [[nodiscard]] Vector2 localSize() const;
    // The block in local space, placed by the anchor.
    [[nodiscard]] Rect localRect() const;
    [[nodiscard]] Bounds bounds() const override;

    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

private:
    std::string text_;
    Color color_ = Color::white();
};

} // namespace engine
