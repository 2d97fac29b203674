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

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;
using SS = EnumStageSceneState;

namespace {
// The run's spin count once a new respin symbol is held: the free-spin scatter pay for three scatters.
constexpr int kSpin3ResetIndex = 3;
} // namespace

void Respin::Awake() {
    sData = StageSceneData::Instance();
    if (sData) {
        sData->respin = engine::Ref<IRespin>(this);
        const engine::Ref<Respin> self(this);
        sData->stateSeams.hasSpin3Respin = [self] { return self && self->type == EnumRespinType::Spin3; };
    }
    EventBag::AddListening(EnumEvent::EvRs_CheckFSM, this, &Respin::EvRs_CheckFSM);
    EventBag::AddListening(EnumEvent::EvNgRs_PlayRespinSt, this, &Respin::EvNgRs_PlayRespinSt);
    EventBag::AddListening(EnumEvent::EvNgRs_PlayRespinEn, this, &Respin::EvNgRs_PlayRespinEn);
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

void Respin::AddRespinLockSlot(engine::Ref<IRespinSlot> slot) { lockSlots.push_back(slot); }

void Respin::AddRespinLockSlot(engine::Ref<IRespinSlot> slot, engine::Ref<engine::GameObject> lockObject) {
    lockSlots.push_back(slot);
    lockObjects.push_back(lockObject);
}

void Respin::AddRespinLockSlot(engine::Ref<IRespinReel> reel) { lockedReel.push_back(reel); }

void Respin::CheckLockPosition(std::vector<bool>& result) const {
    for (const auto& r : lockedReel)
        if (const IRespinReel* reel = r.get();
            reel && reel->ReelId() >= 0 && static_cast<std::size_t>(reel->ReelId()) < result.size())
            result[static_cast<std::size_t>(reel->ReelId())] = false;
}

IRespinSlot* Respin::SlotOf(const engine::Ref<engine::GameObject>& cell) {
    const engine::GameObject* go = cell.get();
    if (!go || go->childCount() < 3) return nullptr;
    const engine::GameObject* holder = go->GetChild(2);
    return holder ? holder->GetComponent<IRespinSlot>() : nullptr;
}

// ----- Checks -----

void Respin::EvRs_CheckFSM() {
    if (!sData) return;
    for (const auto& r : lockedReel)
        if (const IRespinReel* reel = r.get())
            if (const int id = reel->ReelId(); id >= 0 && static_cast<std::size_t>(id) < sData->lockedReel.size())
                sData->lockedReel[static_cast<std::size_t>(id)] = false;
    if (Check) Check();
}

bool Respin::CheckRespinNormal() {
    respinSlot.clear();
    bool found = false;
    if (checkSlot.empty()) {
        found = Lib::UtilArray::Contains(sData->pResultSymbol, respinSymbolId);
    } else {
        for (const auto& cell : checkSlot) {
            IRespinSlot* slot = SlotOf(cell);
            if (slot && slot->SymbolId() == respinSymbolId) respinSlot.emplace_back(slot);
        }
        found = !respinSlot.empty();
    }
    // A miss leaves hitFlag alone: a part that has not read the last hit yet still may.
    if (found) sData->SetHitState(H::Es_RespinHit);
    else sData->hitState &= ~H::Es_RespinHit;
    return found;
}

void Respin::CheckRespinLock() {
    if (CheckRespin && CheckRespin()) {
        oldState = sData->reelState;
        sData->reelState |= EnumReelState::Es_Locking;
        sData->nextState |= SS::Es_Respin;
    } else {
        sData->nextState &= ~SS::Es_Respin;
    }
}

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

// ----- Presentation -----

void Respin::EvNgRs_PlayRespinSt() { StartCoroutine(StartRespin()); }

std::vector<engine::Ref<IRespinSlot>> Respin::ShowingSymbol() const {
    std::vector<engine::Ref<IRespinSlot>> out;
    for (const auto& s : respinSlot)
        if (const IRespinSlot* slot = s.get(); slot && slot->SymbolId() == respinSymbolId) out.push_back(s);
    return out;
}

engine::Routine Respin::StartRespin() {
    if (!sData) co_return;
    for (const auto& s : ShowingSymbol())
        if (IRespinSlot* slot = s.get()) slot->ActionPlayActive();
    co_await engine::WaitForSeconds(symbolActionTime);

    const bool spin3 = type == EnumRespinType::Spin3;
    if (spin3)
        if (engine::Text* t = respinCountText.get()) t->SetText(std::to_string(sData->fsCnt));
    for (const auto& s : ShowingSymbol())
        if (IRespinSlot* slot = s.get()) slot->ActionStop();
    if (spin3) {
        if (engine::Text* t = freeSpinCount.get())
            t->SetText(Lib::TextFormat::Format("{0}/{1}", sData->fsCnt, sData->fsMax));
        // Only a hold-and-spin run dims the reels: its free-spin end brings them back.
        if (!Lib::HasFlag(sData->enumStageState, SS::Es_FS)) EventBag::Trigger(EnumEvent::EvRg_TransparentOn);
    }
    EventBag::Trigger(EnumEvent::EvUI_TotalWin);
    if (engine::Animator* a = respinAnimation.get()) a->gameObject()->SetActive(true);
    co_await engine::NextFrame{};

    float length = 0;
    if (const engine::Animator* a = respinAnimation.get()) length = a->GetCurrentAnimatorStateInfo(0).length;
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (gd) gd->UdpCheckExtendAll(length);
    co_await engine::WaitForSeconds(length);

    if ((gd = Lib::GlobalData::Instance())) gd->UdpCheckFinish(Lib::EnumActionState::Engine_Respin);
    if (engine::Animator* a = respinAnimation.get()) a->gameObject()->SetActive(false);
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

// ----- Release and the run's end -----

void Respin::EvNgRs_PlayRespinEn() {
    if (!sData) return;
    if (type == EnumRespinType::Spin3) {
        if (sData->fsCnt > 0) return;
    } else {
        sData->reelState = oldState;
    }
    if (lockedReel.empty()) {
        for (const auto& s : lockSlots)
            if (IRespinSlot* slot = s.get()) slot->SetLocked(false);
        lockSlots.clear();
        for (const auto& o : lockObjects)
            if (engine::GameObject* go = o.get()) go->SetActive(false);
        lockObjects.clear();
        return;
    }
    int released = 0;
    for (const auto& r : lockedReel) {
        IRespinReel* reel = r.get();
        if (!reel) continue;
        if (const int id = reel->ReelId(); id >= 0 && static_cast<std::size_t>(id) < sData->arrReelFixed.size())
            Lib::UtilArray::ArrInit(sData->arrReelFixed[static_cast<std::size_t>(id)], -1);
        reel->Unlock();
        reel->PlayUnlock();
        ++released;
    }
    sData->lockingCount -= released;
    lockedReel.clear();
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
