#pragma once
// The buttons of each sound clip; only enumerated, never searched by key. A clip is known by its name, and
// a clip without one is a null key.

#include "core/containers/DefaultKeyComparer.h"
#include "core/containers/SerializableDictionary.h"
#include "core/containers/SoundButtons.h"
#include "engine/audio/AudioClip.h"

namespace Tarvo::Lib {

struct AudioClipKeyComparer {
    static constexpr bool CanBeNull = true;
    [[nodiscard]] std::int32_t Hash(const engine::AudioClip& clip) const {
        return DefaultKeyComparer<std::string>{}.Hash(clip.name);
    }
    [[nodiscard]] bool Equals(const engine::AudioClip& a, const engine::AudioClip& b) const { return a.name == b.name; }
    [[nodiscard]] bool IsNull(const engine::AudioClip& clip) const { return !clip.valid(); }
    [[nodiscard]] std::string Text(const engine::AudioClip& clip) const { return clip.name; }
};

class SoundDictionary : public SerializableDictionary<engine::AudioClip, SoundButtons, AudioClipKeyComparer> {
public:
    SoundDictionary() = default;
};

} // namespace Tarvo::Lib
