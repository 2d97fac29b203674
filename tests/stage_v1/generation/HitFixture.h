#pragma once
// An engine-v1 stage data hub set up with the rules of a small stage for its evaluators: symbol ids, pay
// groups, pay rows, paylines and reel geometry written as plain lists, the raised events and the error
// reports recorded.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/GameObject.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::testing {

class HitFixture : public Lib::testing::GlobalDataFixture {
protected:
    using Rows = std::vector<std::vector<int>>;

    HitFixture() {
        engine::GameObject* go = engine::GameObject::Create("StageSceneData");
        sd = go->AddComponent<StageSceneData>();
    }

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
    // The scored window from the result grid's point of view: grid[r][j] is row j counted from the top;
    // the hidden cells hold 99.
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
    // Scores `grid` as a draw does: the evaluator answers EvHt_Trace.
    void Score(const Rows& grid) {
        SetGrid(grid);
        Lib::EventBag::Invoke(Lib::EnumEvent::EvHt_Trace);
    }
    // Records every raise of `e` into `events` under `name`.
    void Hear(Lib::EnumEvent e, const std::string& name) {
        Lib::EventBag::AddListening(e, [this, name] { events.push_back(name); });
    }

    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
    StageSceneData* sd = nullptr;
    std::vector<std::string> events;
};

} // namespace Tarvo::StageScene::testing
