#pragma once
// The one walk over game object trees: depth first, each object before its children, children in
// sibling order, one root's whole tree before the next root's. The visitor answers whether to go on,
// to leave out the object's children, or to stop.
//
// Structural edits during the walk are safe: an object's children are taken when its visit returns,
// and each object is looked up again by its handle when its turn comes, so a child added by a visit
// is walked, one moved or freed before its turn is not. Objects marked destroyed are still visited
// (teardown walks them); visitors that want only live ones skip them.

#include "engine/object/Object.h"

#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace engine {

class GameObject;

enum class TreeStep { Continue, SkipChildren, Stop };

// A borrowed callable: it refers to the caller's lambda, which must outlive the call it is passed to.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
    FunctionRef(F&& f)
    noexcept // implicit: it stands in for the lambda itself
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return std::invoke(*static_cast<std::remove_reference_t<F>*>(object), std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

using TreeVisitor = FunctionRef<TreeStep(GameObject&)>;

// Walks root and everything below it; false when a visitor stopped the walk. A null root walks nothing.
bool ForEachInTree(GameObject* root, TreeVisitor visit);
// Walks each root's tree in turn.
bool ForEachInTree(std::span<GameObject* const> roots, TreeVisitor visit);

} // namespace engine
