#include "stage_kernel/reels/highlight/Effect_Particle.h"

#include <algorithm>
#include <string>

#include "core/errors/ErrorReport.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"

namespace Tarvo::StageKernel {

namespace {
constexpr const char* kEmitterResource = "StageScene/Play/Prefabs/Highlight1";
} // namespace

engine::ParticleSystem* Effect_Particle::MakeEmitter(engine::Vector3 at) {
    auto made = engine::SceneLoader::InstantiateResource(kEmitterResource, gameObject());
    if (!made) {
        Lib::ReportError(std::string("cell highlight: no emitter template ") + kEmitterResource);
        return nullptr;
    }
    engine::GameObject* go = *made;
    auto* ps = go->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!ps) {
        Lib::ReportError(std::string("cell highlight: ") + kEmitterResource + " carries no particle system");
        return nullptr;
    }
    go->transform()->SetLocalPosition(at);
    return ps;
}

void Effect_Particle::Init(engine::Transform* parent, engine::Vector3 position) {
    if (!particle1) particle1 = MakeEmitter({-width / 2, -height / 2, 0});
    if (!particle2) particle2 = MakeEmitter({width / 2, height / 2, 0});
    // An effect already placed in the scene keeps its place.
    if (transform()->parent()) return;
    transform()->SetParent(parent, false);
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition(position);
    gameObject()->SetActive(false);
}

void Effect_Particle::StartHighlight() {
    isPlaying = true;
    gameObject()->SetActive(true);
    if (width == 0 || height == 0) return;
    StopCoroutine(effect1Cor);
    effect1Cor = StartCoroutine(Path(particle1, 1));
    StopCoroutine(effect2Cor);
    effect2Cor = StartCoroutine(Path(particle2, -1));
}

engine::Routine Effect_Particle::Path(engine::Ref<engine::ParticleSystem> emitter, float sign) {
    engine::Ref<Effect_Particle> self = this;
    engine::ParticleSystem* ps = emitter.get();
    if (!ps) co_return;
    const float w = width, h = height;
    const engine::Vector3 origin = ps->transform()->localPosition();
    const float q = h / w;
    for (;;) {
        ps = emitter.get();
        if (!ps || !self) co_return;
        ps->transform()->SetLocalPosition(origin);
        ps->emission().enabled = true;
        ps->Play();
        const engine::Vector3 corner = origin + engine::Vector3{0, sign * h, 0};
        co_await Leg(emitter, origin, corner, 2 / q);
        co_await Leg(emitter, corner, corner + engine::Vector3{sign * w, 0, 0}, 2);
        ps = emitter.get();
        if (!ps) co_return;
        ps->emission().enabled = false;
        co_await engine::NextFrame{};
    }
}

engine::Routine Effect_Particle::Leg(engine::Ref<engine::ParticleSystem> emitter, engine::Vector3 from,
                                     engine::Vector3 to, float rate) {
    float u = 0;
    for (;;) {
        engine::ParticleSystem* p = emitter.get();
        if (!p) co_return;
        u += rate * engine::Time::smoothDeltaTime();
        p->transform()->SetLocalPosition(engine::Lerp(from, to, std::clamp(u, 0.0f, 1.0f)));
        if (u >= 1) co_return;
        co_await engine::NextFrame{};
    }
}

void Effect_Particle::StopHighlight() {
    if (!isPlaying) return;
    isPlaying = false;
    StopCoroutine(effect1Cor);
    StopCoroutine(effect2Cor);
    effect1Cor = {};
    effect2Cor = {};
    if (engine::ParticleSystem* p = particle1.get()) p->transform()->SetLocalPosition({-width / 2, -height / 2, -1});
    if (engine::ParticleSystem* p = particle2.get()) p->transform()->SetLocalPosition({width / 2, height / 2, -1});
    gameObject()->SetActive(false);
}

} // namespace Tarvo::StageKernel
