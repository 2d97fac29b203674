#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioSystem.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Awake() { (void)AudioSystem::Of(*engine()); }

void AudioSource::Wake() {
    if (stepped_ || !engine()) return;
    AudioSystem::Of(*engine()).Track(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_.valid()) Play();
}

void AudioSource::OnDisable() {
    // A deactivated source falls silent; it does not resume by itself.
    if (playing_) Stop();
    oneShots_.clear();
}

void AudioSource::Record(AudioEvent event, const AudioClip& clip, float volume) const {
    Engine* e = engine();
    if (!e) return;
    AudioSystem& p = AudioSystem::Of(*e);
    if (!p.audioLog().recording) return;
    AudioLogEntry entry;
    entry.frame = e->time().frameCount;
    entry.time = e->time().unscaledTime;
    entry.event = event;
    entry.source = gameObject() ? gameObject()->Path() : std::string{};
    entry.clip = clip.name;
    entry.volume = volume;
    entry.effectiveVolume = mute ? 0 : volume * p.listenerVolume;
    entry.loop = loop && entry.event != AudioEvent::OneShot;
    p.audioLog().Add(std::move(entry));
}

void AudioSource::SetClip(AudioClip clip) {
    if (playing_) Stop();
    clip_ = std::move(clip);
    time_ = 0;
}

void AudioSource::SetVolume(float v) {
    if (!std::isfinite(v)) v = 0;
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    Engine* e = engine();
    return volume_ * (e ? AudioSystem::Of(*e).listenerVolume : 1.0f);
}

void AudioSource::Play() {
    if (!clip_.valid()) return; // nothing to play: a source without a clip stays silent, no warning
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    Wake();
    Record(AudioEvent::Play, clip_, volume_);
}

void AudioSource::Stop() {
    // A stop cuts the one-shots still sounding as well as the clip.
    for (const OneShot& s : oneShots_) Record(AudioEvent::Stop, s.clip, volume_);
    oneShots_.clear();
    if (!playing_) {
        paused_ = false;
        return;
    }
    playing_ = paused_ = false;
    time_ = 0;
    Record(AudioEvent::Stop, clip_, volume_);
}

void AudioSource::Pause() {
    // The one-shots hold with the clip.
    if (paused_ || (!playing_ && oneShots_.empty())) return;
    paused_ = true;
    Record(AudioEvent::Pause, clip_, volume_);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    Wake();
    Record(AudioEvent::UnPause, clip_, volume_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    if (!clip.valid() || !isActiveAndEnabled()) return;
    oneShots_.push_back({clip, clip.length});
    Wake();
    Record(AudioEvent::OneShot, clip, volume_ * volumeScale);
}

void AudioSource::SetTime(float t) {
    if (!std::isfinite(t)) t = 0;
    time_ = std::clamp(t, 0.0f, std::max(0.0f, clip_.length));
}

void AudioSource::Advance(float unscaledDelta) {
    if (paused_) return;
    const float dt = unscaledDelta * std::max(0.0f, pitch);
    if (!oneShots_.empty()) {
        for (auto& s : oneShots_) s.left -= dt;
        std::erase_if(oneShots_, [](const OneShot& s) { return s.left <= 0; });
    }
    if (!playing_) return;
    time_ += dt;
    if (time_ < clip_.length) return;
    if (loop && clip_.length > 0) {
        time_ = std::fmod(time_, clip_.length);
        return;
    }
    playing_ = false;
    time_ = 0;
    Record(AudioEvent::End, clip_, volume_);
}

void RegisterAudioSource(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", [](ComponentBuilder<AudioSource>& b) {
        b.Property<AudioClip>(
            "clip", [](const AudioSource& a) { return a.clip(); },
            [](AudioSource& a, const AudioClip& v) { a.SetClip(v); });
        b.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
        b.Field("loop", &AudioSource::loop)
            .Field("mute", &AudioSource::mute)
            .Field("playOnAwake", &AudioSource::playOnAwake);
        b.Field("pitch", &AudioSource::pitch);
        b.Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
    });
}

bool AudioSource::DumpState(nlohmann::ordered_json& part) const {
    if (isPlaying()) {
        part["sound"] = {{"clip", clip_.name}, {"time", time_}, {"loop", loop}};
        // Below full volume (a fade, a pause of the music) the volume shows too.
        if (volume_ != 1) part["sound"]["volume"] = volume_;
    }
    if (!oneShots_.empty() && !paused_) {
        auto& shots = part["oneShots"] = nlohmann::ordered_json::array();
        for (const OneShot& s : oneShots_) shots.push_back(s.clip.name);
    }
    return true;
}

std::string AudioSource::DumpText(const nlohmann::ordered_json& part) const {
    std::string out;
    if (part.contains("sound")) {
        const auto& s = part["sound"];
        out = " sound=" + s["clip"].get<std::string>() + "@" + dump::Number(s["time"].get<float>());
        if (s.contains("volume")) out += " volume=" + dump::Number(s["volume"].get<float>());
    }
    if (part.contains("oneShots")) {
        out += " oneShots=";
        bool first = true;
        for (const auto& n : part["oneShots"]) {
            if (!first) out += ",";
            out += n.get<std::string>();
            first = false;
        }
    }
    return out;
}

} // namespace engine
