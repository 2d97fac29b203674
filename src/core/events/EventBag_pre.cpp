#include "core/events/EventBag_pre.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"

namespace Tarvo::Lib {

void EventBag_pre::Add(EnumEvent e, ListenerTable::Listener l) {
    if (EventBag_pre* bag = Instance()) bag->eventDictionary.Add(e, std::move(l), false);
}

EventBag_pre::ListenerId EventBag_pre::AddCallable(EnumEvent e, Callback fn) {
    EventBag_pre* bag = Instance();
    if (!bag || !fn) return 0;
    return bag->eventDictionary.Add(e, bag->eventDictionary.MakeCallable(std::move(fn)), false);
}

void EventBag_pre::Remove(EnumEvent e, const ListenerTable::Listener& l) {
    if (EventBag_pre* bag = Instance()) bag->eventDictionary.Remove(e, l);
}

void EventBag_pre::RemoveListening(EnumEvent e, ListenerId id) {
    if (id == 0) return;
    ListenerTable::Listener l;
    l.id = id;
    Remove(e, l);
}

void EventBag_pre::TriggerEvent(EnumEvent e) {
    EventBag_pre* bag = Instance();
    if (!bag) return;
    if (const ListenerTable::ListPtr list = bag->eventDictionary.Find(e)) ListenerTable::Run(*list);
}

void EventBag_pre::Awake() {
    if (engine::Engine* e = engine()) eventDictionary.WatchDestroys(*e);
}

void EventBag_pre::OnDestroy() { eventDictionary.StopWatching(); }

void RegisterEventBag_pre(engine::ComponentRegistry& r) { r.Register<EventBag_pre>("EventBag_pre"); }

} // namespace Tarvo::Lib
