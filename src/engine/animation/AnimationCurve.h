#pragma once
// A curve of float keys over time, each with an in and an out tangent, evaluated by cubic Hermite
// segments; before the first key and after the last the curve clamps, loops or ping-pongs. A value:
// fields of components hold their own copy. Scene descriptions store it as
//
//   {"keys": [{"time": 0, "value": 0.5, "inTangent": 0, "outTangent": 0}, ...],
//    "preWrapMode": "Loop", "postWrapMode": "Clamp"}
//
// A tangent of infinity makes its segment hold the earlier key's value (a step); JSON has no
// infinity, so a description writes it as the text "Infinity".

#include "engine/object/FieldCodec.h"

#include <vector>

namespace engine {

// How a curve or clip carries on outside its keys. Once, Clamp, ClampForever and Default all clamp
// a curve; they differ only for a playing clip (animation/Animation.h).
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("time", s.time), v("value", s.value), v("inTangent", s.inTangent), v("outTangent", s.outTangent);
    }
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1): both tangents the slope.
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    [[nodiscard]] static AnimationCurve Constant(float t0, float t1, float value) {
        return Linear(t0, value, t1, value);
    }

    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    [[nodiscard]] int length() const { return static_cast<int>(keys_.size()); }
    // Inserts by time and returns the key's index; -1 (nothing added) when a key already has that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    // False when the index is out of range.
    bool RemoveKey(int index);

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

    // The value at a time; 0 for a curve without keys, the key's value for one key. Never allocates.
    [[nodiscard]] float Evaluate(float time) const;

    // Time of the first and the last key (0 without keys).
    [[nodiscard]] float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    [[nodiscard]] float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

// Maps a time outside [start, end] back inside by the wrap mode (clamping for the clamp modes). A
// span of zero or less gives start.
[[nodiscard]] float WrapTime(float time, float start, float end, WrapMode mode);

template <>
struct EnumNames<WrapMode> {
    static const EnumNameList<WrapMode>& names() {
        static const EnumNameList<WrapMode> n = {
            {"Default", WrapMode::Default}, {"Once", WrapMode::Once},         {"Clamp", WrapMode::Once},
            {"Loop", WrapMode::Loop},       {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever}};
        return n;
    }
};

// Keys sort by time on read; two keys at one time fail the read.
template <>
struct FieldCodec<AnimationCurve> {
    static void Read(AnimationCurve& out, const Json& j, LoadContext& ctx);
    static Json Write(const AnimationCurve& v, WriteContext& w);
};

} // namespace engine
