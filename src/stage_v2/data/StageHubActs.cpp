#include "stage_v2/data/StageHubActs.h"

#include <cassert>

#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

StageSceneData& StageHubActs::hub() const {
    auto* sd = gameObject()->GetComponent<StageSceneData>();
    assert(sd && "the stage act view stands beside the data hub");
    return *sd;
}

Lib::SpinData& StageHubActs::spinData() { return hub().spinData; }
int StageHubActs::betLevel() const { return hub().betLevel; }
void StageHubActs::SetBetLevel(int level) { hub().betLevel = level; }
int StageHubActs::lineExp() const { return hub().lineExp; }
int StageHubActs::lineCount() const { return hub().lineCount; }
int StageHubActs::gameId() const { return hub().gameId; }
int StageHubActs::stageClassLevel() const { return hub().stageClassLevel; }
std::vector<int>& StageHubActs::spinCounts() { return hub().spinCounts; }
float StageHubActs::AvgTotalBet() const { return hub().AvgTotalBet(); }
const std::vector<float>& StageHubActs::payRate() const { return hub().payRate; }
void StageHubActs::SetUseBase(const std::vector<int>& useBase) { hub().bonusUseBase = useBase; }
const std::vector<std::vector<float>>& StageHubActs::boMultiTbl() const { return hub().boMultiTbl; }
void StageHubActs::SetBoMulti(float multi) { hub().boMulti = multi; }
void StageHubActs::SetBmuCoin(int coin) { hub().bmuCoin = coin; }

void StageHubActs::CheckBoostAnalytics() {
    if (auto& check = hub().reports.checkBoostAnalytics) check();
}

void StageHubActs::IncreaseBoostLevel() { hub().IncreaseBoostLevel(); }

} // namespace Tarvo::StageScene_v2
