#pragma once
// Input for one engine: the back key, typed text, touches at screen points and taps on named objects.
// Tests, scripts and the built-in player feed events; they take effect in the next frame's input phase,
// where pointer events reach the object under the point or the named one. Two hit-testers find the
// object under a point: the UI's, asked first, so the UI keeps every point it covers, then the world's
// (scene colliders), whose objects also get the mouse messages of IMouseHandler.
//
// A touch is a pointer that exists only while pressed: it enters what it lands on when it goes down,
// exits and enters as it moves across objects, and exits what it is over when it lifts.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class KeyCode { Escape, Return, Space, Backspace, Mouse0 };
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};
    Vector2 pressPosition{};
    Vector2 delta{};
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    bool dragging = false;
};

// Handlers a component implements to hear pointer events on its object.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData&) = 0;
};
// Enter and exit reach the object under the pointer and each of its ancestors that hears them.
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData&) = 0;
};

// Mouse messages for the components of a scene object that the world hit-tester finds (a collider's
// object), and of an object tapped by path. Only the object itself hears them, not its parents.
// Down and up go to the object pressed; up-as-button follows up when the pointer lifts over that same
// object; drag comes with each move while pressed.
struct IMouseHandler {
    virtual ~IMouseHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDrag() {}
};

class Input {
public:
    // The top-most object that takes pointer events at a screen point, or null.
    using Raycaster = std::function<GameObject*(Vector2 screenPoint)>;

    // Feeding.
    void PressKey(KeyCode key);
    void PressBack() { PressKey(KeyCode::Escape); }
    void TouchBegin(int fingerId, Vector2 screenPoint);
    void TouchMove(int fingerId, Vector2 screenPoint);
    void TouchEnd(int fingerId, Vector2 screenPoint);
    // Down and up at one point in the same frame.
    void Tap(Vector2 screenPoint);
    // A click on the object at that path ("Canvas/Popup/Close"), whatever lies above it.
    void TapObject(std::string path);
    // Text typed on the keyboard; '\b' deletes a character, '\n' is the return key.
    void TypeText(std::string text);

    // Reading, for this frame.
    [[nodiscard]] bool GetKeyDown(KeyCode key) const;
    [[nodiscard]] bool GetKey(KeyCode key) const;
    [[nodiscard]] bool GetKeyUp(KeyCode key) const;
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] Touch GetTouch(int index) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] Vector2 mousePosition() const { return mousePosition_; }
    // What was typed this frame, in order.
    [[nodiscard]] const std::string& inputString() const { return inputString_; }
    bool multiTouchEnabled = true;

    // Whether the pointer (touch 0 or the mouse) is over a UI element that takes pointer events (scene
    // colliders do not count: the game asks this to keep world taps from going through its UI).
    [[nodiscard]] bool IsPointerOverGameObject() const;

    // The front hit-tester (the UI's).
    void SetRaycaster(Raycaster raycaster) { raycaster_ = std::move(raycaster); }
    // The one behind it, asked where the front one finds nothing (scene colliders).
    void SetWorldRaycaster(Raycaster raycaster) { worldRaycaster_ = std::move(raycaster); }

    // Pixels a press must move before it becomes a drag.
    float dragThreshold = 10.0f;

    // The engine calls this at the input phase.
    void BeginFrame();
    // Taps on paths that named no object this frame, for tests that check their script.
    [[nodiscard]] const std::vector<std::string>& missedTaps() const { return missedTaps_; }

private:
    enum class Kind { KeyDown, Begin, Move, End, TapPath, Type };
    struct Event {
        Kind kind;
        int finger = 0;
        Vector2 point{};
        KeyCode key = KeyCode::Escape;
        std::string path;
    };
    struct Press {
        int finger = 0;
        Vector2 start{};
        Vector2 last{};
        Ref<GameObject> target;
        Ref<GameObject> over;     // what the pointer is over now
        bool worldTarget = false; // the target came from the world hit-tester
        bool worldOver = false;
        bool dragging = false;
    };
    struct Hit {
        GameObject* object = nullptr;
        bool world = false;
    };

    void Dispatch(const Event& e);
    Press* FindPress(int finger);
    GameObject* RaycastAt(Vector2 point) const;
    Hit HitAt(Vector2 point) const;
    // Exits what the pointer was over and enters what it is over now.
    void MoveOver(Press& p, Hit now, const PointerEventData& data);

    std::vector<Event> queue_;
    std::vector<Event> work_;
    std::vector<KeyCode> down_, held_, up_;
    std::vector<Touch> touches_;
    std::vector<Press> presses_;
    std::vector<std::string> missedTaps_;
    Vector2 mousePosition_{};
    std::string inputString_;
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    Raycaster raycaster_;
    Raycaster worldRaycaster_;
};

} // namespace engine
