/*
 * Holds keyframes in time order, evaluates the curve between them and converts it to and from
 * JSON. Evaluation first folds a time outside the keys back into their range by the wrap mode of
 * that side, then finds the surrounding pair and blends them with a cubic. Infinite tangents mark
 * a stepped segment, and the codec carries them through JSON as texts.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

// Equal times would divide by zero, so they give a single key with the second value. Otherwise
// both tangents equal the slope, which makes the cubic a straight line: 0 to 10 over 2 seconds has
// slope 5 and passes 5 at 1 second.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    Sort();
}

// Keeps keys that share a time, in the order given; the codec is what refuses them.
void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Returns the index of the new key, or -1 without changing anything when a key has exactly that
// time. Adding 1.5 to keys at 0, 1 and 2 returns 2.
int AnimationCurve::AddKey(Keyframe key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

float WrapTime(float time, float start, float end, WrapMode mode) {
    const float span = end - start;
    // Written as a negation so that a NaN span also returns here, before fmod divides by it.
    if (!(span > 0)) return start;
    // Keeps the end itself: in Loop mode fmod would send it back to the start.
    if (time >= start && time <= end) return time;
    switch (mode) {
    case WrapMode::Loop: {
        // fmod keeps the sign of the time, hence the added span. In the range 1 to 3, time 6
        // leaves 1 and gives 2; time 0 leaves -1, becomes 1 and also gives 2.
        float t = std::fmod(time - start, span);
        if (t < 0) t += span;
        return start + t;
    }
    case WrapMode::PingPong: {
        // One period is there and back. In the range 0 to 2, time 3 lies on the way back and gives
        // 4 - 3 = 1.
        float t = std::fmod(time - start, 2 * span);
        if (t < 0) t += 2 * span;
        return start + (t <= span ? t : 2 * span - t);
    }
    default: return std::clamp(time, start, end);
    }
}

namespace {

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    if (!(dt > 0)) return a.value;
    // An infinite tangent on either side holds the first value until the next key; in the cubic it
    // could yield infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are per second, so dt scales them to the segment. Halfway, the weights are 0.5,
    // 0.125, 0.5 and -0.125, and equal tangents cancel out.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float start = keys_.front().time, end = keys_.back().time;
    if (time < start) time = WrapTime(time, start, end, preWrapMode);
    else if (time > end) time = WrapTime(time, start, end, postWrapMode);
    // The segment whose end is the first key after the time.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    // Reached at exactly the last key's time, which has no later key.
    if (next == keys_.end()) return keys_.back().value;
    if (next == keys_.begin()) return keys_.front().value;
    return Hermite(*(next - 1), *next, time);
}

namespace {

struct CurveRecord {
    std::vector<Keyframe> keys;
    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("keys", s.keys), v("preWrapMode", s.preWrapMode), v("postWrapMode", s.postWrapMode);
    }
};

} // namespace

namespace {

constexpr const char* kTangentNames[] = {"inTangent", "outTangent"};

// JSON has no infinity: a stepped tangent is the text "Infinity" (or "-Infinity"). Returns the keys
// with those texts as 0 and notes which tangents they were.
Json WithoutInfinities(const Json& j, std::vector<std::pair<std::size_t, int>>& marks, std::vector<float>& values) {
    Json copy = j;
    if (!copy.is_object() || !copy.contains("keys") || !copy["keys"].is_array()) return copy;
    Json& keys = copy["keys"];
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].is_object()) continue;
        for (int t = 0; t < 2; ++t) {
            const auto it = keys[i].find(kTangentNames[t]);
            if (it == keys[i].end() || !it->is_string()) continue;
            const std::string& text = it->get_ref<const std::string&>();
            if (text != "Infinity" && text != "-Infinity") continue;
            // Both lists grow together, so one index serves both. The text must be read before the
            // 0 replaces it, since the reference points into that value.
            marks.emplace_back(i, t);
            values.push_back(text == "Infinity" ? std::numeric_limits<float>::infinity()
                                                : -std::numeric_limits<float>::infinity());
            *it = 0;
        }
    }
    return copy;
}

} // namespace

void FieldCodec<AnimationCurve>::Read(AnimationCurve& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = {};
        return;
    }
    std::vector<std::pair<std::size_t, int>> marks;
    std::vector<float> infinities;
    const Json finite = WithoutInfinities(j, marks, infinities);
    CurveRecord r{out.keys(), out.preWrapMode, out.postWrapMode};
    if (!detail::ReadListed(r, finite, ctx, "curve", detail::ListOf<CurveRecord>{})) return;
    // Marks refer to keys by their position in the file, so they must be applied before the
    // curve's constructor sorts the keys.
    for (std::size_t m = 0; m < marks.size(); ++m) {
        Keyframe& k = r.keys[marks[m].first];
        (marks[m].second == 0 ? k.inTangent : k.outTangent) = infinities[m];
    }
    for (const Keyframe& k : r.keys)
        if (!std::isfinite(k.time) || std::isnan(k.value)) {
            ctx.Fail("a curve key needs a finite time and a value");
            return;
        }
    AnimationCurve curve(std::move(r.keys));
    // Sorting has made equal times neighbours, so comparing adjacent keys finds every duplicate.
    for (std::size_t i = 1; i < curve.keys().size(); ++i)
        if (curve.keys()[i].time == curve.keys()[i - 1].time) {
            ctx.Fail("two curve keys at time " + std::to_string(curve.keys()[i].time));
            return;
        }
    curve.preWrapMode = r.preWrapMode;
    curve.postWrapMode = r.postWrapMode;
    // Assigned only after all checks, so a failed read leaves the caller's curve as it was.
    out = std::move(curve);
}

Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& v, WriteContext& w) {
    const CurveRecord r{v.keys(), v.preWrapMode, v.postWrapMode};
    Json out = detail::WriteListed(r, w, detail::ListOf<CurveRecord>{});
    // Replaces infinite tangents after the record is written, relying on its keys being in the
    // same order as the curve's.
    for (std::size_t i = 0; i < v.keys().size(); ++i)
        for (int t = 0; t < 2; ++t) {
            const float tangent = t == 0 ? v.keys()[i].inTangent : v.keys()[i].outTangent;
            if (std::isinf(tangent)) out["keys"][i][kTangentNames[t]] = tangent > 0 ? "Infinity" : "-Infinity";
        }
    return out;
}

} // namespace engine
