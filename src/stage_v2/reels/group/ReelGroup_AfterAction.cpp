// The reel group's after-spin actions, its spin-end chains and the locking of free spins.
#include <algorithm>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/group/ReelGroup_Std.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;
} // namespace

// ----- Building the lists -----

bool ReelGroup_Std::ExpandsInFreeSpins() const {
    return sData->jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand;
}

void ReelGroup_Std::InitAction() {
    const auto& rules = sData->jsonRule_Engine.rule;
    const bool change = HasFlag(sData->opState, EnumStageOption::Eo_ChangeSymbol);
    const bool collect = !sData->jsonRule_Symbol.collectId.empty();
    const bool plot = HasFlag(sData->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot);
    const bool expand = ExpandsInFreeSpins();
    engine::Ref<ReelGroup_Std> self = this;
    // Each entry makes its routine when the run reaches it.
    auto entry = [self](engine::Routine (ReelGroup_Std::*play)()) -> CoroutineDelegate {
        return [self, play]() -> engine::Routine {
            if (ReelGroup_Std* g = self.get()) return (g->*play)();
            return {};
        };
    };
    auto build = [&](const SymbolFlag& flag, bool fs, std::vector<CoroutineDelegate>& list,
                     std::vector<const char*>& names) {
        list.clear();
        names.clear();
        auto add = [&](bool when, const char* name, engine::Routine (ReelGroup_Std::*play)()) {
            if (!when) return;
            list.push_back(entry(play));
            names.push_back(name);
        };
        add(flag.nudging == 1, "PlayNudging", &ReelGroup_Std::PlayNudging);
        add(change, "PlayChange", &ReelGroup_Std::PlayChange);
        add(flag.locking == 1, "PlayLocking", &ReelGroup_Std::PlayLocking);
        add(fs && expand, "PlayExpand", &ReelGroup_Std::PlayExpand);
        add(collect, "PlayCollect", &ReelGroup_Std::PlayCollect);
        add(plot, "PlayPlot", &ReelGroup_Std::PlayPlot);
        add(flag.respin == 1, "PlayRespin", &ReelGroup_Std::PlayRespin);
    };
    build(rules.ns.symbol.flag, false, afterActionsNS, afterActionNamesNS);
    build(rules.fs.symbol.flag, true, afterActionsFS, afterActionNamesFS);

    auto chain = [&](const SymbolFlag& flag, bool fs, Action& steps, std::vector<const char*>& names) {
        steps.clear();
        names.clear();
        auto add = [&](bool when, const char* name, void (ReelGroup_Std::*step)()) {
            if (!when) return;
            steps.push_back([self, step] {
                if (ReelGroup_Std* g = self.get()) (g->*step)();
            });
            names.push_back(name);
        };
        add(flag.respin == 1, "Respin", &ReelGroup_Std::Respin);
        add(flag.locking == 1, "Locking", static_cast<void (ReelGroup_Std::*)()>(&ReelGroup_Std::Locking));
        add(fs && expand, "Expand", &ReelGroup_Std::Expand);
    };
    chain(rules.ns.symbol.flag, false, SetNextNS, setNextNamesNS);
    chain(rules.fs.symbol.flag, true, SetNextFS, setNextNamesFS);

    const bool inFS = HasFlag(sData->enumStageState, SS::Es_FS);
    afterActions = inFS ? afterActionsFS : afterActionsNS;
    SetNext = inFS ? SetNextFS : SetNextNS;
}

// ----- The actions -----

engine::Routine ReelGroup_Std::PlayNudging() {
    engine::Ref<ReelGroup_Std> self = this;
    int nudged = 0;
    for (const auto& reel : reelArray)
        if (reel) nudged += reel->NudgingPlay();
    if (nudged <= 0) co_return;
    co_await engine::WaitForSeconds(gData ? gData->reel.nudgingTi : 0);
    if (!self) co_return;
    for (const auto& reel : self->reelArray)
        if (reel) reel->NudgingEnd();
}

engine::Routine ReelGroup_Std::PlayChange() {
    engine::Ref<ReelGroup_Std> self = this;
    if (!HasFlag(sData->opState, EnumStageOption::Eo_ChangeSymbol)) co_return;
    int changed = 0;
    for (const auto& reel : reelArray)
        if (reel) changed += reel->ChangeActionPlay();
    sData->changeSymbolCount = changed;
    if (changed <= 0) co_return;
    co_await engine::WaitForSeconds(sData->optChangeWaitTime);
    if (!self) co_return;
    for (const auto& reel : self->reelArray)
        if (reel) reel->ChangeActionStop();
}

engine::Routine ReelGroup_Std::PlayLocking() {
    if (sData->lockingCount == 0) co_return;
    sData->reelState |= EnumReelState::Es_Locking;
    // The lock animations run beside this action; it paces itself.
    for (const auto& reel : reelArray)
        if (reel) StartCoroutine(reel->LockingPlay());
    co_await engine::WaitForSeconds(sData->optLockingTime);
}

engine::Routine ReelGroup_Std::PlayExpand() {
    const auto& current = sData->expandReelCurrent;
    for (std::size_t i = 0; i < current.size() && i < reelArray.size(); ++i) {
        if (!current[i]) continue;
        if (Reel* reel = reelArray[i].get()) reel->PlayExpansion();
        break;
    }
    const float wait = sData->effectQueue.empty() ? (gData ? gData->reel.autoSpinTi : 0) : sData->optNudgingTime * 0.5f;
    co_await engine::WaitForSeconds(wait);
}

