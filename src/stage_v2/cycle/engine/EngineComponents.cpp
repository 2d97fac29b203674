#include "stage_v2/cycle/engine/EngineComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/engine/Engine_Std.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterEngineComponents() {
    auto& r = engine::ComponentRegistry::Global();
    r.Register<Engine_Std>("Engine_Std", [](engine::ComponentBuilder<Engine_Std>& b) {
        using E = Engine_Std;
        b.Field("NSObject", &E::NSObject)
            .Field("FSObject", &E::FSObject)
            .Field("fsMent", &E::fsMent)
            .Field("retriggerObject", &E::retriggerObject)
            .Field("FSAnimation", &E::FSAnimation)
            .Field("fsAmountText", &E::fsAmountText)
            .Field("spinbarFSText", &E::spinbarFSText)
            .Field("fsAmountResultText", &E::fsAmountResultText)
            .Field("fsResultMoneyText", &E::fsResultMoneyText)
            .Field("fsResultFormulaText", &E::fsResultFormulaText)
            .Field("retriggerAmountText", &E::retriggerAmountText)
            .Field("retriggerTime", &E::retriggerTime)
            .Field("autoWaitTime", &E::autoWaitTime)
            .Method("CloseFreeSpin", &E::CloseFreeSpin)
            .Method("FsSelect", &E::FsSelect);
    });
}

} // namespace Tarvo::StageScene_v2::Play
