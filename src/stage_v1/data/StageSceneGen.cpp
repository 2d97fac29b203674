// Generation tables and level cycling of an engine-v1 stage: which level the generator draws from in the
// current mode, how a level list moves on after its winning spins, the boost-level bag, and the switch of
// one level's tables into the tables in force. Every switch announces EvGn_ChangeData so the generator
// takes the new tables at once.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_kernel/info/StageTables.h"
#include "stage_v1/data/StageModelNames.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

namespace {

template <class T>
bool Inside(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

template <class T>
T At(const std::vector<T>& list, int i) {
    return Inside(list, i) ? list[static_cast<std::size_t>(i)] : T{};
}

const std::vector<int>& RowOf(const std::vector<std::vector<int>>& rows, int i) {
    static const std::vector<int> empty;
    return Inside(rows, i) ? rows[static_cast<std::size_t>(i)] : empty;
}

int Entry(const std::vector<int>& row, int i) { return At(row, i); }

// Advance with wrap-around; a failure of its own is reported and leaves the index.
int Advance(int index, std::size_t size) {
    if (size == 0) {
        Lib::GlobalData::SendError("array index indrease fail, length 0, index " + std::to_string(index));
        return index;
    }
    return (index + 1) % static_cast<int>(size);
}

// Moves the index to `to` within a row of `size` entries; a position outside it is reported and the
// index stays.
void MoveTo(int& index, int to, std::size_t size) {
    if (to < 0 || static_cast<std::size_t>(to) >= size) {
        Lib::GlobalData::SendError("array index change " + std::to_string(index) + " to " + std::to_string(to) +
                                   " fail, length " + std::to_string(size));
        return;
    }
    index = to;
}

} // namespace

int StageSceneData::BoostSpins() const { return gData ? gData->usr.uExt.boCnt : 0; }

void StageSceneData::SetBoost() {
    const bool fs = Lib::HasFlag(stageSceneState, EnumStageSceneState::Es_FS);
    if (BoostSpins() >= 1) enumGen = fs && fsCnt >= 1 ? EnumGenState::Es_BoFS : EnumGenState::Es_BoNS;
    else enumGen = fs && fsCnt > 0 ? EnumGenState::Es_FS : EnumGenState::Es_NS;
}

int StageSceneData::SetBoostLev() {
    const int old = lookupIdx;
    SetBoost();
    if (BoostSpins() < 1) lookupIdx = SetLookUp();
    return old;
}

int StageSceneData::SetLookUp() const {
    const int p = gData ? gData->usr.uInfo.boPoint : 0;
    if (p < 0 || !gData) return 0;
    const int n = static_cast<int>(genLookUp.size());
    const auto& points = gData->boostPoint;
    // Thresholds in descending order: a threshold reached exactly is not passed.
    for (int k = n - 1; k >= 1; --k)
        if (Inside(points, n - 1 - k) && points[static_cast<std::size_t>(n - 1 - k)] < p) return k;
    return 0;
}

void StageSceneData::SetGenData() {
    if (levFirst) {
        SetGenDataNew();
        return;
    }
    if (genTable.empty()) return;
    const int old = SetBoostLev();
    const bool changed = lookupIdx != old;
    if (changed) {
        const int row = At(genLookUp, lookupIdx);
        MoveTo(boostLevGenIdx, row, RowOf(boostLevGen, row).size());
        boostGenHitCnt = 0;
        const int base = At(baseLookup, lookupIdx);
        nsHitBase = At(nsHitBaseNor, base);
        nsHitBaseCnt = At(nsHitBaseCntNor, base);
    }
    StepLevel(RowOf(boostLevGen, At(genLookUp, lookupIdx)), changed);
}

void StageSceneData::SetGenDataNew() {
    if (genTable.empty()) return;
    const int old = boostIdx;
    SetBoostLevNew();
    const bool changed = boostIdx != old;
    if (changed) {
        MoveTo(boostLevGenIdx, boostIdx, RowOf(boostLevGen, boostIdx).size());
        boostGenHitCnt = 0;
        nsHitBase = At(nsHitBaseNor, boostIdx);
        nsHitBaseCnt = At(nsHitBaseCntNor, boostIdx);
        if (boostIdx == 0) zeroCancelUsed = zeroCancelWin = 0;
    }
    engine::Log::Info("set gendata " + std::to_string(static_cast<int>(enumGen)) + " " +
                      std::to_string(boostLevGenIdx));
    StepLevel(RowOf(boostLevGen, boostIdx), changed);
}

void StageSceneData::StepLevel(const std::vector<int>& row, bool changed) {
    switch (enumGen) {
    case EnumGenState::Es_NS:
        // A normal-spin level lasts exactly its entry of winning spins.
        if (!changed && boostGenHitCnt < Entry(row, boostLevGenIdx)) return;
        if (boostGenHitCnt >= Entry(row, boostLevGenIdx)) {
            boostLevGenIdx = Advance(boostLevGenIdx, row.size());
            boostGenHitCnt = 0;
        }
        ChangeLevGen(row, boostLevGenIdx);
        return;
    case EnumGenState::Es_BoNS: SelectBoostGenTable(); return;
    case EnumGenState::Es_FS:
    case EnumGenState::Es_BoFS:
        // A free-spin level lasts one winning spin more than its entry.
        if (fsGenHitCnt <= Entry(fsLevGen, fsLevGenIdx)) return;
        fsLevGenIdx = Advance(fsLevGenIdx, fsLevGen.size());
        fsGenHitCnt = 0;
        ChangeLevGen(fsLevGen, fsLevGenIdx);
        return;
    }
}

void StageSceneData::ChangeLevGen(const std::vector<int>& levels, int& index) {
    // Zero entries are skipped; a list of zeros ends after 19 steps wherever the walk is.
    for (int k = 0; k < 19 && Inside(levels, index) && levels[static_cast<std::size_t>(index)] == 0; ++k)
        index = Advance(index, levels.size());
    ChangeGentable(index);
}

void StageSceneData::ChangeGentable(int level) { StageKernel::ChangeGentable<StageModelNames>(*this, level); }

void StageSceneData::ChangeGentable_old(int level) {
    arrSymbolListFirstNS = StageKernel::LevelTableEntry(arrSymbolListFirstbyBLev, level);
    arrDivFirstNS = StageKernel::LevelTableEntry(arrDivFirstbyBLev, level);
    genDivFirst = StageKernel::LevelTableEntry(genDivFirstByBLev, level);
    genSymbolListFirst = StageKernel::LevelTableEntry(genSymbolListFirstByBLev, level);
    currentGenTable = StageKernel::LevelTableEntry(genTable, level);
    arrSymbolListSecondNS = arrSymbolListFirstNS;
    arrDivSecondNS = StageKernel::LevelTableEntry(arrDivSecondByBLev, level);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_ChangeData);
}

