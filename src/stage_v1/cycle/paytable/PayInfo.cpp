#include "stage_v1/cycle/paytable/PayInfo.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::PayInfoFrame<Tarvo::StageScene::StageSceneData>;

namespace Tarvo::StageScene::PayInfo {

void RegisterPayInfo(engine::ComponentRegistry& r) {
    r.Register<PayInfo>("v1:PayInfo",
                        [](engine::ComponentBuilder<PayInfo>& b) { StageKernel::RegisterPayInfoFields(b); });
}

} // namespace Tarvo::StageScene::PayInfo
