#include "stage_kernel/pools/AvgTotalBet.h"

#include <cmath>
#include <cstddef>

#include "core/util/UtilMath.h"

namespace Tarvo::StageKernel {

using Lib::UtilMath;

float AvgTotalBet(int stageClassLevel, const std::vector<int>& spinCounts, int betLevel, int lineCount) {
    const float a = std::pow(10.0f, static_cast<float>(stageClassLevel));
    float weighted = 0, spins = 0;
    for (std::size_t i = 0; i < spinCounts.size(); ++i) {
        weighted += a * std::pow(2.0f, static_cast<float>(i)) * static_cast<float>(spinCounts[i]);
        spins += static_cast<float>(spinCounts[i]);
    }
    if (spins > 0) return UtilMath::Divide(weighted, spins, 0.0f) * static_cast<float>(lineCount);
    return a * std::pow(2.0f, static_cast<float>(betLevel)) * static_cast<float>(lineCount);
}

} // namespace Tarvo::StageKernel
