#pragma once
// A second ring container for reel cells, linked by the cells' Pre and Next numbers: the kernel's ring
// over this engine's cells. The reels use CircularArray; this one is kept for scenes that hold it.

#include "engine/object/Transform.h"
#include "stage_kernel/CircularList.h"
#include "stage_v2/reels/cell/Slot.h"

namespace Tarvo::StageScene_v2::Play {

class CircularList : public StageKernel::CircularList<Slot> {
public:
    using StageKernel::CircularList<Slot>::CircularList;

    // Hangs the cell at `pos` under `parent` in the scene.
    void SetParent(int pos, engine::Transform* parent);
};

} // namespace Tarvo::StageScene_v2::Play
