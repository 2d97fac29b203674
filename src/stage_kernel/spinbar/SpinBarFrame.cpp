#include "stage_kernel/spinbar/SpinBarFrame.h"

#include <algorithm>

#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/object/GameObject.h"
#include "stage_kernel/BetTable.h"

namespace Tarvo::StageKernel::spinbar {

std::string Money(float v) { return Lib::UtilString::MoneyFormat(Lib::UtilNumber::TruncToLong(v)); }
std::string Money(std::int64_t v) { return Lib::UtilString::MoneyFormat(v); }
std::uint32_t Low32(std::int64_t v) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)); }

engine::Ref<engine::Text> ItemText(const engine::Component* item) {
    if (!item) return {};
    if (auto* own = item->GetComponent<engine::Text>()) return engine::Ref<engine::Text>(own);
    return engine::Ref<engine::Text>(item->gameObject()->GetComponentInChildren<engine::Text>(true));
}

float TotalWinDuration(double amount, double bet, float bigRate, float megaRate) {
    if (amount < bet * static_cast<double>(bigRate)) return 1.0f;
    if (amount < bet * static_cast<double>(megaRate)) return 1.5f;
    return 2.0f;
}

std::string MultiText(float multi) { return "x" + Lib::TextFormat::Format("{0}", multi); }

int UseBoCnt(const std::vector<std::vector<int>>& table, int roomClass, int betLevel) {
    if (roomClass < 0 || static_cast<std::size_t>(roomClass) >= table.size()) return 0;
    const auto& row = table[static_cast<std::size_t>(roomClass)];
    if (betLevel < 0 || static_cast<std::size_t>(betLevel) >= row.size()) return 0;
    return row[static_cast<std::size_t>(betLevel)];
}

int BoostThreshold(const std::vector<int>& boostPoint, int levels, int lookupIdx) {
    if (boostPoint.empty()) return 0;
    const int last = static_cast<int>(boostPoint.size()) - 1;
    return boostPoint[static_cast<std::size_t>(std::clamp(levels - lookupIdx - 1, 0, last))];
}

std::vector<float> BetTable(int level, std::optional<int> lines, int roomClass) {
    return StageKernel::BetTable(level, lines, roomClass);
}

bool TakeBetHint(BetHint h, std::int64_t today, int viewSelectMax, int viewNoSelectDay) {
    if (h.betselectActCount < viewSelectMax) {
        ++h.betselectActCount;
        return true;
    }
    if (h.lastBetShowDay >= today) return false;
    h.hubLastBetShowDay = today;
    h.lastBetShowDay = today;
    if (++h.betNoShowDay < viewNoSelectDay) return false;
    h.betNoShowDay = 0;
    h.betselectActCount = 1;
    return true;
}

} // namespace Tarvo::StageKernel::spinbar
