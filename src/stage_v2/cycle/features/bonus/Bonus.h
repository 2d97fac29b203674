#pragma once
// The bonus symbol of an engine-v2 stage: the shared bonus feature over the engine's hub. A bonus start
// on the reported stage is also told to the server, which answers nothing.
//
// Main thread only.

#include "stage_kernel/cycle/Bonus.h"
#include "stage_v2/data/RuleEnums.h"
#include "stage_v2/data/StageEnums.h"
#include "stage_v2/data/StageParts.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

// The engine's names for the bonus feature that both engines share.
struct BonusNames {
    using Hub = StageSceneData;
    using Part = ICommon;
    using EnumSymbolHitType = StageScene_v2::EnumSymbolHitType;
    using EnumAfterSpinState = StageScene_v2::EnumAfterSpinState;
    // The saved state's mark of a running bonus game.
    static constexpr int kSavedBonusMark = 2;
};

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::Bonus<Tarvo::StageScene_v2::Play::BonusNames>;

namespace Tarvo::StageScene_v2::Play {

class Bonus : public StageKernel::Bonus<BonusNames> {
protected:
    void ReportBonusStart() override;
};

// Registers Bonus for scene descriptions (part of RegisterFeatureComponents).
void RegisterBonus(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
