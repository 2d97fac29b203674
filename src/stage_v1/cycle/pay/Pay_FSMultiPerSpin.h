#pragma once
// The pay rule whose free-spin multiplier grows with each free spin of a run.

#include "stage_kernel/cycle/Pay_FSMultiPerSpin.h"
#include "stage_v1/cycle/pay/Pay.h"

namespace engine {
class ComponentRegistry;
}

extern template class Tarvo::StageKernel::Pay_FSMultiPerSpin<Tarvo::StageScene::Play::Pay>;

namespace Tarvo::StageScene::Play {

class Pay_FSMultiPerSpin : public StageKernel::Pay_FSMultiPerSpin<Pay> {};

// Registers Pay_FSMultiPerSpin for scene descriptions (part of RegisterStageV1Components).
void RegisterPay_FSMultiPerSpin(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
