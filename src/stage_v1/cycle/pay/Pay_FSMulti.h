#pragma once
// The pay rule that multiplies the total pay of a free spin; its wild multiplier works on the line list.

#include "stage_kernel/cycle/Pay_FSMulti.h"
#include "stage_v1/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::Pay_FSMulti<Tarvo::StageScene::Play::Pay>;

namespace Tarvo::StageScene::Play {

class Pay_FSMulti : public StageKernel::Pay_FSMulti<Pay> {};

// Registers Pay_FSMulti for scene descriptions (part of RegisterStageV1Components).
void RegisterPay_FSMulti(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
