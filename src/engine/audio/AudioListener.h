#pragma once
// The ear of the scene (on the camera). Its volume and pause are the engine's master controls for
// every source, as in the original engine where they are process-wide.

#include "engine/object/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener() = default;

    // Of the current engine; kept within 0..1.
    [[nodiscard]] static float volume();
    static void SetVolume(float v);
    [[nodiscard]] static bool pause();
    static void SetPause(bool paused);
};

} // namespace engine
