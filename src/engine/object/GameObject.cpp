/*
 * Implements the scene tree node: activation, re-parenting, sibling order, lookups by name and
 * component ownership. The engine keeps the root list, the component registry and the lifecycle
 * callbacks, so these methods edit the object's own links and then call the engine where one of
 * those is affected. An object is listed either in its parent's children_ or in the engine's
 * roots, and both sibling index methods pick the list by parent_. SetActive and SetParent call
 * Activate or Deactivate only when the effective state flips, not on each change of the object's
 * own flag.
 */
#include "engine/object/GameObject.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/object/TreeWalk.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return Engine::Get().CreateGameObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (IsDestroyed() || activeSelf_ == active) return;
    activeSelf_ = active;
    Engine& e = *engine();
    // Under an inactive parent, switching on only records activeSelf_, and switching off an object
    // that was not effectively active calls nothing.
    const bool parentActive = !parent_ || parent_->activeInHierarchy_;
    if (active && parentActive) e.Activate(this);
    else if (!active && activeInHierarchy_) e.Deactivate(this);
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        Log::Error("child index " + std::to_string(index) + " out of range under " + Path());
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// The walk starts at the object itself, so an object counts as its own child here. SetParent
// relies on that to refuse parenting an object to itself as well as to a descendant.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (IsDestroyed() || parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent " + Path() + " under its own descendant " + parent->Path());
        return;
    }
    if (parent && parent->engine() != engine()) {
        Log::Error("cannot parent " + Path() + " under " + parent->Path() + " of another engine");
        return;
    }
    Engine& e = *engine();
    // The world values and the old active state must be read before the links change, because the
    // restore and the activation step below compare against the old place.
    const Vector3 worldPos = transform_->position();
    const float worldRot = transform_->rotation();
    const Vector3 worldScale = transform_->lossyScale();
    const bool wasActive = activeInHierarchy_;

    // parent_ still names the old list here, so the removal has to come before it is overwritten.
    // The object joins the new list at the end, as the last sibling.
    if (parent_) std::erase(parent_->children_, this);
    else e.RemoveRoot(this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        scene_ = parent->scene_;
    } else {
        e.AddRoot(this);
    }
    // Children take the scene of their new root.
    ForEachInTree(this, [scene = scene_](GameObject& o) {
        o.scene_ = scene;
        return TreeStep::Continue;
    });

    if (worldPositionStays) {
        transform_->SetPosition(worldPos);
        transform_->SetRotation(worldRot);
        const Vector3 ps = parent ? parent->transform_->lossyScale() : Vector3::one();
        // The local scale is the old world scale divided by the new parent's: 6 under a parent
        // scaled 2 becomes 3. An axis where the parent's scale is 0 keeps the world value
        // undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }

    // Runs last, so callbacks see the new parent, scene and transform. A move between two active
    // parents triggers neither call.
    const bool nowActive = activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (nowActive && !wasActive) {
        activeInHierarchy_ = false;
        e.Activate(this);
    } else if (!nowActive && wasActive) {
        e.Deactivate(this);
    }
}

// An object missing from its list also reads as 0, the same as a first sibling.
int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : engine()->roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : engine()->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, when the size is already one less. Moving A in A, B, C to index 5
    // leaves B, C, clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* o = this;
    while (!path.empty() && o) {
        const auto slash = path.find('/');
        // For "a/b/c" the part is "a" and the path becomes "b/c"; without a slash the whole rest
        // is the part and the emptied path ends the loop. The first live match on each level is
        // final: a later sibling of the same name is not tried.
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const GameObject* next = nullptr;
        for (GameObject* c : o->children_) {
            if (!c->IsDestroyed() && c->name_ == part) {
                next = c;
                break;
            }
        }
        o = next;
    }
    // An empty path never leaves this object and yields null, not the object itself.
    return const_cast<GameObject*>(o == this ? nullptr : o);
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    GameObject* hit = nullptr;
    ForEachInTree(const_cast<GameObject*>(this), [this, &hit, name](GameObject& o) {
        if (&o == this) return TreeStep::Continue;
        if (o.IsDestroyed()) return TreeStep::SkipChildren;
        if (o.name_ != name) return TreeStep::Continue;
        hit = &o;
        return TreeStep::Stop;
    });
    return hit;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const GameObject* o = parent_; o; o = o->parent_) path = o->name_ + "/" + path;
    return path;
}

GameObject* GameObject::root() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return const_cast<GameObject*>(o);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    if (IsDestroyed()) {
        Log::Error("AddComponent on destroyed object " + name_);
        return nullptr;
    }
    Engine& e = *engine();
    Component* c = component.get();
    // The owner link, registration and lists come before CallAwakeEnable, so Awake can already
    // reach its object and find itself through GetComponent.
    c->gameObject_ = this;
    e.Register(c);
    components_.push_back(c);
    owned_.push_back(std::move(component));
    e.TrackComponent(c);
    // Awake and OnEnable run inside the add when the object is active.
    if (activeInHierarchy_) e.CallAwakeEnable(c);
    return c;
}

Transform* GameObject::UseTransform(std::unique_ptr<Transform> transform) {
    Engine& e = *engine();
    Transform* old = transform_;
    Transform* fresh = transform.get();
    fresh->gameObject_ = this;
    fresh->SetLocalPosition(old->localPosition());
    fresh->SetLocalRotation(old->localRotation());
    fresh->SetLocalScale(old->localScale());
    fresh->awoken_ = true;
    e.Register(fresh);
    // The transform sits in slot 0 of components_, and the replacement takes over that slot.
    components_[0] = fresh;
    for (auto& p : owned_) {
        if (p.get() == old) {
            // The old transform is unregistered first, because the move on the next line frees it.
            e.Unregister(old);
            p = std::move(transform);
            break;
        }
    }
    transform_ = fresh;
    return fresh;
}

void GameObject::SendMessage(const std::string& method) {
    // Invoked methods may add or destroy components, or destroy this object, so the loop runs over
    // weak handles to a copy. Components added meanwhile do not get the message.
    Ref<GameObject> self(this);
    const std::vector<Component*> list = components_;
    std::vector<Ref<Component>> refs(list.begin(), list.end());
    for (auto& r : refs) {
        if (!self) return;
        if (Component* c = r.get()) c->InvokeMethod(method);
    }
}

int GameObject::sceneHandle() const { return scene_; }

GameObject* GameObject::Find(std::string_view nameOrPath) { return Engine::Get().Find(nameOrPath); }

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Get().FindWithTag(tag); }

} // namespace engine
