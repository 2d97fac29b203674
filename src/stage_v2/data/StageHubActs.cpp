#include "stage_v2/data/StageHubActs.h"

#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/Beside.h"
#include "stage_v2/data/PlotPickTarget.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

StageSceneData& StageHubActs::hub() const { return StageKernel::HubBeside<StageSceneData>(*this); }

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
void StageHubActs::SetBoStCoin(std::int64_t coinsPerLevel) { hub().udpAnalyticsData.boStCoin = coinsPerLevel; }
void StageHubActs::SetBoostCnt() { hub().SetBoostCnt(); }
void StageHubActs::SetBoUnit() { hub().SetBoUnit(); }

void StageHubActs::CheckBoostAnalytics() { StageAnalytics(hub()).CheckBoostAnalytics(); }

void StageHubActs::IncreaseBoostLevel() { hub().IncreaseBoostLevel(); }
int StageHubActs::fsTotalMoney() const { return hub().fsTotalMoney; }
int StageHubActs::bonusGameLevel() const { return hub().bonusGameLevel; }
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

void StageHubActs::SetBigAppear(int count) { hub().SetBigAppear(count); }
void StageHubActs::SetJackpotCount(int pickNo) { hub().SetJackpotCount(pickNo); }
void StageHubActs::SetRedist(const std::vector<std::int64_t>& values) { hub().SetRedist(values); }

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
