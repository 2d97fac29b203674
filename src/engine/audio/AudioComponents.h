#pragma once
// The sound components a scene description can hold, each registered by its own unit.
// RegisterEngineComponents registers them in order.

namespace engine {

class ComponentRegistry;

void RegisterAudioSource(ComponentRegistry& registry);
void RegisterAudioListener(ComponentRegistry& registry);

} // namespace engine
