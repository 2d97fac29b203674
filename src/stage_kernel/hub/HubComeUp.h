#pragma once
// What the data hub of either engine does alike with the global store as it comes up: the boost run's
// analytics started over for a player who comes from another stage or room class, and the rate prompt
// made due once the evaluation's days have passed.

#include <functional>

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageKernel {

// From another stage or room class than the last noted one: the last stage's boost detail goes out
// (`sendDetail`) and the step coins start over. This stage and class are noted either way.
void EnterBoostAnalytics(Lib::GlobalData& gd, int gameId, int roomClass, const std::function<void()>& sendDetail);

// Counted in calendar days since the last prompt; a player who rated is never asked again.
void CheckRatePrompt(Lib::GlobalData& gd);

} // namespace Tarvo::StageKernel
