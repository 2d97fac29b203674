#pragma once
// The countdown text of a timed jackpot: whole minutes (past an hour too), a colon and two-digit seconds,
// so 65 minutes read "65:00" and never lose their hour.

#include <cstdint>
#include <string>

namespace Tarvo::StageKernel {

// "m:ss" of the seconds left; "0:00" for none or less.
[[nodiscard]] std::string TimeLeftText(std::int64_t seconds);

} // namespace Tarvo::StageKernel
