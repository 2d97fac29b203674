#include "stage_v1/cycle/jackpot_time/JackpotTime.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::JackpotTimeFrame<Tarvo::StageScene::SpinBar::JackpotTimeNames>;

namespace Tarvo::StageScene::SpinBar {

void RegisterJackpotTime(engine::ComponentRegistry& r) {
    r.Register<JackpotTime>(
        "v1:JackpotTime", [](engine::ComponentBuilder<JackpotTime>& b) { StageKernel::RegisterJackpotTimeFields(b); });
}

} // namespace Tarvo::StageScene::SpinBar
