#include "stage_v1/cycle/features/FeatureComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/cycle/features/bonus/Bonus.h"
#include "stage_v1/cycle/features/notice/Popup_Std.h"
#include "stage_v1/cycle/features/respin/Respin.h"
#include "stage_v1/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene::Play {

void RegisterFeatureComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterScatter(r);
    RegisterBonus(r);
    RegisterRespin(r);
    RegisterPopup_Std(r);
    RegisterBigwin(r);
    RegisterCollect_Std(r);
}

} // namespace Tarvo::StageScene::Play
