#include "stage_v2/cycle/features/FeatureComponents.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/features/bonus/Bonus.h"
#include "stage_v2/cycle/features/jackpot/Jackpot.h"
#include "stage_v2/cycle/features/respin/Respin.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterFeatureComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Jackpot>("Jackpot", [](engine::ComponentBuilder<Jackpot>& b) {
        b.Field("jackpotData", &Jackpot::jackpotData)
            .Field("jackpotPopup", &Jackpot::jackpotPopup)
            .Field("resultText", &Jackpot::resultText);
    });
    r.Register<Respin>("Respin", [](engine::ComponentBuilder<Respin>& b) {
        b.Field("type", &Respin::type)
            .Field("respinSymbolId", &Respin::respinSymbolId)
            .Field("symbolActionTime", &Respin::symbolActionTime)
            .Field("checkSlot", &Respin::checkSlot)
            .Field("respinAnimation", &Respin::respinAnimation)
            .Field("freeSpinCount", &Respin::freeSpinCount)
            .Field("respinCountText", &Respin::respinCountText)
            .Field("fsResultText", &Respin::fsResultText);
    });
    r.Register<Scatter>("Scatter", [](engine::ComponentBuilder<Scatter>& b) {
        b.Field("multiplier", &Scatter::multiplier).Field("retrigger", &Scatter::retrigger);
    });
    r.Register<Bonus>("Bonus", [](engine::ComponentBuilder<Bonus>& b) { b.Field("bonusRoot", &Bonus::bonusRoot); });
}

} // namespace Tarvo::StageScene_v2::Play
