#include "stage_v2/cycle/pay/PayComponents.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/pay/Pay_FSMulti.h"
#include "stage_v2/cycle/pay/Pay_FSMultiPerSpin.h"
#include "stage_v2/cycle/pay/Pay_Std.h"

namespace Tarvo::StageScene_v2::Play {

void RegisterPayComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterPay_Std(r);
    RegisterPay_FSMulti(r);
    RegisterPay_FSMultiPerSpin(r);
}

} // namespace Tarvo::StageScene_v2::Play
