#pragma once
// The benchmark stages of the spin math: 5 reels of 3 visible rows with a hidden cell above and below, ten
// symbols (0 to 7 plain, 8 wild, 9 scatter), strips of 20 to 28 cells, scored on 20 paylines or on 243
// ways, with the normal-spin steering of a stage (forced free spins, the minimum hit after a losing run).
// Each has an engine of its own and draws from a generator of its own seed; the millisecond that seeds
// the forced placements moves by a presented spin's length with every step, so a seed repeats its draws.
//
// Made, stepped and destroyed on one thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/containers/IntArray2D.h"

#include "engine/base/Random.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
namespace Play {
class Gen_Std;
class HitBase;
} // namespace Play
} // namespace Tarvo::StageScene_v2

namespace Tarvo::Identity {

enum class BenchLayout { Lines20, Ways243 };

// The rules of the benchmark stages on either engine's hub: the symbols, pays, reels, paylines (none on
// 243 ways) and the normal-spin steering; the generation tables are each engine's own.
template <class Hub>
void SetBenchRules(Hub& sd, bool ways);

class BenchStage {
public:
    static constexpr int kSymbols = 10, kWild = 8, kScatter = 9;

    BenchStage(BenchLayout layout, std::int32_t seed);
    ~BenchStage();
    BenchStage(const BenchStage&) = delete;
    BenchStage& operator=(const BenchStage&) = delete;

    // One generator step as the stage makes it: the draw, its scoring, the steering and the strips.
    void Step();

    [[nodiscard]] StageScene_v2::StageSceneData& Hub() { return *sd_; }
    [[nodiscard]] StageScene_v2::Play::Gen_Std& Gen() { return *gen_; }
    // The hub's evaluator, listening on the bus.
    [[nodiscard]] StageScene_v2::Play::HitBase& Hit() { return *hit_; }
    [[nodiscard]] engine::SysRandom& Random() { return rnd_; }
    [[nodiscard]] engine::Engine& Engine() { return engine_; }
    [[nodiscard]] BenchLayout Layout() const { return layout_; }

private:
    BenchLayout layout_;
    engine::Engine engine_;
    engine::SysRandom rnd_;
    int millisecond_ = 0;
    StageScene_v2::StageSceneData* sd_ = nullptr;
    StageScene_v2::Play::HitBase* hit_ = nullptr; // held by the hub
    std::unique_ptr<StageScene_v2::Play::Gen_Std> gen_;
};

template <class Hub>
void SetBenchRules(Hub& sd, bool ways) {
    constexpr int kSymbols = BenchStage::kSymbols;
    auto& sym = sd.jsonRule_Symbol;
    sym.wildId = {BenchStage::kWild};
    sym.scatterId = BenchStage::kScatter;
    for (int i = 0; i < kSymbols; ++i) {
        typename decltype(sym.symbols)::value_type r;
        r.id = i;
        r.extraId = {i};
        sym.symbols.push_back(r);
    }
    auto& pays = sd.jsonRule_Pay.payNS.symbol;
    const int top[kSymbols] = {5, 5, 8, 8, 10, 15, 20, 50, 100, 0};
    for (int i = 0; i < kSymbols; ++i) {
        Lib::IntArray2D row;
        row.col = std::vector<int>{0, 0, 0, top[i] / 5, top[i] / 2, top[i]};
        pays.push_back(row);
    }
    for (auto* item : {&sd.jsonRule_Engine.rule.ns, &sd.jsonRule_Engine.rule.fs}) {
        item->reel.top = 1;
        item->reel.bottom = 1;
        item->reel.stripSlotCnt = {3, 3, 3, 3, 3};
        item->reel.slotCnt = {20, 22, 24, 26, 28};
        item->symbol.flag.wildPay = 1;
    }
    sd.reelCount = 5;
    sd.baseRule = &sd.jsonRule_Engine.rule.ns;
    sd.payRule = &sd.jsonRule_Pay.payNS;
    if (!ways) {
        const std::vector<std::vector<int>> lines = {
            {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
            {0, 0, 1, 0, 0}, {2, 2, 1, 2, 2}, {1, 2, 2, 2, 1}, {1, 0, 0, 0, 1}, {1, 0, 1, 0, 1},
            {1, 2, 1, 2, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2}, {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1},
            {0, 1, 1, 1, 0}, {2, 1, 1, 1, 2}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2}, {0, 2, 2, 2, 0}};
        for (const auto& l : lines) {
            Lib::IntArray2D row;
            row.col = l;
            sd.jsonRule_Line.lineNS.push_back(row);
        }
    }
    sd.lineCount = ways ? 243 : 20;
    sd.betPerLine = 1;
    sd.maxSerialNoFS = 150;
    sd.maxSerialNoHit = 6;
    sd.maxFSPer = {0.01f};
    sd.forceFs = {150};
    sd.forceFsRange = {20};
    sd.forceHit = {6};
    sd.forceHitRange = {2};
    sd.forceHitSymbols = {0, 1, 2};
    sd.genLookUp = {0};
}

} // namespace Tarvo::Identity
