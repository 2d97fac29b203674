#pragma once
// What both engines' start-up parses build alike from the rules and the stage info: the per-level tables
// derived from a list of generation tables, the result lists kept per reel, and the symbol scan that
// finds the collect, change and expand symbols.

#include <cstddef>
#include <utility>
#include <vector>

#include <algorithm>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "engine/base/Log.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/records/StageEnums.h"

namespace Tarvo::StageKernel {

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

} // namespace Tarvo::StageKernel
