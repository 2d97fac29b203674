#include "core/events/EventBag.h"

#include "core/errors/ErrorReport.h"

#include "engine/object/Engine.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {

EventBag::ListenerId EventBag::Add(EnumEvent e, Listener l, bool replace) {
    EventBag* bag = Instance();
    if (!bag) return 0;
    ListenerList& list = bag->eventDictionary[e];
    if (replace) list.clear();
    if (!l.fn) return 0;
    list.push_back(std::move(l));
    return list.back().id;
}

void EventBag::Remove(EnumEvent e, const Listener& l) {
    EventBag* bag = Instance();
    if (!bag) return;
    auto it = bag->eventDictionary.find(e);
    if (it == bag->eventDictionary.end()) return;
    ListenerList& list = it->second;
    // The last match, as removing a delegate takes the last registration of a listener added twice.
    for (auto li = list.rbegin(); li != list.rend(); ++li) {
        if (li->SameAs(l)) {
            list.erase(std::next(li).base());
            return;
        }
    }
}

EventBag::ListenerId EventBag::AddCallable(EnumEvent e, Callback fn, bool replace) {
    EventBag* bag = Instance();
    if (!bag || !fn) return 0;
    Listener l;
    l.id = bag->nextId_++;
    l.fn = std::move(fn);
    return Add(e, std::move(l), replace);
}

void EventBag::RemoveListening(EnumEvent e, ListenerId id) {
    if (id == 0) return;
    Listener l;
    l.id = id;
    Remove(e, l);
}

void EventBag::ClearListening() {
    if (EventBag* bag = Instance()) bag->eventDictionary.clear();
}

void EventBag::Run(EventBag& bag, EnumEvent e) {
    auto it = bag.eventDictionary.find(e);
    if (it == bag.eventDictionary.end()) return;
    // Listeners may add or remove listeners, or raise events, while the list runs: run a snapshot.
    const ListenerList snapshot = it->second;
    for (const Listener& l : snapshot) {
        if (!l.owner.IsNull() && !engine::detail::ResolveLive(l.owner)) continue;
        l.fn();
    }
}

void EventBag::Invoke(EnumEvent e) {
    EventBag* bag = Instance();
    if (!bag) return;
    if (bag->eventDictionary.find(e) == bag->eventDictionary.end()) return;
    // The ring names the event before any listener runs, so an error inside one finds it newest.
    WriteRing("event call " + std::string(EnumEventName(e)));
    Run(*bag, e);
}

namespace {
engine::Routine TriggerNextFrame(engine::Ref<EventBag> bag, EnumEvent e, void (*run)(EventBag&, EnumEvent)) {
    co_await engine::NextFrame{};
    if (EventBag* b = bag.get()) run(*b, e);
}
} // namespace

void EventBag::Trigger(EnumEvent e) {
    EventBag* bag = Instance();
    if (!bag) return;
    bag->StartCoroutine(TriggerNextFrame(engine::Ref<EventBag>(bag), e, &EventBag::Run));
}

bool EventBag::HasList(EnumEvent e) {
    EventBag* bag = Instance();
    return bag && bag->eventDictionary.count(e) > 0;
}

int EventBag::ListenerCount(EnumEvent e) {
    EventBag* bag = Instance();
    if (!bag) return 0;
    auto it = bag->eventDictionary.find(e);
    return it == bag->eventDictionary.end() ? 0 : static_cast<int>(it->second.size());
}

void EventBag::OnDestroy() { SetApplicationIsQuitting(true); }

} // namespace Tarvo::Lib
