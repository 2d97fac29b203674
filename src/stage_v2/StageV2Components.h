#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {

// Every component an engine-v2 stage scene can hold: the data hub and start-up, the spin cycle and its
// bar, the features, the reels and the win presentation. Registering twice is harmless.
// The one list of the library: each class's own registration, in order.
void RegisterStageV2Components();
void RegisterStageV2Components(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene_v2
