#pragma once
// An animation clip: a length, events at times and curves that drive fields of the components under
// the animated object. Immutable once parsed; shared by every animator and animation that plays it
// (ClipSampler keeps the per-object binding). Loaded through the assets as kind "animation clip":
//
//   {"name": "appear", "length": 1, "wrapMode": "Loop",
//    "events": [{"time": 0.5, "function": "SpinBarMoveFinished", "int": 1}],
//    "curves": [{"path": "", "type": "Transform", "property": "localPosition.x", "curve": {"keys": [...]}},
//               {"path": "glow", "type": "SpriteRenderer", "property": "color.a", "curve": {...}},
//               {"path": "glow", "type": "GameObject", "property": "active", "curve": {...}}],
//    "sprites": [{"path": "", "type": "SpriteRenderer", "keys": [{"time": 0, "sprite": "coin_0"}]}]}
//
// "path" is a child path under the animated object ("" for itself). Properties by type:
//   Transform        localPosition.x|y|z, localScale.x|y|z, localEulerAngles.z (degrees)
//   GameObject       active (on above 0.5)
//   SpriteRenderer, Graphic (images, texts), SpriteSkin   color.r|g|b|a, enabled
//   CanvasGroup      alpha, enabled
// Sprite keys drive "SpriteRenderer" or "Image" and hold each sprite until the next key. Without a
// "length" the clip lasts until its last key or event.

#include "engine/animation/AnimationCurve.h"
#include "engine/base/Result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorEventArgument { None, Int, Float, String };

// A call to a named method of a component on the animated object, at a time in a clip or state.
struct AnimatorEvent {
    float time = 0; // seconds into the clip
    std::string function;
    AnimatorEventArgument argument = AnimatorEventArgument::None;
    int intArgument = 0;
    float floatArgument = 0;
    std::string stringArgument;
};

enum class ClipTarget { Transform, GameObject, SpriteRenderer, Graphic, SpriteSkin, CanvasGroup, Image };
enum class ClipProperty {
    PositionX,
    PositionY,
    PositionZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationZ,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Alpha,
    Active,
    Enabled,
    Sprite
};

struct ClipCurve {
    std::string path;
    ClipTarget target = ClipTarget::Transform;
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;
};

struct ClipSpriteKey {
    float time = 0;
    std::string sprite; // a name in the sprite atlas; empty clears the sprite
};

struct ClipSpriteCurve {
    std::string path;
    ClipTarget target = ClipTarget::SpriteRenderer;
    std::vector<ClipSpriteKey> keys; // by time
};

class AnimationClip {
public:
    // Parses a description; a bad one is an error naming `source` and the offending curve or event,
    // also logged. Never throws.
    [[nodiscard]] static Result<std::shared_ptr<const AnimationClip>> Parse(std::string_view json,
                                                                            const std::string& source);
    // A clip of only a length and events (a controller state without its own clip asset).
    [[nodiscard]] static std::shared_ptr<const AnimationClip> Bare(std::string name, float length,
                                                                   std::vector<AnimatorEvent> events = {});

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& source() const { return source_; }
    [[nodiscard]] float length() const { return length_; }
    [[nodiscard]] float frameRate() const { return frameRate_; }
    [[nodiscard]] WrapMode wrapMode() const { return wrapMode_; }
    [[nodiscard]] bool isLooping() const { return wrapMode_ == WrapMode::Loop || wrapMode_ == WrapMode::PingPong; }
    [[nodiscard]] const std::vector<AnimatorEvent>& events() const { return events_; }
    [[nodiscard]] const std::vector<ClipCurve>& curves() const { return curves_; }
    [[nodiscard]] const std::vector<ClipSpriteCurve>& spriteCurves() const { return sprites_; }
    [[nodiscard]] bool empty() const { return curves_.empty() && sprites_.empty(); }

    // The index of the sprite key in force at a time (the last key at or before it; the first key
    // before it), or -1 without keys.
    [[nodiscard]] static int SpriteKeyAt(const ClipSpriteCurve& c, float time);

private:
    std::string name_;
    std::string source_;
    float length_ = 0;
    float frameRate_ = 60;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimatorEvent> events_; // by time
    std::vector<ClipCurve> curves_;
    std::vector<ClipSpriteCurve> sprites_;
};

// Clips by path through the assets: Assets::Load<AnimationClip>(kAnimationClipKind, path).
inline constexpr const char* kAnimationClipKind = "animation clip";
// The ending of a clip's asset path: a controller state's clip "appear" is the asset "appear.anim"
// beside the controller (the file "appear.anim.json").
inline constexpr const char* kAnimationClipEnding = ".anim";
void RegisterAnimationClipLoader();

} // namespace engine
