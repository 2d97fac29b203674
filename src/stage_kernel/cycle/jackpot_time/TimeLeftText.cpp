#include "stage_kernel/cycle/jackpot_time/TimeLeftText.h"

#include "core/text/TextFormat.h"

namespace Tarvo::StageKernel {

std::string TimeLeftText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return Lib::TextFormat::Format("{0}:{1:D2}", seconds / 60, seconds % 60);
}

} // namespace Tarvo::StageKernel
