#pragma once
// A stage data hub set up with the rules of a small stage, for the evaluators and the generator: symbol
// ids, pay groups, pay rows, paylines and reel geometry written as plain lists.

#include <algorithm>
#include <utility>
#include <vector>

#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::testing {

class GenerationFixture : public StageHubFixture {
protected:
    using Rows = std::vector<std::vector<int>>;

    // Symbols 0 .. groups.size() - 1 with the given pay groups; pays[id] is the pay row of id.
    void SetSymbols(const Rows& groups, const Rows& pays) {
        auto& sym = sd->jsonRule_Symbol;
        sym.symbols.clear();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            SymbolRule rule;
            rule.id = static_cast<int>(i);
            rule.extraId = groups[i];
            sym.symbols.push_back(rule);
        }
        auto& pay = sd->jsonRule_Pay.payNS.symbol;
        pay.clear();
        for (const auto& row : pays) {
            Lib::IntArray2D r;
            r.col = row;
            pay.push_back(r);
        }
    }
    void SetLines(const Rows& lines) {
        sd->jsonRule_Line.lineNS.clear();
        for (const auto& l : lines) {
            Lib::IntArray2D r;
            r.col = l;
            sd->jsonRule_Line.lineNS.push_back(r);
        }
        sd->lineCount = static_cast<int>(lines.size());
    }
    // `reels` reels of `rows` visible cells between `top` and `bottom` hidden cells, in both modes.
    void SetReels(int reels, int rows, int top = 0, int bottom = 0) {
        for (RuleItem* item : {&sd->jsonRule_Engine.rule.ns, &sd->jsonRule_Engine.rule.fs}) {
            item->reel.top = top;
            item->reel.bottom = bottom;
            item->reel.stripSlotCnt.assign(static_cast<std::size_t>(reels), rows);
        }
        sd->reelCount = reels;
        sd->baseRule = &sd->jsonRule_Engine.rule.ns;
        sd->payRule = &sd->jsonRule_Pay.payNS;
    }
    // The hit window from the evaluation grid's point of view: grid[r][j] is row j counted from the top.
    void SetGrid(const Rows& grid) {
        const auto& reel = sd->baseRule->reel;
        sd->pReelFirstHit.assign(grid.size(), {});
        for (std::size_t r = 0; r < grid.size(); ++r) {
            const int len = reel.top + static_cast<int>(grid[r].size()) + reel.bottom;
            auto& w = sd->pReelFirstHit[r];
            w.assign(static_cast<std::size_t>(len), 99);
            for (std::size_t j = 0; j < grid[r].size(); ++j)
                w[static_cast<std::size_t>(len - 1 - reel.bottom) - j] = grid[r][j];
        }
    }
    // Columns written as rows of text are easier to read: cells[row][reel].
    static Rows Columns(const Rows& cells) {
        Rows grid(cells.empty() ? 0 : cells[0].size());
        for (const auto& row : cells)
            for (std::size_t r = 0; r < row.size(); ++r) grid[r].push_back(row[r]);
        return grid;
    }
};

} // namespace Tarvo::StageScene_v2::testing

namespace Tarvo::StageScene_v2::testing {

// The generator's stage: one generation table (per reel, the weight of each symbol) made active.
class GenStageFixture : public GenerationFixture {
protected:
    void SetTable(const Rows& weights) {
        auto& counts = sd->jsonRule_Engine.rule.ns.gen.firstSymbolCnt;
        counts.clear();
        for (const auto& w : weights) {
            Lib::IntArray2D row;
            row.col = w;
            counts.push_back(row);
        }
        sd->jsonRule_Engine.rule.fs.gen.firstSymbolCnt = counts;
        sd->RebuildNsTables({Grid(weights)});
        sd->enumGen = EnumGenState::Es_NS;
        sd->ChangeGentable(0);
    }

    // The sample line stage: symbols A 0, B 1, C 2, W 3 (wild), S 4 (scatter) with their pays, five reels
    // of three rows and one hidden cell above and below, three straight lines, one coin a line.
    void UseSampleLineStage() {
        SetSymbols({{0}, {1}, {2}, {3}, {4}},
                   {{0, 0, 0, 5, 10, 50}, {0, 0, 0, 2, 4, 8}, {0}, {0, 0, 0, 10, 20, 40}, {0}});
        sd->jsonRule_Symbol.wildId = {3};
        sd->jsonRule_Symbol.scatterId = 4;
        SetReels(5, 3, 1, 1);
        SetLines({{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}});
        sd->betPerLine = 1;
    }
    // Every reel draws only `symbol`.
    void OnlySymbol(int symbol) {
        Rows w(5, std::vector<int>(5, 0));
        for (auto& r : w) r[static_cast<std::size_t>(symbol)] = 10;
        SetTable(w);
    }
    // How often `symbol` stands in the drawn window.
    [[nodiscard]] int Count(int symbol) const {
        int n = 0;
        for (const auto& reel : sd->pReelFirst) n += static_cast<int>(std::count(reel.begin(), reel.end(), symbol));
        return n;
    }
};

} // namespace Tarvo::StageScene_v2::testing
