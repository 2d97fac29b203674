#include "stage_v2/cycle/pay/Pay_Std.h"

#include <cstddef>

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

void Pay_Std::AddSteps() {
    switch (additionRule) {
    case EnumPayRule::WildMulti: GetPay.emplace_back([this] { PayWildMulti(); }); break;
    case EnumPayRule::FreeSpinMulti: GetPay.emplace_back([this] { PayFreeSpinMulti(); }); break;
    default: break; // Normal has nothing to do; MultiPerSpin is not this rule's
    }
}

void Pay_Std::EventRegister() { EventBag::AddListening(EnumEvent::EvNgPa_GetPay, this, &Pay_Std::EvNgPa_GetPay); }

void Pay_Std::EventUnRegister() { EventBag::RemoveListening(EnumEvent::EvNgPa_GetPay, this, &Pay_Std::EvNgPa_GetPay); }

void Pay_Std::Init() { BindPayList(); }

void Pay_Std::EvNgPa_GetPay() { RunSteps(); }

void Pay_Std::PayFreeSpinMulti() {
    StageSceneData* sd = sData();
    std::vector<int>* list = payList();
    if (!sd || !list || !HasFlag(sd->enumStageState, Lib::EnumStageSceneState::Es_FS)) return;
    for (int& pay : *list) pay = Lib::UtilNumber::TruncToInt(sd->multiplier * static_cast<float>(pay));
}

void RegisterPay_Std(engine::ComponentRegistry& r) {
    r.Register<Pay_Std>("Pay_Std", [](engine::ComponentBuilder<Pay_Std>& b) { PayFields(b); });
}

} // namespace Tarvo::StageScene_v2::Play
