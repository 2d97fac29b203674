#pragma once
// Input for one engine: the back key, touches at screen points and taps on named objects. Tests, scripts
// and the built-in player feed events; they take effect in the next frame's input phase, where pointer
// events reach the object under the point (through the raycaster the UI layer installs) or the named one.

#include "engine/base/Math.h"
#include "engine/object/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class KeyCode { Escape, Return, Space, Mouse0 };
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
struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(const PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(const PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(const PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(const PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(const PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(const PointerEventData&) = 0; };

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

    // Reading, for this frame.
    [[nodiscard]] bool GetKeyDown(KeyCode key) const;
    [[nodiscard]] bool GetKey(KeyCode key) const;
    [[nodiscard]] bool GetKeyUp(KeyCode key) const;
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    [[nodiscard]] Touch GetTouch(int index) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] Vector2 mousePosition() const { return mousePosition_; }
    bool multiTouchEnabled = true;

    // Whether the pointer (touch 0 or the mouse) is over an object that takes pointer events.
    [[nodiscard]] bool IsPointerOverGameObject() const;

    void SetRaycaster(Raycaster raycaster) { raycaster_ = std::move(raycaster); }

    // Pixels a press must move before it becomes a drag.
    float dragThreshold = 10.0f;

    // The engine calls this at the input phase.
    void BeginFrame();
    // Taps on paths that named no object this frame, for tests that check their script.
    [[nodiscard]] const std::vector<std::string>& missedTaps() const { return missedTaps_; }

private:
    enum class Kind { KeyDown, Begin, Move, End, TapPath };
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
        bool dragging = false;
    };

    void Dispatch(const Event& e);
    Press* FindPress(int finger);
    GameObject* RaycastAt(Vector2 point) const;

    std::vector<Event> queue_;
    std::vector<Event> work_;
    std::vector<KeyCode> down_, held_, up_;
    std::vector<Touch> touches_;
    std::vector<Press> presses_;
    std::vector<std::string> missedTaps_;
    Vector2 mousePosition_{};
    bool mouseDown_ = false;
    bool mouseHeld_ = false;
    Raycaster raycaster_;
};

} // namespace engine
