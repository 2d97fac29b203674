#include "stage_v2/cycle/paytable/PayInfo.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::PayInfoFrame<Tarvo::StageScene_v2::StageSceneData>;

namespace Tarvo::StageScene_v2::PayInfo {

void RegisterPayInfo(engine::ComponentRegistry& r) {
    r.Register<PayInfo>("PayInfo", [](engine::ComponentBuilder<PayInfo>& b) { StageKernel::RegisterPayInfoFields(b); });
}

} // namespace Tarvo::StageScene_v2::PayInfo
