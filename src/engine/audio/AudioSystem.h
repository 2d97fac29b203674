#pragma once
// The sound side of one engine: the clip table, the record of what plays, the listener's master
// volume and pause, and the frame step of every sound source. An engine system: made the first time
// something asks for it (a source waking, a clip looked up by name, the listener's volume) and gone
// with its engine, after its objects.

#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioLog.h"
#include "engine/object/Engine.h"
#include "engine/object/Ref.h"

#include <vector>

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The engine's sound state, made on first use.
    [[nodiscard]] static AudioSystem& Of(Engine& engine);
    [[nodiscard]] static AudioSystem& Current();

    [[nodiscard]] AudioClipTable& clips() { return clips_; }
    [[nodiscard]] AudioLog& audioLog() { return audioLog_; }

    // The listener's master volume and pause, for every source of this engine.
    float listenerVolume = 1;
    bool listenerPaused = false;

    // Stepped at the presentation phase (unscaled time; not while the listener is paused) while it
    // plays or a one-shot of it sounds; a source falls off the list when it falls idle (stopped, ended,
    // paused) and comes back as it starts again, so idle sources cost nothing per frame.
    void Track(AudioSource* source);
    // How many sources the frame step walks.
    [[nodiscard]] std::size_t steppedCount() const { return sources_.size(); }

private:
    void Step(float unscaledDelta);

    Engine& engine_;
    int hook_ = 0;
    AudioClipTable clips_;
    AudioLog audioLog_;
    std::vector<Ref<AudioSource>> sources_;
};

} // namespace engine
