/*
 * Taps a 1000 x 1000 screen and checks which UI element takes the tap, and whether its control
 * then fires. Ui builds canvases and buttons and logs the name of each button clicked, so most
 * tests set a scene, call TapAt and compare the log. Overlapping buttons named front and back tell
 * two results apart: a tap that passes through to what lies beneath, and a tap that is taken but
 * does nothing. The last tests cover the listener list behind a click and the toggle, which
 * changes state through the same tap path.
 */
#include "engine/ui/UIRaycaster.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// A 1000 x 1000 screen with an overlay canvas; buttons are 200 x 100 images placed by their centre.
struct Ui {
    Engine e{Engine::Options{1.0f / 60.0f, 1000, 1000}};
    std::vector<std::string> clicks;

    Canvas* MakeCanvas(const std::string& name, int order = 0) {
        GameObject* go = GameObject::Create(name);
        Canvas* c = go->AddComponent<Canvas>();
        // Canvases with a higher order lie on top, whatever their place in the hierarchy.
        c->sortingOrder = order;
        return c;
    }
    Button* MakeButton(GameObject* parent, const std::string& name, Vector2 centre) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<Image>();
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({200, 100});
        // Takes a screen point and turns it into an offset from the middle of the canvas: a centre
        // of {550, 500} becomes {50, 0}. This holds for parents that are themselves centred on an
        // unscaled canvas.
        rt->SetAnchoredPosition({centre.x - 500, centre.y - 500});
        Button* b = go->AddComponent<Button>();
        // The name is copied into the listener, but this is captured as a pointer, so a Ui must
        // not move once it has buttons.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // The tap is only queued by the first call; clicks show up after the Step.
    void TapAt(Vector2 p) {
        e.input().Tap(p);
        e.Step();
    }
};

TEST(UIRaycaster, TheTopMostElementTakesTheTap) {
    struct Case {
        const char* what;
        int backOrder, frontOrder; // canvas sorting orders (-1: both on one canvas)
        const char* expected;
    };
    const Case cases[] = {
        {"later sibling on one canvas", -1, -1, "front"},
        {"higher canvas order wins over hierarchy", 5, 0, "back"},
        {"equal orders: the later canvas", 0, 0, "front"},
    };
    for (const Case& c : cases) {
        Ui ui;
        GameObject* backParent;
        GameObject* frontParent;
        if (c.backOrder < 0) {
            // One parent for both buttons, so only sibling order decides.
            backParent = frontParent = ui.MakeCanvas("Canvas")->gameObject();
        } else {
            backParent = ui.MakeCanvas("Back", c.backOrder)->gameObject();
            frontParent = ui.MakeCanvas("Front", c.frontOrder)->gameObject();
        }
        ui.MakeButton(backParent, "back", {500, 500});
        ui.MakeButton(frontParent, "front", {550, 500});
        // Back covers 400 to 600 and front 450 to 650, so x 520 lies on both.
        ui.TapAt({520, 500});
        // Has to stop the test when nothing was clicked, as clicks[0] on an empty list is
        // undefined.
        ASSERT_EQ(ui.clicks.size(), 1u) << c.what;
        EXPECT_EQ(ui.clicks[0], c.expected) << c.what;
    }
}

