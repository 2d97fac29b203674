#include "stage_v1/cycle/pay/Pay_FSMultiPerSpin.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay_FSMultiPerSpin<Tarvo::StageScene::Play::Pay>;

namespace Tarvo::StageScene::Play {

void RegisterPay_FSMultiPerSpin(engine::ComponentRegistry& r) {
    r.Register<Pay_FSMultiPerSpin>("v1:Pay_FSMultiPerSpin", [](engine::ComponentBuilder<Pay_FSMultiPerSpin>& b) {
        StageKernel::Pay_FSMultiPerSpinFields(b);
    });
}

} // namespace Tarvo::StageScene::Play
