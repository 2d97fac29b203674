#include "stage_v2/reels/presentation/Popup_Std.h"

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;

// The length of what the animator plays now on its first layer.
float CurrentLength(const engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).length : 0; }
} // namespace

// ----- Five of a kind -----

void Popup_Std::SetSoundType(int type) {
    if (StageSceneData* sd = StageSceneData::Instance(); sd && sd->features.setSoundType)
        sd->features.setSoundType(type);
}

void RegisterPopup_Std(engine::ComponentRegistry& r) {
    r.Register<Popup_Std>("Popup_Std", [](engine::ComponentBuilder<Popup_Std>&) {});
}

void RegisterDisplay(engine::ComponentRegistry& r) {
    r.Register<Display>("Display", [](engine::ComponentBuilder<Display>& b) {
        b.Field("nsObject", &Display::nsObject).Field("display", &Display::display);
    });
}

} // namespace Tarvo::StageScene_v2::Play
