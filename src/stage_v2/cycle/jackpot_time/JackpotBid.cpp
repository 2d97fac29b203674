#include "stage_v2/cycle/jackpot_time/JackpotBid.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/cycle/jackpot_time/JackpotBidImpl.h"

template class Tarvo::StageKernel::JackpotBid<Tarvo::StageScene_v2::StageSceneData>;

namespace Tarvo::StageScene_v2::Play {

void RegisterJackpotBid(engine::ComponentRegistry& r) {
    r.Register<JackpotBid>(
        "JackpotBid", [](engine::ComponentBuilder<JackpotBid>& b) { StageKernel::JackpotBidFields<JackpotBid>(b); });
}

} // namespace Tarvo::StageScene_v2::Play
