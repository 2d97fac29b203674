#pragma once
// The plot of the stage-500 multi-bonus machine: no game of its own. It hands every save of the stage
// state and the stage tuning on to the stage's multi-bonus controller (which hears both itself as well,
// so each reaches it twice, as its save needs), and on restore reads the reel-lock table from the saved
// plot string. Main thread only.

#include "engine/object/Ref.h"
#include "stage_v1/plots/framework/PlotBridge.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::StageScene::Bonus {
class MultiBonusController;
}

namespace Tarvo::StageScene::Play {

class Plot_Don : public PlotBridge {
public:
    // The stage's multi-bonus controller, set in the scene.
    engine::Ref<Bonus::MultiBonusController> controller;

    void Ev_ImportPlot() override;
    void Ev_ExportPlot() override;
    void SetExternalData() override;
};

void RegisterPlot_Don(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
