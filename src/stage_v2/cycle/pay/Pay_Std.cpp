#include "stage_v2/cycle/pay/Pay_Std.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay_Std<Tarvo::StageScene_v2::Play::Pay>;

namespace Tarvo::StageScene_v2::Play {

void RegisterPay_Std(engine::ComponentRegistry& r) {
    r.Register<Pay_Std>("Pay_Std", [](engine::ComponentBuilder<Pay_Std>& b) { PayFields(b); });
}

} // namespace Tarvo::StageScene_v2::Play
