#include "stage_kernel/bonus/MultiBonusSetUp.h"

#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace Tarvo::StageKernel::PickBonus {

void MountMultiBonusRoot(engine::Transform* root, Lib::GlobalData* gd) {
    if (!root) return;
    if (gd && gd->topCanvas) {
        root->SetParent(gd->topCanvas->transform(), false);
        if (root->gameObject()) root->gameObject()->SetAsLastSibling();
    }
    root->SetLocalScale(engine::Vector3::one());
    root->SetLocalPosition(engine::Vector3{0, 0, 0});
}

} // namespace Tarvo::StageKernel::PickBonus
