#include "engine/audio/AudioLog.h"

namespace engine {

std::vector<std::string> AudioLog::Started() const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.event == AudioEvent::Play || e.event == AudioEvent::OneShot) out.push_back(e.clip);
    return out;
}

int AudioLog::Count(AudioEvent event, const std::string& clip) const {
    int n = 0;
    for (const auto& e : entries_)
        if (e.event == event && (clip.empty() || e.clip == clip)) ++n;
    return n;
}

const char* AudioEventName(AudioEvent e) {
    switch (e) {
    case AudioEvent::Play: return "play";
    case AudioEvent::Stop: return "stop";
    case AudioEvent::Pause: return "pause";
    case AudioEvent::UnPause: return "unpause";
    case AudioEvent::End: return "end";
    case AudioEvent::OneShot: return "oneshot";
    }
    return "?";
}

} // namespace engine
