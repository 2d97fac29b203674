#include "stage_v1/cycle/pay/PayComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/cycle/pay/Pay_FSMulti.h"
#include "stage_v1/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v1/cycle/pay/Pay_Std.h"

namespace Tarvo::StageScene::Play {

void RegisterPayComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterPay_Std(r);
    RegisterPay_FSMulti(r);
    RegisterPay_FSMultiPerSpin(r);
}

} // namespace Tarvo::StageScene::Play
