// The engine-v1 stage state of a room class: saved into the stage record after spins and at the save
// events, read back into the hub's fields when the hub comes up, and applied to the stage's parts once
// they have started.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <utility>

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
#include "stage_kernel/hub/FsResultShow.h"
#include "stage_kernel/hub/SavedLocks.h"
#include "stage_kernel/hub/SavedState.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

using Lib::EnumEvent;
using Lib::EventBag;
using StageKernel::ExportStatePart;
using StageKernel::Guarded;
using StageKernel::Raise;
using SS = EnumStageSceneState;

namespace {

bool Has(SS word, SS bit) { return Lib::HasFlag(word, bit); }

} // namespace

bool StageSceneData::Boosting() const { return gData && gData->usr.uExt.boCnt > 0; }

void StageSceneData::ProgressAdd(float amount) const {
    if (seams.progressAdd) seams.progressAdd(amount);
}

std::string StageSceneData::ClassKey(const char* what) const {
    return std::to_string(gameId) + "_" + std::to_string(stageClassLevel) + "_" + what;
}

// ----- Load into the hub's fields -----

void StageSceneData::StateLoad() {
    // An N-step run that ended on the stage record stays ended, whatever state the device kept: the
    // in-app server reads the record, and a hub that took the run for on would steer jackpots it refuses.
    const bool nStepEnded = userStage && userStage->comm.sExt.nStep == -1;
    nStep = nStepEnded ? -1 : 0;
    Lib::UserStageClass* part = userStage ? userStage->RoomClass(stageClassLevel) : nullptr;
    if (!part || !part->sState || part->sState->empty()) return;

    auto level = StageKernel::ParseStageState<StageStateLevel>(*part->sState);
    const bool foreign = level && (!gData || level->uid != gData->usr.uInfo.uid);
    if (!level || foreign) {
        // A text that does not read, or another player's, is dropped with the stage's stored jackpot state:
        // the stage opens fresh and the next save writes a sound text in its place.
        if (!level)
            Lib::GlobalData::SendError("stage state of stage " + std::to_string(gameId) + " room class " +
                                       std::to_string(stageClassLevel) + " is not readable: " + level.error());
        currentLevel.reset();
        plotString.clear();
        part->sState.reset();
        const std::string jackpotKey = ClassKey("jackpot");
        if (Lib::UtilPrefs::HasKey(jackpotKey)) Lib::UtilPrefs::RemoveKey(jackpotKey);
        return;
    }
    currentLevel = std::move(level.value());

    const StageStateLevel& lv = *currentLevel;
    if (!lv.gaugestr.empty()) gaugeString = lv.gaugestr;
    if (!nStepEnded) nStep = lv.nstep;
    plotString = lv.ps;
    stageSceneState = lv.cur;
    const bool boosting = Boosting();
    if (Has(lv.cur, SS::Es_FS) && lv.fs) {
        nextState |= SS::Es_FS;
        enumGen = boosting ? EnumGenState::Es_BoFS : EnumGenState::Es_FS;
    } else {
        enumGen = boosting ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    }
    zeroCancelWin = lv.zcw;
    zeroCancelUsed = lv.zcu;
}

// ----- Re-apply to the stage's parts -----

void StageSceneData::ChangeState() {
    if (!currentLevel) {
        ProgressAdd(0.4f);
        // Stage 500 leaves the restore's last share to the multi bonus's import of a saved state; with no
        // state to import, the share is the restore's, or a new player's loading bar would never fill.
        if (gameId == 500) ProgressAdd(0.4f);
    } else if (const auto failed = Guarded([this] {
                   ApplySavedState();
                   return std::optional<std::string>{};
               })) {
        // A restore that fails ends here; the stage plays on from what was applied.
        engine::Log::Exception("stage state restore: " + *failed);
    }
    engine::Transform* skinHolder = skinParent.get();
    engine::GameObject* skin = skinHolder ? skinHolder->gameObject() : nullptr;
    if (gameId != 500 && (!skin || skin->components().size() <= 1)) ProgressAdd(0.4f);
}

