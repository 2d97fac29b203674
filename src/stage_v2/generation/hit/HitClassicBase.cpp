#include "stage_v2/generation/hit/HitClassicBase.h"

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

const HitClassicBase::Grid* HitClassicBase::GetHighlightPlaySlot(bool isAll) {
    (void)isAll;
    return ClassicHighlightPlaySlot();
}

} // namespace Tarvo::StageScene_v2::Play
