#include "stage_v1/reels/anticipation/EffectReel.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Effect<Tarvo::StageScene::StageSceneData>;
template class Tarvo::StageKernel::Effect_Panel<Tarvo::StageScene::StageSceneData>;
template class Tarvo::StageKernel::EffectReel<Tarvo::StageScene::Play::AnticipationEngine>;
template class Tarvo::StageKernel::EffectReel_Std<Tarvo::StageScene::Play::AnticipationEngine>;
template class Tarvo::StageKernel::EffectReel_2Hit<Tarvo::StageScene::Play::AnticipationEngine>;
template class Tarvo::StageKernel::EffectReel_LockReel<Tarvo::StageScene::Play::AnticipationEngine>;

namespace Tarvo::StageScene::Play {

float AnticipationEngine::SlotWidth(const Hub& hub) { return hub.slotWidth; }

float AnticipationEngine::SlotHeight(const Hub& hub) { return hub.slotHeight; }

bool AnticipationEngine::HasScatter(const Hub& hub) { return hub.isScatter; }

void AnticipationEngine::SetSoundType(Hub&, int type) { Lib::SoundManager::type() = static_cast<Lib::PlayType>(type); }

void RegisterEffectReels(engine::ComponentRegistry& r) {
    r.Register<EffectReel>("v1:EffectReel",
                           [](engine::ComponentBuilder<EffectReel>& b) { StageKernel::EffectReelFields(b); });
    r.Register<EffectReel_Std>("v1:EffectReel_Std", {}, "v1:EffectReel");
    r.Register<EffectReel_2Hit>("v1:EffectReel_2Hit", {}, "v1:EffectReel");
    r.Register<EffectReel_LockReel>("v1:EffectReel_LockReel", {}, "v1:EffectReel");
}

} // namespace Tarvo::StageScene::Play
