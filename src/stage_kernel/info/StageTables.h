#pragma once
// What both engines' start-up parses build alike from the rules and the stage info: the per-level tables
// derived from a list of generation tables, the result lists kept per reel, and the symbol scan that
// finds the collect, change and expand symbols.

#include <cstddef>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include <algorithm>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/containers/IntArray2D.h"
#include "core/events/EventBag.h"
#include "engine/base/Log.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/info/StageInfoSection.h"
#include "stage_kernel/records/JsonRule_Engine.h"
#include "stage_kernel/records/RuleEnums.h"
#include "stage_kernel/records/StageEnums.h"

namespace Tarvo::StageKernel {

// A mode's result buffers from its reel rule, one per reel: the drawn window with its hidden cells and
// its copy for scoring, the visible result and `last` (where the mode keeps the last spin's symbols; none
// when null), all zero; the strips and their lengths empty.
inline void SizeResultBuffers(const ReelOption& reel, std::vector<std::vector<int>>& first,
                              std::vector<std::vector<int>>& firstHit, std::vector<std::vector<int>>& result,
                              std::vector<std::vector<int>>& second, std::vector<int>& slotCnt,
                              std::vector<std::vector<int>>* last) {
    const auto cells = [](int n) { return static_cast<std::size_t>(n < 0 ? 0 : n); };
    const std::size_t reels = reel.slotCnt.size();
    first.assign(reels, {});
    firstHit.assign(reels, {});
    result.assign(reels, {});
    second.assign(reels, {});
    slotCnt.assign(reels, 0);
    if (last) last->assign(reels, {});
    for (std::size_t i = 0; i < reels; ++i) {
        const int visible = i < reel.stripSlotCnt.size() ? reel.stripSlotCnt[i] : 0;
        const std::size_t window = cells(reel.top + reel.bottom + visible);
        first[i].assign(window, 0);
        firstHit[i].assign(window, 0);
        result[i].assign(cells(visible), 0);
        if (last) (*last)[i].assign(cells(visible), 0);
    }
}

// The free-spin first draw, per reel of the free-spin rule: the weights, their total and the bag of every
// symbol id, ascending, as often as its weight, then each of the reel's `extra` ids once (not counted in
// the total). The second draw shares them.
template <class Hub>
void BuildFsFirstDraw(Hub& h, const std::vector<Lib::IntArray2D>& extra) {
    const auto rowOf = [](const std::vector<Lib::IntArray2D>& rows, std::size_t i) {
        return i < rows.size() ? rows[i].col.value_or(IntRow{}) : IntRow{};
    };
    const auto& fs = h.jsonRule_Engine.rule.fs;
    const std::size_t reels = fs.reel.slotCnt.size();
    h.fsGenTable = std::make_shared<std::vector<IntRow>>(reels);
    h.arrDivFirstFS = std::make_shared<IntRow>(reels, 0);
    h.arrSymbolListFirstFS = std::make_shared<std::vector<IntRow>>(reels);
    for (std::size_t i = 0; i < reels; ++i) {
        const IntRow weights = rowOf(fs.gen.firstSymbolCnt, i);
        (*h.fsGenTable)[i] = weights;
        (*h.arrDivFirstFS)[i] = std::accumulate(weights.begin(), weights.end(), 0);
        IntRow bag = GenTables::Expand(weights);
        const IntRow more = rowOf(extra, i);
        bag.insert(bag.end(), more.begin(), more.end());
        (*h.arrSymbolListFirstFS)[i] = std::move(bag);
    }
    h.arrSymbolListSecondFS = h.arrSymbolListFirstFS;
    h.arrDivSecondFS = h.arrDivFirstFS;
}

// The reels' lock flags all off (and the expand flags, where the free spins expand reels), then the stage
// info read and the pays checked as it left them; the first refusal is the stage's start error.
template <class Hub>
[[nodiscard]] std::optional<StageParseError> ClearReelFlagsAndReadInfo(Hub& h) {
    const auto reels = static_cast<std::size_t>(h.reelCount < 0 ? 0 : h.reelCount);
    h.lockedReel.assign(reels, false);
    if (h.jsonRule_Engine.rule.bonusFS.type == EnumBonusFSType::Expand) {
        h.expandReel.assign(reels, false);
        h.expandReelCurrent.assign(reels, false);
    }
    if (auto err = h.InitExternal()) {
        h.startError = err;
        return err;
    }
    if (auto bad = h.CheckPays()) {
        h.startError = bad;
        return bad;
    }
    return std::nullopt;
}

// The held cells of `heldReels` reels, none held: -1 in every cell of each reel's window, a reel the rule
// does not have left empty.
inline void SizeHeldCells(const ReelOption& reel, std::size_t heldReels, std::vector<std::vector<int>>& held) {
    held.assign(heldReels, {});
    for (std::size_t i = 0; i < reel.slotCnt.size() && i < heldReels; ++i) {
        const int window = reel.top + reel.bottom + (i < reel.stripSlotCnt.size() ? reel.stripSlotCnt[i] : 0);
        held[i].assign(static_cast<std::size_t>(window < 0 ? 0 : window), -1);
    }
}

// The per-reel result lists of the trigger symbols, of this spin and in force, and of every play, one
// empty list per reel.
template <class Hub>
void SizeResultLists(Hub& h) {
    const auto perReel = [&h] {
        return typename Hub::Grid(static_cast<std::size_t>(h.reelCount < 0 ? 0 : h.reelCount));
    };
    h.resultBonus = perReel();
    h.resultScatter = perReel();
    h.resultJackpot = perReel();
    h.resultBonusCurrent = perReel();
    h.resultScatterCurrent = perReel();
    h.resultJackpotCurrent = perReel();
    h.allPlayData = perReel();
}

// The normal-spin levels: the tables and their derived structures (urns empty).
template <class Hub>
void RebuildNsTables(Hub& h, const std::vector<IntGridRef>& tables) {
    h.genTable = tables;
    GenTables::Derived d = GenTables::Derive(tables, h.reelCount, h.jsonRule_Engine.rule.ns.gen.firstSymbolCnt);
    h.arrDivFirstbyBLev = std::move(d.divFirst);
    h.arrDivSecondByBLev = std::move(d.divSecond);
    h.arrSymbolListFirstbyBLev = std::move(d.symbolListFirst);
    h.genDivFirstByBLev = std::move(d.genDiv);
    h.genSymbolListFirstByBLev = std::move(d.genSymbolList);
}

// The free-spin levels, sized from the normal-spin rule as the normal ones are.
template <class Hub>
void RebuildFsTables(Hub& h, const std::vector<IntGridRef>& tables) {
    h.genTableFS = tables;
    GenTables::Derived d = GenTables::Derive(tables, h.reelCount, h.jsonRule_Engine.rule.ns.gen.firstSymbolCnt);
    h.arrDivFirstFSbyBLev = std::move(d.divFirst);
    h.arrDivSecondFSByBLev = std::move(d.divSecond);
    h.arrSymbolListFirstFSbyBLev = std::move(d.symbolListFirst);
    h.genDivFirstFSByBLev = std::move(d.genDiv);
    h.genSymbolListFirstFSByBLev = std::move(d.genSymbolList);
}

// Collect symbols get their result lists (one list per reel), change symbols their list and the stage's
// change flag, and the last expand symbol is the stage's. `byId` keys a symbol by its rule's id, else by
// its place in the list.
template <class Hub, class SymbolType>
void ScanSymbols(Hub& h, bool& changeSymbol, bool byId) {
    auto& sym = h.jsonRule_Symbol;
    const auto perReel = [&h] {
        return typename Hub::Grid(static_cast<std::size_t>(h.reelCount < 0 ? 0 : h.reelCount));
    };
    for (std::size_t i = 0; i < sym.symbols.size(); ++i) {
        const auto& s = sym.symbols[i];
        const int k = byId ? s.id : static_cast<int>(i);
        if (Lib::HasFlag(s.type, SymbolType::Collect)) {
            sym.collectId.push_back(k);
            if (!h.resultCollect.count(k)) {
                h.resultCollect[k] = perReel();
                h.resultCollectCurrent[k] = perReel();
                h.resultCollectSlots[k] = {};
            }
        }
        if (Lib::HasFlag(s.type, SymbolType::Change)) {
            changeSymbol = true;
            h.changeSymbolList.push_back(k);
        }
        if (Lib::HasFlag(s.type, SymbolType::Expand)) h.expandSymbolId = k;
    }
}

// The stage's switches its start-up reads off the rules and the symbols, under the engine's own names.
struct StageSwitches {
    bool& fastSpin;
    bool& changeSymbol;
    bool& jackpot;
    bool& bonus;
    bool& scatter;
    bool& collect;
    bool fastNextSpin;
    bool plotBonus;
};

// The symbol scan, then the parts the stage's symbols call for started (the bonus, jackpot and scatter
// parts where the rules name their symbol, the respin part always), their switches set on the way.
template <class Hub, class SymbolType>
void StartSymbolParts(Hub& h, const StageSwitches& on, bool byId) {
    ScanSymbols<Hub, SymbolType>(h, on.changeSymbol, byId);
    const auto& sym = h.jsonRule_Symbol;
    if (sym.bonusId >= 0) {
        on.bonus = true;
        if (auto* part = h.bonus.get()) part->Init();
    }
    if (!sym.jackpotId.empty()) {
        on.jackpot = true;
        if (auto* part = h.jackpot.get()) part->Init();
    }
    if (sym.scatterId >= 0) {
        on.scatter = true;
        if (auto* part = h.scatter.get()) part->Init();
    }
    if (auto* part = h.respin.get()) part->Init();
    if (!sym.collectId.empty()) on.collect = true;
}

// The option word's bit of every switch that is on, added to `state`.
inline void AddStageOptions(EnumStageOption& state, const StageSwitches& on) {
    using O = EnumStageOption;
    const std::pair<bool, O> options[] = {
        {on.fastSpin, O::Eo_FastSpin},         {on.changeSymbol, O::Eo_ChangeSymbol},
        {on.jackpot, O::Eo_Jackpot},           {on.bonus, O::Eo_Bonus},
        {on.scatter, O::Eo_Scatter},           {on.collect, O::Eo_Collect},
        {on.fastNextSpin, O::Eo_FastNextSpin}, {on.plotBonus, O::Eo_PlotBonus},
    };
    for (const auto& [set, bit] : options)
        if (set) state |= bit;
}

// Entry `i` of a level's structures; an index past the list takes the last level, as the weights in force
// do, so the generator never reads a table that is not there.
template <class T>
T LevelTableEntry(const std::vector<T>& list, int i) {
    if (list.empty()) return T{};
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) {
        engine::Log::Warning("generation table " + std::to_string(i) + " not in a list of " +
                             std::to_string(list.size()));
        return list[i < 0 ? 0 : list.size() - 1];
    }
    return list[static_cast<std::size_t>(i)];
}

