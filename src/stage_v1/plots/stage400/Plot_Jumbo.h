#pragma once
// The plot of the stage-400 jackpot machine: no game of its own, the bridge between the stage's jackpot
// and the stage's plot events. A restored level gives the jackpot back its money and check count, every
// save refreshes the jackpot's money array, and the stage tuning hands the jackpot its N-step and pool
// tuning and asks the in-app server (act 16004) for the room class's jackpot step and the pools'
// redistribution. Coming up, it switches on the stage's per-symbol hit counting. Main thread only.

#include <string>

#include "engine/object/Ref.h"
#include "stage_v1/cycle/features/jackpot/JumboJackpot.h"
#include "stage_v1/plots/framework/PlotBridge.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

class Plot_Jumbo : public PlotBridge {
public:
    // The stage's jackpot, set in the scene: its Jackpot (a component that answers JumboJackpot).
    engine::Ref<engine::Component> jackpotModule;

    void Ev_ImportPlot() override;
    void Ev_ExportPlot() override;
    void SetExternalData() override;
    // Asks for act 3040, which the in-app server does not answer; nothing calls it.
    void SetFreeSpinData();

protected:
    void Awake() override;

private:
    [[nodiscard]] JumboJackpot* Jackpot() const;
    void NStepTuning(JumboJackpot& jackpot);
    void BonusTuning(JumboJackpot& jackpot);
    void RequestJackpotStep();
};

void RegisterPlot_Jumbo(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
