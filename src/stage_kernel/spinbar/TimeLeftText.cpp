#include "stage_v2/cycle/jackpot_time/TimeLeftText.h"

#include "core/text/TextFormat.h"

namespace Tarvo::StageScene_v2 {

std::string TimeLeftText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return Lib::TextFormat::Format("{0}:{1:D2}", seconds / 60, seconds % 60);
}

} // namespace Tarvo::StageScene_v2
