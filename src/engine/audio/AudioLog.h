#pragma once
// A headless record of what the game plays: each start, stop, pause, resume, natural end and one-shot
// of every sound source, in order, with the frame, the clip and the volume. Tests read it; a tool can
// print it next to a scene dump.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AudioEvent { Play, Stop, Pause, UnPause, End, OneShot };

struct AudioLogEntry {
    std::int64_t frame = 0;
    double time = 0; // unscaled seconds
    AudioEvent event = AudioEvent::Play;
    std::string source; // object path
    std::string clip;
    float volume = 1;          // the source's volume (times the one-shot's scale)
    float effectiveVolume = 1; // times the listener volume
    bool loop = false;
};

class AudioLog {
public:
    void Add(AudioLogEntry entry) {
        if (recording) entries_.push_back(std::move(entry));
    }
    [[nodiscard]] const std::vector<AudioLogEntry>& entries() const { return entries_; }
    // The clips started (Play and OneShot), in order.
    [[nodiscard]] std::vector<std::string> Started() const;
    [[nodiscard]] int Count(AudioEvent event, const std::string& clip = {}) const;
    void Clear() { entries_.clear(); }
    // Off: nothing is recorded (a long run that nobody reads).
    bool recording = true;

private:
    std::vector<AudioLogEntry> entries_;
};

[[nodiscard]] const char* AudioEventName(AudioEvent e);

} // namespace engine
