#include "stage_v2/cycle/engine/Engine_Std.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/engine/EngineBook.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

namespace {
constexpr int kBGM_Main = 1;
constexpr int kBGM_FS = 2;
} // namespace

// ----- Binding and wiring -----

void Engine_Std::Awake() {
    Bind();
    EventRegister();
}

void Engine_Std::OnApplicationPause(bool paused) {
    (void)paused;
    if (!sData_) sData_ = StageSceneData::Instance();
}

void Engine_Std::OnApplicationQuit() { isquitting = true; }

void Engine_Std::Bind() {
    gData_ = Lib::GlobalData::Instance();
    sData_ = StageSceneData::Instance();
    if (StageSceneData* sd = sData()) {
        // The hub's result popup asks for the auto close; a gone engine closes nothing.
        const engine::Ref<Engine_Std> self(this);
        sd->features.startFsAutoClose = [self] {
            if (Engine_Std* eng = self.get()) eng->StartCoroutine(eng->FSAutoClose());
        };
    }
}

Lib::GlobalData* Engine_Std::gData() const { return gData_.get(); }
StageSceneData* Engine_Std::sData() const { return sData_.get(); }

namespace {
struct Listened {
    EnumEvent event;
    void (Engine_Std::*handler)();
};
// Every event the engine hears, with its handler.
constexpr Listened kListened[] = {
    {EnumEvent::EvPlay_ChangeNS, &Engine_Std::NormalSpin},
    {EnumEvent::EvPlay_ChangeFS, &Engine_Std::FreeSpin},
    {EnumEvent::EvPlay_ImportFS, &Engine_Std::ImportFreeSpin},
    {EnumEvent::EvPlay_Retrigger, &Engine_Std::Retrigger},
    {EnumEvent::Ev_Spin, &Engine_Std::Ev_Spin},
    {EnumEvent::Ev_SpinStop, &Engine_Std::Ev_SpinStop},
    {EnumEvent::Ev_AutoStop, &Engine_Std::Ev_AutoStop},
    {EnumEvent::EvRgNg_SpinEn, &Engine_Std::EvRgNg_SpinEn},
    {EnumEvent::EvEpNg_PlayHighlightEn, &Engine_Std::EvEpNg_PlayHighlightEn},
    {EnumEvent::EvEpNg_PlayTotalHighlightEn, &Engine_Std::EvEpNg_PlayTotalHighlightEn},
    {EnumEvent::EvBnNg_PlayBonusEn, &Engine_Std::EvBnNg_PlayBonusEn},
    {EnumEvent::EvBnNg_PlayBonusEnNoReset, &Engine_Std::EvBnNg_PlayBonusEnNoReset},
    {EnumEvent::EvScNg_PlayScatterEn, &Engine_Std::EvScNg_PlayScatterEn},
    {EnumEvent::EvCaNg_PlayEn, &Engine_Std::EvCaNg_PlayEn},
    {EnumEvent::EvCaNg_PlayFSEn, &Engine_Std::CloseFreeSpinBigwin},
    {EnumEvent::EvNg_Action, &Engine_Std::EvNg_Action},
    {EnumEvent::EvNg_ActionBonus, &Engine_Std::EvNg_ActionBonus},
};
} // namespace

void Engine_Std::EventRegister() {
    for (const Listened& l : kListened) EventBag::AddListening(l.event, this, l.handler);
}

void Engine_Std::EventUnRegister() {
    for (const Listened& l : kListened) EventBag::RemoveListening(l.event, this, l.handler);
}

// ----- Small helpers -----

int Engine_Std::W() const {
    const StageSceneData* sd = sData();
    return sd ? static_cast<int>(sd->effectQueue.size()) : 0;
}

bool Engine_Std::HasBoostSpins() const {
    const Lib::GlobalData* gd = gData();
    return gd && gd->usr.uExt.boCnt >= 1;
}

bool Engine_Std::Queued(EnumEngineAction action) const {
    return std::find(actionQueue.begin(), actionQueue.end(), action) != actionQueue.end();
}

void Engine_Std::PlaySound(int type) {
    if (StageSceneData* sd = sData(); sd && sd->features.setSoundType) sd->features.setSoundType(type);
    EventBag::Invoke(EnumEvent::EvSn_Play);
}

