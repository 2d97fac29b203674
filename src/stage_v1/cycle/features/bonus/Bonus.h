#pragma once
// The bonus symbol of an engine-v1 stage: the shared bonus feature over the engine's hub. On the stage
// whose bonus is the prize wheel, the wheel's results are asked of the in-app server before the bonus
// symbols light.
//
// Main thread only.

#include "stage_kernel/cycle/Bonus.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_v1/data/JsonRule_Engine.h"
#include "stage_v1/data/StageEnums.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

// The engine's names for the bonus feature that both engines share.
struct BonusNames {
    using Hub = StageSceneData;
    using Part = StageKernel::ICommon;
    using EnumSymbolHitType = StageScene::EnumSymbolHitType;
    using EnumAfterSpinState = StageScene::EnumAfterSpinState;
    // The saved state's mark of a running bonus game.
    static constexpr int kSavedBonusMark = 2;
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::Bonus<Tarvo::StageScene::Play::BonusNames>;

namespace Tarvo::StageScene::Play {

class Bonus : public StageKernel::Bonus<BonusNames> {
protected:
    void ReportBonusStart() override;
};

// Registers Bonus for scene descriptions under the engine's scope (part of RegisterStageV1Components).
void RegisterBonus(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
