#pragma once
// The game's event bus. An event is one EnumEvent member and carries no data: listeners read the shared
// fields set just before it is raised. Invoke runs the event's listeners at once (after writing
// "event call <name>" into the error ring when the event has a list, even an emptied one); Trigger runs
// them one frame later on the bus's object, looking the list up then. After the bus's object is
// destroyed every operation does nothing.
//
// Listeners are identified for removal by what they were added with: an object and a member function,
// a plain function, or the id that adding a callable returned; of a listener added twice, removal takes
// the last registration. A member-function listener of a component that has been destroyed is skipped,
// never called, and goes from its lists with the component's memory (except while the application
// quits), so components never pair their removes by hand. Invoke allocates nothing once the event has
// its list (see ListenerTable).

#include "core/base/SingleTon.h"
#include "core/events/EnumEvent.h"
#include "core/events/ListenerTable.h"

#include <type_traits>
#include <utility>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class EventBag : public SingleTon<EventBag> {
public:
    using Callback = ListenerTable::Callback;
    using ListenerId = ListenerTable::ListenerId;
    using Listener = ListenerTable::Listener;
    using ListenerList = ListenerTable::ListenerList;

    template <class T>
    static void AddListening(EnumEvent e, T* target, void (T::*method)()) {
        Add(e, ListenerTable::MakeMember(target, method), false);
    }
    template <class T>
    static void AddListeningEx(EnumEvent e, T* target, void (T::*method)()) {
        Add(e, ListenerTable::MakeMember(target, method), true);
    }
    template <class T>
    static void RemoveListening(EnumEvent e, T* target, void (T::*method)()) {
        Remove(e, ListenerTable::MakeMember(target, method));
    }
    static void AddListening(EnumEvent e, void (*fn)()) { Add(e, ListenerTable::MakePlain(fn), false); }
    static void AddListeningEx(EnumEvent e, void (*fn)()) { Add(e, ListenerTable::MakePlain(fn), true); }
    static void RemoveListening(EnumEvent e, void (*fn)()) { Remove(e, ListenerTable::MakePlain(fn)); }
    // Any other callable; remove it with the id returned (0 when the bus is gone).
    template <class F>
        requires(!std::is_convertible_v<F, void (*)()> && std::is_invocable_v<F&>)
    static ListenerId AddListening(EnumEvent e, F&& fn) { return AddCallable(e, Callback(std::forward<F>(fn)), false); }
    template <class F>
        requires(!std::is_convertible_v<F, void (*)()> && std::is_invocable_v<F&>)
    static ListenerId AddListeningEx(EnumEvent e, F&& fn) {
        return AddCallable(e, Callback(std::forward<F>(fn)), true);
    }
    static void RemoveListening(EnumEvent e, ListenerId id);
    // Every listener the component added, from every event, at once (the bus does it by itself when the
    // component is destroyed).
    static void ReleaseListening(const engine::Component* owner);

    static void ClearListening();
    static void Invoke(EnumEvent e);
    static void Trigger(EnumEvent e);
    // As the singleton's own, and the bus's lookup of itself starts afresh.
    static void SetApplicationIsQuitting(bool quitting);

    // For tests and tools: whether the event has a list, and how many listeners it holds.
    [[nodiscard]] static bool HasList(EnumEvent e);
    [[nodiscard]] static int ListenerCount(EnumEvent e);

    ListenerTable eventDictionary;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The bus of this thread's current engine, as Instance() answers; a step raises dozens of events, so
    // the bus last found is kept by its handle and checked before the singleton is asked.
    static EventBag* Bag();
    static ListenerId Add(EnumEvent e, Listener l, bool replace);
    static ListenerId AddCallable(EnumEvent e, Callback fn, bool replace);
    static void Remove(EnumEvent e, const Listener& l);
    static void Run(EventBag& bag, EnumEvent e);
};

// Registers EventBag for scene descriptions (part of RegisterCoreComponents).
void RegisterEventBag(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
