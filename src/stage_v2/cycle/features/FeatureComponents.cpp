#include "stage_v2/cycle/features/FeatureComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/features/bonus/Bonus.h"
#include "stage_v2/cycle/features/jackpot/Jackpot.h"
#include "stage_v2/cycle/features/respin/Respin.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterFeatureComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterJackpot(r);
    RegisterRespin(r);
    RegisterScatter(r);
    RegisterBonus(r);
}

} // namespace Tarvo::StageScene_v2::Play
