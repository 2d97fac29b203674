#include "stage_v1/StageV1Components.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_v1/StageSceneInit.h"
#include "stage_v1/bonus/BonusComponents.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/cycle/engine/EngineComponents.h"
#include "stage_v1/cycle/features/FeatureComponents.h"
#include "stage_v1/cycle/features/jackpot/Jackpot.h"
#include "stage_v1/cycle/jackpot_time/JackpotBid.h"
#include "stage_v1/cycle/mission/Mission_Std.h"
#include "stage_v1/cycle/pay/PayComponents.h"
#include "stage_v1/cycle/room/Social.h"
#include "stage_v1/cycle/spinbar/SpinBarComponents.h"
#include "stage_v1/data/Layout.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/PlotComponents.h"
#include "stage_v1/reels/ReelComponents.h"
#include "stage_v1/reels/highlight/Effect.h"
#include "stage_v1/reels/presentation/Display.h"
#include "stage_v1/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene {

void RegisterStageV1Components() {
    engine::ComponentRegistry& r = engine::ComponentRegistry::Global();
    // The start-up and layout first, then the parts in the order the start-up makes them: bases before the
    // types that derive from them.
    RegisterStageSceneData(r);
    RegisterStageHubActs(r);
    StageKernel::RegisterFSResultPopup(r);
    RegisterStageSceneInit(r);
    RegisterStageLayout(r);
    SpinBar::RegisterSpinBarComponents();
    Play::RegisterReelComponents();
    Play::RegisterHighlightComponents();
    Play::RegisterPresentationComponents();
    Play::RegisterWinComponents();
    Play::RegisterEngineComponents();
    Play::RegisterPayComponents();
    Play::RegisterFeatureComponents();
    Play::RegisterJackpotComponents();
    Play::RegisterJackpotTimeComponents();
    Play::RegisterMissionComponents();
    Play::RegisterRoomComponents();
    Bonus::RegisterBonusComponents(r);
    Bonus::RegisterMultiBonusController(r);
    Play::RegisterPlotComponents(r);
}

} // namespace Tarvo::StageScene
