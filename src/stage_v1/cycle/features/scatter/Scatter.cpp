#include "stage_v1/cycle/features/scatter/Scatter.h"

#include "engine/object/ComponentRegistry.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Scatter<Tarvo::StageScene::Play::ScatterNames>;

namespace Tarvo::StageScene::Play {

bool ScatterNames::ChangesSymbols(const Hub& h) { return h.ChangeSymbol; }
void ScatterNames::AddScatterCoins(Hub& h, int coins) { h.wCoin += coins; }

void Scatter::AwardRun() {
    sData->fsMax = addCount;
    sData->fsCnt = addCount;
}

void Scatter::SetSoundType(int type) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(type); }

void RegisterScatter(engine::ComponentRegistry& r) {
    r.Register<Scatter>("v1:Scatter", [](engine::ComponentBuilder<Scatter>& b) {
        b.Field("multiplier", &Scatter::multiplier).Field("retrigger", &Scatter::retrigger);
    });
}

} // namespace Tarvo::StageScene::Play
