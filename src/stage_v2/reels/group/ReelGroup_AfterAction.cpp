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

// ----- Spin-end chain members -----

void ReelGroup_Std::Respin() {
    // The respin feature decides inside this call whether the result gives a respin.
    EventBag::Invoke(EnumEvent::EvRs_CheckFSM);
    if (HasFlag(sData->hitState, HS::Es_RespinHit)) Locking();
}

// ----- Locking in free spins -----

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
