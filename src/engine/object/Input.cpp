/*
 * Queues fed input and, once per frame, turns it into readable state and handler calls. The
 * feeding methods only append events; BeginFrame ends the previous frame's momentary states, then
 * passes each queued event to Dispatch in order. A touch gets a Press at Begin, which Move and End
 * find again by finger number: its target stays the object first hit, while MoveOver keeps track
 * of what lies under the pointer. Finger 0 also drives the mouse state. Handlers may destroy
 * objects or feed more input, so objects are held by Ref and presses are looked up again after
 * handlers in Move.
 */
#include "engine/object/Input.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

namespace engine {

namespace {

template <class Handler, class Fn>
void Deliver(GameObject* target, Fn&& fn) {
    if (!target) return;
    // Copy the list: a handler may add or destroy components. A tapped object holds a few, so the copy
    // stays on the stack unless it holds many.
    constexpr std::size_t kOnStack = 8;
    const std::vector<Component*>& components = target->components();
    std::array<Ref<Component>, kOnStack> onStack;
    std::vector<Ref<Component>> onHeap;
    std::span<Ref<Component>> list;
    if (components.size() <= kOnStack) {
        std::copy(components.begin(), components.end(), onStack.begin());
        list = std::span<Ref<Component>>(onStack.data(), components.size());
    } else {
        onHeap.assign(components.begin(), components.end());
        list = onHeap;
    }
    // Each handle is resolved and its enabled state checked just before its call, so a component
    // that an earlier handler destroyed or disabled is skipped.
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) fn(h);
    }
}

// The object itself or the nearest ancestor that has a handler of that kind.
template <class Handler>
GameObject* HandlerTarget(GameObject* o) {
    // A press on a label inside a button thus reaches the button. The search is made per handler
    // kind, so the down and the click of one press can go to different ancestors.
    for (; o; o = o->parent()) {
        for (Component* c : o->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return o;
    }
    return nullptr;
}

bool IsSelfOrAncestorOf(const GameObject* a, const GameObject* o) {
    for (; o; o = o->parent())
        if (o == a) return true;
    return false;
}

// Exit to what the pointer leaves and enter to what it comes over: each object from the leaf up to,
// not including, the first one both lie under.
void SendExitEnter(GameObject* from, GameObject* to, const PointerEventData& data) {
    // Going from A/B/C to A/D exits C, then B, then enters D; A contains both and hears nothing.
    // With a null side there is no common ancestor, so the whole chain up to the root is told.
    for (GameObject* a = from; a && !IsSelfOrAncestorOf(a, to); a = a->parent())
        Deliver<IPointerExitHandler>(a, [&](auto* h) { h->OnPointerExit(data); });
    for (GameObject* a = to; a && !IsSelfOrAncestorOf(a, from); a = a->parent())
        Deliver<IPointerEnterHandler>(a, [&](auto* h) { h->OnPointerEnter(data); });
}

template <class Fn>
void SendMouse(GameObject* target, Fn&& fn) {
    Deliver<IMouseHandler>(target, std::forward<Fn>(fn));
}

} // namespace

// Nothing readable changes here until the next BeginFrame. Escape in the touch, tap and text
// events only fills the key field, which Dispatch reads for KeyDown alone.
void Input::PressKey(KeyCode key) { queue_.push_back({Kind::KeyDown, 0, {}, key, {}}); }
void Input::TouchBegin(int finger, Vector2 p) { queue_.push_back({Kind::Begin, finger, p, KeyCode::Escape, {}}); }
void Input::TouchMove(int finger, Vector2 p) { queue_.push_back({Kind::Move, finger, p, KeyCode::Escape, {}}); }
void Input::TouchEnd(int finger, Vector2 p) { queue_.push_back({Kind::End, finger, p, KeyCode::Escape, {}}); }
// Both events run in one BeginFrame. During that frame the touch reads as Ended,
// GetMouseButtonDown(0) is true and GetMouseButton(0) is already false.
void Input::Tap(Vector2 p) {
    TouchBegin(0, p);
    TouchEnd(0, p);
}
void Input::TapObject(std::string path) { queue_.push_back({Kind::TapPath, 0, {}, KeyCode::Escape, std::move(path)}); }
// Typed text travels in the event's path field.
void Input::TypeText(std::string text) { queue_.push_back({Kind::Type, 0, {}, KeyCode::Escape, std::move(text)}); }

bool Input::GetKeyDown(KeyCode key) const { return std::find(down_.begin(), down_.end(), key) != down_.end(); }
bool Input::GetKey(KeyCode key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }
bool Input::GetKeyUp(KeyCode key) const { return std::find(up_.begin(), up_.end(), key) != up_.end(); }

