#include "engine/EngineComponents.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/presentation/SceneDump.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A page that takes a swipe through methods bound in the scene.
struct SwipePage : Component {
    static inline std::vector<std::string>* log = nullptr;
    void BeginDrag(const PointerEventData& d) {
        log->push_back("begin@" + std::to_string(static_cast<int>(d.position.x)));
    }
    void EndDrag(const PointerEventData& d) {
        log->push_back("end@" + std::to_string(static_cast<int>(d.position.x)) + " from " +
                       std::to_string(static_cast<int>(d.pressPosition.x)));
    }
};

TEST(EventTrigger, EntriesRunForTheirKindsAndBoundMethodsGetThePointerEvent) {
    RegisterEngineComponents();
    ComponentRegistry::Global().Register<SwipePage>("SwipePage", [](ComponentBuilder<SwipePage>& b) {
        b.Method("BeginDrag", &SwipePage::BeginDrag).Method("EndDrag", &SwipePage::EndDrag);
    });
    std::vector<std::string> log;
    SwipePage::log = &log;
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
    auto loaded = e.scenes().LoadSceneFromText(SceneText{R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Page", "transform": {"type": "RectTransform", "sizeDelta": [800, 800]},
           "components": [{"type": "Image"}, {"type": "SwipePage"},
             {"type": "EventTrigger", "fields": {"triggers": [
               {"eventID": "BeginDrag", "callback": [{"target": {"ref": "Canvas/Page", "component": "SwipePage"}, "method": "BeginDrag"}]},
               {"eventID": 14, "callback": [{"target": {"ref": "Canvas/Page", "component": "SwipePage"}, "method": "EndDrag"}]}]}}]}]}]})",
                                                         "swipe", -1},
                                               "Swipe", LoadSceneMode::Single);
    ASSERT_TRUE(loaded) << loaded.error();
    auto* trigger = GameObject::Find("Canvas/Page")->GetComponent<EventTrigger>();
    ASSERT_NE(trigger, nullptr);
    for (EventTriggerType kind :
         {EventTriggerType::PointerEnter, EventTriggerType::PointerDown, EventTriggerType::PointerUp,
          EventTriggerType::PointerClick, EventTriggerType::PointerExit, EventTriggerType::Drag})
        trigger->EntryFor(kind).AddListener(
            [&log, kind](PointerEventData) { log.push_back("kind " + std::to_string(static_cast<int>(kind))); });

    e.input().TouchBegin(0, {300, 500});
    e.Step();
    e.input().TouchMove(0, {600, 500});
    e.Step();
    e.input().TouchEnd(0, {600, 500});
    e.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"kind 0", "kind 2", "begin@600", "kind 5", "kind 3", "end@600 from 300",
                                             "kind 1"})); // a drag is no click
    EXPECT_NE(SceneDump::Text().find("trigger=(BeginDrag,EndDrag,PointerEnter"), std::string::npos)
        << SceneDump::Text();
}

TEST(Slider, APressSetsTheValueAlongTheSliderAndMovesFillAndHandle) {
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Volume", canvas);
    go->AddComponent<Image>();
    static_cast<RectTransform*>(go->transform())->SetSizeDelta({400, 40}); // screen x 300..700
    auto* fill = EnsureRectTransform(GameObject::Create("Fill", go));
    auto* handle = EnsureRectTransform(GameObject::Create("Handle", go));
    auto* slider = go->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetMaxValue(10);
    slider->SetWholeNumbers(true);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    e.input().Tap({420, 500}); // 30% along
    e.Step();
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.3f);
    e.input().Tap({900, 500}); // off the slider: it does not hear the tap
    e.Step();
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 10);
    slider->SetValue(10); // no change, no call
    EXPECT_EQ(values, (std::vector<float>{3, 10}));
    slider->SetInteractable(false);
    e.input().Tap({320, 500});
    e.Step();
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST(Slider, EachDirectionReadsThePressFromItsOwnStartEdge) {
    struct Case {
        SliderDirection direction;
        Vector2 tap;            // on a 400 x 400 slider centred on the screen (300..700 both ways)
        float value;            // 0..1
        float fillMin, fillMax; // the fill's anchors along the slider's axis
    };
    const Case cases[] = {
        {SliderDirection::LeftToRight, {400, 500}, 0.25f, 0, 0.25f},
        {SliderDirection::RightToLeft, {400, 500}, 0.75f, 0.25f, 1},
        {SliderDirection::BottomToTop, {500, 400}, 0.25f, 0, 0.25f},
        {SliderDirection::TopToBottom, {500, 400}, 0.75f, 0.25f, 1},
    };
    for (const Case& c : cases) {
        Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Slider", canvas);
        go->AddComponent<Image>();
        static_cast<RectTransform*>(go->transform())->SetSizeDelta({400, 400});
        auto* fill = EnsureRectTransform(GameObject::Create("Fill", go));
        auto* slider = go->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->SetDirection(c.direction);
        e.input().Tap(c.tap);
        e.Step();
        EXPECT_FLOAT_EQ(slider->value(), c.value) << static_cast<int>(c.direction);
        const bool vertical = c.direction == SliderDirection::BottomToTop ||
                              c.direction == SliderDirection::TopToBottom;
        EXPECT_FLOAT_EQ(vertical ? fill->anchorMin().y : fill->anchorMin().x, c.fillMin)
            << static_cast<int>(c.direction);
        EXPECT_FLOAT_EQ(vertical ? fill->anchorMax().y : fill->anchorMax().x, c.fillMax)
            << static_cast<int>(c.direction);
    }
}

TEST(TextMesh, MeasuresFromItsAnchorAndShowsInTheDump) {
    Engine e;
    GameObject* go = GameObject::Create("respinCount");
    go->transform()->SetLocalPosition({1, 2, 0});
    auto* t = go->AddComponent<TextMesh>();
    t->SetText("12\n3");
    t->fontSize = 20;
    t->characterSize = 0.5f; // one em is one world unit
    t->anchor = TextAnchor::MiddleCenter;
    EXPECT_EQ(t->localSize(), (Vector2{1, 2}));
    EXPECT_EQ(t->localRect(), (Rect{-0.5f, -1, 1, 2}));
    EXPECT_EQ(t->bounds().center, (Vector3{1, 2, 0}));
    t->sortingOrder = 4;
    EXPECT_NE(SceneDump::Text().find("respinCount (1,2) text=\"12\\n3\""), std::string::npos) << SceneDump::Text();
}

} // namespace
} // namespace engine
