#pragma once
// The clips the game can name, filled from clip metadata (built-in resources, bundles).
//
//   metadata := {"clips": [clip...]} | clip
//   clip     := {"name": s, "length": seconds, "frequency": n?, "channels": n?}

#include "engine/audio/AudioClip.h"
#include "engine/base/Result.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class AudioClipTable {
public:
    // The table of the current engine.
    [[nodiscard]] static AudioClipTable& Current();

    // Adds or replaces by name; a clip without a name or with a negative length is refused.
    bool Add(AudioClip clip);
    // On any bad entry nothing of the document is added; the error names the origin and the entry.
    Result<int> LoadJson(std::string_view text, const std::string& origin);
    // Borrowed until the clip is replaced or removed.
    [[nodiscard]] const AudioClip* Find(std::string_view name) const;
    void Clear() { clips_.clear(); }
    [[nodiscard]] std::size_t size() const { return clips_.size(); }

private:
    std::map<std::string, AudioClip, std::less<>> clips_;
};

} // namespace engine