void StageSceneData::SetBoGenSel() { StageKernel::SetBoGenSel(*this); }

void StageSceneData::SelectBoostGenTable() {
    const auto level = StageKernel::TakeBoostLevel(*this);
    if (!level) {
        // No level of the room class goes into the bag: the tables in force stay.
        engine::Log::Warning("boost level bag of room class " + std::to_string(stageClassLevel) + " is empty");
        return;
    }
    ChangeGentable(*level);
}

void StageSceneData::SetNS() {
    baseRule = &jsonRule_Engine.rule.ns;
    payRule = &jsonRule_Pay.payNS;
    enumGen = BoostSpins() >= 1 ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    if (enumGen == EnumGenState::Es_BoNS) {
        SelectBoostGenTable();
        return;
    }
    const int row = levFirst ? boostIdx : At(genLookUp, lookupIdx);
    ChangeLevGen(RowOf(boostLevGen, row), boostLevGenIdx);
}

void StageSceneData::SetFS() {
    baseRule = &jsonRule_Engine.rule.fs;
    payRule = &jsonRule_Pay.PayFS();
    ChangeLevGen(fsLevGen, fsLevGenIdx);
}

void StageSceneData::ChangeBoostGenIndex() {
    if (arrSymbolListFirstBoost.empty()) return;
    if (boostGenIndex.empty()) {
        for (int k = 0; k < boostGenNextCnt; ++k)
            for (int t = 0; t < static_cast<int>(arrSymbolListFirstBoost.size()); ++t) boostGenIndex.push_back(t);
        for (std::size_t i = boostGenIndex.size(); i > 1; --i)
            std::swap(boostGenIndex[i - 1],
                      boostGenIndex[static_cast<std::size_t>(boRnd.Next(0, static_cast<int>(i)))]);
    }
    const int t = boostGenIndex.front();
    boostGenIndex.erase(boostGenIndex.begin());
    arrSymbolListFirstNS = StageKernel::LevelTableEntry(arrSymbolListFirstBoost, t);
    arrDivFirstNS = StageKernel::LevelTableEntry(arrDivFirstBoost, t);
    currentGenTable = StageKernel::LevelTableEntry(boostGenTable, t);
    arrSymbolListSecondNS = arrSymbolListFirstNS;
    arrDivSecondNS = arrDivFirstNS ? std::make_shared<IntRow>(*arrDivFirstNS) : nullptr;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_ChangeData);
}

} // namespace Tarvo::StageScene
