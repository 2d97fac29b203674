#pragma once
// The standard pay rule: a wild multiplier or the free-spin multiplier on the per-line pays.

#include "stage_kernel/cycle/Pay_Std.h"
#include "stage_v1/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::Pay_Std<Tarvo::StageScene::Play::Pay>;

namespace Tarvo::StageScene::Play {

// The wild-multiplier rule leaves this kind's lines as they are: its wild multipliers are the other kind's.
class Pay_Std : public StageKernel::Pay_Std<Pay> {
protected:
    [[nodiscard]] bool AddsWildMulti() const override { return false; }
};

// Registers Pay_Std for scene descriptions (part of RegisterStageV1Components).
void RegisterPay_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
