#include "stage_kernel/bonus/MultiWheel.h"

#include <iterator>

#include "core/util/UtilNumber.h"

namespace Tarvo::StageKernel::PickBonus {

namespace {
constexpr int kCoinSegments[] = {2, 3, 6, 7, 10, 11, 14, 15};
constexpr int kTicketSegment = 8, kJackpotSegment = 12, kPickSegment = 4, kFreeSpinSegment = 0;
} // namespace

int MultiTargetSegment(int kind, const std::function<int(int)>& draw) {
    switch (kind) {
    case 0: {
        const int n = static_cast<int>(std::size(kCoinSegments));
        const int k = draw ? draw(n) : 0;
        return kCoinSegments[k >= 0 && k < n ? k : 0];
    }
    case 1: return kTicketSegment;
    case 2: return kJackpotSegment;
    case 3: return kPickSegment;
    case 4: return kFreeSpinSegment;
    default: return -1;
    }
}

void SetWheelCoinAmounts(std::vector<int>& amounts, const std::vector<float>& shares, float base,
                         const std::vector<int>* positions) {
    std::size_t k = 0;
    for (int& amount : amounts) {
        if (amount <= 0) continue;
        std::size_t at = k;
        if (positions)
            at = k < positions->size() && (*positions)[k] >= 0 ? static_cast<std::size_t>((*positions)[k])
                                                               : shares.size();
        const float share = at < shares.size() ? shares[at] : 0.0f;
        amount = Lib::UtilNumber::CutNumberHead(share * base, 3);
        ++k;
    }
}

} // namespace Tarvo::StageKernel::PickBonus
