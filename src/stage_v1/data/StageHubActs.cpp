#include "stage_v1/data/StageHubActs.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/Beside.h"
#include "stage_v1/data/StageAnalytics.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

StageSceneData& StageHubActs::hub() const { return StageKernel::HubBeside<StageSceneData>(*this); }

int StageHubActs::gameId() const { return hub().gameId; }
int StageHubActs::betLevel() const { return hub().betLevel; }
int StageHubActs::lineExp() const { return hub().lineExp; }
int StageHubActs::lineCount() const { return hub().lineCount; }
std::vector<int>& StageHubActs::spinCounts() { return hub().spinCounts; }
float StageHubActs::AvgTotalBet() const { return hub().AvgTotalBet(); }
Lib::SpinData& StageHubActs::spinData() { return hub().spinData; }
void StageHubActs::SetUseBase(const std::vector<int>& useBase) { hub().useBase = useBase; }
const std::vector<std::vector<float>>& StageHubActs::boMultiTbl() const { return hub().boMultiTbl; }
void StageHubActs::SetBoMulti(float multi) { hub().boMulti = multi; }
void StageHubActs::SetBmuCoin(int coin) { hub().bmuCoin = coin; }
const std::vector<float>& StageHubActs::payRate() const { return hub().payRate; }
int StageHubActs::fsTotalMoney() const { return hub().fsTotalMoney; }
int StageHubActs::bonusGameLevel() const { return hub().bonusGameLevel; }
void StageHubActs::SetBoStCoin(std::int64_t coinsPerLevel) { hub().udpAnalyticsData.boStCoin = coinsPerLevel; }

// The hub keeps the bonus state word and its own two flags; both say the same.
void StageHubActs::MarkBigBonus(bool bigbonusWin) {
    StageSceneData& h = hub();
    h.bonusState |= EnumBonusState::Es_Manipulate;
    if (bigbonusWin) h.bonusState |= EnumBonusState::Es_BigbonusWin;
    else h.bonusState &= ~EnumBonusState::Es_BigbonusWin;
    h.manipulate = true;
    h.bigbonusWin = bigbonusWin;
}

void StageHubActs::CheckBoostAnalytics() { StageAnalytics(hub()).CheckBoostAnalytics(); }
void StageHubActs::IncreaseBoostLevel() { hub().IncreaseBoostLevel(); }
void StageHubActs::SetBoostCnt() { hub().SetBoostCnt(); }
void StageHubActs::SetBoUnit() { hub().SetBoUnit(); }
void StageHubActs::SetRedist(const std::vector<std::int64_t>& values) { hub().SetRedist(values); }
void StageHubActs::SetBigAppear(int count) { hub().SetBigAppear(count); }
void StageHubActs::SetJackpotCount(int pickNo) { hub().SetJackpotCount(pickNo); }
bool StageHubActs::SetPlot800ASelPick(int /*pickNo*/) { return false; }
bool StageHubActs::SetPlot800KSelPick(int /*pickNo*/) { return false; }
void StageHubActs::SetMultiBonus(const std::vector<Lib::DonStepResult>& results, int retriggerWinMax) {
    if (seams.setMultiBonus) seams.setMultiBonus(results, retriggerWinMax);
}

void RegisterStageHubActs(engine::ComponentRegistry& r) {
    r.Register<StageHubActs>("v1:StageHubActs", [](engine::ComponentBuilder<StageHubActs>&) {});
}

} // namespace Tarvo::StageScene