void StageSceneData::ApplySavedState() {
    const StageStateLevel& lv = *currentLevel;
    preState = lv.pre;
    stageSceneState = StageKernel::RestoredSceneState(lv.cur);

    bonusSaveState = lv.bs;
    fsState = lv.fs;
    if (lv.ls) arrReelFixed = *lv.ls;
    jackpotTryCount = lv.fc;
    jackpotGaugeLevel = lv.ga;

    const auto copyFs = [this] {
        if (!fsState) return;
        fsCnt = fsState->cnt;
        fsTotalMoney = fsState->co;
        fsMax = fsState->max;
    };
    if (Has(lv.cur, SS::Es_BonusGame)) {
        currentPayRate = Lib::UtilPrefs::GetFloat(ClassKey("currentPayRate"), 0);
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        if (gameId == 500) {
            ProgressAdd(0.2f);
            return;
        }
        if (Has(lv.cur, SS::Es_FS)) {
            copyFs();
            (void)ImportLock();
            EventBag::Invoke(EnumEvent::EvPlay_ImportFS);
        } else {
            SelectSavedGenTable();
            ProgressAdd(0.2f);
        }
        bonusPay = lv.bonusPay;
        EventBag::Invoke(EnumEvent::Ev_ImportBonus);
    } else if (Has(lv.cur, SS::Es_FS)) {
        copyFs();
        ProgressAdd(0.2f);
        (void)ImportLock();
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        EventBag::Trigger(EnumEvent::EvPlay_ImportFS); // the engine resumes the run a frame later
    } else {
        ProgressAdd(0.4f);
        EventBag::Invoke(EnumEvent::Ev_ImportPlot);
        SelectSavedGenTable();
    }
}

void StageSceneData::SelectSavedGenTable() {
    if (Boosting()) {
        SelectBoostGenTable();
        return;
    }
    if (boostLevGenIdx == -1) boostLevGenIdx = LevelRow();
    ChangeGentable(boostLevGenIdx);
}

bool StageSceneData::ImportLock() {
    if (!currentLevel || !currentLevel->lr) return false;
    const Rule& rule = jsonRule_Engine.rule;
    const bool locking = rule.fs.symbol.flag.locking == 1;
    if (lockSymbolList.empty() && !locking) return false;
    int lockSymbol = 0;
    if (!lockSymbolList.empty()) lockSymbol = lockSymbolList[0];
    else if (!jsonRule_Symbol.wildId.empty()) lockSymbol = jsonRule_Symbol.wildId[0];
    else {
        // No symbol to lock with: the window is left as drawn.
        Lib::GlobalData::SendError("no lock symbol: the stage has neither lock symbols nor a wild symbol");
        return false;
    }
    const int symbols = payRule ? static_cast<int>(payRule->symbol.size()) : 0;
    const auto isLock = [this](int c) {
        return std::find(lockSymbolList.begin(), lockSymbolList.end(), c) != lockSymbolList.end();
    };
    const auto top = static_cast<std::size_t>(std::max(rule.ns.reel.top, 0));

    if (rule.bonusFS.type == EnumBonusFSType::Lock) {
        const bool marked = StageKernel::RestoreLockedReels(pReelFirst, *currentLevel->lr, top, static_cast<int>(top),
                                                            lockSymbol, lockSymbolList, symbols);
        // The run's last reel shows symbol 10 below its first cell, where the stage has that symbol.
        if (!pReelFirst.empty() && pReelFirst.back().size() > 1 && symbols > 10) pReelFirst.back()[1] = 10;
        if (!marked) return false;
    } else if (locking) {
        const bool fixed = StageKernel::RestoreHeldCells(
            pReelFirst, arrReelFixed, lockSymbol, lockSymbolList, symbols,
            [&](int /*reel*/, int c) { return c != lockSymbol && !isLock(c); });
        if (!fixed) return false;
    } else {
        return false;
    }
    EventBag::Invoke(EnumEvent::EvRg_InitImportView);
    return true;
}

