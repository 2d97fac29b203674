#pragma once
// The scatter of an engine-v2 stage: the shared scatter feature over the engine's hub. An award that a
// run's last result brings waits for normal spins, and a hold-and-spin stage starts its series with coin
// money.
//
// Main thread only.

#include "stage_kernel/cycle/Scatter.h"
#include "stage_v2/data/JsonRule_Pay.h"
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

// The engine's names for the scatter feature that both engines share.
struct ScatterNames {
    using Hub = StageSceneData;
    using Part = ICommon;
    using PayRule = StageScene_v2::PayRule;
    using EnumSymbolHitType = StageScene_v2::EnumSymbolHitType;
    using EnumAfterSpinState = StageScene_v2::EnumAfterSpinState;
    using EnumScatterType = StageScene_v2::EnumScatterType;
    using EnumBonusFSType = StageScene_v2::EnumBonusFSType;
    using EnumStageOption = StageScene_v2::EnumStageOption;
    // The saved state's mark of a running free-spin series.
    static constexpr int kSavedFreeSpinMark = 1;
    static bool ChangesSymbols(const Hub& h);
    static void AddScatterCoins(Hub& h, int coins);
};

} // namespace Tarvo::StageScene_v2::Play

extern template class Tarvo::StageKernel::Scatter<Tarvo::StageScene_v2::Play::ScatterNames>;

namespace Tarvo::StageScene_v2::Play {

class Scatter : public StageKernel::Scatter<ScatterNames> {
protected:
    void NewDraw() override;
    void AwardRun() override;
    void SetSoundType(int type) override;

private:
    void SetStartMoney();
};

// Registers Scatter for scene descriptions (part of RegisterFeatureComponents).
void RegisterScatter(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