Touch Input::GetTouch(int index) const {
    // An index out of range gives a default Touch, whose phase is Began, so callers should check
    // touchCount first.
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
bool Input::GetMouseButton(int button) const { return button == 0 && mouseHeld_; }

GameObject* Input::RaycastAt(Vector2 point) const { return HitAt(point).object; }

// The world flag records which tester answered; it decides whether the object also gets mouse
// messages.
Input::Hit Input::HitAt(Vector2 point) const {
    if (raycaster_)
        if (GameObject* o = raycaster_(point)) return {o, false};
    if (worldRaycaster_)
        if (GameObject* o = worldRaycaster_(point)) return {o, true};
    return {};
}

void Input::MoveOver(Press& p, Hit now, const PointerEventData& data) {
    // A destroyed object reads as null here, so it gets no exit. The new state is stored before
    // any handler runs, and p is not used after that.
    GameObject* old = p.over.get();
    const bool oldWorld = p.worldOver;
    p.over = now.object;
    p.worldOver = now.world;
    if (old == now.object) return;
    SendExitEnter(old, now.object, data);
    if (old && oldWorld) SendMouse(old, [](IMouseHandler* h) { h->OnMouseExit(); });
    if (now.object && now.world) SendMouse(now.object, [](IMouseHandler* h) { h->OnMouseEnter(); });
}

// The UI alone: a point over a scene collider is not "over a game object" for the game's UI checks.
bool Input::IsPointerOverGameObject() const {
    const auto overUi = [this](Vector2 p) { return raycaster_ && raycaster_(p) != nullptr; };
    // A touch stays listed through the frame in which it ends, so the answer still holds for a
    // tap. Without touches, the last position of finger 0 is used.
    if (!touches_.empty()) return overUi(touches_.front().position);
    return overUi(mousePosition_);
}

Input::Press* Input::FindPress(int finger) {
    for (auto& p : presses_)
        if (p.finger == finger) return &p;
    return nullptr;
}

void Input::BeginFrame() {
    // A frame with nothing pressed, touched, typed or queued, after another such, changes nothing: most
    // frames of a headless run.
    if (queue_.empty() && held_.empty() && up_.empty() && down_.empty() && touches_.empty() && !mouseDown_ &&
        missedTaps_.empty() && inputString_.empty())
        return;
    // Last frame's one-frame states end; keys are pressed for one frame only.
    up_ = held_;
    // A key pressed for frame 5 reads as down and held in frame 5, as up in frame 6 and as nothing
    // in frame 7.
    held_.clear();
    down_.clear();
    mouseDown_ = false;
    missedTaps_.clear();
    inputString_.clear();
    // Ended touches were kept for one frame so that the game could read their last phase. The
    // others turn Stationary with no delta until a Move event arrives.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Dispatch iterates over work_, so events fed by handlers land in queue_ without disturbing
    // the loop and wait for the next frame.
    work_.swap(queue_);
    queue_.clear();
    for (const Event& e : work_) Dispatch(e);
    work_.clear();
    // Only the readable touch list is cut; the pointer events of other fingers have been
    // dispatched by now.
    if (!multiTouchEnabled && touches_.size() > 1) touches_.resize(1);
}

void Input::Dispatch(const Event& e) {
    switch (e.kind) {
    case Kind::KeyDown:
        down_.push_back(e.key);
        held_.push_back(e.key);
        break;
    case Kind::TapPath: {
        GameObject* o = Engine::Get().Find(e.path);
        if (!o) {
            missedTaps_.push_back(e.path);
            break;
        }
        // A tap by path does no hit test and creates no Touch or Press, so touchCount and the
        // mouse state stay as they were and the event positions are zero.
        PointerEventData data;
        data.position = data.pressPosition = {};
        data.pointerPress = o;
        // Any handler in the sequence may destroy the object. The handle then reads null, and the
        // remaining steps do nothing, as each helper accepts null.
        const Ref<GameObject> tapped = o;
        SendExitEnter(nullptr, o, data);
        SendMouse(tapped.get(), [](IMouseHandler* h) { h->OnMouseEnter(); });
        Deliver<IPointerDownHandler>(HandlerTarget<IPointerDownHandler>(tapped.get()),
                                     [&](auto* h) { h->OnPointerDown(data); });
        SendMouse(tapped.get(), [](IMouseHandler* h) { h->OnMouseDown(); });
        Deliver<IPointerUpHandler>(HandlerTarget<IPointerUpHandler>(tapped.get()),
                                   [&](auto* h) { h->OnPointerUp(data); });
        SendMouse(tapped.get(), [](IMouseHandler* h) { h->OnMouseUp(); });
        Deliver<IPointerClickHandler>(HandlerTarget<IPointerClickHandler>(tapped.get()),
                                      [&](auto* h) { h->OnPointerClick(data); });
        SendMouse(tapped.get(), [](IMouseHandler* h) { h->OnMouseUpAsButton(); });
        SendExitEnter(tapped.get(), nullptr, data);
        SendMouse(tapped.get(), [](IMouseHandler* h) { h->OnMouseExit(); });
        break;
    }
    case Kind::Type: inputString_ += e.path; break;
    case Kind::Begin: {
        touches_.push_back({e.finger, e.point, {}, TouchPhase::Began});
        if (e.finger == 0) {
            mouseDown_ = mouseHeld_ = true;
            mousePosition_ = e.point;
        }
        Press p;
        p.finger = e.finger;
        p.start = p.last = e.point;
        // One hit test sets both the lasting target and the first object under the pointer.
        const Hit hit = HitAt(e.point);
        p.target = hit.object;
        p.worldTarget = hit.world;
        PointerEventData data;
        data.pointerId = e.finger;
        data.position = data.pressPosition = e.point;
        data.pointerPress = p.target;
        MoveOver(p, hit, data);
        Deliver<IPointerDownHandler>(HandlerTarget<IPointerDownHandler>(p.target.get()),
                                     [&](auto* h) { h->OnPointerDown(data); });
        if (p.worldTarget) SendMouse(p.target.get(), [](IMouseHandler* h) { h->OnMouseDown(); });
        // Stored only after the down handlers have run; from here on Move and End find it by
        // finger.
        presses_.push_back(p);
        break;
    }
    case Kind::Move: {
        for (auto& t : touches_)
            if (t.fingerId == e.finger) {
                t.deltaPosition = e.point - t.position;
                t.position = e.point;
                t.phase = TouchPhase::Moved;
            }
        if (e.finger == 0) mousePosition_ = e.point;
        Press* p = FindPress(e.finger);
        // A finger without a press updates its touch, if listed, but reaches no handler.
        if (!p) break;
        PointerEventData data;
        data.pointerId = e.finger;
        data.position = e.point;
        data.pressPosition = p->start;
        // Measured from the previous event of this press, while pressPosition stays at the start.
        data.delta = e.point - p->last;
        data.pointerPress = p->target;
        p->last = e.point;
        MoveOver(*p, HitAt(e.point), data);
        p = FindPress(e.finger); // the handlers may have fed input
        if (!p) break;
        if (p->worldTarget) SendMouse(p->target.get(), [](IMouseHandler* h) { h->OnMouseDrag(); });
        p = FindPress(e.finger);
        if (!p) break;
        // The distance is taken from the start point, not summed along the way. With the default
        // threshold of 10, going from (100, 100) to (106, 108) is exactly 10 and begins a drag.
        // The same event then also sends the first OnDrag, and the press remains a drag even if
        // the pointer returns.
        if (!p->dragging && (e.point - p->start).Magnitude() >= dragThreshold) {
            p->dragging = true;
            data.dragging = true;
            Deliver<IBeginDragHandler>(HandlerTarget<IBeginDragHandler>(p->target.get()),
                                       [&](auto* h) { h->OnBeginDrag(data); });
        }
        if (p->dragging) {
            data.dragging = true;
            Deliver<IDragHandler>(HandlerTarget<IDragHandler>(p->target.get()), [&](auto* h) { h->OnDrag(data); });
        }
        break;
    }
    case Kind::End: {
        for (auto& t : touches_)
            if (t.fingerId == e.finger) {
                t.deltaPosition = e.point - t.position;
                t.position = e.point;
                t.phase = TouchPhase::Ended;
            }
        if (e.finger == 0) {
            mouseHeld_ = false;
            mousePosition_ = e.point;
        }
        Press* found = FindPress(e.finger);
        if (!found) break;
        // Copied and removed before any handler is called, so the rest works on a local that no
        // change to presses_ can touch.
        Press p = *found;
        std::erase_if(presses_, [&](const Press& q) { return q.finger == e.finger; });
        PointerEventData data;
        data.pointerId = e.finger;
        data.position = e.point;
        data.pressPosition = p.start;
        data.delta = e.point - p.last;
        data.pointerPress = p.target;
        data.dragging = p.dragging;
        Deliver<IPointerUpHandler>(HandlerTarget<IPointerUpHandler>(p.target.get()),
                                   [&](auto* h) { h->OnPointerUp(data); });
        if (p.worldTarget) SendMouse(p.target.get(), [](IMouseHandler* h) { h->OnMouseUp(); });
        // Tested after the up handlers, so whatever they moved or hid affects whether this counts
        // as a click.
        const Hit under = HitAt(e.point);
        // The null check matters: a press on empty space released over empty space would otherwise
        // compare null with null and pass as a match.
        const bool overPressed = under.object && under.object == p.target.get();
        // A drag ends without a click, even when released over the pressed object.
        if (p.dragging) {
            Deliver<IEndDragHandler>(HandlerTarget<IEndDragHandler>(p.target.get()),
                                     [&](auto* h) { h->OnEndDrag(data); });
        } else if (overPressed) {
            // A click: released over the object it was pressed on.
            Deliver<IPointerClickHandler>(HandlerTarget<IPointerClickHandler>(under.object),
                                          [&](auto* h) { h->OnPointerClick(data); });
        }
        // A scene object's button press counts however far the pointer wandered in between.
        if (p.worldTarget && overPressed) SendMouse(p.target.get(), [](IMouseHandler* h) { h->OnMouseUpAsButton(); });
        // The finger lifts: the pointer is over nothing any more.
        MoveOver(p, Hit{}, data);
        break;
    }
    }
}

} // namespace engine
