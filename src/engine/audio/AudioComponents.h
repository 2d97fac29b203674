#pragma once
// The sound components a scene description can hold, each registered by its own unit.
// RegisterAudioComponents registers them all; safe to call more than once.

namespace engine {

class ComponentRegistry;

void RegisterAudioComponents();
void RegisterAudioComponents(ComponentRegistry& registry);

void RegisterAudioSource(ComponentRegistry& registry);
void RegisterAudioListener(ComponentRegistry& registry);

} // namespace engine
