/*
 * Finds the scene's Plot800 and the Plot_Common on the same game object and wraps both in a
 * SimPlotStage. Its one override, Busy, lets ScenesRun decide whether the plot's scenes still run.
 */
#include "app/SimPlot800.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage800/Plot800.h"

namespace Tarvo::Sim {

namespace {

using StageScene_v2::Play::Plot800;
using StageScene_v2::Play::Plot_Common;

class Rocks final : public SimPlotStage {
public:
    Rocks(engine::Engine& engine, Plot800& rocks, Plot_Common& plot) : engine_(engine), rocks_(&rocks), plot_(&plot) {}

    bool Busy() const override {
        // The rocks' slides and roll-backs are the plot's routines; a walker standing still waits for nothing.
        const Plot800* r = rocks_.get();
        const Plot_Common* p = plot_.get();
        // With either script gone there is nothing to wait for, so Busy reports idle.
        if (!r || !p) return false;
        return ScenesRun(engine_, *r, *p);
    }

private:
    engine::Engine& engine_;
    engine::Ref<Plot800> rocks_;
    engine::Ref<Plot_Common> plot_;
};

} // namespace

std::unique_ptr<SimPlotStage> MakeSimPlot800(engine::Engine& engine) {
    Plot800* rocks = engine.FindObjectOfType<Plot800>();
    Plot_Common* plot = rocks ? rocks->gameObject()->GetComponent<Plot_Common>() : nullptr;
    // Rocks takes references, so both scripts must exist before it is built.
    if (!rocks || !plot) return nullptr;
    return std::make_unique<Rocks>(engine, *rocks, *plot);
}

} // namespace Tarvo::Sim
