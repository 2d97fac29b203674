#include "app/SimPlot300.h"

#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "stage_v2/data/StageSceneData.h"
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
        return engine_.routines().LiveCountOf(s->Id()) > 0 || engine_.routines().LiveCountOf(p->Id()) > 0;
    }

    void AfterBonus() override {
        // The reset after a new player's last first-cycle game ends that cycle in the stage's record, but
        // the in-app server's copy takes it only when the player enters the stage again: until then it
        // pays the first cycle's pots. A player's later sessions are the shop's long run, so the simulated
        // player comes back as soon as the cycle is over.
        const StageScene_v2::StageSceneData* sd = StageScene_v2::StageSceneData::Instance();
        Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (!sd || !gd || sd->nStep >= 0 || !sd->userStage || sd->userStage->comm.sExt.nStep >= 0) return;
        auto* server = dynamic_cast<Lib::LocalHandler*>(gd->networkHandler.get());
        if (server && server->uStage) server->uStage->comm.sExt.nStep = sd->userStage->comm.sExt.nStep;
    }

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
