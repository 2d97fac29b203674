#pragma once
// The scene fields of the spin cycle that every engine's Engine_Std has, first in its registration: the
// free-spin look's objects, animators and texts, and the retrigger announcement's time.

#include "engine/object/ComponentRegistry.h"

namespace Tarvo::StageKernel {

template <class E>
void SpinCycleFields(engine::ComponentBuilder<E>& b) {
    b.Field("NSObject", &E::NSObject)
        .Field("FSObject", &E::FSObject)
        .Field("fsMent", &E::fsMent)
        .Field("retriggerObject", &E::retriggerObject)
        .Field("FSAnimation", &E::FSAnimation)
        .Field("fsAmountText", &E::fsAmountText)
        .Field("spinbarFSText", &E::spinbarFSText)
        .Field("fsAmountResultText", &E::fsAmountResultText)
        .Field("fsResultMoneyText", &E::fsResultMoneyText)
        .Field("fsResultFormulaText", &E::fsResultFormulaText)
        .Field("retriggerAmountText", &E::retriggerAmountText)
        .Field("retriggerTime", &E::retriggerTime);
}

} // namespace Tarvo::StageKernel
