#pragma once
// The seven stage hooks of the global store, answered by the data hub of the stage in play, whichever
// engine plays it. The hooks hold a handle, not the hub: once the stage scene is gone they answer the
// defaults. `Hub` is a scene component with the hub's state questions and its bet.

#include "core/store/GlobalData.h"
#include "engine/object/Ref.h"

namespace Tarvo::StageKernel {

template <class Hub>
void InstallStageHooks(Lib::GlobalData& gd, Hub& hub) {
    const engine::Ref<Hub> self(&hub);
    gd.CheckState = [self](Lib::EnumStageSceneState s) { return self ? self->CheckState(s) : false; };
    gd.IsWinLevel = [self](Lib::EnumWinLevel w) { return self ? self->CheckWinLevel(w) : false; };
    gd.IsScatterHit = [self] { return self ? self->IsScatterHit() : false; };
    gd.CheckScatterCount = [self] { return self ? self->CheckScatterCount() : 0; };
    gd.IsShutdownWait = [self] { return self ? self->IsShutdownWait() : false; };
    gd.GetBetLevel = [self] { return self ? self->betLevel : 0; };
    gd.GetBetMoney = [self] { return self ? self->GetBetMoney() : 0; };
}

} // namespace Tarvo::StageKernel
