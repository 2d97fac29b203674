#include "stage_v2/cycle/features/respin/Respin.h"

#include <algorithm>
#include <cstddef>

#include "core/base/FlagWord.h"
#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/features/shared/PayEntry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Respin<Tarvo::StageScene_v2::Play::RespinNames>;

namespace Tarvo::StageScene_v2::Play {

namespace {
// The run's spin count once a new respin symbol is held: the free-spin scatter pay for three scatters.
constexpr int kSpin3ResetIndex = 3;
} // namespace

void Respin::Awake() {
    StageKernel::Respin<RespinNames>::Awake();
    if (sData) {
        const engine::Ref<Respin> self(this);
        sData->stateSeams.hasSpin3Respin = [self] { return self && self->type == EnumRespinType::Spin3; };
    }
    // The kind is a scene value that may arrive after creation; the handler answers for Spin3 only.
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, this, &Respin::Ev_FreeSpinEn);
}

void Respin::Init() {
    Check = nullptr;
    CheckRespin = nullptr;
    switch (type) {
    case EnumRespinType::Lock:
        Check = [this] { CheckRespinLock(); };
        CheckRespin = [this] { return CheckRespinNormal(); };
        break;
    case EnumRespinType::Spin3:
        Check = [this] { CheckSpin3(); };
        CheckRespin = [this] { return CheckRespinSpin3(); };
        break;
    }
}

// ----- Checks -----

bool Respin::CheckRespinSpin3() {
    if (!Lib::HasFlag(sData->enumStageState, SS::Es_FS)) return false;
    respinSlot.clear();
    for (const auto& cell : checkSlot) {
        IRespinSlot* slot = SlotOf(cell);
        if (!slot || slot->SymbolId() != respinSymbolId) continue;
        const engine::Ref<IRespinSlot> ref(slot);
        if (std::find(lockSlots.begin(), lockSlots.end(), ref) != lockSlots.end()) continue;
        respinSlot.push_back(ref);
        lockSlots.push_back(ref);
    }
    if (respinSlot.empty()) {
        sData->hitState &= ~H::Es_RespinHit;
        return false;
    }
    sData->SetHitState(H::Es_RespinHit);
    return true;
}

void Respin::CheckSpin3() {
    if (!(CheckRespin && CheckRespin())) {
        sData->nextState &= ~SS::Es_Respin;
        return;
    }
    // Read with a bound: a free-spin scatter list shorter than four scatters gives its last entry.
    const int reset = EntryFor(sData->jsonRule_Pay.PayFS().scatter.pay, kSpin3ResetIndex);
    sData->fsCnt = reset;
    sData->fsMax = reset;
    oldState = sData->reelState;
    sData->reelState |= EnumReelState::Es_Locking;
    sData->nextState |= SS::Es_Respin;
}

// ----- The run's counts, the release and the run's end -----

void Respin::BeforeSymbolsStop() {
    if (type == EnumRespinType::Spin3)
        if (engine::Text* t = respinCountText.get()) t->SetText(std::to_string(sData->fsCnt));
}

void Respin::AfterSymbolsStop() {
    if (type != EnumRespinType::Spin3) return;
    if (engine::Text* t = freeSpinCount.get())
        t->SetText(Lib::TextFormat::Format("{0}/{1}", sData->fsCnt, sData->fsMax));
    // Only a hold-and-spin run dims the reels: its free-spin end brings them back.
    if (!Lib::HasFlag(sData->enumStageState, SS::Es_FS)) EventBag::Trigger(EnumEvent::EvRg_TransparentOn);
}

bool Respin::ReleaseNow() {
    if (type == EnumRespinType::Spin3) return sData->fsCnt <= 0;
    return StageKernel::Respin<RespinNames>::ReleaseNow();
}

void Respin::Ev_FreeSpinEn() {
    if (type != EnumRespinType::Spin3 || !sData) return;
    if (engine::Text* t = fsResultText.get()) t->SetText(Lib::UtilString::MoneyFormat(sData->fsTotalMoney));
    EventBag::Trigger(EnumEvent::EvRg_TransparentOff);
    sData->FsResult(true, true);
    if (Lib::GlobalData* gd = Lib::GlobalData::Instance())
        gd->evTop_CoinChange = static_cast<float>(sData->fsTotalMoney);
    sData->multiplier = 1;
}

void Respin::CloseFreeSpin() {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd || !sData) return;
    gd->changeCoin = sData->fsTotalMoney;
    gd->coinAniMoney = sData->fsTotalMoney;
    Lib::SendAct(gd, Lib::kActFreeSpinTotal);
    EventBag::Invoke(EnumEvent::EvCa_PlaySt);
}

void RegisterRespin(engine::ComponentRegistry& r) {
    r.Register<Respin>("Respin", [](engine::ComponentBuilder<Respin>& b) {
        b.Field("type", &Respin::type)
            .Field("respinSymbolId", &Respin::respinSymbolId)
            .Field("symbolActionTime", &Respin::symbolActionTime)
            .Field("checkSlot", &Respin::checkSlot)
            .Field("respinAnimation", &Respin::respinAnimation)
            .Field("freeSpinCount", &Respin::freeSpinCount)
            .Field("respinCountText", &Respin::respinCountText)
            .Field("fsResultText", &Respin::fsResultText);
    });
}

} // namespace Tarvo::StageScene_v2::Play
