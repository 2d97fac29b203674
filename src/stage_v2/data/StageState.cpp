#include "stage_v2/data/StageState.h"

namespace Tarvo::StageScene_v2 {

std::string StageStateText(const StageStateLevel& level) { return StageKernel::StageStateText(level); }

engine::Result<StageStateLevel> ParseStageState(std::string_view text) {
    return StageKernel::ParseStageState<StageStateLevel>(text);
}

} // namespace Tarvo::StageScene_v2
