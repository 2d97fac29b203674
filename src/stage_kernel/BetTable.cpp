#include "stage_kernel/BetTable.h"

namespace Tarvo::StageKernel {

namespace {

std::int64_t Pow10(int n) {
    std::int64_t v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

} // namespace

std::int64_t BetBase(int level, std::optional<int> lines, int roomClass) {
    return lines ? static_cast<std::int64_t>(level) * *lines * Pow10(roomClass) : std::int64_t{100};
}

std::vector<float> BetTable(int level, std::optional<int> lines, int roomClass) {
    const std::int64_t base = BetBase(level, lines, roomClass);
    std::vector<float> table;
    for (int i = 0; i < 4; ++i) table.push_back(static_cast<float>(base << i));
    return table;
}

} // namespace Tarvo::StageKernel
