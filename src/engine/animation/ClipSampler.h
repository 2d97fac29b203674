#pragma once
// One clip bound to one animated object: each curve of the clip resolved once to the object and
// component it drives under the root, then written at any time of the clip. Targets are kept as
// handles, so a driven object that is destroyed is skipped quietly. Sampling allocates nothing; a
// sprite is set only when its key changes.

#include "engine/animation/AnimationClip.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Calls the event's method on every component of the object but the sender, with its argument; a
// warning when no component has that method.
void SendAnimationEvent(GameObject* object, const Component* sender, const AnimatorEvent& event);

class ClipSampler {
public:
    // Resolves the clip's curves under root. A path or component that is not there is warned about
    // once, naming the clip, and its curve is skipped.
    void Bind(std::shared_ptr<const AnimationClip> clip, GameObject* root);
    void Unbind();
    [[nodiscard]] bool IsBoundTo(const AnimationClip* clip, const GameObject* root) const;
    [[nodiscard]] const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }

    // Writes every curve at the clip time (seconds, already wrapped into the clip). Below weight 1 a
    // float property moves that share of the way from its current value; a sprite or an on/off
    // property switches from weight 0.5.
    void Sample(float time, float weight = 1);

private:
    struct Target {
        Ref<GameObject> object;
        Ref<Component> component; // null for the object itself
    };
    struct SpriteTarget {
        Ref<Component> component;
        std::vector<Sprite> sprites; // one per key, from the atlas when bound
        int shown = -1;
    };
    std::shared_ptr<const AnimationClip> clip_;
    ObjectId root_{};
    std::vector<Target> curves_;
    std::vector<SpriteTarget> sprites_;
};

} // namespace engine
