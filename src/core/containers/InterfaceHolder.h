#pragma once
// A stored component reference viewed as the interface T. The view is cached; a cached component is held
// by handle, so a destroyed one is looked up again (and reads as nothing) instead of dangling. A value that
// is not a component is borrowed: whoever sets it keeps it alive while the holder may return it.

#include "core/containers/InterfaceHolderBase.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

template <class T>
class InterfaceHolder {
public:
    engine::Ref<engine::Component> target;

    InterfaceHolder() = default;
    explicit InterfaceHolder(const InterfaceHolderBase& base) : target(base.target) {}
    explicit operator InterfaceHolderBase() const { return InterfaceHolderBase{target}; }

    // The cached view, else `target` as T (nothing when missing or not a T), which becomes the cache.
    [[nodiscard]] T* TargetAsInterface() {
        if (T* cached = Cached()) return cached;
        engine::Component* c = target.get();
        T* view = c ? dynamic_cast<T*>(c) : nullptr;
        SetCache(view, c);
        return view;
    }

    // A new value replaces the cache; a live component also becomes `target`.
    void SetTargetAsInterface(T* value) {
        if (value && value == Cached()) return;
        auto* component = dynamic_cast<engine::Component*>(value);
        SetCache(value, component);
        if (component && !component->IsDestroyed()) target = component;
    }

private:
    T* Cached() const {
        if (!cachedPlain_ && !cachedComponent_) return nullptr;
        if (cachedPlain_) return cachedPlain_;
        engine::Component* c = cachedComponent_.get();
        return c ? dynamic_cast<T*>(c) : nullptr;
    }
    void SetCache(T* value, engine::Component* asComponent) {
        cachedComponent_ = asComponent;
        cachedPlain_ = asComponent ? nullptr : value;
    }

    engine::Ref<engine::Component> cachedComponent_; // not stored
    T* cachedPlain_ = nullptr;                       // not stored; borrowed
};

} // namespace Tarvo::Lib
