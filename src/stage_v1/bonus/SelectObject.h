#pragma once
// The pickable object of this engine's pick levels, on the kernel's object: it takes a tap while the hub
// lets picks in (`selectEnable`). Its graded pick only triggers "success", a pick it accepts jumps to its
// picked state whatever its kind, and its final reveal shows a graded object as missed only when it was
// never picked.

#include <vector>

#include "engine/object/Ref.h"
#include "stage_kernel/bonus/SelectObject.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Bonus {

using StageKernel::PickBonus::RollObject;

// This engine's reacting object: every reset is logged as a warning, and the wait for a reaction is the
// length of the state it is in.
class ActionObject : public StageKernel::PickBonus::ActionObject {
public:
    void ResetObject() override;
    [[nodiscard]] float WaitTime() const override;
};

class SelectObject : public StageKernel::PickBonus::SelectObject {
public:
    engine::Ref<StageSceneData> sData;

    void Init(const std::vector<StageKernel::PickBonus::EnumBonusSelectReward>& rewardType);
    void PlayActionGrade(int n);
    void ShowResult();

protected:
    void Awake() override;
    [[nodiscard]] bool PicksOpen() const override;
    void TakePick(int position) override;
};

// Registers the pick object and the reacting object ("v1:SelectObject", "v1:ActionObject"); the roll
// object is the kernel's, registered once under its plain name.
void RegisterSelectObject(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene::Bonus
