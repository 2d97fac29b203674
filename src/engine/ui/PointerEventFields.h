#pragma once
// A pointer event as a value that persistent calls carry: a method bound in a scene that takes the
// event ("BeginDrag(pointer event)") gets its pointer id, positions, delta and drag flag. The objects
// pressed and dragged stay behind: they are live handles, not values.

#include "engine/object/FieldCodec.h"
#include "engine/object/Input.h"

namespace engine {

template <>
struct RecordFields<PointerEventData> {
    static void Fields(FieldTable<PointerEventData>& f) {
        f.Field("pointerId", &PointerEventData::pointerId).Field("position", &PointerEventData::position);
        f.Field("pressPosition", &PointerEventData::pressPosition).Field("delta", &PointerEventData::delta);
        f.Field("dragging", &PointerEventData::dragging);
    }
};

// Lets a PersistentEvent<PointerEventData> hand the event to a method bound by name.
void to_json(Json& j, const PointerEventData& data);

} // namespace engine
