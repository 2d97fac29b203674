#include "engine/animation/Animator.h"

#include "engine/assets/Assets.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/base/Log.h"
#include "engine/object/DumpFormat.h"

#include <nlohmann/json.hpp>

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) {
        runner_.reset();
        return;
    }
    runner_ = std::make_unique<AnimatorControllerRunner>(std::move(controller));
    runner_->SetSpeed(speed);
    Ref<Animator> self(this);
    runner_->SetEventSink([self](const AnimatorEvent& ev) {
        if (Animator* a = self.get()) a->DeliverEvent(ev);
    });
}

void Animator::Awake() {
    if (!runner_ && !controllerPath.empty()) {
        RegisterAnimatorControllerLoader(); // an animator made in code, without the floor's list
        auto c = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, controllerPath);
        if (!c) Log::Error("animator on '" + gameObject()->Path() + "': " + c.error());
        else SetController(c.value());
    }
}

void Animator::OnEnable() {
    if (rebindOnEnable_ && runner_) runner_->Rebind();
    rebindOnEnable_ = false;
    engine()->System<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    rebindOnEnable_ = true;
    if (Engine* e = engine()) e->System<AnimatorSystem>().Remove(this);
}

void Animator::OnDestroy() {
    if (Engine* e = engine())
        if (auto* s = e->FindSystem<AnimatorSystem>()) s->Remove(this);
}

void Animator::DeliverEvent(const AnimatorEvent& ev) {
    GameObject* go = gameObject();
    if (!go) return;
    nlohmann::json arg;
    switch (ev.argument) {
    case AnimatorEventArgument::Int: arg = ev.intArgument; break;
    case AnimatorEventArgument::Float: arg = ev.floatArgument; break;
    case AnimatorEventArgument::String: arg = ev.stringArgument; break;
    default: break;
    }
    bool handled = false;
    std::vector<Ref<Component>> list(go->components().begin(), go->components().end());
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c == this) continue;
        handled = (arg.is_null() ? c->InvokeMethod(ev.function) : c->InvokeMethod(ev.function, arg)) || handled;
    }
    if (!handled) Log::Warning("animation event '" + ev.function + "' on '" + go->Path() + "' has no receiver");
}

void Animator::Step(float delta) {
    if (!runner_) return;
    runner_->SetSpeed(speed);
    runner_->Update(delta);
}

void Animator::Play(std::string_view state, int, std::optional<float> t) {
    if (runner_ && !runner_->Play(state, t)) Log::Warning("animator on '" + name() + "' has no state " + std::string(state));
}
void Animator::Play(int hash, int, std::optional<float> t) {
    if (runner_) runner_->Play(hash, t);
}
void Animator::SetTrigger(std::string_view n) { if (runner_) runner_->SetTrigger(n); }
void Animator::SetTrigger(int h) { if (runner_) runner_->SetTrigger(h); }
void Animator::ResetTrigger(std::string_view n) { if (runner_) runner_->ResetTrigger(n); }
void Animator::ResetTrigger(int h) { if (runner_) runner_->ResetTrigger(h); }
void Animator::SetBool(std::string_view n, bool v) { if (runner_) runner_->SetBool(n, v); }
void Animator::SetBool(int h, bool v) { if (runner_) runner_->SetBool(h, v); }
void Animator::SetInteger(std::string_view n, int v) { if (runner_) runner_->SetInteger(n, v); }
void Animator::SetInteger(int h, int v) { if (runner_) runner_->SetInteger(h, v); }
void Animator::SetFloat(std::string_view n, float v) { if (runner_) runner_->SetFloat(n, v); }
void Animator::SetFloat(int h, float v) { if (runner_) runner_->SetFloat(h, v); }
bool Animator::GetBool(std::string_view n) const { return runner_ && runner_->GetBool(n); }
int Animator::GetInteger(std::string_view n) const { return runner_ ? runner_->GetInteger(n) : 0; }
float Animator::GetFloat(std::string_view n) const { return runner_ ? runner_->GetFloat(n) : 0.0f; }
void Animator::Rebind() { if (runner_) runner_->Rebind(); }

bool Animator::HasParameter(int hash) const {
    if (!gameObject() || !gameObject()->activeSelf()) return false;
    return runner_ && runner_->HasParameter(hash);
}

AnimatorParameterType Animator::ParameterType(int hash) const {
    if (!gameObject() || !gameObject()->activeSelf() || !runner_) return AnimatorParameterType::None;
    return runner_->ParameterType(hash);
}

bool Animator::HasState(int, int stateHash) const { return runner_ && runner_->HasState(stateHash); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!runner_) return info;
    info.name = runner_->CurrentStateName();
    info.shortNameHash = runner_->CurrentStateHash();
    info.fullPathHash = runner_->CurrentFullPathHash();
    info.length = runner_->CurrentStateLength();
    info.normalizedTime = runner_->CurrentNormalizedTime();
    return info;
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!runner_ || !runner_->IsInTransition()) return info;
    info.name = runner_->NextStateName();
    info.shortNameHash = runner_->NextStateHash();
    info.length = runner_->NextStateLength();
    return info;
}

bool Animator::IsInTransition(int) const { return runner_ && runner_->IsInTransition(); }

void RegisterAnimatorComponent() { RegisterAnimatorComponent(ComponentRegistry::Global()); }

void RegisterAnimatorComponent(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator", [](ComponentBuilder<Animator>& b) {
        b.Field("controllerPath", &Animator::controllerPath).Field("speed", &Animator::speed);
    });
    RegisterAnimatorControllerLoader();
}

void RegisterAnimatorControllerLoader() {
    if (Assets::HasLoader(kAnimatorControllerKind)) return;
    Assets::RegisterLoader<AnimatorController>(
        kAnimatorControllerKind, [](const std::string& text, const std::string& path) -> Result<std::shared_ptr<const AnimatorController>> {
            AnimatorControllerParse parsed = AnimatorController::Parse(text, path);
            if (!parsed.controller) return Error{parsed.error};
            return parsed.controller;
        });
}

// The current state: "animator": state, " ani=<state>" on the line.
bool Animator::DumpState(nlohmann::ordered_json& part) const {
    if (!hasController()) return false;
    part["animator"] = GetCurrentAnimatorStateInfo(0).name;
    return true;
}

std::string Animator::DumpText(const nlohmann::ordered_json& part) const {
    return part.contains("animator") ? " ani=" + part["animator"].get<std::string>() : std::string();
}

// ---- system -----------------------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    animators_.reserve(64);
    hook_ = engine_.AddFrameHook(FramePhase::Presentation, [this](float scaled, float) { Step(scaled); });
}

AnimatorSystem::~AnimatorSystem() {
    if (Engine::Current() == &engine_) engine_.RemoveFrameHook(hook_);
}

void AnimatorSystem::Add(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) r.Reset();
}

void AnimatorSystem::Step(float delta) {
    // Index loop: an event may enable another animator, which joins next frame.
    const std::size_t n = animators_.size();
    bool dead = false;
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a) {
            dead = true;
            continue;
        }
        if (a->isActiveAndEnabled()) a->Step(delta);
    }
    if (dead) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

} // namespace engine
