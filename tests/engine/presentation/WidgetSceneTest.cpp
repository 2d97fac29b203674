#include "engine/EngineComponents.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(WidgetScene, ADescriptionSetsUpCollidersAndWidgetsByTheirFieldNames) {
    RegisterEngineComponents();
    Engine e;
    auto loaded = e.scenes().LoadSceneFromText(SceneText{R"({"objects": [
        {"name": "Food", "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.75, "offset": [0, 1], "isTrigger": true}}]},
        {"name": "Rock", "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]]}},
                                        {"type": "TextMesh", "fields": {"text": "x3", "anchor": "MiddleCenter", "sortingOrder": 7}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Gifts", "transform": {"type": "RectTransform"}, "components": [{"type": "GridLayoutGroup", "fields": {
             "padding": {"left": 4, "top": 2}, "cellSize": [120, 80], "spacing": [0, 6], "constraint": "FixedColumnCount",
             "constraintCount": 1, "startCorner": "LowerLeft", "childAlignment": "UpperCenter"}}]},
          {"name": "Name", "components": [{"type": "Image"}, {"type": "InputField", "fields": {
             "text": "guest", "characterLimit": 12, "contentType": "Alphanumeric", "textComponent": {"ref": "Canvas/Name/Text", "component": "Text"}}}],
           "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
          {"name": "Volume", "components": [{"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "value": 9, "wholeNumbers": true}}]}]}]})",
                                                         "widgets", -1},
                                               "Widgets", LoadSceneMode::Single);
    ASSERT_TRUE(loaded) << loaded.error();
    auto* food = GameObject::Find("Food")->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(food->radius, 0.75f);
    EXPECT_EQ(food->offset, (Vector2{0, 1}));
    EXPECT_TRUE(food->isTrigger);
    EXPECT_EQ(GameObject::Find("Rock")->GetComponent<PolygonCollider2D>()->points.size(), 3u);
    auto* label = GameObject::Find("Rock")->GetComponent<TextMesh>();
    EXPECT_EQ(label->text(), "x3");
    EXPECT_EQ(label->anchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->sortingOrder, 7);
    auto* grid = GameObject::Find("Canvas/Gifts")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->padding, (RectOffset{4, 0, 2, 0}));
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerLeft);
    EXPECT_EQ(grid->childAlignment, TextAnchor::UpperCenter);
    auto* field = GameObject::Find("Canvas/Name")->GetComponent<InputField>();
    EXPECT_EQ(field->text(), "guest");
    EXPECT_EQ(field->contentType, InputContentType::Alphanumeric);
    EXPECT_EQ(GameObject::Find("Canvas/Name/Text")->GetComponent<Text>()->text(), "guest");
    auto* slider = GameObject::Find("Canvas/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 5); // clamped into the range it was given
    // An unknown enum name fails the load naming the field.
    auto bad = e.scenes().LoadSceneFromText(
        SceneText{
            R"({"objects": [{"name": "G", "components": [{"type": "GridLayoutGroup", "fields": {"constraint": "Rows"}}]}]})",
            "bad", -1},
        "Bad", LoadSceneMode::Additive);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().find("constraint"), std::string::npos) << bad.error();
}

} // namespace
} // namespace engine
