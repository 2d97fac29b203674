#include "app/SimPlot300.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage300/Plot300.h"

namespace Tarvo::Sim {

namespace {

using StageScene_v2::Play::Plot300;
using StageScene_v2::Play::Plot_Common;

class BurgerShop final : public SimPlotStage {
public:
    BurgerShop(engine::Engine& engine, Plot300& shop, Plot_Common& plot)
        : engine_(engine), shop_(&shop), plot_(&plot) {}

    bool Busy() const override {
        // The shop's scenes are its routines; a guest waiting at the counter waits for nothing.
        const Plot300* s = shop_.get();
        const Plot_Common* p = plot_.get();
        if (!s || !p) return false;
        return ScenesRun(engine_, *s, *p);
    }

    // A player's later sessions are the shop's long run.
    void AfterBonus() override { ComeBackAfterFirstCycle(); }

private:
    engine::Engine& engine_;
    engine::Ref<Plot300> shop_;
    engine::Ref<Plot_Common> plot_;
};

} // namespace

std::unique_ptr<SimPlotStage> MakeSimPlot300(engine::Engine& engine) {
    Plot300* shop = engine.FindObjectOfType<Plot300>();
    Plot_Common* plot = shop ? shop->gameObject()->GetComponent<Plot_Common>() : nullptr;
    if (!shop || !plot) return nullptr;
    return std::make_unique<BurgerShop>(engine, *shop, *plot);
}

} // namespace Tarvo::Sim