void StageSceneData::FsResult(bool autoclose, bool sound) {
    spinbarAction |= EnumSpinbarAction::Es_Ns;
    StartCoroutine(StageKernel::ShowFsResult(*this, autoclose, sound, seams.setSoundType, seams.startFsAutoClose));
}

void StageSceneData::FSResultClose() { StageKernel::CloseFsResult(gData.get()); }

// ----- Save -----

void StageSceneData::StateSave() {
    StageKernel::ExportBonusAndPlot(stageSceneState);

    if (!currentLevel) {
        currentLevel.emplace();
        if (gData) currentLevel->uid = gData->usr.uInfo.uid;
    }
    StageStateLevel& lv = *currentLevel;
    StageKernel::FillSavedState(*this, lv, boostLevGenIdx);

    const RuleItem& base = baseRule ? *baseRule : jsonRule_Engine.rule.ns;
    const bool locking = base.symbol.flag.locking == 1;
    if (locking && Lib::HasFlag(reelState, EnumReelState::Es_Locking)) lv.ls = arrReelFixed;

    if (Has(stageSceneState, SS::Es_FS) || Has(nextState, SS::Es_FS)) {
        if (!fsState) fsState.emplace();
        *fsState = FreeSpinState{fsCnt, fsMax, fsTotalMoney};
        lv.cur |= SS::Es_FS;
        lv.fs = fsState;
        if (locking || jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Lock) {
            exportLockTable.assign(lockedReel.size(), false);
            const ReelOption& reel = base.reel;
            // Every reel but the last is marked when a visible cell holds a lock (0 or 11).
            for (std::size_t r = 0; r + 1 < exportLockTable.size() && r < arrReelFixed.size(); ++r) {
                const int visible = r < reel.stripSlotCnt.size() ? reel.stripSlotCnt[r] : 0;
                for (int c = reel.top; c < reel.top + visible; ++c) {
                    const auto cell = static_cast<std::size_t>(c < 0 ? 0 : c);
                    if (cell < arrReelFixed[r].size() && (arrReelFixed[r][cell] == 0 || arrReelFixed[r][cell] == 11))
                        exportLockTable[r] = true;
                }
            }
            lv.lr = exportLockTable;
        }
    }
    if (Has(stageSceneState, SS::Es_BonusGame)) lv.bs = bonusSaveState;
    else bonusSaveState.reset();
    lv.fc = jackpotTryCount;
    lv.ga = jackpotGaugeLevel;
}

void StageSceneData::WriteStateText() {
    Lib::UserStageClass* part = userStage ? userStage->RoomClass(stageClassLevel) : nullptr;
    if (!part || !currentLevel) {
        engine::Log::Error("stage state save of stage " + std::to_string(gameId) + ": no stage record");
        return;
    }
    const std::int64_t ver = Lib::UtilTime::TimeVer();
    userStage->comm.ver = ver;
    part->ver = ver;
    StageKernel::StoreStageStateText(*currentLevel, part->sState);
}

void StageSceneData::SaveAndUpload() {
    StateSave();
    WriteStateText();
    StageKernel::UploadState(gameId, stageClassLevel, uLocClass);
}

void StageSceneData::Ev_SaveStateLocal() {
    StateSave();
    WriteStateText();
}

void StageSceneData::SaveSettledSpin() {
    if (!keepSettledSpins || !gData) return;
    // The state text is the one the cycle's end has just written.
    Lib::KeepOnDevice(gData.get());
}

void StageSceneData::Ev_SaveState() {
    StageKernel::SaveOnce(isSaving, [this] { SaveAndUpload(); });
}

void StageSceneData::Ev_SaveSpinState() { Ev_SaveState(); }

void StageSceneData::Ev_SaveStateNow() {
    SaveAndUpload();
    (void)platform::Preferences::Current().Save();
}

void StageSceneData::Ev_LoadState() {
    if (gData) betLevel = gData->betLevel;
    ChangeState();
}

void StageSceneData::SendSaveData(const std::string& jsonstr) {
    if (!gData) return;
    gData->uDataString = jsonstr;
    gData->actID = 11000;
    EventBag::Invoke(EnumEvent::EvNet_Send);
}

} // namespace Tarvo::StageScene
