#pragma once
// The standard pay rule: a wild multiplier or the free-spin multiplier on the per-line pays.

#include "stage_kernel/cycle/Pay_Std.h"
#include "stage_v2/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::Pay_Std<Tarvo::StageScene_v2::Play::Pay>;

namespace Tarvo::StageScene_v2::Play {

class Pay_Std : public StageKernel::Pay_Std<Pay> {};

// Registers Pay_Std for scene descriptions (part of RegisterPayComponents).
void RegisterPay_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
