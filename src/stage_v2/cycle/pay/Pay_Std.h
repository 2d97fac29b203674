#pragma once
// The standard pay rule: a wild multiplier or the free-spin multiplier on the per-line pays.

#include "stage_v2/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class Pay_Std : public Pay {
public:
    void EventRegister() override;
    void EventUnRegister() override;
    void Init() override;
    void EvNgPa_GetPay() override;

    // In free spins every line's pay times the free-spin multiplier, truncated.
    void PayFreeSpinMulti();

protected:
    void AddSteps() override;
};

// Registers Pay_Std for scene descriptions (part of RegisterPayComponents).
void RegisterPay_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
