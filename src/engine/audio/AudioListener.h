#pragma once
// The ear of the scene (on the camera). Its volume and pause are the engine's master controls for
// every source: they are process-wide, whichever listener sets them.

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
