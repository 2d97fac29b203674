#pragma once
// An engine-v1 stage hub set up for the result generator: per-reel urn weights made the tables in force
// in both modes, strip lists, the generator's random sources owned by the test (the shared generator
// seeded, the engine's generator, a fixed UTC millisecond), and an evaluator that answers each scoring
// from a script when the test wants the steering to see given results.

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "engine/object/Engine.h"
#include "stage_kernel/parts/IHit.h"
#include "stage_v1/generation/HitFixture.h"
#include "stage_v1/generation/gen/Gen_Std.h"

namespace Tarvo::StageScene::testing {

// The score of one draw as the evaluator would leave it.
struct Scored {
    std::vector<int> payList;
    int totalPay = 0;
    EnumStageHitState hitState = EnumStageHitState::Es_None;
};

// Answers every scoring with the next scripted score (the last one repeats) and counts the scorings.
class ScriptedHit : public StageKernel::IHit {
public:
    ScriptedHit(StageSceneData& sd, std::vector<Scored> script) : sd_(sd), script_(std::move(script)) {}
    void Init() override {}
    void Trace(const Grid&) override {}
    bool ScoreDrawn() override {
        const Scored& s = script_[std::min(next_, script_.size() - 1)];
        ++next_;
        sd_.payList = s.payList;
        sd_.SetTotalPay(s.totalPay);
        sd_.hitState = s.hitState;
        return true;
    }
    void Destroy() override {}
    [[nodiscard]] std::size_t Scorings() const { return next_; }

private:
    StageSceneData& sd_;
    std::vector<Scored> script_;
    std::size_t next_ = 0;
};

class GenFixture : public HitFixture {
protected:
    GenFixture() : shared_(20261229) {}

    // Per reel, the urn weights of each symbol id: the tables in force in both modes. The strip lists
    // are the urns written out unless `strips` gives them.
    void SetTable(const Rows& weights, const Rows& strips = {}) {
        auto table = std::make_shared<std::vector<StageKernel::IntRow>>(weights);
        auto lists = std::make_shared<std::vector<StageKernel::IntRow>>();
        auto div = std::make_shared<StageKernel::IntRow>();
        for (const auto& w : weights) {
            lists->push_back(StageKernel::GenTables::Expand(w));
            div->push_back(StageKernel::GenTables::Total(w));
        }
        auto second = strips.empty() ? lists : std::make_shared<std::vector<StageKernel::IntRow>>(strips);
        auto secondDiv = std::make_shared<StageKernel::IntRow>();
        for (const auto& s : *second) secondDiv->push_back(static_cast<int>(s.size()));
        sd->currentGenTable = table;
        sd->fsGenTable = table;
        sd->arrSymbolListFirstNS = sd->arrSymbolListFirstFS = lists;
        sd->arrDivFirstNS = sd->arrDivFirstFS = div;
        sd->arrSymbolListSecondNS = sd->arrSymbolListSecondFS = second;
        sd->arrDivSecondNS = sd->arrDivSecondFS = secondDiv;
        sd->genDivFirst = std::make_shared<StageKernel::IntRow>(weights.size(), 0);
        sd->genSymbolListFirst = std::make_shared<std::vector<StageKernel::IntRow>>();
        for (const auto& w : weights) sd->genSymbolListFirst->push_back(StageKernel::IntRow(w.size(), 0));
        for (RuleItem* item : {&sd->jsonRule_Engine.rule.ns, &sd->jsonRule_Engine.rule.fs}) {
            item->gen.firstSymbolCnt.clear();
            for (const auto& w : weights) {
                Lib::IntArray2D row;
                row.col = w;
                item->gen.firstSymbolCnt.push_back(row);
            }
        }
    }
    // Strip lengths (window included) of both modes.
    void SetSlotCount(const std::vector<int>& counts) {
        for (RuleItem* item : {&sd->jsonRule_Engine.rule.ns, &sd->jsonRule_Engine.rule.fs}) item->reel.slotCnt = counts;
    }
    [[nodiscard]] Play::GenRandom Sources() {
        Play::GenRandom r;
        r.shared = &shared_;
        r.engineRnd = &engine::Engine::Get().random();
        r.utcMillisecond = [this] { return millisecond; };
        return r;
    }
    template <class G = Play::Gen_Std>
    G& Make() {
        auto gen = std::make_unique<G>(*sd, Sources());
        G& g = *gen;
        gens_.push_back(std::move(gen));
        return g;
    }
    // The evaluator answers from `script` from now on.
    ScriptedHit& Script(std::vector<Scored> script) {
        auto hit = std::make_unique<ScriptedHit>(*sd, std::move(script));
        ScriptedHit& h = *hit;
        sd->hit = std::move(hit);
        return h;
    }
    static Lib::IntArray2D Row(std::vector<int> v) {
        Lib::IntArray2D r;
        r.col = std::move(v);
        return r;
    }
    // The visible symbols of a reel, from the window's lowest visible cell up.
    [[nodiscard]] std::vector<int> Visible(int reel) const {
        const auto& rule = sd->jsonRule_Engine.rule.ns.reel;
        const auto& w = sd->pReelFirst[static_cast<std::size_t>(reel)];
        return {w.begin() + rule.top, w.end() - rule.bottom};
    }

    engine::SysRandom shared_;
    int millisecond = 417;
    std::vector<std::unique_ptr<StageKernel::IGen>> gens_;
};

} // namespace Tarvo::StageScene::testing
