/*
 * Sends the popup's sound type to the hub's callback and registers the two notices for scenes.
 */
#include "stage_v2/reels/presentation/Popup_Std.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

// ----- Five of a kind -----

void Popup_Std::SetSoundType(int type) {
    // The hub and the callback may each be absent; the type is then dropped silently.
    if (StageSceneData* sd = StageSceneData::Instance(); sd && sd->features.setSoundType)
        sd->features.setSoundType(type);
}

void RegisterPopup_Std(engine::ComponentRegistry& r) {
    // Binds no fields, so this registration gives a scene nothing to set.
    r.Register<Popup_Std>("Popup_Std", [](engine::ComponentBuilder<Popup_Std>&) {});
}

void RegisterDisplay(engine::ComponentRegistry& r) {
    r.Register<Display>("Display", [](engine::ComponentBuilder<Display>& b) {
        b.Field("nsObject", &Display::nsObject).Field("display", &Display::display);
    });
}

} // namespace Tarvo::StageScene_v2::Play
