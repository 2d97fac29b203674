#pragma once
// The stored form of a stage's saved state (the JSON text kept in the room-class part of the stage record)
// and what its restore asks of the parts built elsewhere.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

#include "stage_kernel/StageState.h"
#include "stage_kernel/hub/SavedLocks.h"
#include "stage_v2/data/StageStateLevel.h"

namespace Tarvo::StageScene_v2 {

using StageKernel::kLockRedrawLimit;

// Compact JSON with every key, absent parts written as null, enums as their numbers.
[[nodiscard]] std::string StageStateText(const StageStateLevel& level);
// The reason for a text that is not JSON or not the record's form.
[[nodiscard]] engine::Result<StageStateLevel> ParseStageState(std::string_view text);
using StageKernel::StageStateTime;

// What the state restore asks of the loading scene and of the stage's respin part; each is used only when set.
struct StageStateSeams {
    // The loading scene's progress gauge grows by the amount.
    std::function<void(float)> progressAdd;
    // True when the stage has a respin part of type Spin3 (coins fixed on cells).
    std::function<bool()> hasSpin3Respin;
    // True once the loading scene's gauge is full (the stage is shown); unset reads as full.
    std::function<bool()> loadingGaugeFull;
};

} // namespace Tarvo::StageScene_v2