void Engine_Std::StopSound(int type) {
    if (StageSceneData* sd = sData(); sd && sd->features.setSoundType) sd->features.setSoundType(type);
    EventBag::Invoke(EnumEvent::EvSn_Stop);
}

// ----- Set-up -----

void Engine_Std::Init() {
    Bind();
    StageSceneData* sd = sData();
    if (!sd) {
        engine::Log::Error("Engine_Std.Init: the stage has no data hub");
        return;
    }
    Rule& rule = sd->jsonRule_Engine.rule;
    if (!HasFlag(sd->jsonRule_Engine.initOption.flagOption, EnumInitFlag::NoFS)) {
        // A free-spin rule item without its own parts plays with the normal-spin ones.
        if (rule.fs.gen == GenOption{}) rule.fs.gen = rule.ns.gen;
        if (rule.fs.reel == ReelOption{}) rule.fs.reel = rule.ns.reel;
        if (rule.fs.symbol == SymbolOption{}) rule.fs.symbol = rule.ns.symbol;
    }
    const bool restoredFs = HasFlag(sd->enumStageState, SS::Es_FS);
    sd->baseRule = &rule.ns;
    sd->preState &= ~SS::Es_FS;
    EventBag::Invoke(EnumEvent::EvGn_Gen);
    if (restoredFs) sd->baseRule = &rule.fs;
    sd->enumStageState |= SS::Es_Play;
    sd->SetSpinbarAction(EnumSpinbarAction::Es_Boost);
}

// ----- Spin start -----

void Engine_Std::Ev_Spin() {
    autoCor = {};
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    if (!sd || !gd) return;
    if (HasFlag(sd->enumStageState, SS::Es_Spin) || !HasFlag(sd->enumStageState, SS::Es_Play)) {
        gd->UdpCheckFinish(EnumActionState::Engine_SpinStart);
        return;
    }
    sd->enumStageState = sd->nextState;
    if (Queued(EnumEngineAction::CoinAction)) {
        // The previous win is credited even when its count-up never ran.
        gd->lastWin = spinMoney;
        gd->UdpCheckStart(EnumActionState::Engine_CoinAni, 5);
        EventBag::Invoke(EnumEvent::EvNgCa_PlaySt);
    }
    actionQueue.clear();
    ClearAction();
    Lib::AnalyticsData* an = EngineBook::Analytics(*sd);
    if (HasFlag(sd->enumStageState, SS::Es_FS)) {
        if (an) an->fsSpinCount += 1;
        PlaySound(kBGM_FS);
        if (an) an->fsUsedCoin += sd->lineCount;
    } else {
        PlaySound(kBGM_Main);
        BookCancelledPay();
        BookNormalSpin();
    }
    if (sd->reports.checkAnalytics) sd->reports.checkAnalytics();
    EventBag::Trigger(EnumEvent::EvUI_JackpotCheck);
    EventBag::Invoke(EnumEvent::EvHt_SaveResult);
    if (!HasFlag(sd->enumStageState, SS::Es_FS)) EventBag::Invoke(EnumEvent::EvJp_SaveJackpot);
    EventBag::Trigger(EnumEvent::EvNgRg_SpinSt);
}

void Engine_Std::BookCancelledPay() {
    StageSceneData* sd = sData();
    Lib::User& usr = gData()->usr;
    const bool drop = usr.uInfo.boPoint < 1 ? sd->thDropDown : sd->thDropUp;
    if (!drop && (sd->sdataVer & 1) == 0) return;
    const auto cancelled = static_cast<float>(sd->canceledPay);
    Lib::StageInfo& info = sd->ClassInfo();
    EngineBook::AddToPool(info.tbm, UtilNumber::TruncToInt(sd->tbmRate * cancelled));
    const int h = UtilNumber::TruncToInt(sd->hbmRate * cancelled);
    if (sd->tbmPer > 0 && sd->tbmPer < 1) {
        EngineBook::AddToPool(info.tbm2, h);
    } else {
        usr.uLoc.hbm += h;
    }
}