// The switch of one level's tables into the tables in force, by the generation state; the generator
// takes them at once (EvGn_ChangeData).
template <class Names>
void ChangeGentable(typename Names::Hub& h, int level) {
    using Gen = decltype(h.enumGen);
    const auto clamped = [level](const auto& tables) {
        return tables[std::min<std::size_t>(static_cast<std::size_t>(level < 0 ? 0 : level), tables.size() - 1)];
    };
    if (h.enumGen == Gen::Es_FS || h.enumGen == Gen::Es_BoFS) {
        h.arrSymbolListFirstFS = LevelTableEntry(h.arrSymbolListFirstFSbyBLev, level);
        h.arrDivFirstFS = LevelTableEntry(h.arrDivFirstFSbyBLev, level);
        h.genDivFirst = LevelTableEntry(h.genDivFirstFSByBLev, level);
        h.genSymbolListFirst = LevelTableEntry(h.genSymbolListFirstFSByBLev, level);
        if (!h.genTableFS.empty()) h.currentGenTable = clamped(h.genTableFS);
    } else {
        h.arrSymbolListFirstNS = LevelTableEntry(h.arrSymbolListFirstbyBLev, level);
        h.arrDivFirstNS = LevelTableEntry(h.arrDivFirstbyBLev, level);
        h.genDivFirst = LevelTableEntry(h.genDivFirstByBLev, level);
        h.genSymbolListFirst = LevelTableEntry(h.genSymbolListFirstByBLev, level);
        if (!h.genTable.empty()) h.currentGenTable = clamped(h.genTable);
    }
    h.arrSymbolListSecondNS = h.arrSymbolListFirstNS;
    h.arrDivSecondNS = LevelTableEntry(h.arrDivSecondByBLev, h.enumGen == Gen::Es_BoNS ? level : Names::LevGenIdx(h));
    h.arrSymbolListSecondFS = h.arrSymbolListFirstFS;
    h.arrDivSecondFS = LevelTableEntry(h.arrDivSecondFSByBLev, Names::FsLevGenIdx(h));
    Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_ChangeData);
}

// The boost-level bag: each level of the room class's row as often as its count.
template <class Hub>
void SetBoGenSel(Hub& h) {
    h.boGenSel.clear();
    const auto rc = static_cast<std::size_t>(h.stageClassLevel < 0 ? 0 : h.stageClassLevel);
    if (rc >= h.boGenSelRef.size()) return;
    const std::vector<int>& counts = h.boGenSelRef[rc];
    for (std::size_t level = 0; level < counts.size(); ++level)
        h.boGenSel.insert(h.boGenSel.end(), static_cast<std::size_t>(std::max(counts[level], 0)),
                          static_cast<int>(level));
}

// The next boost level, drawn out of the bag (filled again from the room class's row when empty); none
// while the row puts no level into the bag.
template <class Hub>
[[nodiscard]] std::optional<int> TakeBoostLevel(Hub& h) {
    if (h.boGenSel.empty()) h.SetBoGenSel();
    if (h.boGenSel.empty()) return std::nullopt;
    const int at = h.boRnd.Next(0, static_cast<int>(h.boGenSel.size()));
    const int level = h.boGenSel[static_cast<std::size_t>(at)];
    h.boGenSel.erase(h.boGenSel.begin() + at);
    return level;
}

} // namespace Tarvo::StageKernel
