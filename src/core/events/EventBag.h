#pragma once
// The game's event bus. An event is one EnumEvent member and carries no data: listeners read the shared
// fields set just before it is raised. Invoke runs the event's listeners at once (after writing
// "event call <name>" into the error ring when the event has a list, even an emptied one); Trigger runs
// them one frame later on the bus's object, looking the list up then. After the bus's object is
// destroyed every operation does nothing.
//
// Listeners are identified for removal by what they were added with: an object and a member function,
// a plain function, or the id that adding a callable returned. A member-function listener of a
// component that has been destroyed is skipped, never called.

#include "core/events/EnumEvent.h"
#include "core/base/SingleTon.h"

#include "engine/object/Object.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tarvo::Lib {

class EventBag : public SingleTon<EventBag> {
public:
    using Callback = std::function<void()>;
    using ListenerId = std::uint64_t;

    struct Listener {
        const void* target = nullptr;   // the object of a member listener
        unsigned char key[16] = {};     // the member or plain function's bits
        ListenerId id = 0;              // for callables added without a key
        engine::ObjectId owner{};       // a component target: skipped once it is destroyed
        Callback fn;
        [[nodiscard]] bool SameAs(const Listener& o) const {
            return target == o.target && std::memcmp(key, o.key, sizeof key) == 0 && id == o.id;
        }
    };
    using ListenerList = std::vector<Listener>;

    template <class T>
    static void AddListening(EnumEvent e, T* target, void (T::*method)()) {
        Add(e, MakeMember(target, method), false);
    }
    template <class T>
    static void AddListeningEx(EnumEvent e, T* target, void (T::*method)()) {
        Add(e, MakeMember(target, method), true);
    }
    template <class T>
    static void RemoveListening(EnumEvent e, T* target, void (T::*method)()) {
        Remove(e, MakeMember(target, method));
    }
    static void AddListening(EnumEvent e, void (*fn)()) { Add(e, MakePlain(fn), false); }
    static void AddListeningEx(EnumEvent e, void (*fn)()) { Add(e, MakePlain(fn), true); }
    static void RemoveListening(EnumEvent e, void (*fn)()) { Remove(e, MakePlain(fn)); }
    // Any other callable; remove it with the id returned (0 when the bus is gone).
    template <class F>
        requires(!std::is_convertible_v<F, void (*)()> && std::is_invocable_v<F&>)
    static ListenerId AddListening(EnumEvent e, F&& fn) {
        return AddCallable(e, Callback(std::forward<F>(fn)), false);
    }
    template <class F>
        requires(!std::is_convertible_v<F, void (*)()> && std::is_invocable_v<F&>)
    static ListenerId AddListeningEx(EnumEvent e, F&& fn) {
        return AddCallable(e, Callback(std::forward<F>(fn)), true);
    }
    static void RemoveListening(EnumEvent e, ListenerId id);

    static void ClearListening();
    static void Invoke(EnumEvent e);
    static void Trigger(EnumEvent e);

    // For tests and tools: whether the event has a list, and how many listeners it holds.
    [[nodiscard]] static bool HasList(EnumEvent e);
    [[nodiscard]] static int ListenerCount(EnumEvent e);

    std::map<EnumEvent, ListenerList> eventDictionary;

protected:
    void OnDestroy() override;

private:
    template <class T>
    static Listener MakeMember(T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= 16, "member function pointer too large");
        Listener l;
        l.target = target;
        std::memcpy(l.key, &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            l.owner = static_cast<engine::Object*>(target)->Id();
        }
        l.fn = [target, method] { (target->*method)(); };
        return l;
    }
    static Listener MakePlain(void (*fn)()) {
        Listener l;
        std::memcpy(l.key, &fn, sizeof(fn));
        l.fn = fn;
        return l;
    }
    static ListenerId Add(EnumEvent e, Listener l, bool replace);
    static ListenerId AddCallable(EnumEvent e, Callback fn, bool replace);
    static void Remove(EnumEvent e, const Listener& l);
    static void Run(EventBag& bag, EnumEvent e);

    ListenerId nextId_ = 1;
};

} // namespace Tarvo::Lib
