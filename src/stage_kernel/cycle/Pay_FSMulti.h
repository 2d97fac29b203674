#pragma once
// The pay rule that multiplies the total pay of a free spin; its wild multiplier works on the line list.
// `Base` is the engine's pay rule (Pay.h over its hub).

#include "core/events/EventBag.h"
#include "core/store/EnumStageSceneState.h"
#include "core/util/UtilNumber.h"
#include "stage_kernel/cycle/Pay.h"

namespace Tarvo::StageKernel {

template <class Base>
class Pay_FSMulti : public Base {
public:
    using Base::additionRule;
    using Base::GetPay;
    using Base::sData;
    using typename Base::Hub;

    void EventRegister() override;
    void EventUnRegister() override;
    void Init() override;
    void EvNgPa_GetPay() override;

    // In free spins the total pay times the free-spin multiplier, truncated.
    void PayFreeSpinMulti();

protected:
    void AddSteps() override;
};

template <class Base>
void Pay_FSMulti<Base>::AddSteps() {
    switch (additionRule) {
    case EnumPayRule::WildMulti: GetPay.emplace_back([this] { this->PayWildMulti(); }); break;
    case EnumPayRule::FreeSpinMulti: GetPay.emplace_back([this] { PayFreeSpinMulti(); }); break;
    default: break;
    }
}

template <class Base>
void Pay_FSMulti<Base>::EventRegister() {
    Lib::EventBag::AddListening(Lib::EnumEvent::EvNgPa_GetPay, this, &Pay_FSMulti::EvNgPa_GetPay);
}

template <class Base>
void Pay_FSMulti<Base>::EventUnRegister() {
    Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNgPa_GetPay, this, &Pay_FSMulti::EvNgPa_GetPay);
}

template <class Base>
void Pay_FSMulti<Base>::Init() {
    this->BindPayList();
}

template <class Base>
void Pay_FSMulti<Base>::EvNgPa_GetPay() {
    this->RunSteps();
}

template <class Base>
void Pay_FSMulti<Base>::PayFreeSpinMulti() {
    Hub* sd = sData();
    if (!sd || !HasFlag(sd->stageState, Lib::EnumStageSceneState::Es_FS)) return;
    sd->SetTotalPay(Lib::UtilNumber::TruncToInt(sd->multiplier * static_cast<float>(sd->TotalPay())));
}

} // namespace Tarvo::StageKernel
