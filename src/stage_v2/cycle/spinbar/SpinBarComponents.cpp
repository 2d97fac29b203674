/*
 * Hands the global component registry to RegisterSpinBar, which adds the bar's component there.
 */
#include "engine/object/ComponentRegistry.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"

namespace Tarvo::StageScene_v2 {

void RegisterSpinBarComponents() {
    auto& r = engine::ComponentRegistry::Global();
    RegisterSpinBar(r);
}

} // namespace Tarvo::StageScene_v2
