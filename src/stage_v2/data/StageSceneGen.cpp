// Generation tables and level cycling: which table is active for the current mode, and how a level row
// moves from table to table after its number of winning spins. Every switch announces EvGn_ChangeData so
// the generator takes the new references.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "stage_kernel/info/StageTables.h"
#include "stage_v2/data/StageModelNames.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

namespace {

// Returns a copy, or a default-constructed value for a negative or too large index, so callers can
// pass lookup results without checking them first.
template <class T>
T At(const std::vector<T>& list, int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return T{};
    return list[static_cast<std::size_t>(i)];
}

template <class T>
bool Inside(const std::vector<T>& list, int i) {
    // The sign is tested before the cast, because a negative int would turn into a huge unsigned
    // value.
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

int Entry(const std::vector<int>& row, int i) { return Inside(row, i) ? row[static_cast<std::size_t>(i)] : 0; }

const std::vector<int>& RowOf(const std::vector<std::vector<int>>& rows, int i) {
    // The empty row is static so that the returned reference stays valid after the call. A
    // reference to a real row lasts only as long as the caller's table is left unchanged.
    static const std::vector<int> empty;
    return Inside(rows, i) ? rows[static_cast<std::size_t>(i)] : empty;
}

// Wraps at the end: in a row of 3, position 2 goes to 0. An empty row gives 0, which also avoids a
// modulo by zero.
int NextIndex(int index, std::size_t size) { return size == 0 ? 0 : (index + 1) % static_cast<int>(size); }

} // namespace

void StageSceneData::RebuildNsTables(const std::vector<IntGridRef>& tables) {
    StageKernel::RebuildNsTables(*this, tables);
}

void StageSceneData::RebuildFsTables(const std::vector<IntGridRef>& tables) {
    GenTables::Derived d = GenTables::Derive(tables, reelCount, jsonRule_Engine.rule.ns.gen.firstSymbolCnt);
    // With the Select type each table belongs to one option, so the full set is kept in the
    // bySelect lists and the working lists hold just one option at a time. SetFS later swaps in
    // the chosen one.
    if (jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select) {
        genTableFSSelect = tables;
        arrDivFirstFSbySelect = std::move(d.divFirst);
        arrDivSecondFSBySelect = std::move(d.divSecond);
        arrSymbolListFirstFSbySelect = std::move(d.symbolListFirst);
        genDivFirstFSBySelect = std::move(d.genDiv);
        genSymbolListFirstFSBySelect = std::move(d.genSymbolList);
        // Option 0 until the chosen option is taken at free-spin start.
        genTableFS = {At(genTableFSSelect, 0)};
        arrDivFirstFSbyBLev = {At(arrDivFirstFSbySelect, 0)};
        arrDivSecondFSByBLev = {At(arrDivSecondFSBySelect, 0)};
        arrSymbolListFirstFSbyBLev = {At(arrSymbolListFirstFSbySelect, 0)};
        genDivFirstFSByBLev = {At(genDivFirstFSBySelect, 0)};
        genSymbolListFirstFSByBLev = {At(genSymbolListFirstFSBySelect, 0)};
        return;
    }
    StageKernel::RebuildFsTables(*this, tables);
}

bool StageSceneData::InFreeSpins() const {
    // The state flag is required in both cases: neither remaining spins nor a pending retrigger
    // counts without it.
    if (!Lib::UtilEnum::HasState(enumStageState, EnumStageSceneState::Es_FS)) return false;
    // A retrigger on the last free spin adds its spins only when its presentation plays, after the
    // next spin is drawn: that draw is still a free spin, from the free-spin tables.
    const bool retriggerPending = Lib::HasFlag(hitState, EnumStageHitState::Es_Retrigger) &&
                                  Lib::HasFlag(hitState, EnumStageHitState::Es_ScatterCurrent);
    // With fsCnt at 0 the result is still true while both the retrigger and current-scatter flags
    // are set.
    return fsCnt >= 1 || retriggerPending;
}

void StageSceneData::SetBoost() {
    const bool boosting = Usr().uExt.boCnt >= 1;
    const bool fs = InFreeSpins();
    if (boosting) enumGen = fs ? EnumGenState::Es_BoFS : EnumGenState::Es_BoNS;
    else enumGen = fs ? EnumGenState::Es_FS : EnumGenState::Es_NS;
}

// Refreshes enumGen and lookupIdx and returns the previous lookupIdx, which SetGenData compares to
// detect a change. While a boost is running the index is left as it was.
int StageSceneData::SetBoostLev() {
    const int old = lookupIdx;
    SetBoost();
    if (Usr().uExt.boCnt < 1) lookupIdx = SetLookUp();
    return old;
}

int StageSceneData::SetLookUp() const {
    const int p = Usr().uInfo.boPoint;
    const int n = static_cast<int>(genLookUp.size());
    if (p < 0 || n <= 1) return 0;
    const auto& points = gData->boostPoint;
    // The first threshold strictly below the points decides, and an earlier one gives a higher
    // index. With 4 lookup entries, thresholds 100, 50, 20 and 60 points, the second matches and
    // the result is 4 - 2 = 2. Exactly 50 points passes on to the third and gives 1; no match
    // gives 0.
    for (int i = 1; i < n; ++i)
        if (Inside(points, i - 1) && points[static_cast<std::size_t>(i - 1)] < p) return n - i;
    return 0;
}

int StageSceneData::LevelRow() const {
    // With levFirst set, boostIdx is itself the row number; otherwise lookupIdx goes through
    // genLookUp, and an index outside that list gives row 0.
    if (levFirst) return boostIdx;
    return At(genLookUp, lookupIdx);
}

// The index is taken by reference, so both the reset and the skipping of zero entries are written
// back to the caller's stored position. In a row 0, 0, 5, position 0 ends up at 2.
void StageSceneData::ChangeLevGen(const std::vector<int>& row, int& index) {
    if (!row.empty()) {
        if (!Inside(row, index)) {
            engine::Log::Warning("level position " + std::to_string(index) + " outside its row, starting at 0");
            index = 0;
        }
        // A row of zeros still ends: after 19 advances its table is used.
        for (int k = 0; k < 19 && row[static_cast<std::size_t>(index)] == 0; ++k) index = NextIndex(index, row.size());
    }
    // The position in the row is also the table number. For an empty row it is passed on
    // unchanged.
    ChangeGentable(index);
}

void StageSceneData::ChangeGentable(int blev) { StageKernel::ChangeGentable<StageModelNames>(*this, blev); }

void StageSceneData::SetGenData() {
    if (levFirst) {
        SetGenDataNew();
        return;
    }
    // Without tables it returns before SetBoostLev, so the mode and the lookup index keep their
    // values too.
    if (genTable.empty()) return;
    // The old index has to be taken from this call, since lookupIdx may already be new when it
    // returns.
    const int old = SetBoostLev();
    const bool changed = lookupIdx != old;
    if (changed) {
        int target = 0;
        const std::vector<int>* row = nullptr;
        if (enumGen == EnumGenState::Es_BoNS) {
            target = static_cast<int>(gen_lev.size()) - 1;
            row = &RowOf(gen_lev, target);
        } else {
            target = At(genLookUp, lookupIdx);
            row = &RowOf(gen_lev, target);
        }
        // The row number is also used as the starting position in that row. Row 2 with three
        // entries starts at 2; with only two entries the present position is kept.
        if (Inside(*row, target)) genLevIdx = target;
        boostGenHitCnt = 0;
        // The base hit values come from their own lookup, so their row can differ from the level
        // row picked above.
        const int baseRow = At(baseLookup, lookupIdx);
        gen_base = At(nsHitBaseNor, baseRow);
        nsHitBaseCnt = At(nsHitBaseCntNor, baseRow);
    }
    AdvanceGenLevel(RowOf(gen_lev, At(genLookUp, lookupIdx)), changed);
}

// Follows the same steps as SetGenData, but uses boostIdx directly as the row number for both the
// levels and the base hit values, with no lookup lists in between.
void StageSceneData::SetGenDataNew() {
    if (genTable.empty()) return;
    const int old = boostIdx;
    SetBoostLevNew();
    const bool changed = boostIdx != old;
    if (changed) {
        const int target = enumGen == EnumGenState::Es_BoNS ? static_cast<int>(gen_lev.size()) - 1 : boostIdx;
        if (Inside(RowOf(gen_lev, target), target)) genLevIdx = target;
        boostGenHitCnt = 0;
        gen_base = At(nsHitBaseNor, boostIdx);
        nsHitBaseCnt = At(nsHitBaseCntNor, boostIdx);
        // The zero-cancel counters restart only on a change back to index 0; moves between other
        // indexes keep them.
        if (boostIdx == 0) {
            zeroCancelUsed = 0;
            zeroCancelWin = 0;
        }
    }
    AdvanceGenLevel(RowOf(gen_lev, boostIdx), changed);
}

// After a table choice: the normal-spin level row moves on once its count is reached (or the choice
// changed), a free-spin row once its count is passed; boosted normal spins take the boost table.
void StageSceneData::AdvanceGenLevel(const std::vector<int>& nsRow, bool changed) {
    engine::Log::Info("set gendata " + std::to_string(static_cast<int>(enumGen)) + " " + std::to_string(genLevIdx));
    switch (enumGen) {
    case EnumGenState::Es_NS:
        // An unchanged choice stays on its table while the count is below the entry. With a row 3,
        // 0, 2 at position 0, two hits return here; the third moves to position 1, and
        // ChangeLevGen then skips the zero to reach 2.
        if (!changed && boostGenHitCnt < Entry(nsRow, genLevIdx)) return;
        // A changed choice can arrive with a count of 0. If its entry is above 0 the position
        // stays, yet ChangeLevGen still runs so that the table of the new row's position is taken.
        if (boostGenHitCnt >= Entry(nsRow, genLevIdx)) {
            genLevIdx = NextIndex(genLevIdx, nsRow.size());
            boostGenHitCnt = 0;
        }
        ChangeLevGen(nsRow, genLevIdx);
        break;
    case EnumGenState::Es_BoNS: SelectBoostGenTable(); break;
    case EnumGenState::Es_FS:
    case EnumGenState::Es_BoFS:
        // A free-spin table stays until its count is passed, not reached.
        if (Entry(gen_fslev, fsGenLevIdx) >= fsGenHitCnt) return;
        fsGenLevIdx = NextIndex(fsGenLevIdx, gen_fslev.size());
        fsGenHitCnt = 0;
        ChangeLevGen(gen_fslev, fsGenLevIdx);
        break;
    }
}

void StageSceneData::SetNS() {
    baseRule = &jsonRule_Engine.rule.ns;
    payRule = &jsonRule_Pay.payNS;
    // During a boost the boost table is taken and genLevIdx is not touched, so the level row can
    // resume from the same position afterwards.
    if (Usr().uExt.boCnt >= 1) {
        enumGen = EnumGenState::Es_BoNS;
        SelectBoostGenTable();
        engine::Log::Info("change ns table");
        return;
    }
    enumGen = EnumGenState::Es_NS;
    const std::vector<int> row = RowOf(gen_lev, LevelRow());
    // Passing genLevIdx itself lets a skipped zero entry move the stored position, not just the
    // table used now.
    ChangeLevGen(row, genLevIdx);
    engine::Log::Info("change ns table " + std::to_string(genLevIdx));
}

void StageSceneData::SetFS() {
    baseRule = &jsonRule_Engine.rule.fs;
    payRule = &jsonRule_Pay.PayFS();
    // A selectedFs outside the option list leaves the working tables as they are, for example on
    // option 0 from RebuildFsTables.
    if (jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select && Inside(genTableFSSelect, selectedFs)) {
        const auto o = static_cast<std::size_t>(selectedFs);
        // The derived lists and genTableFS must switch to the same option together, and before
        // ChangeLevGen below picks a table.
        arrDivFirstFSbyBLev = {At(arrDivFirstFSbySelect, selectedFs)};
        arrDivSecondFSByBLev = {At(arrDivSecondFSBySelect, selectedFs)};
        arrSymbolListFirstFSbyBLev = {At(arrSymbolListFirstFSbySelect, selectedFs)};
        genDivFirstFSByBLev = {At(genDivFirstFSBySelect, selectedFs)};
        genSymbolListFirstFSByBLev = {At(genSymbolListFirstFSBySelect, selectedFs)};
        genTableFS = {genTableFSSelect[o]};
    }
    const std::vector<int> row = gen_fslev;
    ChangeLevGen(row, fsGenLevIdx);
    engine::Log::Info("change ns table " + std::to_string(fsGenLevIdx));
}

} // namespace Tarvo::StageScene_v2
