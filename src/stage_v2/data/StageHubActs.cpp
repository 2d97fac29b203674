#include "stage_v2/data/StageHubActs.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_v2/data/PlotPickTarget.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

void StageHubActs::SetBetLevel(int level) { hub().betLevel = level; }
int StageHubActs::stageClassLevel() const { return hub().stageClassLevel; }
void StageHubActs::SetUseBase(const std::vector<int>& useBase) { hub().bonusUseBase = useBase; }

int StageHubActs::coin11500() const { return hub().coin11500; }
void StageHubActs::SetCoin11500(int coin) { hub().coin11500 = coin; }

void StageHubActs::MarkBigBonus(bool bigbonusWin) {
    auto& state = hub().bonusState;
    state |= EnumBonusState::Es_Manipulate;
    if (bigbonusWin) state |= EnumBonusState::Es_BigbonusWin;
    else state &= ~EnumBonusState::Es_BigbonusWin;
}

void StageHubActs::SetWinTable(const std::vector<int>& table) { hub().winTable = table; }

const std::vector<int>& StageHubActs::jackpotPay() const {
    jackpotPay_.clear();
    for (EnumJackpotGrade g : hub().jackpotPay) jackpotPay_.push_back(static_cast<int>(g));
    return jackpotPay_;
}

bool StageHubActs::SetPlot800ASelPick(int pickNo) {
    engine::GameObject* skin = hub().skinParent.get();
    PlotPickTarget* plot = skin ? skin->GetComponentInChildren<PlotPickTarget>(true) : nullptr;
    if (!plot) return false;
    plot->SetPickCount(pickNo);
    return true;
}

void RegisterStageHubActs(engine::ComponentRegistry& r) {
    r.Register<StageHubActs>("StageHubActs", [](engine::ComponentBuilder<StageHubActs>&) {});
}

} // namespace Tarvo::StageScene_v2
