#include "stage_v1/data/StageHubActs.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

void StageHubActs::SetUseBase(const std::vector<int>& useBase) { hub().useBase = useBase; }

// The hub keeps the bonus state word and its own two flags; both say the same.
void StageHubActs::MarkBigBonus(bool bigbonusWin) {
    StageSceneData& h = hub();
    h.bonusState |= EnumBonusState::Es_Manipulate;
    if (bigbonusWin) h.bonusState |= EnumBonusState::Es_BigbonusWin;
    else h.bonusState &= ~EnumBonusState::Es_BigbonusWin;
    h.manipulate = true;
    h.bigbonusWin = bigbonusWin;
}

bool StageHubActs::SetPlot800ASelPick(int /*pickNo*/) { return false; }
bool StageHubActs::SetPlot800KSelPick(int /*pickNo*/) { return false; }
void StageHubActs::SetMultiBonus(const std::vector<Lib::DonStepResult>& results, int retriggerWinMax) {
    if (seams.setMultiBonus) seams.setMultiBonus(results, retriggerWinMax);
}

void RegisterStageHubActs(engine::ComponentRegistry& r) {
    r.Register<StageHubActs>("v1:StageHubActs", [](engine::ComponentBuilder<StageHubActs>&) {});
}

} // namespace Tarvo::StageScene
