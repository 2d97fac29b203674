/*
 * Moves a ring cell's transform under another parent; a missing cell is ignored.
 */
#include "stage_v2/reels/records/CircularList.h"

namespace Tarvo::StageScene_v2::Play {

void CircularList::SetParent(int pos, engine::Transform* parent) {
    if (Slot* s = GetSlot(pos)) s->transform()->SetParent(parent);
}

} // namespace Tarvo::StageScene_v2::Play
