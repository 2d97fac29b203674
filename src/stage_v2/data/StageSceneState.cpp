// The stage state of a room class: saved into the stage record after every spin and at feature steps,
// read back into the hub's fields when the hub comes up, and applied to the stage's parts one frame after
// they start.

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "core/base/SharedRandom.h"
#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "core/util/UtilPrefs.h"
#include "core/util/UtilTime.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "platform/storage/Preferences.h"
#include "stage_kernel/StageState.h"
#include "stage_kernel/hub/SavedLocks.h"
#include "stage_kernel/hub/SavedState.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;
using StageKernel::ExportStatePart;
using StageKernel::Guarded;
using StageKernel::Raise;
using SS = EnumStageSceneState;

namespace {

bool Has(SS word, SS bit) { return UtilEnum::HasState(word, bit); }

bool Contains(const std::vector<int>& list, int value) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

} // namespace

bool StageSceneData::Boosting() const { return gData && Usr().uExt.boCnt >= 1; }

bool StageSceneData::HasSpin3Respin() const { return stateSeams.hasSpin3Respin && stateSeams.hasSpin3Respin(); }

void StageSceneData::ProgressAdd(float amount) const {
    if (stateSeams.progressAdd) stateSeams.progressAdd(amount);
}

// ----- Restore into the hub's fields -----

void StageSceneData::StateLoad() {
    nStep = 0;
    const Lib::UserStageClass* part = userStage ? userStage->RoomClass(stageClassLevel) : nullptr;
    if (!part || !part->sState || part->sState->empty()) return;

    auto level = ParseStageState(*part->sState);
    if (!level) {
        // The stage opens in its defaults; the first save writes a sound text over this one.
        Lib::GlobalData::SendError("stage state of stage " + std::to_string(gameId) + " room class " +
                                   std::to_string(stageClassLevel) + " is not readable: " + level.error());
        return;
    }
    currentLevel = std::move(level.value());

    if (currentLevel->uid != Usr().uInfo.uid) {
        // Another player's state, the bonus gauge included, stays theirs.
        currentLevel.reset();
        plotString.clear();
        plotTextOwed = false;
        const std::string jackpotKey = std::to_string(gameId) + "_" + std::to_string(stageClassLevel) + "_jackpot";
        if (Lib::UtilPrefs::HasKey(jackpotKey)) Lib::UtilPrefs::RemoveKey(jackpotKey);
        return;
    }

    const StageStateLevel& lv = *currentLevel;
    if (!lv.gaugestr.empty()) gaugeString = lv.gaugestr;
    nStep = lv.nstep;
    plotString = lv.ps;
    plotTextOwed = false;
    enumStageState = lv.cur;
    const bool boosting = Boosting();
    if (Has(lv.cur, SS::Es_FS) && lv.fs) {
        if (lv.fs->cnt > 0) {
            nextState |= SS::Es_FS;
            fsCnt = lv.fs->cnt;
            fsMax = lv.fs->max;
        }
        enumGen = boosting ? EnumGenState::Es_BoFS : EnumGenState::Es_FS;
    } else {
        enumGen = boosting ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    }
    zeroCancelWin = lv.zcw;
    zeroCancelUsed = lv.zcu;
}

void StageSceneData::ImportGauge() {
    if (!gaugeString.empty()) EventBag::Invoke(EnumEvent::Ev_ImportGauge);
}

// ----- Re-apply to the stage's parts -----

void StageSceneData::ChangeState() {
    if (!currentLevel) {
        ProgressAdd(0.6f);
    } else {
        try {
            // Each pass that fails drops one feature bit from the saved state, so the passes end.
            while (ApplySavedState()) {}
        } catch (const std::exception& e) {
            // Outside the guarded steps an error ends the restore as an error of the stage set-up does.
            engine::Log::Exception(std::string("stage state restore: ") + e.what());
        }
    }
    engine::GameObject* skin = skinParent.get();
    if (!skin || skin->components().size() <= 1) ProgressAdd(0.4f);
}

void StageSceneData::CopySavedFsCounters() {
    const FreeSpinState& fs = *currentLevel->fs;
    fsCnt = fs.cnt;
    fsTotalMoney = fs.co;
    fsMax = fs.max;
    fsHitCnt = fs.hcnt;
    fsSpinCnt = fs.scnt;
    selectedFs = fs.select;
}

