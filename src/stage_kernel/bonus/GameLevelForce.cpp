// Outcomes decided before the tap: the decided kind of reward is moved under the tapped object by swapping
// the hidden slots of two objects, and both objects are drawn again by the engine's level. Every random
// choice here leaves the engine's shared generator as it found it.

#include <algorithm>

#include "stage_kernel/bonus/BonusRandom.h"
#include "stage_kernel/bonus/GameLevel.h"

namespace Tarvo::StageKernel::PickBonus {

using R = EnumBonusSelectReward;

int GameLevel::DecidingRow(bool withBigBonus) const {
    for (R kind : {R::Grade, R::Win, R::OX}) {
        if (const int r = RowOf(kind); r >= 0) return r;
    }
    if (withBigBonus)
        if (const int r = RowOf(R::BigBonus); r >= 0) return r;
    return RowOf(R::Count);
}

int GameLevel::CoinRow() const {
    const int c = RowOf(R::Coin);
    return c >= 0 ? c : RowOf(R::CountCoin);
}

void GameLevel::SwapSlots(int a, int b) {
    if (a < 0 || b < 0 || static_cast<std::size_t>(std::max(a, b)) >= indexPosition.size()) return;
    std::swap(indexPosition[static_cast<std::size_t>(a)], indexPosition[static_cast<std::size_t>(b)]);
}

bool GameLevel::SetSelectSuccess(int selected) {
    // An early winning pick is forced only with probability 1 / (picks left).
    if (selectCount < currentMaxCount - 1 && AsideDraw(currentCount, currentMaxCount) != currentCount) return false;
    const int d = DecidingRow(false);
    if (d < 0) return false;
    const int length = rewardValue[static_cast<std::size_t>(d)].Count();
    for (int i = 0; i < ObjectCount(); ++i) {
        const int s = SlotOf(i);
        if (s >= length || Value(d, s) != 0) continue;
        if (i == selected) return true;
        SwapSlots(selected, i);
        PairRefresh(selected, i, Refresh::Success);
        return true;
    }
    return false;
}

void GameLevel::SetSelectFail(int selected) {
    const int d = DecidingRow(true);
    if (d < 0 || Value(d, SlotOf(selected)) <= 0) return;
    searchList.clear();
    for (int i = 0; i < ObjectCount(); ++i) {
        if (i == selected || std::find(selectedIndex.begin(), selectedIndex.end(), i) != selectedIndex.end()) continue;
        if (Value(d, SlotOf(i)) <= 0) searchList.push_back(i);
    }
    if (searchList.empty()) return;
    const int chosen = searchList[static_cast<std::size_t>(AsideDraw(0, static_cast<int>(searchList.size())))];
    SwapSlots(selected, chosen);
    PairRefresh(selected, chosen, Refresh::Fail);
}

void GameLevel::SetSelectFail_old(int selected) {
    const int d = DecidingRow(true);
    if (d < 0 || Value(d, SlotOf(selected)) > 0) return;
    searchList.clear();
    for (int i = 0; i < ObjectCount(); ++i) {
        if (i == selected || std::find(selectedIndex.begin(), selectedIndex.end(), i) != selectedIndex.end()) continue;
        if (Value(d, SlotOf(i)) > 0) searchList.push_back(i);
    }
    if (searchList.empty()) return;
    const int chosen = searchList[static_cast<std::size_t>(AsideDraw(0, static_cast<int>(searchList.size())))];
    SwapSlots(selected, chosen);
    PairRefresh(selected, chosen, Refresh::FailOld);
}

void GameLevel::PairRefresh(int a, int b, Refresh member) {
    RefreshObject(std::min(a, b), member);
    RefreshObject(std::max(a, b), member);
}

} // namespace Tarvo::StageKernel::PickBonus
