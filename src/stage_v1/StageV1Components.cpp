#include "stage_v1/StageV1Components.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/parts/FSResultPopup.h"
#include "stage_v1/StageSceneInit.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/bonus/GameLevel.h"
#include "stage_v1/bonus/MiniJackpotLevel.h"
#include "stage_v1/bonus/SelectObject.h"
#include "stage_v1/bonus/multi/MultiBonusController.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/cycle/features/jackpot/Jackpot.h"
#include "stage_v1/cycle/features/notice/Popup_Std.h"
#include "stage_v1/cycle/features/respin/Respin.h"
#include "stage_v1/cycle/features/scatter/Scatter.h"
#include "stage_v1/cycle/jackpot_time/JackpotBid.h"
#include "stage_v1/cycle/jackpot_time/JackpotTime.h"
#include "stage_v1/cycle/layout/Layout.h"
#include "stage_v1/cycle/mission/Mission_Std.h"
#include "stage_v1/cycle/pay/Pay_FSMulti.h"
#include "stage_v1/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v1/cycle/pay/Pay_Std.h"
#include "stage_v1/cycle/paytable/PayInfo.h"
#include "stage_v1/cycle/room/Social.h"
#include "stage_v1/cycle/spinbar/BtnObj.h"
#include "stage_v1/cycle/spinbar/LogicSpinBar.h"
#include "stage_v1/cycle/spinbar/SpinBar.h"
#include "stage_v1/cycle/spinbar/SpinBarNew.h"
#include "stage_v1/data/Layout.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Common.h"
#include "stage_v1/plots/letters/Plot_Mahjong.h"
#include "stage_v1/plots/stage100/Plot_Pig.h"
#include "stage_v1/plots/stage1100/Plot_Tamagotchi.h"
#include "stage_v1/plots/stage1500/Plot1500.h"
#include "stage_v1/plots/stage1800/Plot1800.h"
#include "stage_v1/plots/stage200/Plot_BaseBall.h"
#include "stage_v1/plots/stage300/Plot_Burger.h"
#include "stage_v1/plots/stage400/Plot_Jumbo.h"
#include "stage_v1/plots/stage500/Plot_Don.h"
#include "stage_v1/plots/stage600/Plot_Train.h"
#include "stage_v1/plots/stage700/Plot_Bingo.h"
#include "stage_v1/plots/stage800/Plot800.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/anticipation/EffectReel1.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"
#include "stage_v1/reels/group/ReelGroup_lastReel.h"
#include "stage_v1/reels/highlight/Effect.h"
#include "stage_v1/reels/presentation/Display.h"
#include "stage_v1/reels/presentation/EffectPlay.h"
#include "stage_v1/reels/presentation/LineControl.h"
#include "stage_v1/reels/reel/Reel.h"
#include "stage_v1/reels/reel/Reel_OneSlot.h"
#include "stage_v1/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene {

// Declared here rather than through its class's header: the bonus feature's class shares its name with
// the namespace of the pick games.
namespace Play {
void RegisterBonus(engine::ComponentRegistry& r);
}

void RegisterStageV1Components() { RegisterStageV1Components(engine::ComponentRegistry::Global()); }

void RegisterStageV1Components(engine::ComponentRegistry& r) {
    // The start-up and layout first, then the parts in the order the start-up makes them: bases before the
    // types that derive from them.
    RegisterStageSceneData(r);
    RegisterStageHubActs(r);
    StageKernel::RegisterFSResultPopup(r);
    RegisterStageSceneInit(r);
    RegisterStageLayout(r);
    // The spin bar and its pieces.
    SpinBar::RegisterSpinBarNew(r);
    SpinBar::RegisterLayout(r);
    SpinBar::RegisterJackpotTime(r);
    PayInfo::RegisterPayInfo(r);
    SpinBar::RegisterPrototypeSpinBar(r);
    SpinBar::RegisterBtnObj(r);
    SpinBar::RegisterLogicSpinBars(r);
    // The reels, their highlights and the win presentation.
    Play::RegisterSlot(r);
    Play::RegisterSlotAction(r);
    Play::RegisterEffectReels(r);
    Play::RegisterEffectReel1(r);
    Play::RegisterReel(r);
    Play::RegisterReel_OneSlot(r);
    Play::RegisterReelGroup_Std(r);
    Play::RegisterReelGroup_lastReel(r);
    Play::RegisterEffect(r);
    Play::RegisterEffectPlay(r);
    Play::RegisterLineControl(r);
    Play::RegisterLineControl1(r);
    Play::RegisterDisplay(r);
    Play::RegisterTrain(r);
    Play::RegisterGauge(r);
    Play::RegisterCoinAni_Std(r);
    // The spin cycle, its pay rules and features, and what stands around it.
    Play::RegisterEngine_Std(r);
    Play::RegisterPay_Std(r);
    Play::RegisterPay_FSMulti(r);
    Play::RegisterPay_FSMultiPerSpin(r);
    Play::RegisterScatter(r);
    Play::RegisterBonus(r);
    Play::RegisterRespin(r);
    Play::RegisterPopup_Std(r);
    Play::RegisterBigwin(r);
    Play::RegisterCollect_Std(r);
    Play::RegisterJackpot(r);
    Play::RegisterJackpotBid(r);
    Play::RegisterMission_Std(r);
    Play::RegisterSocialItem(r);
    Play::RegisterSocial(r);
    // The pick-bonus games, the multi bonus, the plot framework and the stages' plots.
    Bonus::RegisterSelectObject(r);
    Bonus::RegisterGameLevel(r);
    Bonus::RegisterMiniJackpotLevel(r); // after GameLevel
    Bonus::RegisterBonusGame(r);
    Bonus::RegisterMultiBonusController(r);
    Play::RegisterPlot_Common(r);
    Play::RegisterPlot_Jumbo(r);
    Play::RegisterPlot_Don(r);
    Play::RegisterPlot_Mahjong(r);
    Play::RegisterPlot_Train(r);
    Play::RegisterPlot_Pig(r);
    Play::RegisterPlot_BaseBall(r);
    Play::RegisterPlot800(r);
    Play::RegisterPlot1800(r);
    Play::RegisterPlot_Bingo(r);
    Play::RegisterPlot1500(r);
    Play::RegisterPlot_Tamagotchi(r);
    Play::RegisterPlot_Burger(r);
}

} // namespace Tarvo::StageScene
