/*
 * Checks the text measurements that layout relies on: glyph counts, preferred width, bounds for
 * each alignment tried, and width after world scaling. Each glyph counts as half the font size
 * wide, so the expected widths are plain products. Every case builds its own engine and label, and
 * measures right after setting the text, without a step.
 */
#include "engine/ui/Text.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Text, MeasuredWidthCountsGlyphsNotTags) {
    struct Case {
        const char* text;
        bool rich;
        int glyphs;
    };
    // Only known, closed tags vanish, and only with rich text on; a sprite tag counts as one
    // glyph. "<sprite=0> 1,000" is therefore 1 + 1 + 5 = 7, while "<unknown>" keeps its nine
    // characters. With rich text off, the colour example shows 13 + 1 + 8 = 22.
    const Case cases[] = {
        {"", true, 0},
        {"12,345", true, 6},
        {"<sprite=0> 1,000", true, 7}, // the coin sign is one glyph
        {"<sprite index=\"0\">x5", true, 3},
        {"<sprite index=0>", true, 1},
        {"<color=yellow>BIG</color> WIN", true, 7},
        {"<color=#FFF100>9</color>", true, 1},
        {"<b>a</b><i>b</i><size=40>c</size>", true, 3},
        {"<color=white>x</color>", false, 22}, // plain text shows its tags
        {"a < b > c", true, 9},                // not a tag
        {"<unknown>", true, 9},
        {"no close <color=red", true, 19},
        {"\xEC\xBD\x94\xEC\x9D\xB8", true, 2}, // two Hangul syllables
        {"wide line\nab", true, 9},            // the longest line
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* go = GameObject::Create("Label");
        Text* t = go->AddComponent<Text>();
        t->richText = c.rich;
        t->fontSize = 20;
        t->SetText(c.text);
        EXPECT_EQ(t->GlyphCount(), c.glyphs) << c.text;
        // At size 20 a glyph is 10 wide, so seven glyphs measure 70.
        EXPECT_FLOAT_EQ(t->preferredWidth(), static_cast<float>(c.glyphs) * 10) << c.text;
    }
}

TEST(Text, BoundsFollowTheAlignmentInsideTheRect) {
    struct Case {
        TextAnchor alignment;
        // The lower left corner of the bounds, relative to the pivot. The upper left case has y =
        // 50 - 20 = 30; the right-aligned ones have x = 100 - 40 = 60.
        float x, y;
    };
    // A 200 x 100 rect around its centre; the text "abcd" at size 20 is 40 x 20.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100, 30}, {TextAnchor::MiddleCenter, -20, -10}, {TextAnchor::MiddleRight, 60, -10},
        {TextAnchor::LowerRight, 60, -50}, {TextAnchor::LowerCenter, -20, -50},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* go = GameObject::Create("Label");
        Text* t = go->AddComponent<Text>();
        t->rectTransform()->SetSizeDelta({200, 100});
        t->fontSize = 20;
        t->alignment = c.alignment;
        t->SetText("abcd");
        const Rect b = t->textBounds();
        EXPECT_FLOAT_EQ(b.x, c.x) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(b.y, c.y) << static_cast<int>(c.alignment);
        EXPECT_FLOAT_EQ(b.width, 40);
        EXPECT_FLOAT_EQ(b.height, 20);
    }
}

TEST(Text, RenderedWidthCarriesTheWorldScale) {
    Engine e;
    GameObject* parent = GameObject::Create("Frame");
    parent->transform()->SetLocalScale({0.5f, 0.5f, 1});
    GameObject* go = GameObject::Create("Label", parent);
    Text* t = go->AddComponent<Text>();
    t->fontSize = 10;
    t->SetText("x1,000");
    // Six glyphs of 5 units make 30, halved by the parent's scale.
    EXPECT_FLOAT_EQ(t->renderedWidth(), 15);
    EXPECT_EQ(t->lineCount(), 1);
}

} // namespace
} // namespace engine
