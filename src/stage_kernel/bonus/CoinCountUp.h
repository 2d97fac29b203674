#pragma once
// The count-up the bonus games share: an amount climbs on a label frame by frame, from `start` by `add`
// over `duration` scaled seconds, and ends on exactly start + add. The caller starts it on its own
// component; deactivating that component stops it and the label keeps its last value. The multi-bonus
// controller carries it as its own (MultiBonusController::CoinGetCor).

#include <cstdint>

#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"

namespace Tarvo::StageKernel::PickBonus {

class CoinCountUp {
public:
    static engine::Routine CoinGetCor(engine::Ref<engine::Text> moneyText, std::int64_t start, std::int64_t add,
                                      float duration);
};

} // namespace Tarvo::StageKernel::PickBonus
