#include "app/SimPlot1200.h"

#include "core/base/FlagWord.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1200/Plot1200.h"

namespace Tarvo::Sim {

namespace {

using StageScene_v2::StageSceneData;
using StageScene_v2::Play::Plot1200;
using StageScene_v2::Play::Plot_Common;
using SS = Lib::EnumStageSceneState;

class LadderDraw final : public SimPlotStage {
public:
    LadderDraw(engine::Engine& engine, Plot1200& ladder, Plot_Common& plot)
        : engine_(engine), ladder_(&ladder), plot_(&plot) {}

    bool Busy() const override {
        // The ladder's scenes are its routines: the blink, the arrow, the run, the reset and the start.
        const Plot1200* l = ladder_.get();
        const Plot_Common* p = plot_.get();
        if (!l || !p) return false;
        return ScenesRun(engine_, *l, *p);
    }

    bool HoldsSpin() const override {
        // The rogue's run pauses the stage: the spin bar takes no tap until it is over.
        const StageSceneData* sd = StageSceneData::Instance();
        return sd && Lib::HasFlag(sd->enumStageState, SS::Es_Pause);
    }

    bool PassAfterDraw() const override { return true; }

private:
    engine::Engine& engine_;
    engine::Ref<Plot1200> ladder_;
    engine::Ref<Plot_Common> plot_;
};

} // namespace

std::unique_ptr<SimPlotStage> MakeSimPlot1200(engine::Engine& engine) {
    Plot1200* ladder = engine.FindObjectOfType<Plot1200>();
    Plot_Common* plot = ladder ? ladder->gameObject()->GetComponent<Plot_Common>() : nullptr;
    if (!ladder || !plot) return nullptr;
    return std::make_unique<LadderDraw>(engine, *ladder, *plot);
}

} // namespace Tarvo::Sim
