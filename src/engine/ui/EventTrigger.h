#pragma once
// Pointer events of its object to calls set up in the scene: each entry names an event kind and the
// calls (persistent ones and listeners added by code) that it runs, in entry order. Several entries may
// hear the same kind.

#include "engine/object/Input.h"
#include "engine/ui/PersistentEvent.h"
#include "engine/ui/PointerEventFields.h"

#include <vector>

namespace engine {

// The kinds a trigger hears; the numbers are those scene descriptions may use.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    BeginDrag = 13,
    EndDrag = 14
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        PersistentEvent<PointerEventData> callback;
    };

    EventTrigger() = default;

    std::vector<Entry> triggers;
    // The first entry of that kind, added when there is none (for code that listens).
    PersistentEvent<PointerEventData>& EntryFor(EventTriggerType kind);

    void OnPointerEnter(const PointerEventData& data) override { Run(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(const PointerEventData& data) override { Run(EventTriggerType::PointerExit, data); }
    void OnPointerDown(const PointerEventData& data) override { Run(EventTriggerType::PointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Run(EventTriggerType::PointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override { Run(EventTriggerType::PointerClick, data); }
    void OnBeginDrag(const PointerEventData& data) override { Run(EventTriggerType::BeginDrag, data); }
    void OnDrag(const PointerEventData& data) override { Run(EventTriggerType::Drag, data); }
    void OnEndDrag(const PointerEventData& data) override { Run(EventTriggerType::EndDrag, data); }

    bool DumpState(nlohmann::ordered_json& part) const override;

private:
    // Entries may be added or removed by the calls they run: each is looked up again by index.
    void Run(EventTriggerType kind, const PointerEventData& data);
};

} // namespace engine
