#pragma once
// The older event bus, of the same shape as EventBag: listeners by EnumEvent, added, removed and raised
// at once by TriggerEvent, which writes nothing into the error ring. Its object, "(Singleton)
// EventBag_pre", is found or made on first use. Nothing in the game raises events on it.

#include "core/base/SingleTon.h"
#include "core/events/EnumEvent.h"
#include "core/events/ListenerTable.h"

#include <type_traits>
#include <utility>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class EventBag_pre : public SingleTon<EventBag_pre> {
public:
    using Callback = ListenerTable::Callback;
    using ListenerId = ListenerTable::ListenerId;

    template <class T>
    static void AddListening(EnumEvent e, T* target, void (T::*method)()) {
        Add(e, ListenerTable::MakeMember(target, method));
    }
    template <class T>
    static void RemoveListening(EnumEvent e, T* target, void (T::*method)()) {
        Remove(e, ListenerTable::MakeMember(target, method));
    }
    static void AddListening(EnumEvent e, void (*fn)()) { Add(e, ListenerTable::MakePlain(fn)); }
    static void RemoveListening(EnumEvent e, void (*fn)()) { Remove(e, ListenerTable::MakePlain(fn)); }
    // Any other callable; remove it with the id returned (0 when there is no bus).
    template <class F>
        requires(!std::is_convertible_v<F, void (*)()> && std::is_invocable_v<F&>)
    static ListenerId AddListening(EnumEvent e, F&& fn) { return AddCallable(e, Callback(std::forward<F>(fn))); }
    static void RemoveListening(EnumEvent e, ListenerId id);

    // Runs the event's listeners at once, in order; nothing for an event without listeners.
    static void TriggerEvent(EnumEvent e);

    ListenerTable eventDictionary;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void Add(EnumEvent e, ListenerTable::Listener l);
    static ListenerId AddCallable(EnumEvent e, Callback fn);
    static void Remove(EnumEvent e, const ListenerTable::Listener& l);
};

// Registers EventBag_pre for scene descriptions (part of RegisterCoreComponents).
void RegisterEventBag_pre(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
