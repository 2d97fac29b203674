#include "stage_v1/cycle/engine/Engine_Std.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_kernel/cycle/SpinCycleFields.h"
#include "stage_kernel/cycle/SpinCycleFreeSpin.h"
#include "stage_kernel/cycle/SpinCycleQueue.h"
#include "stage_kernel/cycle/SpinCycleSteps.h"

namespace Tarvo::StageScene::Play {

namespace EngineBook = StageKernel::EngineBook;

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilNumber;

// ----- Binding and wiring -----

void Engine_Std::OnDestroy() {
    if (!isquitting) EventUnRegister();
}

void Engine_Std::Bind() {
    SpinCycle::Bind();
    if (StageSceneData* sd = sData()) sd->engine = engine::Ref<ICommon>(static_cast<ICommon*>(this));
}

namespace {
struct Listened {
    EnumEvent event;
    void (Engine_Std::*handler)();
};
// Every event the engine hears, with its handler.
constexpr Listened kListened[] = {
    {EnumEvent::Ev_Spin, &Engine_Std::Ev_Spin},
    {EnumEvent::Ev_SpinStop, &Engine_Std::Ev_SpinStop},
    {EnumEvent::Ev_AutoStop, &Engine_Std::Ev_AutoStop},
    {EnumEvent::EvRgNg_SpinEn, &Engine_Std::EvRgNg_SpinEn},
    {EnumEvent::EvNg_Action, &Engine_Std::EvNg_Action},
    {EnumEvent::EvNg_ActionBonus, &Engine_Std::EvNg_ActionBonus},
    {EnumEvent::EvEpNg_PlayHighlightEn, &Engine_Std::EvEpNg_PlayHighlightEn},
    {EnumEvent::EvEpNg_PlayTotalHighlightEn, &Engine_Std::EvEpNg_PlayTotalHighlightEn},
    {EnumEvent::EvBnNg_PlayBonusEn, &Engine_Std::EvBnNg_PlayBonusEn},
    {EnumEvent::EvCaNg_PlayEn, &Engine_Std::EvCaNg_PlayEn},
    {EnumEvent::EvCaNg_PlayFSEn, &Engine_Std::CloseFreeSpinBigwin},
    {EnumEvent::EvScNg_PlayScatterEn, &Engine_Std::EvScNg_PlayScatterEn},
    {EnumEvent::EvPlay_ChangeNS, &Engine_Std::NormalSpin},
    {EnumEvent::EvPlay_ChangeFS, &Engine_Std::FreeSpin},
    {EnumEvent::EvPlay_ImportFS, &Engine_Std::ImportFreeSpin},
    {EnumEvent::EvPlay_Retrigger, &Engine_Std::Retrigger},
    {EnumEvent::EvPlay_ImportBonus, &Engine_Std::EvPlay_ImportBonus},
    {EnumEvent::EvNet_PeriodStop, &Engine_Std::EvNet_PeriodStop},
};
} // namespace

void Engine_Std::EventRegister() {
    for (const Listened& l : kListened) EventBag::AddListening(l.event, this, l.handler);
}

void Engine_Std::EventUnRegister() {
    for (const Listened& l : kListened) EventBag::RemoveListening(l.event, this, l.handler);
}

// ----- Set-up -----

void Engine_Std::Init() {
    Bind();
    StartCycle();
}

// ----- The engine's steps of a spin start -----

void Engine_Std::Ev_Spin() {
    engine::Log::Info("spin");
    const bool countUpQueued = Queued(EnumEngineAction::CoinAction);
    SpinCycle::Ev_Spin();
    // The spin was taken (its start empties the queue): the win left queued has been counted up with it.
    if (countUpQueued && !Queued(EnumEngineAction::CoinAction)) pendingWin_ = 0;
}

void Engine_Std::SetSoundType(int type) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(type); }

void Engine_Std::CheckAnalytics() {
    if (StageSceneData* sd = sData()) sd->CheckAnalytics();
}

void Engine_Std::SendFSUdpAnalytics() {
    if (StageSceneData* sd = sData()) sd->SendFSUdpAnalytics();
}

void Engine_Std::BookCancelledPay() {
    StageSceneData* sd = sData();
    Lib::User& usr = gData()->usr;
    const bool drop = usr.uInfo.boPoint >= 1 ? sd->thDropUp : sd->thDropDown;
    if (!drop && (sd->sdataVer & 1) == 0) return;
    const auto cancelled = static_cast<float>(sd->canceledPay);
    if (Lib::StageInfo* info = sd->ClassInfo())
        EngineBook::AddToPool(info->tbm, UtilNumber::TruncToInt(sd->tbmRate * cancelled));
    usr.uLoc.hbm += UtilNumber::TruncToInt(sd->hbmRate * cancelled);
}

void RegisterEngine_Std(engine::ComponentRegistry& r) {
    r.Register<Engine_Std>("v1:Engine_Std", [](engine::ComponentBuilder<Engine_Std>& b) {
        using E = Engine_Std;
        StageKernel::SpinCycleFields(b);
        b.Method("CloseFreeSpin", &E::CloseFreeSpin).Method("FsSelect", &E::FsSelect);
    });
}

} // namespace Tarvo::StageScene::Play

template class Tarvo::StageKernel::SpinCycle<Tarvo::StageScene::Play::CycleNames>;
