#pragma once
// A sound source without a sound card: it keeps what plays, how loud and how far in, and steps its
// time with the frame (unscaled, as sound does not slow with the game). A clip ends at its length
// unless it loops; one-shots play beside the clip and end on their own, or with the source's Stop, and
// hold while it is paused. Every start, stop, pause,
// resume, end and one-shot goes into the engine's AudioLog.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/object/Component.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;

    [[nodiscard]] const AudioClip& clip() const { return clip_; }
    // Setting a clip stops what plays; the new clip waits for Play() and starts from its beginning.
    void SetClip(AudioClip clip);

    [[nodiscard]] float volume() const { return volume_; }
    void SetVolume(float v);
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    float pitch = 1;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once at volume * volumeScale beside the source's own clip.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

    [[nodiscard]] bool isPlaying() const { return playing_ && !paused_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    // Seconds into the clip; setting it seeks (kept within the clip).
    [[nodiscard]] float time() const { return time_; }
    void SetTime(float t);
    [[nodiscard]] int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
    // The volume heard: this source's times the listener's, zero when muted.
    [[nodiscard]] float effectiveVolume() const;

    // The engine's presentation step (not while the listener is paused).
    void Advance(float unscaledDelta);
    // Whether a step would change anything: its clip plays, or a one-shot sounds, and it is not paused.
    [[nodiscard]] bool busy() const { return !paused_ && (playing_ || !oneShots_.empty()); }

    // Its part of the scene dump.
    bool DumpState(nlohmann::ordered_json& part) const override;
    [[nodiscard]] std::string DumpText(const nlohmann::ordered_json& part) const override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    // Puts the source on its engine's list of sources to step.
    void Wake();
    void Record(AudioEvent event, const AudioClip& clip, float volume) const;
    struct OneShot {
        AudioClip clip;
        float left;
    };
    AudioClip clip_;
    float volume_ = 1;
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool stepped_ = false; // on the audio system's list
    std::vector<OneShot> oneShots_;
};

} // namespace engine
