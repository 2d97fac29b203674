#pragma once
// The checks a stage's math model passes before the stage may start: a model that cannot work (reels
// without cells, tables that weigh nothing or overflow, pays the win cannot hold) is refused with a
// message naming the key, rather than played.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage_kernel/GenTables.h"
#include "stage_kernel/records/JsonRule_Engine.h"
#include "stage_kernel/records/JsonRule_Pay.h"

namespace Tarvo::StageKernel::ModelCheck {

inline constexpr int kMaxReels = 10;
inline constexpr int kMaxVisibleCells = 10; // visible cells of one reel
inline constexpr int kMaxHiddenCells = 10;  // hidden cells above or below the visible ones
inline constexpr int kMaxStripCells = 1000; // cells a reel scrolls through on one spin
// The weight of one reel of a table: its bag holds that many entries.
inline constexpr std::int64_t kMaxReelWeight = 1000000;

// One mode's reels (`what` names them, as "rules: rule.ns.reel").
[[nodiscard]] std::optional<std::string> Reels(const ReelOption& reel, const std::string& what);

// Generation tables: every weight at least 0, every reel of the first `reels` weighing something and
// at most kMaxReelWeight in all. `what` names the key ("stage info: sData.gen_all").
[[nodiscard]] std::optional<std::string> Tables(const std::vector<IntGridRef>& tables, int reels,
                                                const std::string& what);

// Pays in bets: none below 0, none whose win at the largest bet would not fit the win's 32 bits.
[[nodiscard]] std::optional<std::string> Pays(const PayRule& pay, double largestBet, const std::string& what);

} // namespace Tarvo::StageKernel::ModelCheck