engine::Routine ReelGroup_Std::PlayCollect() {
    if (sdResultCollect && sdResultCollectSlot) {
        for (const auto& [symbol, lists] : *sdResultCollect) {
            auto& cells = (*sdResultCollectSlot)[symbol];
            cells.clear();
            for (std::size_t i = 0; i < lists.size() && i < reelArray.size(); ++i) {
                Reel* reel = reelArray[i].get();
                if (!reel) continue;
                for (int c : lists[i]) cells.emplace_back(reel->GetSlotAction(c));
            }
        }
    }
    co_return;
}

engine::Routine ReelGroup_Std::PlayPlot() {
    if (HasFlag(sData->jsonRule_Engine.initOption.flagOption, EnumInitFlag::Plot))
        EventBag::Invoke(EnumEvent::EvRgPl_Action);
    co_return;
}

engine::Routine ReelGroup_Std::PlayRespin() {
    engine::Ref<ReelGroup_Std> self = this;
    if (!HasFlag(sData->hitState, HS::Es_RespinHit) || sData->lockingCount == 0 ||
        !HasFlag(sData->reelState, EnumReelState::Es_Locking))
        co_return;
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = self->reelArray[i].get();
        if (!reel || reel->LockCount() <= 0) continue;
        self->StartCoroutine(reel->LockingPlay());
        co_await engine::WaitForSeconds(kRespinReelStep);
        if (!self) co_return;
    }
}

engine::Routine ReelGroup_Std::PlayLockingFS() { co_await PlayLocking(); }

// ----- Spin-end chain members -----

void ReelGroup_Std::Respin() {
    // The respin feature decides inside this call whether the result gives a respin.
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    if (HasFlag(sData->hitState, HS::Es_RespinHit)) Locking();
}

void ReelGroup_Std::Locking() { Locking(StoredIntArray{sData->lockSymbolList}); }

void ReelGroup_Std::Locking(const std::vector<int>& lockSymbols) {
    if (!HasFlag(sData->reelState, EnumReelState::Es_Locking)) return;
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = reelArray[i].get();
        if (!reel) continue;
        if (sData->arrReelFixed.size() <= i) sData->arrReelFixed.resize(i + 1);
        reel->Lock(sData->arrReelFixed[i], lockSymbols);
    }
}

void ReelGroup_Std::Locking(const StoredIntArray& lockSymbols) {
    if (!HasFlag(sData->reelState, EnumReelState::Es_Locking)) return;
    for (std::size_t i = 0; i < reelArray.size(); ++i) {
        Reel* reel = reelArray[i].get();
        if (!reel) continue;
        if (sData->arrReelFixed.size() <= i) sData->arrReelFixed.resize(i + 1);
        reel->Lock(sData->arrReelFixed[i], lockSymbols);
    }
}

void ReelGroup_Std::Expand() {
    const int fsCnt = sData->fsCnt;
    if (fsCnt < sData->fsMax && fsCnt >= 0 && static_cast<std::size_t>(fsCnt) < reelArray.size())
        if (Reel* reel = reelArray[static_cast<std::size_t>(fsCnt)].get()) reel->ExpandStop();
    auto& expand = sData->expandReel;
    auto& current = sData->expandReelCurrent;
    for (std::size_t i = 0; i < expand.size() && i < current.size(); ++i) current[i] = expand[i];
    std::fill(expand.begin(), expand.end(), false);
    // The reel of the previous free spin expands after the next one.
    if (fsCnt != 0 && fsCnt - 1 >= 0 && static_cast<std::size_t>(fsCnt - 1) < expand.size())
        expand[static_cast<std::size_t>(fsCnt - 1)] = true;
}

// ----- Locking in free spins -----

void ReelGroup_Std::LockingFS() {
    if (!HasFlag(sData->hitState, HS::Es_RespinHit) && HasFlag(sData->enumStageState, SS::Es_Respin)) {
        EventBag::Invoke(EnumEvent::EvNgRs_PlayRespinEn);
        sData->reelState |= EnumReelState::Es_Locking;
    }
    if (!isImport) {
        Locking(sData->jsonRule_Engine.rule.bonusFS.lockSymbol);
    } else {
        Locking();
        isImport = false;
    }
}

void ReelGroup_Std::FreeSpinLocking() {
    const bool spin3 = sData->respin && sData->respin->RespinType() == EnumRespinType::Spin3;
    if ((baseRule.symbol.flag.locking == 1 || (baseRule.symbol.flag.respin == 1 && spin3)) && isImport &&
        sData->fsMax >= sData->fsCnt) {
        // A stage restored in free spins puts its saved locks back.
        Locking();
        for (const auto& reel : reelArray)
            if (reel) {
                StartCoroutine(reel->LockingPlay());
                reel->ImportLock();
            }
    }
    const EnumBonusFSType fsType = sData->jsonRule_Engine.rule.bonusFS.type;
    if (fsType == EnumBonusFSType::Expand) {
        Expand();
    } else if (fsType == EnumBonusFSType::Lock) {
        sData->reelState |= EnumReelState::Es_Locking;
        LockingFS();
    }
}

} // namespace Tarvo::StageScene_v2::Play
