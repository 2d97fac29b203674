/*
 * Moves a touch over a bar with two buttons and checks which objects hear enter and exit, and in
 * what order. The bar and both buttons carry a Hover that writes to one shared log, so the log
 * shows the order across objects. Each test queues input, runs one Step and compares the log,
 * clearing it before the next move so that only new events count.
 */
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Hover : Component, IPointerEnterHandler, IPointerExitHandler {
    // Borrowed from Bar, and set right after the component is added because the handlers use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void OnPointerEnter(const PointerEventData&) override { log->push_back("enter " + gameObject()->name()); }
    void OnPointerExit(const PointerEventData&) override { log->push_back("exit " + gameObject()->name()); }
};

// A bar with two buttons side by side on a 1000 x 1000 screen; the bar and both buttons hear hovering.
struct Bar {
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
    std::vector<std::string> log;
    Bar() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* bar = GameObject::Create("Bar", canvas);
        bar->AddComponent<Image>();
        // The bar covers 200 to 800 across and 450 to 550 up.
        static_cast<RectTransform*>(bar->transform())->SetSizeDelta({600, 100});
        bar->AddComponent<Hover>()->log = &log;
        // The centres land at x 350 and 650, so Gift covers 250 to 450 and Shop 550 to 750, with
        // bare bar between them.
        for (auto [name, x] : {std::pair{"Gift", -150.0f}, std::pair{"Shop", 150.0f}}) {
            GameObject* b = GameObject::Create(name, bar);
            b->AddComponent<Image>();
            auto* rt = static_cast<RectTransform*>(b->transform());
            rt->SetSizeDelta({200, 100});
            rt->SetAnchoredPosition({x, 0});
            b->AddComponent<Hover>()->log = &log;
        }
    }
};

TEST(PointerEnterExit, ATouchEntersWhatItLandsOnAndItsParentsAndExitsThemWhenItLifts) {
    Bar b;
    b.e.input().TouchBegin(0, {350, 500});
    b.e.Step();
    // The object that was hit hears first, then its parent.
    EXPECT_EQ(b.log, (std::vector<std::string>{"enter Gift", "enter Bar"}));
    // Across to the other button: the bar holds both, so it hears nothing.
    b.log.clear();
    b.e.input().TouchMove(0, {650, 500});
    b.e.Step();
    EXPECT_EQ(b.log, (std::vector<std::string>{"exit Gift", "enter Shop"}));
    // Onto the bar between them, then off everything.
    b.log.clear();
    // Inside the gap: Shop is left, while the bar was entered long ago and is not entered again.
    b.e.input().TouchMove(0, {500, 500});
    b.e.Step();
    EXPECT_EQ(b.log, (std::vector<std::string>{"exit Shop"}));
    b.log.clear();
    b.e.input().TouchMove(0, {500, 900});
    b.e.Step();
    EXPECT_EQ(b.log, (std::vector<std::string>{"exit Bar"}));
    b.log.clear();
    // The exits were sent when the touch slid off, so lifting it adds none.
    b.e.input().TouchEnd(0, {500, 900});
    b.e.Step();
    EXPECT_TRUE(b.log.empty());
}

TEST(PointerEnterExit, ATapEntersAndExitsInOneFrameAndSoDoesATapByPath) {
    Bar b;
    // A tap is press and release together, so one Step yields both enters and then both exits,
    // child before parent each time.
    b.e.input().Tap({650, 500});
    b.e.Step();
    EXPECT_EQ(b.log, (std::vector<std::string>{"enter Shop", "enter Bar", "exit Shop", "exit Bar"}));
    b.log.clear();
    b.e.input().TapObject("Canvas/Bar/Gift");
    b.e.Step();
    EXPECT_EQ(b.log, (std::vector<std::string>{"enter Gift", "enter Bar", "exit Gift", "exit Bar"}));
}

} // namespace
} // namespace engine
