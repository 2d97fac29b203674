#pragma once
// The scatter of an engine-v1 stage: the shared scatter feature over the engine's hub. An award outside
// free spins starts the coming series with its spins; the scatters' coins are summed into the spin's coin
// win.
//
// Main thread only.

#include "stage_kernel/cycle/Scatter.h"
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

// The engine's names for the scatter feature that both engines share.
struct ScatterNames {
    using Hub = StageSceneData;
    using Part = StageKernel::ICommon;
    using PayRule = StageScene::PayRule;
    using EnumSymbolHitType = StageScene::EnumSymbolHitType;
    using EnumAfterSpinState = StageScene::EnumAfterSpinState;
    using EnumScatterType = StageScene::EnumScatterType;
    using EnumBonusFSType = StageScene::EnumBonusFSType;
    using EnumStageOption = StageScene::EnumStageOption;
    // The saved state's mark of a running free-spin series.
    static constexpr int kSavedFreeSpinMark = 1;
    static bool ChangesSymbols(const Hub& h);
    static void AddScatterCoins(Hub& h, int coins);
};

} // namespace Tarvo::StageScene::Play

extern template class Tarvo::StageKernel::Scatter<Tarvo::StageScene::Play::ScatterNames>;

namespace Tarvo::StageScene::Play {

class Scatter : public StageKernel::Scatter<ScatterNames> {
protected:
    void NewDraw() override {}
    void AwardRun() override;
    void SetSoundType(int type) override;
};

// Registers Scatter for scene descriptions under the engine's scope (part of RegisterStageV1Components).
void RegisterScatter(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