TEST(UIRaycaster, SkippedElementsLetTheTapThroughToWhatIsBeneath) {
    struct Case {
        const char* what;
        void (*change)(GameObject* front);
        const char* expected;
    };
    // Each change takes front out of hit testing in its own way, and the tap then reaches back.
    // The last row differs: a disabled group has no say, so its blocksRaycasts of false is ignored
    // and front is hit again.
    const Case cases[] = {
        {"nothing changed", [](GameObject*) {}, "front"},
        {"front inactive", [](GameObject* f) { f->SetActive(false); }, "back"},
        {"front not a raycast target", [](GameObject* f) { f->GetComponent<Image>()->raycastTarget = false; }, "back"},
        {"front image disabled", [](GameObject* f) { f->GetComponent<Image>()->SetEnabled(false); }, "back"},
        {"group lets taps through", [](GameObject* f) { f->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "back"},
        {"disabled group blocks nothing",
         [](GameObject* f) {
             auto* g = f->AddComponent<CanvasGroup>();
             g->blocksRaycasts = false;
             g->SetEnabled(false);
         },
         "front"},
    };
    for (const Case& c : cases) {
        Ui ui;
        GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
        ui.MakeButton(canvas, "back", {500, 500});
        // Same place and size as back, so back can be clicked only if front lets the tap through.
        Button* front = ui.MakeButton(canvas, "front", {500, 500});
        c.change(front->gameObject());
        ui.TapAt({500, 500});
        ASSERT_EQ(ui.clicks.size(), 1u) << c.what;
        EXPECT_EQ(ui.clicks[0], c.expected) << c.what;
    }
}

TEST(UIRaycaster, ANonInteractableControlTakesTheTapButDoesNotFire) {
    struct Case {
        const char* what;
        void (*change)(Button* front);
    };
    const Case cases[] = {
        {"button not interactable", [](Button* b) { b->SetInteractable(false); }},
        {"group not interactable",
         [](Button* b) { b->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }},
        {"parent group not interactable",
         [](Button* b) { b->gameObject()->parent()->AddComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        Ui ui;
        GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
        ui.MakeButton(canvas, "back", {500, 500});
        // Gives front a parent of its own, so the parent group case switches off front without
        // touching back, which hangs on the canvas.
        GameObject* holder = GameObject::Create("Holder", canvas);
        // The holder has no Image to give it a RectTransform, and front needs one above it to be
        // placed by anchors.
        EnsureRectTransform(holder);
        Button* front = ui.MakeButton(holder, "front", {500, 500});
        c.change(front);
        ui.TapAt({500, 500});
        // Empty means back was not clicked either: front still takes the tap although it cannot
        // fire.
        EXPECT_TRUE(ui.clicks.empty()) << c.what;
        EXPECT_EQ(UIRaycaster::Raycast({500, 500}), front->gameObject()) << c.what;
    }
}

TEST(UIRaycaster, ATapOnATextInsideAButtonClicksTheButton) {
    Ui ui;
    GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
    Button* b = ui.MakeButton(canvas, "spin", {500, 500});
    GameObject* label = GameObject::Create("Label", b->gameObject());
    // The label has no click handler of its own, so the click has to end up at the button that is
    // its parent.
    label->AddComponent<Text>()->SetText("SPIN");
    ui.TapAt({500, 500});
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"spin"}));
    EXPECT_EQ(b->clickCount(), 1);
}

TEST(UIRaycaster, ATapOutsideEveryElementReachesNothing) {
    Ui ui;
    GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
    ui.MakeButton(canvas, "spin", {500, 500});
    ui.TapAt({601, 500}); // just past the right edge
    EXPECT_TRUE(ui.clicks.empty());
    // Still inside, since the button ends at x 600.
    EXPECT_EQ(UIRaycaster::Raycast({599, 500})->name(), "spin");
}

TEST(UIRaycaster, TheFirstCanvasOfAnEngineInstallsTheHitTesterOnce) {
    // The second round shows that a new engine gets its own hit tester, not just the first one in
    // the process.
    for (int engines = 0; engines < 2; ++engines) {
        Ui ui;
        GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
        ui.MakeButton(canvas, "spin", {500, 500});
        ui.TapAt({500, 500});
        EXPECT_EQ(ui.clicks, std::vector<std::string>{"spin"}) << engines;
        // A raycaster put in place afterwards stays when more canvases wake.
        ui.e.input().SetRaycaster([](Vector2) -> GameObject* { return nullptr; });
        ui.MakeButton(ui.MakeCanvas("Popup", 1)->gameObject(), "close", {500, 500});
        ui.TapAt({500, 500});
        EXPECT_EQ(ui.clicks.size(), 1u) << engines;
    }
}

