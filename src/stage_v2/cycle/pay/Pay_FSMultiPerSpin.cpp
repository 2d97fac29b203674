#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"

#include "core/containers/ContainerFields.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay_FSMultiPerSpin<Tarvo::StageScene_v2::Play::Pay>;

namespace Tarvo::StageScene_v2::Play {

void RegisterPay_FSMultiPerSpin(engine::ComponentRegistry& r) {
    r.Register<Pay_FSMultiPerSpin>("Pay_FSMultiPerSpin", [](engine::ComponentBuilder<Pay_FSMultiPerSpin>& b) {
        StageKernel::Pay_FSMultiPerSpinFields(b);
    });
}

} // namespace Tarvo::StageScene_v2::Play
