#include "app/SimPlot1100.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1100/Plot1100.h"

namespace Tarvo::Sim {

namespace {

using StageScene_v2::Play::Plot1100;
using StageScene_v2::Play::Plot_Common;

class PetCare final : public SimPlotStage {
public:
    PetCare(engine::Engine& engine, Plot1100& pets, Plot_Common& plot) : engine_(engine), pets_(&pets), plot_(&plot) {}

    bool Busy() const override {
        const Plot1100* p = pets_.get();
        const Plot_Common* c = plot_.get();
        if (!p || !c) return false;
        // A grown pet on its way into the collection, and the completion the plot plays for it.
        if (p->finishing || c->isRestart || engine_.routines().LiveCountOf(c->Id()) > 0) return true;
        // A pet between two wants: its action or its growth plays, then it asks for the next one. The
        // idles, the bubble and the gauge only show; a shown want waits for the reels.
        return p->currentPet >= 0 && p->currentWant < 0;
    }

    bool PassAfterDraw() const override { return true; }

private:
    engine::Engine& engine_;
    engine::Ref<Plot1100> pets_;
    engine::Ref<Plot_Common> plot_;
};

} // namespace

std::unique_ptr<SimPlotStage> MakeSimPlot1100(engine::Engine& engine) {
    Plot1100* pets = engine.FindObjectOfType<Plot1100>();
    Plot_Common* plot = pets ? pets->gameObject()->GetComponent<Plot_Common>() : nullptr;
    if (!pets || !plot) return nullptr;
    return std::make_unique<PetCare>(engine, *pets, *plot);
}

} // namespace Tarvo::Sim
