#include "app/SimHeadlessV2.h"

#include "app/SimHeadless.h"

#include <cstdint>
#include <optional>

#include "core/base/FlagWord.h"
#include "core/base/UtilEnum.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "stage_v2/cycle/engine/Engine_Std.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using StageScene_v2::StageSceneData;
using Coins = StageScene_v2::Play::CoinAni_Std;
using Reels = StageScene_v2::Play::ReelGroup_Std;

StageSceneData* HeadlessPresenterV2::Hub() const {
    if (StageSceneData* sd = hub_.get()) return sd;
    StageSceneData* sd = StageSceneData::Instance();
    hub_ = sd;
    return sd;
}

Lib::GlobalData* HeadlessPresenterV2::Store() const {
    if (Lib::GlobalData* gd = store_.get()) return gd;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    store_ = gd;
    return gd;
}

void HeadlessPresenterV2::Awake() {
    if (const Lib::GlobalData* gd = Store()) rates_ = Coins::ValidWinLevels(gd->bigWin.rate);
    EventBag::AddListening(EnumEvent::EvNgRg_AfterActionSt, this, &HeadlessPresenterV2::AfterAction);
    EventBag::AddListening(EnumEvent::EvNgCa_Check, this, &HeadlessPresenterV2::WinLevel);
    EventBag::AddListening(EnumEvent::EvNgCa_PlaySt, this, &HeadlessPresenterV2::EngineCountUp);
    EventBag::AddListening(EnumEvent::EvCa_PlaySt, this, &HeadlessPresenterV2::DirectCountUp);
    EventBag::AddListening(EnumEvent::EvScNg_PlayScatterEn, this, &HeadlessPresenterV2::ScatterEnd);
    EventBag::AddListening(EnumEvent::EvRgBn_PlayHighlightEn, this, &HeadlessPresenterV2::BonusShown);
    EventBag::AddListening(EnumEvent::EvUI_Spin, this, &HeadlessPresenterV2::SpinAsk);
    EventBag::AddListening(EnumEvent::EvScRg_PlayHighlightSt, this, &HeadlessPresenterV2::ScatterHighlight);
    Headless::EndHighlightsAtOnce(false, false); // jackpots are refused
}

void HeadlessPresenterV2::OnDestroy() { EventBag::ReleaseListening(this); }

void HeadlessPresenterV2::Update() {
    popups_.Step(Store(), [this] {
        if (ResultShowing()) CloseResult();
        else CloseTopPopup();
    });
}

void HeadlessPresenterV2::StopReels() {
    StageSceneData* sd = Hub();
    if (!sd || !HasFlag(sd->stageState, SS::Es_Spin)) return;
    Reels::StoppedBook(*sd);
    // The respin decides at the stop whether it goes on (the reel group's spin-end step).
    if (sd->baseRule && sd->baseRule->symbol.flag.respin == 1) EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    if (auto* cycle = Cycle(*sd)) cycle->EvRgNg_SpinEn();
}

StageScene_v2::Play::Engine_Std* HeadlessPresenterV2::Cycle(const StageSceneData& sd) {
    // The same id names the same object for its whole life: a new part is cast once.
    if (sd.engine.Id() != cycleOf_) {
        cycleOf_ = sd.engine.Id();
        cycle_ = dynamic_cast<StageScene_v2::Play::Engine_Std*>(sd.engine.get());
    }
    return cycle_.get();
}

void HeadlessPresenterV2::AfterAction() { EventBag::Trigger(EnumEvent::EvNg_Action); }

void HeadlessPresenterV2::WinLevel() {
    StageSceneData* sd = Hub();
    const Lib::GlobalData* gd = Store();
    if (sd && gd) sd->winLevel = Coins::EngineWinLevel(*sd, *gd, rates_);
}

