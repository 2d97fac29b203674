/*
 * Drives the input system with a simulated back key, taps on named objects and raw touches, and
 * checks which handlers hear of them and in what order. Input requests take effect in the next
 * Step, so the tests make a request, step, and then look. A last test, independent of the engine,
 * fixes the range limits and repeatability of the two random generators.
 */
#include "engine/object/Engine.h"

#include <gtest/gtest.h>

namespace enginetest {
namespace {

using namespace engine;

// Logs the pointer callbacks in arrival order. OnBeginDrag also keeps the x position, which lets a
// test tell at which touch position the drag began.
struct ClickTarget : Component,
                     IPointerClickHandler,
                     IPointerDownHandler,
                     IBeginDragHandler,
                     IDragHandler,
                     IEndDragHandler {
    std::vector<std::string> got;
    void OnPointerClick(const PointerEventData&) override { got.push_back("click"); }
    void OnPointerDown(const PointerEventData&) override { got.push_back("down"); }
    void OnBeginDrag(const PointerEventData& d) override {
        got.push_back("begin " + std::to_string(int(d.position.x)));
    }
    void OnDrag(const PointerEventData&) override { got.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { got.push_back("end"); }
};

TEST(Input, BackKeyIsDownForOneFrame) {
    Engine e;
    e.input().PressBack();
    EXPECT_FALSE(e.input().GetKeyDown(KeyCode::Escape)); // takes effect at the next frame
    e.Step();
    EXPECT_TRUE(e.input().GetKeyDown(KeyCode::Escape));
    e.Step();
    EXPECT_FALSE(e.input().GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(e.input().GetKeyUp(KeyCode::Escape));
    // Its release lasts one frame too, although nothing else happens on the next.
    e.Step();
    EXPECT_FALSE(e.input().GetKeyUp(KeyCode::Escape));
}

TEST(Input, TapOnANamedObjectReachesItsHandlers) {
    Engine e;
    auto* button = GameObject::Create("Close", GameObject::Create("Popup"));
    auto* t = button->AddComponent<ClickTarget>();
    e.input().TapObject("Popup/Close");
    // A path that matches no object does not stop the other taps; it is listed in missedTaps once
    // the frame has run.
    e.input().TapObject("Popup/Nothing");
    e.Step();
    EXPECT_EQ(t->got, (std::vector<std::string>{"down", "click"}));
    EXPECT_EQ(e.input().missedTaps(), (std::vector<std::string>{"Popup/Nothing"}));
    // An inactive object is not tapped.
    button->SetActive(false);
    e.input().TapObject("Popup/Close");
    e.Step();
    EXPECT_EQ(t->got.size(), 2u);
}

TEST(Input, TouchesGoThroughTheRaycasterAndBecomeDrags) {
    Engine e;
    auto* area = GameObject::Create("Area");
    auto* t = area->AddComponent<ClickTarget>();
    Ref<GameObject> ref(area);
    // Points left of x = 100 hit the area and the rest hit nothing. The Ref is captured instead of
    // the raw pointer, so the raycaster returns null if the object is gone.
    e.input().SetRaycaster([ref](Vector2 p) -> GameObject* { return p.x < 100 ? ref.get() : nullptr; });

    e.input().Tap({10, 10});
    e.Step();
    EXPECT_EQ(t->got, (std::vector<std::string>{"down", "click"}));
    // Press and release both fit in one frame, yet the touch stays visible for that frame, already
    // in its Ended phase, and is gone in the next.
    EXPECT_EQ(e.input().touchCount(), 1);
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Ended);
    e.Step();
    EXPECT_EQ(e.input().touchCount(), 0);

    t->got.clear();
    e.input().TouchBegin(0, {10, 10});
    e.Step();
    EXPECT_TRUE(e.input().IsPointerOverGameObject());
    EXPECT_EQ(e.input().GetTouch(0).phase, TouchPhase::Began);
    e.input().TouchMove(0, {40, 10});
    e.Step();
    e.input().TouchEnd(0, {60, 10});
    e.Step();
    // The move from x = 10 to 40 gives both "begin 40" and "drag" in one frame. The release at 60
    // ends the drag and, since there was one, gives no click.
    EXPECT_EQ(t->got, (std::vector<std::string>{"down", "begin 40", "drag", "end"}));

    // Released away from where it was pressed: no click.
    t->got.clear();
    e.input().TouchBegin(0, {10, 10});
    e.input().TouchEnd(0, {500, 10});
    e.Step();
    EXPECT_EQ(t->got, (std::vector<std::string>{"down"}));
}

TEST(RandomSource, RangesAndStateRestore) {
    Random r(42);
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper end, so 3 to 7 yields 3, 4, 5 or 6, while the
        // float range below may reach its upper end.
        const int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        const float f = r.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    const auto saved = r.GetState();
    const int a = r.Range(0, 1000000), b = r.Range(0, 1000000);
    // Putting the saved state back replays the same draws in the same order, so a and b must both
    // come again.
    r.SetState(saved);
    EXPECT_EQ(r.Range(0, 1000000), a);
    EXPECT_EQ(r.Range(0, 1000000), b);
    Random s1(7), s2(7);
    EXPECT_EQ(s1.Range(0, 1 << 30), s2.Range(0, 1 << 30));

    SysRandom sys(99);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LT(sys.Next(10), 10);
        ASSERT_GE(sys.Next(), 0);
        const double d = sys.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // A zero or negative bound gives 0, although no number lies below such a bound.
    EXPECT_EQ(sys.Next(0), 0);
    EXPECT_EQ(sys.Next(-3), 0);
}

} // namespace
} // namespace enginetest
