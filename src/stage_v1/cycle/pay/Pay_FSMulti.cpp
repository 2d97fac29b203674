#include "stage_v1/cycle/pay/Pay_FSMulti.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay_FSMulti<Tarvo::StageScene::Play::Pay>;

namespace Tarvo::StageScene::Play {

void RegisterPay_FSMulti(engine::ComponentRegistry& r) {
    r.Register<Pay_FSMulti>("v1:Pay_FSMulti", [](engine::ComponentBuilder<Pay_FSMulti>& b) { PayFields(b); });
}

} // namespace Tarvo::StageScene::Play
