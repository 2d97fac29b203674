#pragma once

namespace Tarvo::StageScene_v2 {

// Every component an engine-v2 stage scene can hold: the data hub and start-up, the spin cycle and its
// bar, the features, the reels and the win presentation. Registering twice is harmless.
void RegisterStageV2Components();

} // namespace Tarvo::StageScene_v2
