#include "stage_v1/cycle/jackpot_time/JackpotBid.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/cycle/jackpot_time/JackpotBidImpl.h"

template class Tarvo::StageKernel::JackpotBid<Tarvo::StageScene::StageSceneData>;

namespace Tarvo::StageScene::Play {

void RegisterJackpotBid(engine::ComponentRegistry& r) {
    r.Register<JackpotBid>(
        "v1:JackpotBid", [](engine::ComponentBuilder<JackpotBid>& b) { StageKernel::JackpotBidFields<JackpotBid>(b); });
}

} // namespace Tarvo::StageScene::Play
