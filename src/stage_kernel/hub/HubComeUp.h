#pragma once
// What the data hub of either engine does alike with the global store as it comes up: the store and the
// stage's record taken, the boost run's analytics started over for a player who comes from another stage
// or room class, and the rate prompt made due once the evaluation's days have passed.

#include <functional>

#include "core/base/SharedRandom.h"
#include "core/store/GlobalData.h"
#include "engine/base/Random.h"
#include "stage_kernel/records/StageEnums.h"

namespace Tarvo::StageKernel {

// The global store, with the stage's record in it and no level-first form yet. A hub without one (a tool
// reading a stage scene) keeps its defaults: the bonus selection open and the boost draws seeded.
template <class Hub>
[[nodiscard]] Lib::GlobalData* TakeGlobalStore(Hub& h) {
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!gd) {
        h.bonusState |= EnumBonusState::Es_SelectEnable;
        h.boRnd = engine::SysRandom(Lib::SeedMillisecond());
        return nullptr;
    }
    h.gData = gd;
    h.levFirst.reset();
    h.userStage = &gd->userStageData[h.gameId];
    return gd;
}

// From another stage or room class than the last noted one: the last stage's boost detail goes out
// (`sendDetail`) and the step coins start over. This stage and class are noted either way.
void EnterBoostAnalytics(Lib::GlobalData& gd, int gameId, int roomClass, const std::function<void()>& sendDetail);

// Counted in calendar days since the last prompt; a player who rated is never asked again.
void CheckRatePrompt(Lib::GlobalData& gd);

} // namespace Tarvo::StageKernel
