#include "stage_v2/cycle/jackpot_time/JackpotTime.h"

#include "core/events/EventBag.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::JackpotTimeFrame<Tarvo::StageScene_v2::SpinBar::JackpotTimeNames>;

namespace Tarvo::StageScene_v2::SpinBar {

void JackpotTimeNames::ChipSound(Hub& hub, int type) {
    if (hub.features.setSoundType) hub.features.setSoundType(type);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
}

void RegisterJackpotTime(engine::ComponentRegistry& r) {
    r.Register<JackpotTime>(
        "JackpotTime", [](engine::ComponentBuilder<JackpotTime>& b) { StageKernel::RegisterJackpotTimeFields(b); });
}

} // namespace Tarvo::StageScene_v2::SpinBar
