/*
 * Enters the five win presentation components in the global registry, one call each; a component
 * added to this group needs its own call here before scenes can name it.
 */
#include "stage_v2/reels/presentation/WinPresentationComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/reels/presentation/EffectPlay.h"
#include "stage_v2/reels/presentation/LineControl.h"
#include "stage_v2/reels/presentation/Popup_Std.h"

namespace Tarvo::StageScene_v2 {

void RegisterWinPresentationComponents() {
    auto& r = engine::ComponentRegistry::Global();
    Play::RegisterEffectPlay(r);
    Play::RegisterLineControl(r);
    Play::RegisterLineControl1(r);
    Play::RegisterPopup_Std(r);
    Play::RegisterDisplay(r);
}

} // namespace Tarvo::StageScene_v2
