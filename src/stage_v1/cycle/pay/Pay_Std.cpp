#include "stage_v1/cycle/pay/Pay_Std.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay_Std<Tarvo::StageScene::Play::Pay>;

namespace Tarvo::StageScene::Play {

void RegisterPay_Std(engine::ComponentRegistry& r) {
    r.Register<Pay_Std>("v1:Pay_Std", [](engine::ComponentBuilder<Pay_Std>& b) { PayFields(b); });
}

} // namespace Tarvo::StageScene::Play