void StageSceneData::SelectSavedGenTable() {
    if (Boosting()) {
        SelectBoostGenTable();
        return;
    }
    if (genLevIdx == -1) {
        if (levFirst) genLevIdx = boostIdx;
        else if (lookupIdx >= 0 && static_cast<std::size_t>(lookupIdx) < genLookUp.size())
            genLevIdx = genLookUp[static_cast<std::size_t>(lookupIdx)];
    }
    ChangeGentable(genLevIdx);
}

void StageSceneData::DropSavedFeature(SS feature, const std::string& why) {
    currentLevel->cur &= ~feature;
    const bool fs = feature == SS::Es_FS;
    Lib::GlobalData::SendError(std::string("stage state restore: ") + (fs ? "free spins" : "bonus game") +
                               " dropped: " + why);
    if (!fs) return;
    // The stage opens in normal spins: nothing may go on drawing or counting the dropped run.
    nextState &= ~SS::Es_FS;
    fsCnt = 0;
    fsMax = 0;
    enumGen = Boosting() ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    baseRule = &jsonRule_Engine.rule.ns;
    payRule = &jsonRule_Pay.payNS;
}

bool StageSceneData::ApplySavedState() {
    const StageStateLevel& lv = *currentLevel;
    preState = lv.pre;
    enumStageState = StageKernel::RestoredSceneState(lv.cur);
    multiplier = lv.mul;
    nsHitCnt = lv.hcnt;
    nsSpinCnt = lv.scnt;
    genLevIdx = lv.gtlv;
    if (lv.spcnt) spinCounts = *lv.spcnt;

    bonusSaveState = lv.bs;
    fsSaveState = lv.fs;
    if (lv.ls) {
        const auto& saved = *lv.ls;
        for (std::size_t r = 0; r < saved.size() && r < arrReelFixed.size(); ++r)
            for (std::size_t k = 0; k < saved[r].size() && k < arrReelFixed[r].size(); ++k)
                arrReelFixed[r][k] = saved[r][k];
    }
    bigBonusTryCount = lv.fc;
    bigBonusGaugeLevel = lv.ga;

    const bool inFs = Has(lv.cur, SS::Es_FS);
    if (!Has(lv.cur, SS::Es_BonusGame)) {
        if (!inFs) {
            engine::Log::Info("load plot");
            ProgressAdd(0.4f);
            EventBag::Invoke(EnumEvent::Ev_ImportPlot);
            SelectSavedGenTable();
            return false;
        }
        engine::Log::Info("load fs");
        if (!lv.fs) {
            DropSavedFeature(SS::Es_FS, "the saved state has no free-spin part");
            return true;
        }
        CopySavedFsCounters();
        ProgressAdd(0.2f);
        const auto failed = Guarded([&]() -> std::optional<std::string> {
            if (auto lockFailed = ImportLock()) return lockFailed;
            if (HasSpin3Respin()) {
                if (currentLevel->lc) arrReelFixedCoin = *currentLevel->lc;
                EventBag::Invoke(EnumEvent::EvRg_ImportCoinSymbol);
            }
            return Raise(EnumEvent::Ev_ImportPlot);
        });
        if (failed) {
            DropSavedFeature(SS::Es_FS, *failed);
            return true;
        }
        EventBag::Trigger(EnumEvent::EvPlay_ImportFS);
        return false;
    }

    engine::Log::Info("load bonus");
    // A bonus won inside the stage's own run comes back with the run's counters already in place: a
    // bonus at its wheel keeps the stage on the device as it takes itself up, and that record must carry
    // the run's spins left and what they won.
    if (inFs && currentLevel->fs) CopySavedFsCounters();
    EventBag::Invoke(EnumEvent::Ev_ImportPlot);
    if (inFs) {
        const auto failed = Guarded([&]() -> std::optional<std::string> {
            if (!currentLevel->fs) return std::string("the saved state has no free-spin part");
            CopySavedFsCounters();
            if (auto lockFailed = ImportLock()) return lockFailed;
            return Raise(EnumEvent::EvPlay_ImportFS);
        });
        if (failed) {
            DropSavedFeature(SS::Es_FS, *failed);
            return true;
        }
    } else {
        SelectSavedGenTable();
        ProgressAdd(0.2f);
    }
    bonusPay = lv.bonusPay;
    if (const auto failed = Guarded([] { return Raise(EnumEvent::Ev_ImportBonus); })) {
        DropSavedFeature(SS::Es_BonusGame, *failed);
        return true;
    }
    return false;
}

