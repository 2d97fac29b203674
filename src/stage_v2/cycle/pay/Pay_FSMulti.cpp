#include "stage_v2/cycle/pay/Pay_FSMulti.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay_FSMulti<Tarvo::StageScene_v2::Play::Pay>;

namespace Tarvo::StageScene_v2::Play {

void RegisterPay_FSMulti(engine::ComponentRegistry& r) {
    r.Register<Pay_FSMulti>("Pay_FSMulti", [](engine::ComponentBuilder<Pay_FSMulti>& b) { PayFields(b); });
}

} // namespace Tarvo::StageScene_v2::Play
