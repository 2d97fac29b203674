#include "core/events/EventBag.h"

#include <cstdint>

#include "core/errors/ErrorReport.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

namespace Tarvo::Lib {

namespace {
constexpr std::string_view kEventCall = "event call ";

// The bus this thread found last; the id names its engine, and a handle of another engine never matches
// the current one's serial.
thread_local engine::ObjectId tBag{};
} // namespace

EventBag* EventBag::Bag() {
    const engine::detail::CurrentObjects& current = engine::detail::tCurrentObjects;
    if (tBag.engine == current.serial && current.slots) [[likely]] {
        engine::Object* o = engine::detail::SlotObject(*current.slots, tBag);
        if (o && !o->IsDestroyed()) return static_cast<EventBag*>(o);
    }
    EventBag* bag = Instance();
    tBag = bag ? bag->Id() : engine::ObjectId{};
    return bag;
}

void EventBag::SetApplicationIsQuitting(bool quitting) {
    tBag = {};
    SingleTon<EventBag>::SetApplicationIsQuitting(quitting);
}

EventBag::ListenerId EventBag::Add(EnumEvent e, Listener l, bool replace) {
    EventBag* bag = Bag();
    if (!bag) return 0;
    return bag->eventDictionary.Add(e, std::move(l), replace);
}

void EventBag::Remove(EnumEvent e, const Listener& l) {
    if (EventBag* bag = Bag()) bag->eventDictionary.Remove(e, l);
}

EventBag::ListenerId EventBag::AddCallable(EnumEvent e, Callback fn, bool replace) {
    EventBag* bag = Bag();
    if (!bag || !fn) return 0;
    return Add(e, bag->eventDictionary.MakeCallable(std::move(fn)), replace);
}

void EventBag::RemoveListening(EnumEvent e, ListenerId id) {
    if (id == 0) return;
    Listener l;
    l.id = id;
    Remove(e, l);
}

void EventBag::ReleaseListening(const engine::Component* owner) {
    if (!owner) return;
    if (EventBag* bag = Bag()) bag->eventDictionary.ReleaseOwner(owner->Id());
}

void EventBag::ClearListening() {
    if (EventBag* bag = Bag()) bag->eventDictionary.Clear();
}

void EventBag::Run(EventBag& bag, EnumEvent e) {
    // Held for the whole run: listeners may add or remove listeners, or raise events, meanwhile.
    (void)bag.eventDictionary.Raise(e, [] {});
}

void EventBag::Invoke(EnumEvent e) {
    EventBag* bag = Bag();
    if (!bag) return;
    // The ring names the event before any listener runs, so an error inside one finds it newest.
    (void)bag->eventDictionary.Raise(e, [e] { WriteRing(kEventCall, EnumEventName(e)); });
}

void EventBag::Trigger(EnumEvent e) {
    EventBag* bag = Bag();
    if (!bag) return;
    // Where a routine started now that waits a frame would go on, and gone with the bus as it would be.
    bag->CallNextFrame(
        [](engine::Component& owner, std::uint32_t event) {
            Run(static_cast<EventBag&>(owner), static_cast<EnumEvent>(static_cast<int>(event)));
        },
        static_cast<std::uint32_t>(static_cast<int>(e)));
}

bool EventBag::HasList(EnumEvent e) {
    EventBag* bag = Bag();
    return bag && bag->eventDictionary.Has(e);
}

int EventBag::ListenerCount(EnumEvent e) {
    EventBag* bag = Bag();
    return bag ? bag->eventDictionary.Count(e) : 0;
}

void EventBag::Awake() {
    if (engine::Engine* e = engine()) eventDictionary.WatchDestroys(*e);
}

void EventBag::OnDestroy() {
    tBag = {};
    eventDictionary.StopWatching();
    SetApplicationIsQuitting(true);
}

void RegisterEventBag(engine::ComponentRegistry& r) { r.Register<EventBag>("EventBag"); }

} // namespace Tarvo::Lib
