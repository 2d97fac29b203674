#pragma once
// A scene object: name, tag, active flags, parent and children, a transform and components. The engine
// owns every object; code holds Ref<GameObject> across frames and raw pointers only within a call.

#include "engine/base/Math.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class Transform;

class GameObject final : public Object {
public:
    // Creates an active object at the root of the active scene (or under parent, keeping local zero).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);

    ~GameObject() override;

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] Transform* transform() const { return transform_; }

    // Hierarchy. Children are kept in sibling order; a destroyed child stays listed (and counted) until
    // the end of the frame, so a destroy shifts no child index before then, though handles to it already
    // read empty.
    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] GameObject* GetChild(int index) const;
    [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
    // Moves under a new parent (nullptr: the scene root). worldPositionStays keeps where it is drawn.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    [[nodiscard]] bool IsChildOf(const GameObject* ancestor) const;
    // A child by path "a/b/c" relative to this object, active or not.
    [[nodiscard]] GameObject* FindChild(std::string_view path) const;
    // The first descendant (depth-first, this object excluded) with that name, active or not.
    [[nodiscard]] GameObject* FindDeep(std::string_view name) const;
    // "Root/a/b" from the scene root.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] GameObject* root() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;
    // The same lists appended to `out`, for callers that keep one buffer between calls.
    template <class T>
    void AppendComponents(std::vector<T*>& out) const;
    template <class T>
    void AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    [[nodiscard]] const std::vector<Component*>& components() const { return components_; }
    // Adds a component made elsewhere (the scene loader, registered factories).
    Component* AddComponentInstance(std::unique_ptr<Component> component);

    // Swaps the transform for another kind (a rect transform), keeping its local values. Only while
    // nothing holds the old one: at creation or while a description is built.
    Transform* UseTransform(std::unique_ptr<Transform> transform);

    // Calls the named method on every component that has it; no receiver is fine.
    void SendMessage(const std::string& method);

    // Scene membership: the handle of the scene this object's root belongs to.
    [[nodiscard]] int sceneHandle() const;

    // The first active object with that name, or by path "a/b" ("/a/b" anchors at a scene root).
    [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);

private:
    friend class Engine;
    friend class Transform;
    friend class SceneLoader;
    friend struct BuildAccess;
    explicit GameObject(std::string name);
    void AttachComponent(Component* c, std::unique_ptr<Component> owned);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int scene_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform* transform_ = nullptr;
    std::vector<Component*> components_;
    std::vector<std::unique_ptr<Component>> owned_;
};

} // namespace engine

#include "engine/object/Component.h"
#include "engine/object/TreeWalk.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes component types");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponentInstance(std::move(owned));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    AppendComponents(out);
    return out;
}

template <class T>
void GameObject::AppendComponents(std::vector<T*>& out) const {
    for (Component* c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    ForEachInTree(const_cast<GameObject*>(this), [this, &found, includeInactive](GameObject& o) {
        if (&o != this && o.IsDestroyed()) return TreeStep::SkipChildren;
        if (!includeInactive && !o.activeInHierarchy_) return TreeStep::SkipChildren;
        found = o.GetComponent<T>();
        return found ? TreeStep::Stop : TreeStep::Continue;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
void GameObject::AppendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    ForEachInTree(const_cast<GameObject*>(this), [this, &out, includeInactive](GameObject& o) {
        if (&o != this && o.IsDestroyed()) return TreeStep::SkipChildren;
        if (!includeInactive && !o.activeInHierarchy_) return TreeStep::SkipChildren;
        o.AppendComponents(out);
        return TreeStep::Continue;
    });
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

} // namespace engine
