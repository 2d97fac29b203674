#pragma once

namespace Tarvo::StageScene {

// Every component an engine-v1 stage scene can hold, each under the scope "v1" so that none clashes with
// the other engine's component of the same game name. Registering twice is harmless.
void RegisterStageV1Components();

} // namespace Tarvo::StageScene
