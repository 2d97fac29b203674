#pragma once
// The ring of a reel's cells: the kernel's ring over this engine's cells.

#include "engine/object/FieldCodec.h"
#include "stage_kernel/CircularArray.h"
#include "stage_v2/reels/cell/Slot.h"

namespace Tarvo::StageScene_v2::Play {

using CircularArray = StageKernel::CircularArray<Slot>;

} // namespace Tarvo::StageScene_v2::Play

// A reel's ring in a scene description: its cells.
template <>
struct engine::RecordFields<Tarvo::StageScene_v2::Play::CircularArray> {
    static void Fields(FieldTable<Tarvo::StageScene_v2::Play::CircularArray>& f) {
        f.Field("slots", &Tarvo::StageScene_v2::Play::CircularArray::slots);
    }
};
