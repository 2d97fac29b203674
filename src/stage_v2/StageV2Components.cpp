#include "stage_v2/StageV2Components.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/StageSceneInit.h"
#include "stage_v2/bonus/BonusComponents.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/cycle/engine/EngineComponents.h"
#include "stage_v2/cycle/features/FeatureComponents.h"
#include "stage_v2/cycle/layout/CyclePeripheryComponents.h"
#include "stage_v2/cycle/pay/PayComponents.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageDataComponents.h"
#include "stage_v2/plots/PlotComponents.h"
#include "stage_v2/reels/ReelComponents.h"
#include "stage_v2/reels/presentation/WinPresentationComponents.h"
#include "stage_v2/reels/win/WinComponents.h"

namespace Tarvo::StageScene_v2 {

void RegisterStageV2Components() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterStageDataComponents();
    // The start-up builds the generator and the evaluator, so it registers here, above both.
    RegisterStageSceneInit(r);
    Play::RegisterEngineComponents();
    Play::RegisterPayComponents();
    Play::RegisterFeatureComponents();
    RegisterSpinBarComponents();
    RegisterCyclePeripheryComponents();
    Play::RegisterReelComponents();
    RegisterWinComponents();
    RegisterWinPresentationComponents();
    Bonus::RegisterBonusComponents();
    Play::RegisterPlotComponents();
    Bonus::RegisterMultiBonusController(engine::ComponentRegistry::Global());
}

} // namespace Tarvo::StageScene_v2
