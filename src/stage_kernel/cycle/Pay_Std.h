#pragma once
// The standard pay rule: a wild multiplier or the free-spin multiplier on the per-line pays. `Base` is the
// engine's pay rule (Pay.h over its hub).

#include <vector>

#include "core/events/EventBag.h"
#include "core/store/EnumStageSceneState.h"
#include "core/util/UtilNumber.h"
#include "stage_kernel/cycle/Pay.h"

namespace Tarvo::StageKernel {

template <class Base>
class Pay_Std : public Base {
public:
    using Base::additionRule;
    using Base::GetPay;
    using Base::payList;
    using Base::sData;
    using typename Base::Hub;

    void EventRegister() override;
    void EventUnRegister() override;
    void Init() override;
    void EvNgPa_GetPay() override;

    // In free spins every line's pay times the free-spin multiplier, truncated.
    void PayFreeSpinMulti();

protected:
    void AddSteps() override;
    // Whether the wild-multiplier rule adds its step here; an engine may keep its lines as they are.
    [[nodiscard]] virtual bool AddsWildMulti() const { return true; }
};

template <class Base>
void Pay_Std<Base>::AddSteps() {
    switch (additionRule) {
    case EnumPayRule::WildMulti:
        if (AddsWildMulti()) GetPay.emplace_back([this] { this->PayWildMulti(); });
        break;
    case EnumPayRule::FreeSpinMulti: GetPay.emplace_back([this] { PayFreeSpinMulti(); }); break;
    default: break; // Normal has nothing to do; MultiPerSpin is not this rule's
    }
}

template <class Base>
void Pay_Std<Base>::EventRegister() {
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNgPa_GetPay, this, &Pay_Std::EvNgPa_GetPay);
}

template <class Base>
void Pay_Std<Base>::EventUnRegister() {
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNgPa_GetPay, this, &Pay_Std::EvNgPa_GetPay);
}

template <class Base>
void Pay_Std<Base>::Init() {
    this->BindPayList();
}

template <class Base>
void Pay_Std<Base>::EvNgPa_GetPay() {
    this->RunSteps();
}

template <class Base>
void Pay_Std<Base>::PayFreeSpinMulti() {
    Hub* sd = sData();
    std::vector<int>* list = payList();
    if (!sd || !list || !HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_FS)) return;
    for (int& pay : *list) pay = Lib::UtilNumber::TruncToInt(sd->multiplier * static_cast<float>(pay));
}

} // namespace Tarvo::StageKernel