// ----- Lock restore -----

std::optional<std::string> StageSceneData::ImportLock() {
    const auto PaySymbols = [this] { return payRule ? static_cast<int>(payRule->symbol.size()) : 0; };
    if (!currentLevel || !currentLevel->lr) return std::nullopt;
    const SymbolFlag& fsFlag = jsonRule_Engine.rule.fs.symbol.flag;
    if (lockSymbolList.empty() && fsFlag.locking != 1) return std::nullopt;
    int lockSymbol = 0;
    if (!lockSymbolList.empty()) lockSymbol = lockSymbolList[0];
    else if (!jsonRule_Symbol.wildId.empty()) lockSymbol = jsonRule_Symbol.wildId[0];
    else return std::string("no lock symbol: the stage has neither lock symbols nor a wild symbol");
    const int top = jsonRule_Engine.rule.ns.reel.top;

    if (fsFlag.locking == 1 || (fsFlag.respin == 1 && HasSpin3Respin())) {
        // A redrawn cell takes a symbol its reel's table in force can draw.
        const auto allowed = [this, lockSymbol](int reel, int c) {
            if (c == lockSymbol || Contains(lockSymbolList, c)) return false;
            if (!currentGenTable || static_cast<std::size_t>(reel) >= currentGenTable->size()) return false;
            const IntRow& weights = (*currentGenTable)[static_cast<std::size_t>(reel)];
            return static_cast<std::size_t>(c) < weights.size() && weights[static_cast<std::size_t>(c)] > 0;
        };
        const bool fixed = StageKernel::RestoreHeldCells(pReelFirst, arrReelFixed, lockSymbol, lockSymbolList,
                                                         PaySymbols(), allowed);
        if (fixed) EventBag::Invoke(EnumEvent::EvRg_InitImportView);
        return std::nullopt;
    }

    if (jsonRule_Engine.rule.bonusFS.type != EnumBonusFSType::Lock) return std::nullopt;
    const auto& lr = *currentLevel->lr;
    const auto cellTop = static_cast<std::size_t>(top < 0 ? 0 : top);
    const bool locked = StageKernel::RestoreLockedReels(pReelFirst, lr, cellTop, top, lockSymbol, lockSymbolList,
                                                        PaySymbols());
    if (!pReelFirst.empty() && pReelFirst.back().size() > 1) pReelFirst.back()[1] = 10;
    if (locked) EventBag::Invoke(EnumEvent::EvRg_InitImportView);
    return std::nullopt;
}

// ----- Save -----

