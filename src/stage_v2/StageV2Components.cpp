#include "stage_v2/StageV2Components.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_v2/StageSceneInit.h"
#include "stage_v2/bonus/BonusComponents.h"
#include "stage_v2/bonus/multi/MultiBonusController.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/cycle/features/jackpot/Jackpot.h"
#include "stage_v2/cycle/features/respin/Respin.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"
#include "stage_v2/cycle/jackpot_time/JackpotBid.h"
#include "stage_v2/cycle/jackpot_time/JackpotTime.h"
#include "stage_v2/cycle/layout/Layout.h"
#include "stage_v2/cycle/pay/Pay_FSMulti.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/cycle/pay/Pay_Std.h"
#include "stage_v2/cycle/paytable/PayInfo.h"
#include "stage_v2/cycle/room/Social.h"
#include "stage_v2/cycle/room/SocialItem.h"
#include "stage_v2/data/Layout.h"
#include "stage_v2/data/StageHubActs.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage100/Plot100.h"
#include "stage_v2/plots/stage1100/Plot1100.h"
#include "stage_v2/plots/stage1200/Plot1200.h"
#include "stage_v2/plots/stage1500/Plot1500.h"
#include "stage_v2/plots/stage1800/Plot1800.h"
#include "stage_v2/plots/stage200/Plot200.h"
#include "stage_v2/plots/stage300/Plot300.h"
#include "stage_v2/plots/stage600/Plot600.h"
#include "stage_v2/plots/stage700/Plot700.h"
#include "stage_v2/plots/stage800/Plot800.h"
#include "stage_v2/reels/anticipation/EffectReel.h"
#include "stage_v2/reels/anticipation/EffectReel_2Hit.h"
#include "stage_v2/reels/anticipation/EffectReel_LockReel.h"
#include "stage_v2/reels/anticipation/EffectReel_Std.h"
#include "stage_v2/reels/cell/Slot.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/group/ReelGroup_lastReel.h"
#include "stage_v2/reels/highlight/Effect.h"
#include "stage_v2/reels/presentation/EffectPlay.h"
#include "stage_v2/reels/presentation/LineControl.h"
#include "stage_v2/reels/presentation/Popup_Std.h"
#include "stage_v2/reels/records/Train.h"
#include "stage_v2/reels/reel/Reel.h"
#include "stage_v2/reels/reel/Reel_OneSlot.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {

// Declared here rather than through their classes' headers: the bar's class and the bonus feature's
// class share their names with the namespaces of the layout and the pick games.
void RegisterSpinBar(engine::ComponentRegistry& r);
namespace Play {
void RegisterBonus(engine::ComponentRegistry& r);
}

void RegisterStageV2Components() { RegisterStageV2Components(engine::ComponentRegistry::Global()); }

// Bases before the types built on them.
void RegisterStageV2Components(engine::ComponentRegistry& r) {
    // The data hub, its acts, the free-spin result and the layout.
    RegisterStageSceneData(r);
    RegisterStageHubActs(r);
    StageKernel::RegisterFSResultPopup(r);
    RegisterLayout(r);
    RegisterCheat(r);
    // The start-up builds the generator and the evaluator, so it registers here, above both.
    RegisterStageSceneInit(r);
    // The spin cycle, its pay rules and its features.
    Play::RegisterEngine_Std(r);
    Play::RegisterPay_Std(r);
    Play::RegisterPay_FSMulti(r);
    Play::RegisterPay_FSMultiPerSpin(r);
    Play::RegisterJackpot(r);
    Play::RegisterRespin(r);
    Play::RegisterScatter(r);
    Play::RegisterBonus(r);
    // The spin bar and what stands around the cycle.
    RegisterSpinBar(r);
    SpinBar::RegisterLayout(r);
    PayInfo::RegisterPayInfo(r);
    SpinBar::RegisterJackpotTime(r);
    Play::RegisterJackpotBid(r);
    Play::RegisterSocial(r);
    Play::RegisterSocialItem(r);
    // The reels: ring cells, animated symbols, highlights, the anticipation and the reel groups.
    Play::RegisterSlot(r);
    Play::RegisterSlotAction(r);
    Play::RegisterEffect(r);
    Play::RegisterEffectReel(r);
    Play::RegisterEffectReel_Std(r);
    Play::RegisterEffectReel_2Hit(r);
    Play::RegisterEffectReel_LockReel(r);
    Play::RegisterReel(r);
    Play::RegisterReel_OneSlot(r);
    Play::RegisterTrain(r);
    Play::RegisterReelGroup_Std(r);
    Play::RegisterReelGroup_lastReel(r);
    // The win presentation.
    Play::RegisterCoinAni_Std(r);
    Play::RegisterEffectPlay(r);
    Play::RegisterLineControl(r);
    Play::RegisterLineControl1(r);
    Play::RegisterPopup_Std(r);
    Play::RegisterDisplay(r);
    // The pick-bonus games.
    Bonus::RegisterSelectObject(r);
    Bonus::RegisterActionObject(r);
    Bonus::RegisterRollObject(r);
    Bonus::RegisterGameLevel(r);
    Bonus::RegisterBigBonusLevel(r);
    Bonus::RegisterBonusGame(r);
    // The plot framework and the stages' plots.
    Play::RegisterPlot_Common(r);
    Play::RegisterPlot100(r);
    Play::RegisterPlot1100(r);
    Play::RegisterPlot1200(r);
    Play::RegisterPlot1500(r);
    Play::RegisterPlot1800(r);
    Play::RegisterPlot200(r);
    Play::RegisterPlot300(r);
    Play::RegisterPlot600(r);
    Play::RegisterPlot700(r);
    Play::RegisterPlot800(r);
    Bonus::RegisterMultiBonusController(r);
}

} // namespace Tarvo::StageScene_v2
