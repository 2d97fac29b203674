#include "engine/ui/EventTrigger.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void to_json(Json& j, const PointerEventData& data) {
    WriteContext w;
    j = FieldCodec<PointerEventData>::Write(data, w);
}

template <>
struct EnumNames<EventTriggerType> {
    static const EnumNameList<EventTriggerType>& names() {
        static const EnumNameList<EventTriggerType> n = {
            {"PointerEnter", EventTriggerType::PointerEnter}, {"PointerExit", EventTriggerType::PointerExit},
            {"PointerDown", EventTriggerType::PointerDown},   {"PointerUp", EventTriggerType::PointerUp},
            {"PointerClick", EventTriggerType::PointerClick}, {"Drag", EventTriggerType::Drag},
            {"BeginDrag", EventTriggerType::BeginDrag},       {"EndDrag", EventTriggerType::EndDrag}};
        return n;
    }
};

template <>
struct RecordFields<EventTrigger::Entry> {
    static void Fields(FieldTable<EventTrigger::Entry>& f) {
        f.Field("eventID", &EventTrigger::Entry::eventID).Field("callback", &EventTrigger::Entry::callback);
    }
};

PersistentEvent<PointerEventData>& EventTrigger::EntryFor(EventTriggerType kind) {
    for (Entry& e : triggers)
        if (e.eventID == kind) return e.callback;
    triggers.push_back(Entry{kind, {}});
    return triggers.back().callback;
}

void EventTrigger::Run(EventTriggerType kind, const PointerEventData& data) {
    for (std::size_t i = 0; i < triggers.size(); ++i) {
        if (triggers[i].eventID != kind) continue;
        // Invoke copies its calls before running any, so the entry may go while they run.
        triggers[i].callback.Invoke(data);
        if (IsDestroyed()) return;
    }
}

void RegisterEventTrigger(ComponentRegistry& registry) {
    registry.Register<EventTrigger>(
        "EventTrigger", [](ComponentBuilder<EventTrigger>& b) { b.Field("triggers", &EventTrigger::triggers); });
}

bool EventTrigger::DumpState(nlohmann::ordered_json& part) const {
    nlohmann::ordered_json kinds = nlohmann::ordered_json::array();
    for (const Entry& e : triggers) {
        for (const auto& [name, value] : EnumNames<EventTriggerType>::names())
            if (value == e.eventID) kinds.push_back(name);
    }
    part["trigger"] = kinds;
    return true;
}

} // namespace engine
