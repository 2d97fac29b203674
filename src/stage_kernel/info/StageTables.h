#pragma once
// What both engines' start-up parses build alike from the rules and the stage info: the per-level tables
// derived from a list of generation tables, the result lists kept per reel, and the symbol scan that
// finds the collect, change and expand symbols.

#include <cstddef>
#include <utility>
#include <vector>

#include "core/base/UtilEnum.h"
#include "stage_kernel/GenTables.h"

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

} // namespace Tarvo::StageKernel
