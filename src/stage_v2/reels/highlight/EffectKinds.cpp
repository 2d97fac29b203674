#include "stage_v2/reels/highlight/EffectKinds.h"

#include <algorithm>

#include "core/errors/ErrorReport.h"
#include "core/scene/UtilSprite.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
constexpr int kHighlightLayer = 9;
constexpr float kSwellTime = 3.0f;
// -4/9: the parabola t (t - 3) scaled to reach 1 at the middle of the swell.
constexpr float kSwellCurve = -0.44444445f;
constexpr const char* kEmitterResource = "StageScene/Play/Prefabs/Highlight1";

float OrthoInv() {
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    return g ? g->OrthoSizeInv : 0;
}
} // namespace

// ----- Panel -----

engine::SpriteRenderer* Effect_Panel::MakePart(const char* name, const std::string& sprite, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, gameObject());
    go->transform()->SetLocalPosition({0, 0, 0});
    go->transform()->SetLocalScale({1, 1, 1});
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    StageSceneData* sd = StageSceneData::Instance();
    engine::Sprite found;
    if (sd && !sprite.empty() && sd->imageDic.TryGetValue(sprite, found)) r->SetSprite(found);
    (void)r->SetSortingLayerIndex(kHighlightLayer);
    r->sortingOrder = order;
    Lib::UtilSprite::SetScale(r, OrthoInv());
    return r;
}

void Effect_Panel::Init(engine::Transform* parent, engine::Vector3 position) {
    const StageSceneData* sd = StageSceneData::Instance();
    const HighlightView view = sd ? sd->highlightPanelName : HighlightView{};
    shadow = MakePart("shadow", view.shadow, -2);
    backPanel = MakePart("back", view.backPanel, -1);
    backPanelFS = view.backPanelFS.empty() ? backPanel : engine::Ref(MakePart("backFS", view.backPanelFS, -1));
    transform()->SetParent(parent, false);
    transform()->SetLocalScale({1, 1, 1});
    transform()->SetLocalPosition(position);
    if (parent && width != 0 && height != 0) {
        const float px = parent->localPosition().x;
        const float y = transform()->localPosition().y;
        panelTargetPosition = {width * 0.05f * (px / (width * 0.5f)) * 0.5f, height * 0.05f * (y / (height * 0.5f)), 0};
    } else {
        // Without a parent the panel swells in place.
        panelTargetPosition = {};
    }
    gameObject()->SetActive(false);
}

void Effect_Panel::StartHighlight() {
    gameObject()->SetActive(true);
    if (started_) return;
    for (engine::SpriteRenderer* r : {backPanel.get(), shadow.get()})
        if (r) {
            r->transform()->SetLocalPosition({0, 0, 0});
            r->transform()->SetLocalScale({1, 1, 1});
        }
    started_ = true;
    ++swells;
    panelHighlightCor = StartCoroutine(PanelHighlight());
}

engine::Routine Effect_Panel::PanelHighlight() {
    engine::Ref<Effect_Panel> self = this;
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    const engine::Vector3 offset = g ? g->CanvasToOrtho(10, -10, 0) : engine::Vector3{};
    const engine::Vector3 shadowTarget = offset + panelTargetPosition;
    float t = 0;
    while (t < kSwellTime) {
        t += engine::Time::smoothDeltaTime();
        const float curve = kSwellCurve * t * (t - kSwellTime);
        const float s = 1 + 0.1f * curve;
        const float k = std::clamp(curve, 0.0f, 1.0f);
        if (engine::SpriteRenderer* b = self->backPanel.get()) {
            b->transform()->SetLocalScale({s, s, 0});
            b->transform()->SetLocalPosition({k * self->panelTargetPosition.x, k * self->panelTargetPosition.y, 0});
        }
        if (engine::SpriteRenderer* sh = self->shadow.get()) {
            sh->transform()->SetLocalScale({s, s, 0});
            sh->transform()->SetLocalPosition({k * shadowTarget.x, k * shadowTarget.y, 0});
        }
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
}

void Effect_Panel::StopHighlight() {
    if (started_) StopCoroutine(panelHighlightCor);
    panelHighlightCor = {};
    started_ = false;
    gameObject()->SetActive(false);
}

engine::Transform* Effect_Panel::trans() {
    engine::SpriteRenderer* b = backPanel.get();
    return b ? b->transform() : transform();
}

// ----- Particle -----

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

// ----- Prefab -----

void Effect_Prefab::Awake() {
    if (!thisAnimation) thisAnimation = gameObject()->GetComponentInChildren<engine::Animator>(true);
    gameObject()->SetActive(false);
}

void Effect_Prefab::StartHighlight() { gameObject()->SetActive(true); }

void Effect_Prefab::StopHighlight() { gameObject()->SetActive(false); }

void Effect_Prefab::CheckEndTime() {
    const std::vector<OnTimeEnd> subscribers = OnPlayFinish;
    for (const auto& f : subscribers)
        if (f) f();
}

} // namespace Tarvo::StageScene_v2::Play
