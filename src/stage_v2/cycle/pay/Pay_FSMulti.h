#pragma once
// The pay rule that multiplies the total pay of a free spin; its wild multiplier works on the line list.

#include "stage_v2/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class Pay_FSMulti : public Pay {
public:
    void EventRegister() override;
    void EventUnRegister() override;
    void Init() override;
    void EvNgPa_GetPay() override;

    // In free spins the total pay times the free-spin multiplier, truncated.
    void PayFreeSpinMulti();

protected:
    void AddSteps() override;
};

// Registers Pay_FSMulti for scene descriptions (part of RegisterPayComponents).
void RegisterPay_FSMulti(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
