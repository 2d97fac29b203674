#pragma once
// A sound clip as the headless engine knows it: its name and length (from clip metadata).

#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0; // seconds
    int frequency = 44100;
    int channels = 2;

    // No clip: the empty name.
    [[nodiscard]] bool valid() const { return !name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

} // namespace engine