void StageSceneData::StateSave() {
    StageKernel::ExportBonusAndPlot(enumStageState);

    if (!currentLevel) {
        currentLevel.emplace();
        currentLevel->uid = Usr().uInfo.uid;
    }
    StageStateLevel& lv = *currentLevel;
    // The held cells' table keeps its storage from one save to the next: a locking stage saves it every spin.
    if (lv.ls) heldCellsSaved = std::move(*lv.ls);
    const auto saveHeldCells = [&] {
        heldCellsSaved = arrReelFixed;
        lv.ls = std::move(heldCellsSaved);
    };
    StageKernel::FillSavedState(*this, lv, genLevIdx);
    lv.mul = multiplier;
    lv.spcnt = spinCounts;

    const RuleItem& base = baseRule ? *baseRule : jsonRule_Engine.rule.ns;
    const bool cellLocking = base.symbol.flag.locking == 1;
    if (cellLocking && UtilEnum::HasState(reelState, EnumReelState::Es_Locking)) saveHeldCells();

    if (Has(enumStageState, SS::Es_FS) || Has(nextState, SS::Es_FS)) {
        if (!fsSaveState) fsSaveState.emplace();
        *fsSaveState = FreeSpinState{{fsCnt, fsMax, fsTotalMoney}, fsHitCnt, fsSpinCnt, selectedFs};
        lv.cur |= SS::Es_FS;
        lv.fs = fsSaveState;
        if (cellLocking || jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
            if (exportLockTable.empty()) exportLockTable.assign(lockedReel.size(), false);
            else exportLockTable.assign(exportLockTable.size(), false);
            const int top = base.reel.top;
            // The last reel is never a locked reel.
            for (std::size_t r = 0; r + 1 < exportLockTable.size() && r < arrReelFixed.size(); ++r) {
                const int visible = r < base.reel.stripSlotCnt.size() ? base.reel.stripSlotCnt[r] : 0;
                for (int k = top; k < top + visible; ++k) {
                    if (k < 0 || static_cast<std::size_t>(k) >= arrReelFixed[r].size()) continue;
                    const int s = arrReelFixed[r][static_cast<std::size_t>(k)];
                    if (s == 0 || s == 11) exportLockTable[r] = true;
                }
            }
            lv.lr = exportLockTable;
            if (!lv.ls) saveHeldCells();
            if (HasSpin3Respin()) lv.lc = arrReelFixedCoin;
        }
    }

    if (Has(enumStageState, SS::Es_BonusGame)) lv.bs = bonusSaveState;
    else bonusSaveState.reset();

    lv.gaugestr = gaugeString;
    lv.fc = bigBonusTryCount;
    lv.ga = bigBonusGaugeLevel;
}

void StageSceneData::WriteStateText() {
    if (!userStage || !currentLevel) {
        engine::Log::Error("stage state save of stage " + std::to_string(gameId) + ": no stage record");
        return;
    }
    (void)ClassInfo(); // makes the room-class part when missing
    Lib::UserStageClass* part = userStage->RoomClass(stageClassLevel < 0 ? 0 : stageClassLevel);
    const std::int64_t ver = Lib::UtilTime::TimeVer();
    // The record took the text as it stood at the save; an owed one is written now.
    if (plotTextOwed) currentLevel->ps = PlotText();
    StageKernel::StoreStageStateText(*currentLevel, part->sState);
    part->ver = ver;
    userStage->comm.ver = ver;
}

const std::string& StageSceneData::PlotText() {
    if (plotTextOwed) {
        StageKernel::PlotStateText::PutPlotText(plotString, plotParts);
        plotTextOwed = false;
    }
    return plotString;
}

void StageSceneData::SaveAndUpload() {
    StateSave();
    WriteStateText();
    StageKernel::UploadState(gameId, stageClassLevel, uLocClass);
}

void StageSceneData::Ev_SaveState() {
    if (startError) return; // a stage that did not start has nothing to save
    StageKernel::SaveOnce(isSaving, [this] { SaveAndUpload(); });
}

void StageSceneData::Ev_SaveStateNow() {
    if (startError) return;
    SaveAndUpload();
    (void)platform::Preferences::Current().Save();
}

void StageSceneData::Ev_SaveStateLocal() {
    if (startError) return;
    StateSave();
    WriteStateText();
}

void StageSceneData::SaveSettledSpin() {
    if (startError || !keepSettledSpins || !gData) return;
    // The state text is the one the cycle's end has just written.
    Lib::KeepOnDevice(gData.get());
}

void StageSceneData::Ev_LoadState() {
    if (gData) betLevel = gData->betLevel;
    ChangeState();
}

void StageSceneData::SendSaveData(const std::string& jsonstr) { (void)jsonstr; }

void StageSceneData::AddStateListeners() {
    EventBag::AddListening(EnumEvent::Ev_SaveState, this, &StageSceneData::Ev_SaveState);
    EventBag::AddListening(EnumEvent::Ev_SaveStateLocal, this, &StageSceneData::Ev_SaveStateLocal);
    EventBag::AddListening(EnumEvent::Ev_SaveStateNow, this, &StageSceneData::Ev_SaveStateNow);
    EventBag::AddListening(EnumEvent::Ev_LoadState, this, &StageSceneData::Ev_LoadState);
}

} // namespace Tarvo::StageScene_v2