TEST(UIRaycaster, PointerOverUiForTheFirstTouch) {
    Ui ui;
    GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
    ui.MakeButton(canvas, "spin", {500, 500});
    ui.e.input().TouchBegin(0, {500, 500});
    ui.e.Step();
    EXPECT_TRUE(ui.e.input().IsPointerOverGameObject());
    // The touch is still down but has left the button, so the answer follows the finger and not
    // the place where it began.
    ui.e.input().TouchMove(0, {900, 900});
    ui.e.Step();
    EXPECT_FALSE(ui.e.input().IsPointerOverGameObject());
}

TEST(UIRaycaster, TapObjectClicksWhileInteractableOnly) {
    Ui ui;
    GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
    Button* b = ui.MakeButton(canvas, "close", {500, 500});
    ui.e.input().TapObject("Canvas/close");
    ui.e.Step();
    b->SetInteractable(false);
    // Tapping by path respects the interactable flag just as a tap by position does, so the log
    // keeps its single entry.
    ui.e.input().TapObject("Canvas/close");
    ui.e.Step();
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"close"}));
    b->onClick.Invoke(); // the back key's programmatic click does not ask
    EXPECT_EQ(ui.clicks.size(), 2u);
}

TEST(UIRaycaster, ScaledCanvasMapsScreenPixelsToCanvasUnits) {
    Ui ui;
    GameObject* go = GameObject::Create("Canvas");
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {500, 500}; // every canvas unit is two pixels
    Canvas* c = go->AddComponent<Canvas>();
    EXPECT_EQ(c->size(), (Vector2{500, 500}));
    ui.MakeButton(go, "spin", {500, 500}); // centred; 200 x 100 units are 400 x 200 pixels
    // The button spans 300 to 700 in screen pixels, so 690 hits and 710 misses. Without the
    // scaling it would end at 600 and both would miss.
    ui.TapAt({690, 500});
    ui.TapAt({710, 500});
    EXPECT_EQ(ui.clicks, (std::vector<std::string>{"spin"}));
}

TEST(UIEvent, AListenerRemovingItselfMidCallLeavesTheOthers) {
    Ui ui;
    GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
    Button* b = ui.MakeButton(canvas, "spin", {500, 500});
    int once = 0, always = 0;
    // Captured by reference below and filled in by AddListener, so it holds the right id by the
    // time the listener runs.
    PersistentEvent<>::ListenerId id = 0;
    id = b->onClick.AddListener([&] {
        ++once;
        b->onClick.RemoveListener(id);
    });
    b->onClick.AddListener([&] { ++always; });
    // The first listener removes itself during this call, yet the second must still run in it.
    // After both calls the counts are 1 and 2.
    b->onClick.Invoke();
    b->onClick.Invoke();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    b->onClick.RemoveAllListeners();
    EXPECT_EQ(b->onClick.ListenerCount(), 0);
}

TEST(Toggle, ClickFlipsAndTellsOnlyOnChange) {
    Ui ui;
    GameObject* canvas = ui.MakeCanvas("Canvas")->gameObject();
    GameObject* go = GameObject::Create("Ultra", canvas);
    // Covers the whole screen, so the tap in the middle is certain to land on the toggle or its
    // check mark.
    go->AddComponent<Image>()->rectTransform()->SetSizeDelta({1000, 1000});
    GameObject* check = GameObject::Create("Check", go);
    Image* mark = check->AddComponent<Image>();
    Toggle* t = go->AddComponent<Toggle>();
    // The mark's enabled state follows the toggle, which is why it is off after the click.
    t->graphic = mark;
    std::vector<bool> heard;
    t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    t->SetIsOn(true); // already on
    // Flips the toggle from on to off and sends the one event that is heard.
    ui.TapAt({500, 500});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->enabled());
    t->SetIsOnWithoutNotify(true);
    // Still one entry: neither the repeated true nor the silent change back to on reached the
    // listener.
    EXPECT_EQ(heard, (std::vector<bool>{false}));
}

} // namespace
} // namespace engine
