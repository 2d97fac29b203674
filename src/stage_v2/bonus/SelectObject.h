#pragma once
// The pickable objects of a pick level are the kernel's; this stage's object takes a tap while the data
// hub's bonus word opens picks, and marks a tap made while the outcome is decided in advance.

#include "engine/object/Ref.h"
#include "stage_kernel/bonus/SelectObject.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Bonus {

using StageKernel::PickBonus::ActionObject;
using StageKernel::PickBonus::RollObject;

class SelectObject : public StageKernel::PickBonus::SelectObject {
public:
    engine::Ref<StageSceneData> sData;

protected:
    void Awake() override;
    [[nodiscard]] bool PicksOpen() const override;
    void TakePick(int position) override;
};

} // namespace Tarvo::StageScene_v2::Bonus