void Engine_Std::BookNormalSpin() {
    StageSceneData* sd = sData();
    Lib::GlobalData* gd = gData();
    Lib::User& usr = gd->usr;
    Lib::AnalyticsData* an = EngineBook::Analytics(*sd);
    if (!HasFlag(sd->enumStageState, SS::Es_Respin)) {
        sd->SaveMoney();
        if (an) an->bigbonusspin += 1;
        sd->spinData.spinCnt += 1;
        usr.uInfo.spinCnt += 1;
        if (sd->boostIdx == 0) {
            sd->zeroCancelUsed += EngineBook::Unsigned(UtilNumber::TruncToLong(sd->betMoney));
            sd->zeroCancelWin += EngineBook::Unsigned(sd->TotalPay());
        }
        if (sd->firstUpDown == 2) usr.uLoc.downBoCnt += 1;
    }
    if (sd->betLevel >= 0 && static_cast<std::size_t>(sd->betLevel) < sd->spinCounts.size())
        sd->spinCounts[static_cast<std::size_t>(sd->betLevel)] += 1;
    if (an) {
        an->nsUsedCoin += sd->lineCount;
        an->nsSpinCount += 1;
        an->nsHitSpinCount += 1;
        an->winCoin_bonus -= sd->lineCount;
        if (!HasBoostSpins() && sd->genLevIdx >= 0) {
            EngineBook::AddAt(an->gCnt, sd->genLevIdx, 1);
            EngineBook::AddAt(an->gOut, sd->genLevIdx, sd->lineCount);
        }
    }
    sd->totalSpinCount += 1;
    gd->ga_MoneySpinCount += 1;
}

// ----- Stops -----

void Engine_Std::Ev_SpinStop() { EventBag::Invoke(EnumEvent::EvRg_SpinStop); }

void Engine_Std::Ev_AutoStop() {
    if (autoCor) StopCoroutine(autoCor);
    autoCor = {};
    StageSceneData* sd = sData();
    if (!sd) return;
    if (!HasFlag(sd->enumStageState, SS::Es_Spin)) StopSound(kBGM_Main);
    if (Queued(EnumEngineAction::SpinStart) && !HasFlag(sd->hitState, HS::Es_RespinHit)) spinCancel = true;
}

// ----- Pause wait -----

engine::Routine Engine_Std::WaitPause() {
    auto paused = [this] {
        const StageSceneData* sd = sData();
        const Lib::GlobalData* gd = gData();
        return (sd && HasFlag(sd->enumStageState, SS::Es_Pause)) ||
               (gd && Lib::UtilEnum::HasState(gd->topState, Lib::EnumTopState::Es_Popup));
    };
    if (!paused()) co_return;
    // A popup wait that already extends the watchdog this half second keeps doing it for us.
    const bool extendedElsewhere = Lib::UtilRoutine::playonce();
    while (paused()) {
        if (!extendedElsewhere)
            if (Lib::GlobalData* gd = gData()) gd->UdpCheckExtendAll(0.5f);
        co_await Lib::UtilRoutine::waithalf;
    }
}

void RegisterEngine_Std(engine::ComponentRegistry& r) {
    r.Register<Engine_Std>("Engine_Std", [](engine::ComponentBuilder<Engine_Std>& b) {
        using E = Engine_Std;
        b.Field("NSObject", &E::NSObject)
            .Field("FSObject", &E::FSObject)
            .Field("fsMent", &E::fsMent)
            .Field("retriggerObject", &E::retriggerObject)
            .Field("FSAnimation", &E::FSAnimation)
            .Field("fsAmountText", &E::fsAmountText)
            .Field("spinbarFSText", &E::spinbarFSText)
            .Field("fsAmountResultText", &E::fsAmountResultText)
            .Field("fsResultMoneyText", &E::fsResultMoneyText)
            .Field("fsResultFormulaText", &E::fsResultFormulaText)
            .Field("retriggerAmountText", &E::retriggerAmountText)
            .Field("retriggerTime", &E::retriggerTime)
            .Field("autoWaitTime", &E::autoWaitTime)
            .Method("CloseFreeSpin", &E::CloseFreeSpin)
            .Method("FsSelect", &E::FsSelect);
    });
}

} // namespace Tarvo::StageScene_v2::Play
