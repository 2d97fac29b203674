#include "app/SimHeadlessV1.h"

#include "app/SimHeadless.h"

#include <algorithm>
#include <cstdint>

#include "core/base/UtilEnum.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_kernel/hub/FsResultShow.h"
#include "stage_v1/bonus/SelectObject.h"
#include "stage_v1/cycle/engine/Engine_Std.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/group/ReelGroup_Std.h"
#include "stage_v1/reels/win/CoinAni_Std.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = Lib::EnumStageSceneState;
using StageScene::StageSceneData;
using Coins = StageScene::Play::CoinAni_Std;

StageSceneData* HeadlessPresenterV1::Hub() const { return StageSceneData::Instance(); }

void HeadlessPresenterV1::Awake() {
    if (const Lib::GlobalData* gd = Lib::GlobalData::Instance()) rates_ = Coins::ValidWinLevels(gd->bigWin.rate);
    EventBag::AddListening(EnumEvent::EvNgRg_SpinSt, this, &HeadlessPresenterV1::ReelsStart);
    EventBag::AddListening(EnumEvent::EvNgJp_PlayJackpotSt, this, &HeadlessPresenterV1::JackpotStarts);
    EventBag::AddListening(EnumEvent::EvNgBn_PlayBonusSt, this, &HeadlessPresenterV1::BonusStarts);
    EventBag::AddListening(EnumEvent::EvNgPl_Bonus, this, &HeadlessPresenterV1::BonusStarts);
    EventBag::AddListening(EnumEvent::EvBnNg_PlayBonusEn, this, &HeadlessPresenterV1::BonusEnds);
    if (playerOnly) return;
    EventBag::AddListening(EnumEvent::EvNgRg_AfterActionSt, this, &HeadlessPresenterV1::AfterAction);
    EventBag::AddListening(EnumEvent::EvNgCa_Check, this, &HeadlessPresenterV1::WinLevel);
    EventBag::AddListening(EnumEvent::EvNgCa_PlaySt, this, &HeadlessPresenterV1::EngineCountUp);
    EventBag::AddListening(EnumEvent::EvCa_PlaySt, this, &HeadlessPresenterV1::DirectCountUp);
    Headless::EndHighlightsAtOnce(true);
}

void HeadlessPresenterV1::OnDestroy() { EventBag::ReleaseListening(this); }

void HeadlessPresenterV1::Update() {
    popups_.Step(Lib::GlobalData::Instance(), [this] {
        if (ResultShowing() && !playerOnly) CloseResult();
        else CloseTopPopup();
    });
    const StageSceneData* sd = Hub();
    if (sd && HasFlag(sd->stageSceneState, SS::Es_BonusGame)) {
        // As a player goes: a result that shows is closed first, then a waiting wheel is spun, then a pick.
        // A pick is made once the level on screen takes picks, as a player sees it.
        const bool picks = sd->selectEnable && HasFlag(sd->bonusState, StageScene::EnumBonusState::Es_SelectEnable);
        if (!TapShownButton() && !SpinWheel() && picks) (void)Pick();
    }
}

bool HeadlessPresenterV1::SpinWheel() {
    for (auto* w : engine::Engine::Get().FindObjectsOfType<Lib::Wheel2>())
        if (w->spin) {
            ++wheelSpins_;
            w->StartSpin();
            return true;
        }
    return false;
}

bool HeadlessPresenterV1::TapShownButton() {
    const StageSceneData* sd = Hub();
    const auto* bar = sd ? dynamic_cast<const engine::Component*>(sd->spinBar.get()) : nullptr;
    const engine::GameObject* barObject = bar ? bar->gameObject() : nullptr;
    std::vector<engine::ObjectId> showing;
    engine::Button* next = nullptr;
    for (auto* b : engine::Engine::Get().FindObjectsOfType<engine::Button>()) {
        engine::GameObject* go = b->gameObject();
        if (!b->interactable() || (barObject && (go == barObject || go->IsChildOf(barObject)))) continue;
        showing.push_back(b->Id());
        if (!next && std::find(tapped_.begin(), tapped_.end(), b->Id()) == tapped_.end()) next = b;
    }
    // A button that went out of view may be tapped again when it shows again.
    std::erase_if(tapped_, [&](const engine::ObjectId& id) {
        return std::find(showing.begin(), showing.end(), id) == showing.end();
    });
    if (!next) return false;
    tapped_.push_back(next->Id());
    ++closed_;
    next->onClick.Invoke();
    return true;
}

void HeadlessPresenterV1::CloseTopPopup() {
    if (Headless::CloseTopPopup(Lib::GlobalData::Instance())) ++closed_;
}

