#include "stage_kernel/bonus/BigBonusMath.h"

#include <algorithm>

#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"

namespace Tarvo::StageKernel::PickBonus {

using Lib::UtilNumber;

BigBonusStart BigBonusTryRule(int tryCount, bool win, int base, int cap, int nStep, int bigCnt, bool failLimit,
                              int maxFailCount) {
    BigBonusStart s{tryCount, win};
    if (nStep < 0) {
        if (s.tryCount < base) s.tryCount = std::min(base, cap);
        if (failLimit) s.win = !(s.tryCount - base < maxFailCount);
    } else {
        s.tryCount = std::min(bigCnt, cap);
        s.win = true;
    }
    return s;
}

int BigBonusPicks(int tryCount, int objects) { return std::min(tryCount == 0 ? 1 : tryCount, objects); }

void ScaleBigShares(std::vector<float>& shares, int picks) {
    if (picks < 1) return;
    float sum = 0;
    for (int i = static_cast<int>(shares.size()) - 1, k = 0; i >= 0 && k < picks; --i, ++k)
        sum += shares[static_cast<std::size_t>(i)];
    if (sum <= 1) return;
    const float scale = 1.0f / sum;
    for (float& p : shares) p *= scale;
}

std::vector<int> BigBonusLadder(const std::vector<float>& shares, int entries, float bm, bool atSetUp) {
    std::vector<int> ladder;
    if (entries < 1 || static_cast<int>(shares.size()) < entries) return ladder;
    ladder.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        int v = UtilNumber::CutNumberHead(shares[static_cast<std::size_t>(i)] * bm, 3);
        if (atSetUp && v == 0) v = 1;
        ladder.push_back(v);
    }
    return ladder;
}

int BigShownAmount(int amount, int lastEntry) {
    (void)Lib::UtilString::NumberFormat(amount, UtilNumber::FindCutGrade(static_cast<float>(lastEntry), -1));
    return amount;
}

void ShowBigLadder(std::vector<int>& ladder) {
    for (int& entry : ladder) entry = BigShownAmount(entry, ladder.back());
}

namespace {
float ValueAt(const std::vector<float>& values, int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < values.size() ? values[static_cast<std::size_t>(slot)] : 0;
}
int SlotAt(const std::vector<int>& slots, int object) {
    return object >= 0 && static_cast<std::size_t>(object) < slots.size() ? slots[static_cast<std::size_t>(object)]
                                                                          : object;
}
int Top(const std::vector<float>& values) {
    float top = 0;
    for (float v : values) top = std::max(top, v);
    return static_cast<int>(top);
}
void Swap(std::vector<int>& slots, int a, int b) {
    if (a < 0 || b < 0 || static_cast<std::size_t>(std::max(a, b)) >= slots.size()) return;
    std::swap(slots[static_cast<std::size_t>(a)], slots[static_cast<std::size_t>(b)]);
}
} // namespace

int BigPrizeObject(const std::vector<int>& slots, const std::vector<float>& values) {
    const int top = Top(values);
    for (int p = 0; p < static_cast<int>(slots.size()); ++p)
        if (static_cast<int>(ValueAt(values, SlotAt(slots, p))) == top) return p;
    return -1;
}

int SteerBigWin(std::vector<int>& slots, const std::vector<float>& values, int selected) {
    const int p = BigPrizeObject(slots, values);
    if (p >= 0 && p != selected) Swap(slots, selected, p);
    return p;
}

int SteerBigMiss(std::vector<int>& slots, const std::vector<float>& values, const std::vector<int>& picked,
                 int selected, const std::function<int(int)>& draw) {
    if (static_cast<int>(ValueAt(values, SlotAt(slots, selected))) != Top(values)) return -1;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        if (i == selected || std::find(picked.begin(), picked.end(), i) != picked.end()) continue;
        if (ValueAt(values, SlotAt(slots, i)) <= 0) candidates.push_back(i);
    }
    if (candidates.empty()) return -1;
    const int k = draw ? draw(static_cast<int>(candidates.size())) : 0;
    const int chosen = candidates[static_cast<std::size_t>(std::clamp(k, 0, static_cast<int>(candidates.size()) - 1))];
    Swap(slots, selected, chosen);
    return chosen;
}

int BigTryAfterMiss(int tryCount, int cap) { return std::min(tryCount + 1, cap); }

int BigTryAfterWin(int base, int objects) { return std::min(base, std::max(objects - 1, 0)); }

} // namespace Tarvo::StageKernel::PickBonus