void HeadlessPresenterV2::EngineCountUp() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Store();
    if (!sd || !gd) return;
    const std::int64_t amount = gd->lastWin;
    Coins::CreditCoins(*gd, amount);
    const Lib::EnumWinLevel level = Coins::KeepEngineBooks(sd, *gd, amount, Coins::WholeBet(sd->betMoney),
                                                           HasFlag(sd->stageState, SS::Es_FS), [] {
                                                               EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
                                                               EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
                                                               EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
                                                           });
    if (amount == 0) return;
    EventBag::Invoke(static_cast<int>(level) >= 1 ? EnumEvent::EvCaUI_SpinEnd : EnumEvent::EvUI_SpinEnd);
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
    EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
}

void HeadlessPresenterV2::DirectCountUp() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Store();
    if (!sd || !gd) return;
    const std::int64_t amount = gd->coinAniMoney;
    gd->coinAniMoney = 0;
    if (amount == 0) {
        // A bonus game that settles nothing waits for the plain end, also right after a free-spin run.
        if (HasFlag(sd->preState, SS::Es_FS) && !HasFlag(sd->nextState, SS::Es_FS) &&
            !HasFlag(sd->stageState, SS::Es_BonusGame)) {
            EventBag::Trigger(EnumEvent::EvCaNg_PlayFSEn);
        } else {
            EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
            EventBag::Trigger(EnumEvent::EvCa_PlayEn);
        }
        return;
    }
    (void)Coins::KeepDirectBooks(sd, *gd, amount, rates_, false);
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
    if (const auto end = Coins::DirectWinEnd(*sd, Coins::BonusRaisesEnd(*sd))) EventBag::Trigger(*end);
}

void HeadlessPresenterV2::ScatterEnd() {
    StageSceneData* sd = Hub();
    auto* cycle = sd ? dynamic_cast<StageScene_v2::Play::Engine_Std*>(sd->engine.get()) : nullptr;
    if (!cycle || sd->jsonRule_Pay.payNS.scatter.type != StageScene_v2::EnumScatterType::Select) return;
    // The scatter's end opened the choice (the run has no count yet): the player takes an option, each
    // alike likely, which sets the run's count and multiplier and starts it.
    if (!HasFlag(sd->stageState, SS::Es_FS) || sd->fsMax != 0) return;
    const int options = static_cast<int>(sd->optFsSelect.size());
    if (options < 1 || !choices) {
        fault_ = "the free-spin choice offers no option";
        return;
    }
    ++chosen_;
    cycle->FsSelect(choices->Next(options));
    if (sd->fsMax == 0) fault_ = "the free-spin choice took no option";
}

void HeadlessPresenterV2::ScatterHighlight() {
    const StageSceneData* sd = Hub();
    const bool startsRun = sd && !HasFlag(sd->stageState, SS::Es_FS);
    if (!scattersOnReelTime_ && !(runScattersOnReelTime_ && startsRun)) {
        EventBag::Trigger(EnumEvent::EvRgSc_PlayHighlightEn);
        return;
    }
    StartCoroutine(ScatterHighlightCor());
}

engine::Routine HeadlessPresenterV2::ScatterHighlightCor() {
    co_await engine::WaitForSeconds(Reels::kFeatureHighlightTime);
    EventBag::Trigger(EnumEvent::EvRgSc_PlayHighlightEn);
}

void HeadlessPresenterV2::BonusShown() { bonusShown_ = true; }

void HeadlessPresenterV2::SpinAsk() { spinAsked_ = true; }

bool HeadlessPresenterV2::ResultShowing() const { return Headless::ResultShowing(Hub(), Store()); }

void HeadlessPresenterV2::CloseResult() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Store();
    ++closed_;
    // The close button, where the scene gives the result one; a result without it closes as the button
    // would close it.
    if (sd->fsResultPopup->closeButton) sd->fsResultPopup->ClosePopup();
    if (gd->PeekPopup() != sd->fsResultPopup.get()) return;
    if (auto* cycle = dynamic_cast<StageScene_v2::Play::Engine_Std*>(sd->engine.get())) cycle->CloseFreeSpin();
}

void HeadlessPresenterV2::CloseTopPopup() {
    if (Headless::CloseTopPopup(Store())) ++closed_;
}

} // namespace Tarvo::Sim
