#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {

// Every component an engine-v1 stage scene can hold, each under the scope "v1" so that none clashes with
// the other engine's component of the same game name: the library's one list, each class's own
// registration in order, bases first. Registering twice is harmless.
void RegisterStageV1Components();
void RegisterStageV1Components(engine::ComponentRegistry& registry);

} // namespace Tarvo::StageScene
