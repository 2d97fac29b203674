#pragma once
// Ref<T>: a generation-checked handle to a game object or component. It reads as empty once its object
// is destroyed (at once, not at the end of the frame), and never dangles. Resolve it each time you use
// it; never keep the raw pointer across frames.

#include "engine/object/Object.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
// One slot of an engine's object table; a freed slot is reused only with a new generation.
struct ObjectSlot {
    Object* object = nullptr;
    std::uint32_t gen = 1;
};

// This thread's current engine with its serial and object table, kept by the engine as it becomes current
// or goes: a handle to one of its objects resolves without a call. All null when no engine is current.
struct CurrentObjects {
    Engine* engine = nullptr;
    std::uint32_t serial = 0;
    const std::vector<ObjectSlot>* slots = nullptr;
};
inline thread_local constinit CurrentObjects tCurrentObjects{};

// The object an id names in its engine's table, marked or not; null for a freed or reused slot.
inline Object* SlotObject(const std::vector<ObjectSlot>& slots, ObjectId id) {
    if (id.index >= slots.size()) return nullptr;
    const ObjectSlot& s = slots[id.index];
    return s.gen == id.gen ? s.object : nullptr;
}

// Resolves an id that the current engine did not make (or any id while none is current).
Object* ResolveElsewhere(ObjectId id);

// Resolves an id against the engine that made it; null when the object is gone or marked destroyed.
inline Object* ResolveLive(ObjectId id) {
    const CurrentObjects& current = tCurrentObjects;
    if (id.engine != current.serial || !current.slots) [[unlikely]]
        return ResolveElsewhere(id);
    Object* o = SlotObject(*current.slots, id);
    return o && !o->IsDestroyed() ? o : nullptr;
}
} // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) : id_(IdOf(obj)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.Id()) {}

    // A handle from a bare id; empty when the object is not a T.
    [[nodiscard]] static Ref FromId(ObjectId id) {
        Ref r;
        if (auto* o = detail::ResolveLive(id); o && dynamic_cast<T*>(o)) r.id_ = id;
        return r;
    }

    [[nodiscard]] T* get() const {
        if (id_.IsNull()) return nullptr;
        Object* o = detail::ResolveLive(id_);
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            return dynamic_cast<T*>(o); // an interface that a component implements
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    [[nodiscard]] ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // Two handles are equal when they name the same object; all dead handles equal null.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        const bool a = get() != nullptr, b = o.get() != nullptr;
        if (!a || !b) return a == b;
        return id_ == o.Id();
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    static ObjectId IdOf(T* obj) {
        if (!obj) return {};
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(obj)->Id();
        } else {
            auto* o = dynamic_cast<const Object*>(obj);
            return o ? o->Id() : ObjectId{};
        }
    }

    ObjectId id_{};
};

} // namespace engine
