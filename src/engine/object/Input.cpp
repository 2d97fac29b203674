#include "engine/object/Input.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <algorithm>

namespace engine {

namespace {

template <class Handler, class Fn>
void Deliver(GameObject* target, Fn&& fn) {
    if (!target) return;
    // Copy the list: a handler may add or destroy components.
    std::vector<Ref<Component>> list(target->components().begin(), target->components().end());
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) fn(h);
    }
}

// The object itself or the nearest ancestor that has a handler of that kind.
template <class Handler>
GameObject* HandlerTarget(GameObject* o) {
    for (; o; o = o->parent()) {
        for (Component* c : o->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c)) return o;
    }
    return nullptr;
}

} // namespace

void Input::PressKey(KeyCode key) { queue_.push_back({Kind::KeyDown, 0, {}, key, {}}); }
void Input::TouchBegin(int finger, Vector2 p) { queue_.push_back({Kind::Begin, finger, p, KeyCode::Escape, {}}); }
void Input::TouchMove(int finger, Vector2 p) { queue_.push_back({Kind::Move, finger, p, KeyCode::Escape, {}}); }
void Input::TouchEnd(int finger, Vector2 p) { queue_.push_back({Kind::End, finger, p, KeyCode::Escape, {}}); }
void Input::Tap(Vector2 p) {
    TouchBegin(0, p);
    TouchEnd(0, p);
}
void Input::TapObject(std::string path) { queue_.push_back({Kind::TapPath, 0, {}, KeyCode::Escape, std::move(path)}); }

bool Input::GetKeyDown(KeyCode key) const { return std::find(down_.begin(), down_.end(), key) != down_.end(); }
bool Input::GetKey(KeyCode key) const { return std::find(held_.begin(), held_.end(), key) != held_.end(); }
bool Input::GetKeyUp(KeyCode key) const { return std::find(up_.begin(), up_.end(), key) != up_.end(); }

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) const { return button == 0 && mouseDown_; }
bool Input::GetMouseButton(int button) const { return button == 0 && mouseHeld_; }

GameObject* Input::RaycastAt(Vector2 point) const { return raycaster_ ? raycaster_(point) : nullptr; }

bool Input::IsPointerOverGameObject() const {
    if (!touches_.empty()) return RaycastAt(touches_.front().position) != nullptr;
    return RaycastAt(mousePosition_) != nullptr;
}

Input::Press* Input::FindPress(int finger) {
    for (auto& p : presses_)
        if (p.finger == finger) return &p;
    return nullptr;
}

void Input::BeginFrame() {
    // Last frame's one-frame states end; keys are pressed for one frame only.
    up_ = held_;
    held_.clear();
    down_.clear();
    mouseDown_ = false;
    missedTaps_.clear();
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    work_.swap(queue_);
    queue_.clear();
    for (const Event& e : work_) Dispatch(e);
    work_.clear();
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
        PointerEventData data;
        data.position = data.pressPosition = {};
        data.pointerPress = o;
        Deliver<IPointerDownHandler>(HandlerTarget<IPointerDownHandler>(o), [&](auto* h) { h->OnPointerDown(data); });
        Deliver<IPointerUpHandler>(HandlerTarget<IPointerUpHandler>(o), [&](auto* h) { h->OnPointerUp(data); });
        Deliver<IPointerClickHandler>(HandlerTarget<IPointerClickHandler>(o), [&](auto* h) { h->OnPointerClick(data); });
        break;
    }
    case Kind::Begin: {
        touches_.push_back({e.finger, e.point, {}, TouchPhase::Began});
        if (e.finger == 0) {
            mouseDown_ = mouseHeld_ = true;
            mousePosition_ = e.point;
        }
        Press p;
        p.finger = e.finger;
        p.start = p.last = e.point;
        p.target = RaycastAt(e.point);
        PointerEventData data;
        data.pointerId = e.finger;
        data.position = data.pressPosition = e.point;
        data.pointerPress = p.target;
        Deliver<IPointerDownHandler>(HandlerTarget<IPointerDownHandler>(p.target.get()),
                                     [&](auto* h) { h->OnPointerDown(data); });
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
        if (!p) break;
        PointerEventData data;
        data.pointerId = e.finger;
        data.position = e.point;
        data.pressPosition = p->start;
        data.delta = e.point - p->last;
        data.pointerPress = p->target;
        p->last = e.point;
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
        const Press p = *found;
        std::erase_if(presses_, [&](const Press& q) { return q.finger == e.finger; });
        PointerEventData data;
        data.pointerId = e.finger;
        data.position = e.point;
        data.pressPosition = p.start;
        data.delta = e.point - p.last;
        data.pointerPress = p.target;
        data.dragging = p.dragging;
        Deliver<IPointerUpHandler>(HandlerTarget<IPointerUpHandler>(p.target.get()), [&](auto* h) { h->OnPointerUp(data); });
        if (p.dragging) {
            Deliver<IEndDragHandler>(HandlerTarget<IEndDragHandler>(p.target.get()), [&](auto* h) { h->OnEndDrag(data); });
        } else if (GameObject* under = RaycastAt(e.point); under && under == p.target.get()) {
            // A click: released over the object it was pressed on.
            Deliver<IPointerClickHandler>(HandlerTarget<IPointerClickHandler>(under), [&](auto* h) { h->OnPointerClick(data); });
        }
        break;
    }
    }
}

} // namespace engine
