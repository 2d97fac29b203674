#include "stage_v2/cycle/pay/Pay_FSMulti.h"

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;

void Pay_FSMulti::AddSteps() {
    switch (additionRule) {
    case EnumPayRule::WildMulti: GetPay.emplace_back([this] { PayWildMulti(); }); break;
    case EnumPayRule::FreeSpinMulti: GetPay.emplace_back([this] { PayFreeSpinMulti(); }); break;
    default: break;
    }
}

void Pay_FSMulti::EventRegister() {
    EventBag::AddListening(EnumEvent::EvNgPa_GetPay, this, &Pay_FSMulti::EvNgPa_GetPay);
}

void Pay_FSMulti::EventUnRegister() {
    EventBag::RemoveListening(EnumEvent::EvNgPa_GetPay, this, &Pay_FSMulti::EvNgPa_GetPay);
}

void Pay_FSMulti::Init() { BindPayList(); }

void Pay_FSMulti::EvNgPa_GetPay() { RunSteps(); }

void Pay_FSMulti::PayFreeSpinMulti() {
    StageSceneData* sd = sData();
    if (!sd || !HasFlag(sd->enumStageState, Lib::EnumStageSceneState::Es_FS)) return;
    sd->SetTotalPay(Lib::UtilNumber::TruncToInt(sd->multiplier * static_cast<float>(sd->TotalPay())));
}

void RegisterPay_FSMulti(engine::ComponentRegistry& r) {
    r.Register<Pay_FSMulti>("Pay_FSMulti", [](engine::ComponentBuilder<Pay_FSMulti>& b) { PayFields(b); });
}

} // namespace Tarvo::StageScene_v2::Play
