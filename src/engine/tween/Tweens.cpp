#include "engine/tween/Tweens.h"

#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace engine {

TweenSystem::TweenSystem(Engine& engine) : engine_(engine), manager_(64) {
    hook_ = engine_.AddFrameHook(FramePhase::Presentation,
                                 [this](float scaled, float unscaled) { manager_.Update(scaled, unscaled); });
}

TweenSystem::~TweenSystem() {
    if (Engine::Current() == &engine_) engine_.RemoveFrameHook(hook_);
}

TweenManager& Tweens::Manager() { return Engine::Get().System<TweenSystem>().manager(); }

TweenBuilder& Tweens::Bind(TweenBuilder& b, const Object* target) {
    if (!target) return b;
    const ObjectId id = target->Id();
    b.SetTarget(target->InstanceId(), [id] { return detail::ResolveLive(id) != nullptr; });
    return b;
}

namespace {

// Every getter and setter resolves the handle first: a tween never writes through a dead pointer.
TweenBuilder TransformTween(Transform* t, Vector3 to, float d, Vector3 (*get)(Transform&),
                            void (*set)(Transform&, Vector3)) {
    Ref<Transform> ref(t);
    auto b = Tweens::Manager().ToVector3(
        [ref, get] {
            Transform* tr = ref.get();
            return tr ? get(*tr) : Vector3{};
        },
        [ref, set](Vector3 v) {
            if (Transform* tr = ref.get()) set(*tr, v);
        },
        to, d);
    return Tweens::Bind(b, t);
}

TweenBuilder AxisTween(Transform* t, float to, float d, float (*get)(Transform&), void (*set)(Transform&, float)) {
    Ref<Transform> ref(t);
    auto b = Tweens::Manager().ToFloat(
        [ref, get] {
            Transform* tr = ref.get();
            return tr ? get(*tr) : 0.0f;
        },
        [ref, set](float v) {
            if (Transform* tr = ref.get()) set(*tr, v);
        },
        to, d);
    return Tweens::Bind(b, t);
}

Vector3 WorldPos(Transform& t) { return t.position(); }
void SetWorldPos(Transform& t, Vector3 v) { t.SetPosition(v); }
Vector3 LocalPos(Transform& t) { return t.localPosition(); }
void SetLocalPos(Transform& t, Vector3 v) { t.SetLocalPosition(v); }
Vector3 LocalScale(Transform& t) { return t.localScale(); }
void SetLocalScale(Transform& t, Vector3 v) { t.SetLocalScale(v); }

} // namespace

TweenBuilder Tweens::Move(Transform* t, Vector3 to, float d) { return TransformTween(t, to, d, WorldPos, SetWorldPos); }

TweenBuilder Tweens::MoveX(Transform* t, float x, float d) {
    return AxisTween(
        t, x, d, [](Transform& tr) { return tr.position().x; },
        [](Transform& tr, float v) {
            Vector3 p = tr.position();
            p.x = v;
            tr.SetPosition(p);
        });
}

TweenBuilder Tweens::MoveY(Transform* t, float y, float d) {
    return AxisTween(
        t, y, d, [](Transform& tr) { return tr.position().y; },
        [](Transform& tr, float v) {
            Vector3 p = tr.position();
            p.y = v;
            tr.SetPosition(p);
        });
}

TweenBuilder Tweens::LocalMove(Transform* t, Vector3 to, float d) {
    return TransformTween(t, to, d, LocalPos, SetLocalPos);
}

TweenBuilder Tweens::LocalMoveX(Transform* t, float x, float d) {
    return AxisTween(
        t, x, d, [](Transform& tr) { return tr.localPosition().x; },
        [](Transform& tr, float v) {
            Vector3 p = tr.localPosition();
            p.x = v;
            tr.SetLocalPosition(p);
        });
}

TweenBuilder Tweens::LocalMoveY(Transform* t, float y, float d) {
    return AxisTween(
        t, y, d, [](Transform& tr) { return tr.localPosition().y; },
        [](Transform& tr, float v) {
            Vector3 p = tr.localPosition();
            p.y = v;
            tr.SetLocalPosition(p);
        });
}

TweenBuilder Tweens::Scale(Transform* t, float to, float d) { return Scale(t, Vector3{to, to, to}, d); }

TweenBuilder Tweens::Scale(Transform* t, Vector3 to, float d) {
    return TransformTween(t, to, d, LocalScale, SetLocalScale);
}

TweenBuilder Tweens::ScaleX(Transform* t, float to, float d) {
    return AxisTween(
        t, to, d, [](Transform& tr) { return tr.localScale().x; },
        [](Transform& tr, float v) {
            Vector3 s = tr.localScale();
            s.x = v;
            tr.SetLocalScale(s);
        });
}

TweenBuilder Tweens::ScaleY(Transform* t, float to, float d) {
    return AxisTween(
        t, to, d, [](Transform& tr) { return tr.localScale().y; },
        [](Transform& tr, float v) {
            Vector3 s = tr.localScale();
            s.y = v;
            tr.SetLocalScale(s);
        });
}

TweenBuilder Tweens::Rotate(Transform* t, float z, float d) {
    return AxisTween(
        t, z, d, [](Transform& tr) { return tr.rotation(); }, [](Transform& tr, float v) { tr.SetRotation(v); });
}

TweenBuilder Tweens::LocalRotate(Transform* t, float z, float d) {
    return AxisTween(
        t, z, d, [](Transform& tr) { return tr.localRotation(); },
        [](Transform& tr, float v) { tr.SetLocalRotation(v); });
}

TweenBuilder Tweens::ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness,
                                   bool fadeOut) {
    Ref<Transform> ref(t);
    auto b = Manager().Shake(
        [ref] {
            Transform* tr = ref.get();
            return tr ? tr->localPosition() : Vector3{};
        },
        [ref](Vector3 v) {
            if (Transform* tr = ref.get()) tr->SetLocalPosition(v);
        },
        d, strength, vibrato, randomness, fadeOut);
    return Bind(b, t);
}

TweenBuilder Tweens::ShakeRotation(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    Ref<Transform> ref(t);
    auto b = Manager().Shake(
        [ref] {
            Transform* tr = ref.get();
            return Vector3{0, 0, tr ? tr->localRotation() : 0.0f};
        },
        [ref](Vector3 v) {
            if (Transform* tr = ref.get()) tr->SetLocalRotation(v.z);
        },
        d, Vector3{0, 0, strength}, vibrato, randomness, fadeOut);
    return Bind(b, t);
}

TweenBuilder Tweens::Jump(Transform* t, Vector3 to, float power, int jumps, float d) {
    auto b = TransformTween(t, to, d, LocalPos, SetLocalPos);
    b.SetJump(power, jumps);
    return b;
}

TweenBuilder Tweens::Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                           float d) {
    auto b = Manager().ToFloat(std::move(get), std::move(set), to, d);
    return Bind(b, target);
}

TweenBuilder Tweens::Vector(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                            float d) {
    auto b = Manager().ToVector3(std::move(get), std::move(set), to, d);
    return Bind(b, target);
}

TweenBuilder Tweens::Colour(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                            float d) {
    auto b = Manager().ToColor(std::move(get), std::move(set), to, d);
    return Bind(b, target);
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    Engine* e = target->engine();
    if (!e) return 0;
    auto* s = e->FindSystem<TweenSystem>();
    return s ? s->manager().KillTarget(target->InstanceId(), complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    Engine* e = target->engine();
    auto* s = e ? e->FindSystem<TweenSystem>() : nullptr;
    return s && s->manager().IsTweening(target->InstanceId());
}

} // namespace engine
