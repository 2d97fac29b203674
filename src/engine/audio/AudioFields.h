#pragma once
// How clips read from and write to scene descriptions: by name (looked up in the current engine's
// clip table) or inline.

#include "engine/audio/AudioClip.h"
#include "engine/object/FieldCodec.h"

namespace engine {

// "name" (from the clip table; unknown fails the load), {"name", "length"} inline, or null.
template <>
struct FieldCodec<AudioClip> {
    static void Read(AudioClip& out, const Json& j, LoadContext& ctx);
    static Json Write(const AudioClip& v, WriteContext& w);
};

} // namespace engine
