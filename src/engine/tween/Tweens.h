#pragma once
// Tweens of scene objects, on the current engine's tween manager (stepped at the presentation phase).
// Each tween is bound to its target object: it stops quietly, without touching it, once the object is
// destroyed, and Kill(target) ends every tween of that target.
//
//   Tweens::LocalMoveX(cell->transform(), -61, 0.66f).SetEase(Ease::InQuad).OnComplete([] { ... });
//   co_await h;                                          // a routine waiting for a tween

#include "engine/base/Math.h"
#include "engine/object/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

#include <functional>

namespace engine {

class Object;
class Transform;

// The tween manager of one engine, stepped after late update.
class TweenSystem : public EngineSystem {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;
    [[nodiscard]] TweenManager& manager() { return manager_; }

private:
    Engine& engine_;
    TweenManager manager_;
    int hook_ = 0;
};

class Tweens {
public:
    [[nodiscard]] static TweenManager& Manager();

    static TweenBuilder Move(Transform* t, Vector3 to, float duration);
    static TweenBuilder MoveX(Transform* t, float x, float duration);
    static TweenBuilder MoveY(Transform* t, float y, float duration);
    static TweenBuilder LocalMove(Transform* t, Vector3 to, float duration);
    static TweenBuilder LocalMoveX(Transform* t, float x, float duration);
    static TweenBuilder LocalMoveY(Transform* t, float y, float duration);
    static TweenBuilder Scale(Transform* t, float to, float duration);
    static TweenBuilder Scale(Transform* t, Vector3 to, float duration);
    static TweenBuilder ScaleX(Transform* t, float to, float duration);
    static TweenBuilder ScaleY(Transform* t, float to, float duration);
    // Degrees about z.
    static TweenBuilder Rotate(Transform* t, float z, float duration);
    static TweenBuilder LocalRotate(Transform* t, float z, float duration);
    static TweenBuilder ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                                      float randomness = 90, bool fadeOut = true);
    // Shakes the rotation about z (only strength.z counts).
    static TweenBuilder ShakeRotation(Transform* t, float duration, float strength, int vibrato = 10,
                                      float randomness = 90, bool fadeOut = true);
    static TweenBuilder Jump(Transform* t, Vector3 to, float power, int jumps, float duration);

    // A value of any target, through a getter and a setter, bound to the target's life.
    static TweenBuilder Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                              float duration);
    static TweenBuilder Vector(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                               Vector3 to, float duration);
    static TweenBuilder Colour(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                               float duration);

    // Ends every tween of the target; with complete, each jumps to its end and completes.
    static int Kill(const Object* target, bool complete = false);
    [[nodiscard]] static bool IsTweening(const Object* target);

    // Binds a builder to a target's life (for tween kinds made elsewhere).
    static TweenBuilder& Bind(TweenBuilder& b, const Object* target);
};

} // namespace engine
