#include "app/SimPlot200.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage200/Plot200.h"

namespace Tarvo::Sim {

namespace {

using StageScene_v2::Play::Plot200;
using StageScene_v2::Play::Plot_Common;

class Ballpark final : public SimPlotStage {
public:
    Ballpark(engine::Engine& engine, Plot200& game, Plot_Common& plot) : engine_(engine), game_(&game), plot_(&plot) {}

    bool Busy() const override {
        Plot200* g = game_.get();
        const Plot_Common* p = plot_.get();
        if (!g || !p) return false;
        // A won game waits for its pick bonus, which the cycle's end starts; anything else comes up to a
        // batter who is ready for the next play.
        if (!g->isReady && !g->isBonus && !(p->plotData.empty() ? false : p->plotData[0].isBonus)) return true;
        // The game's scenes, and a completion the plot plays out (a won game's message) before its bonus.
        return ScenesRun(engine_, *g, *p);
    }

    // A player's later sessions are the ballpark's long run.
    void AfterBonus() override { ComeBackAfterFirstCycle(); }

private:
    engine::Engine& engine_;
    engine::Ref<Plot200> game_;
    engine::Ref<Plot_Common> plot_;
};

} // namespace

std::unique_ptr<SimPlotStage> MakeSimPlot200(engine::Engine& engine) {
    Plot200* game = engine.FindObjectOfType<Plot200>();
    Plot_Common* plot = game ? game->gameObject()->GetComponent<Plot_Common>() : nullptr;
    if (!game || !plot) return nullptr;
    return std::make_unique<Ballpark>(engine, *game, *plot);
}

} // namespace Tarvo::Sim
