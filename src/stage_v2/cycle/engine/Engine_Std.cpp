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
#include "stage_kernel/cycle/SpinCycleFields.h"
#include "stage_kernel/cycle/SpinCycleFreeSpin.h"
#include "stage_kernel/cycle/SpinCycleQueue.h"
#include "stage_kernel/cycle/SpinCycleSteps.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

int CycleNames::GenLevIdx(const Hub& h) { return h.genLevIdx; }

std::function<void()>& CycleNames::StartFsAutoClose(Hub& h) { return h.features.startFsAutoClose; }

float CycleNames::FSChangeTime(const Hub& h) { return h.optFSChangeTime; }

float CycleNames::BonusEndWaitTime(const Hub& h) { return h.optBonusEndWaitTime; }

namespace EngineBook = StageKernel::EngineBook;

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;
using SS = Lib::EnumStageSceneState;
using HS = EnumStageHitState;

// ----- Binding and wiring -----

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

// ----- The engine's steps of a spin start -----

void Engine_Std::SetSoundType(int type) {
    if (StageSceneData* sd = sData(); sd && sd->features.setSoundType) sd->features.setSoundType(type);
}

void Engine_Std::CheckAnalytics() {
    if (StageSceneData* sd = sData(); sd && sd->reports.checkAnalytics) sd->reports.checkAnalytics();
}

// ----- Set-up -----

void Engine_Std::Init() {
    Bind();
    StartCycle();
}

// ----- Stake booking -----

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

void RegisterEngine_Std(engine::ComponentRegistry& r) {
    r.Register<Engine_Std>("Engine_Std", [](engine::ComponentBuilder<Engine_Std>& b) {
        using E = Engine_Std;
        StageKernel::SpinCycleFields(b);
        b.Field("autoWaitTime", &E::autoWaitTime)
            .Method("CloseFreeSpin", &E::CloseFreeSpin)
            .Method("FsSelect", &E::FsSelect);
    });
}

} // namespace Tarvo::StageScene_v2::Play

template class Tarvo::StageKernel::SpinCycle<Tarvo::StageScene_v2::Play::CycleNames>;