bool HeadlessPresenterV1::Pick() {
    std::vector<StageScene::Bonus::SelectObject*> open;
    for (auto* o : engine::Engine::Get().FindObjectsOfType<StageScene::Bonus::SelectObject>())
        if (!o->selected && o->nth < 0) open.push_back(o);
    if (open.empty()) return false;
    ++pickCount_;
    open[static_cast<std::size_t>(picks_.Next(static_cast<int>(open.size())))]->Tap();
    return true;
}

void HeadlessPresenterV1::JackpotStarts() {
    ++jackpots_;
    if (const Lib::GlobalData* gd = Lib::GlobalData::Instance()) jackpotWin_ += gd->jackpotWinMoney;
}

void HeadlessPresenterV1::BonusStarts() {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (inBonus_ || !gd) return;
    inBonus_ = true;
    ++bonuses_;
    bonusStartCoins_ = gd->usr.uInfo.coin;
}

void HeadlessPresenterV1::BonusEnds() {
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!inBonus_ || !gd) return;
    inBonus_ = false;
    bonusWin_ += gd->usr.uInfo.coin - bonusStartCoins_;
}

void HeadlessPresenterV1::ReelsStart() {
    spinWaiting_ = true;
    if (playerOnly) return; // the reels hear it too
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance()) gd->UdpCheckFinish(Lib::EnumActionState::Engine_SpinStart);
}

void HeadlessPresenterV1::StopReels() {
    StageSceneData* sd = Hub();
    if (!sd || !spinWaiting_) return;
    spinWaiting_ = false;
    StageScene::Play::ReelGroup_Std::StoppedBook(*sd);
    // The respin decides at the stop whether it goes on; the reels hold its cells or let them go.
    if (sd->respin) {
        EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
        if (HasFlag(sd->hitState, StageScene::EnumStageHitState::Es_RespinHit))
            StageScene::Play::ReelGroup_Std::HoldStoppedCells(*sd);
        else StageScene::Play::ReelGroup_Std::ReleaseHeldCells(*sd);
    }
    EventBag::Trigger(EnumEvent::EvRgNg_SpinEn);
}

void HeadlessPresenterV1::AfterAction() {
    const StageSceneData* sd = Hub();
    // The plot reads the stopped cells before the queue goes on.
    if (sd && HasFlag(sd->jsonRule_Engine.initOption.flagOption, StageScene::EnumInitFlag::Plot))
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

void HeadlessPresenterV1::WinLevel() {
    StageSceneData* sd = Hub();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (sd && gd) sd->winLevel = Coins::EngineWinLevel(*sd, *gd, rates_);
}

void HeadlessPresenterV1::EngineCountUp() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!sd || !gd) return;
    const std::int64_t amount = gd->lastWin;
    Coins::CreditCoins(*gd, amount);
    const Lib::EnumWinLevel level = Coins::KeepEngineBooks(sd, *gd, amount, Coins::WholeBet(sd->betMoney),
                                                           HasFlag(sd->stageSceneState, SS::Es_FS), [] {
                                                               EventBag::Invoke(EnumEvent::EvUI_SpinEnd);
                                                               EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
                                                           });
    if (amount == 0) return;
    EventBag::Invoke(static_cast<int>(level) >= 1 ? EnumEvent::EvCaUI_SpinEnd : EnumEvent::EvUI_SpinEnd);
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
    EventBag::Trigger(EnumEvent::EvCaNg_PlayEn);
}

void HeadlessPresenterV1::DirectCountUp() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!sd || !gd) return;
    const std::int64_t amount = gd->coinAniMoney;
    gd->coinAniMoney = 0;
    if (amount == 0) {
        EventBag::Trigger(Coins::ZeroAmountEndEvent(sd));
        return;
    }
    (void)Coins::KeepDirectBooks(sd, *gd, amount, rates_, false);
    EventBag::Invoke(EnumEvent::EvUI_SpinbarOn);
    // This engine's bonus games hold no end of their own.
    if (const auto end = Coins::DirectWinEnd(*sd, false)) EventBag::Trigger(*end);
}

bool HeadlessPresenterV1::ResultShowing() const { return Headless::ResultShowing(Hub(), Lib::GlobalData::Instance()); }

void HeadlessPresenterV1::CloseResult() {
    StageSceneData* sd = Hub();
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    ++closed_;
    // The close button, where the scene gives the result one, then the result's own books (once).
    if (sd->fsResultPopup->closeButton) sd->fsResultPopup->ClosePopup();
    if (gd->PeekPopup() == sd->fsResultPopup.get()) StageKernel::CloseFsResult(gd);
    if (auto* cycle = sd ? dynamic_cast<StageScene::Play::Engine_Std*>(sd->engine.get()) : nullptr)
        cycle->CloseFreeSpin();
}

} // namespace Tarvo::Sim
