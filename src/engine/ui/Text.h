#pragma once
// A UI text label. The engine has no fonts: it measures with a fixed advance, every glyph
// `advance` em wide and every line `lineSpacing` em high, so widths and bounds are the same on every
// machine. Rich-text tags (<color=...>, <b>, <size=...>) take no room; an inline sprite tag
// (<sprite=0>, <sprite index="0">) stays in the text and measures as one glyph. No wrapping: lines
// break at '\n' only.

#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};

class Text : public Graphic {
public:
    static constexpr float kAdvance = 0.5f; // glyph width, in em

    Text() = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    int fontSize = 14;
    std::string font = "Default";
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool richText = true;

    // Glyphs of the longest line and the number of lines (an empty text has none).
    [[nodiscard]] int GlyphCount() const;
    [[nodiscard]] int lineCount() const;
    // The size the text wants, in canvas units at scale 1.
    [[nodiscard]] float preferredWidth() const;
    [[nodiscard]] float preferredHeight() const;
    // Where the text block lies in the rect's local space, placed by the alignment.
    [[nodiscard]] Rect textBounds() const;
    // The width as drawn: the preferred width times the transform's world x scale.
    [[nodiscard]] float renderedWidth() const;

    // The glyphs of one line of rich text, tags left out and sprite tags as one.
    [[nodiscard]] static int MeasureGlyphs(std::string_view line, bool richText);

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

private:
    std::string text_;
};

} // namespace engine
