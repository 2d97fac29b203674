#pragma once
// The pay rule whose free-spin multiplier grows with each free spin of a run: the k-th spent free spin
// pays its lines times multiplier[k - 1], the last entry serving every later spin. It shows the current
// step on its lamps and text, and closes total-paid free spins with their result.

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/Text.h"
#include "stage_v2/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2::Play {

class Pay_FSMultiPerSpin : public Pay {
public:
    std::vector<int> multiplier; // of the 1st, 2nd, ... free spin of a run
    std::vector<engine::Ref<engine::GameObject>> levelLights;
    engine::Ref<engine::Text> fsAmountResultText, fsResultText, multiText;

    void EventRegister() override;
    void EventUnRegister() override;
    void Init() override;
    void EvNgPa_GetPay() override;

    void PayMultiPerSpin();
    // A free spin starts: the hub's multiplier and the display take the current step.
    void EvUI_FreeSpinUI();
    // Total-paid free spins end: the result shows and the multiplier returns to 1.
    void Ev_FreeSpinEn();
    // Bound in the scene: settles the run's total and counts it up.
    void CloseFreeSpin();
    // Bound in the scene: back to the first step.
    void Reset();

    // The step of a run with `spent` free spins spent, kept inside the table: [1, length]; 0 for no table.
    [[nodiscard]] int StepOf(int spent) const;

protected:
    void Awake() override;
    void AddSteps() override;

private:
    engine::Ref<Lib::GlobalData> gData_;
};

// Registers Pay_FSMultiPerSpin for scene descriptions (part of RegisterPayComponents).
void RegisterPay_FSMultiPerSpin(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
