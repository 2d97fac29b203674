#include "stage_v2/reels/presentation/EffectPlay.h"

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/Image.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/reels/presentation/LineControl.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
using Lib::EnumEvent;
using Lib::EventBag;

constexpr float kImagePhase = 0.75f;
// (1.2 - 1) / 0.75 in single precision.
constexpr float kPulseStep = 0.26666674f;
constexpr const char* kLineResource = "StageScene/Play/Prefabs/LineControl";

using Handler = void (EffectPlay::*)();
struct Listener {
    EnumEvent event;
    Handler handler;
};
constexpr Listener kListeners[] = {
    {EnumEvent::EvNgEp_PlayHitAnimation, &EffectPlay::PlayHitAnimation},
    {EnumEvent::EvNgEp_PlayHighlightSt, &EffectPlay::ShowHighlight},
    {EnumEvent::EvNgEp_PlayTotalHighlightSt, &EffectPlay::ShowTotalHighlight},
    {EnumEvent::EvRgEp_PlayHighlightEn, &EffectPlay::HighlightEnd},
    {EnumEvent::EvEp_StopHighlight, &EffectPlay::Stop},
};
} // namespace

int EffectPlay::hitHash() {
    static const int h = engine::Animator::StringToHash("hit");
    return h;
}

int EffectPlay::stopHash() {
    static const int h = engine::Animator::StringToHash("stoprun");
    return h;
}

void EffectPlay::Awake() { Listen(); }

void EffectPlay::Listen() {
    if (listening_) return;
    listening_ = true;
    for (const Listener& l : kListeners) EventBag::AddListening(l.event, this, l.handler);
}

// ----- Set-up -----

void EffectPlay::Init() {
    sData = StageSceneData::Instance();
    if (symbolhighlighttype == EnumNormalHighlightType::Pulse) ActiveImage = &PulseImage;
    else if (symbolhighlighttype == EnumNormalHighlightType::Blink) ActiveImage = &BlinkImage;
    // The reels start it on the sprite of each lit symbol that has no animation of its own.
    if (ActiveImage)
        for (Reel* reel : engine::Engine::Get().FindObjectsOfType<Reel>(true)) reel->activeImage = ActiveImage;
    bLine = static_cast<bool>(lineControl);
    InitLine();
}

void EffectPlay::InitLine() {
    if (!bLine) return;
    if (!lineControl) {
        engine::Transform* parent = sData ? sData->lineParent.get() : nullptr;
        auto made = engine::SceneLoader::InstantiateResource(kLineResource, parent ? parent->gameObject() : nullptr);
        LineControl* lc = made ? (*made)->GetComponentInChildren<LineControl>(true) : nullptr;
        if (!lc) {
            Lib::ReportError(std::string("win highlights: no payline display in ") + kLineResource);
            bLine = false;
            return;
        }
        lc->transform()->SetParent(parent, false);
        lc->transform()->SetLocalPosition({0, 0, 0});
        lineControl = lc;
    }
    lineControl->Init();
}

LineControl* EffectPlay::Line() const { return lineControl.get(); }

// ----- Hit animation -----

void EffectPlay::PlayHitAnimation() {
    for (const auto& a : hitAnimation)
        if (engine::Animator* an = a.get(); an && an->isActiveAndEnabled()) an->Play(hitHash());
    for (const auto& a : hitFastAnimation)
        if (engine::Animator* an = a.get()) an->speed = fastSpeed;
    hitAniPlay = true;
    if (hitActionType == EnumHitActionType::ShortTime) StartCoroutine(StopHitAction());
}

void EffectPlay::EndHitAnimation() {
    hitAniPlay = false;
    for (const auto& a : hitAnimation)
        if (engine::Animator* an = a.get()) an->SetTrigger(stopHash());
    for (const auto& a : hitFastAnimation)
        if (engine::Animator* an = a.get()) an->speed = 1;
}

engine::Routine EffectPlay::StopHitAction() {
    engine::Ref<EffectPlay> self = this;
    co_await engine::WaitForSeconds(hitActionTime);
    if (!self) co_return;
    if (self->hitAniPlay) self->EndHitAnimation();
}

void EffectPlay::Stop() {
    EventBag::Invoke(EnumEvent::EvRg_StopHighlight);
    switch (hitActionType) {
    case EnumHitActionType::Instant: break;
    case EnumHitActionType::ShortTime:
        if (hitAniPlay) EndHitAnimation();
        break;
    case EnumHitActionType::LongTime:
        // The hit animators go back to rest each time until the next hit animation.
        if (hitAniPlay) {
            for (const auto& a : hitAnimation)
                if (engine::Animator* an = a.get()) an->Rebind();
            for (const auto& a : hitFastAnimation)
                if (engine::Animator* an = a.get()) an->speed = 1;
        }
        break;
    }
    if (LineControl* lc = lineControl.get()) lc->Reset();
    StopAllCoroutines();
}

void EffectPlay::Clear() { EventBag::Invoke(EnumEvent::EvRg_StopHighlight); }

// ----- Highlights -----

void EffectPlay::ShowTotalHighlight() {
    if (!sData) return;
    if (sData->effectQueue.empty()) {
        sData->currentPlayData = nullptr;
        sData->currentPlayLine = -1;
        EventBag::Invoke(EnumEvent::EvEpNg_PlayTotalHighlightEn);
        return;
    }
    totalhighlight = true;
    sData->currentPlayData = &sData->allPlayData;
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    EventBag::Invoke(EnumEvent::EvPl_HighlightAction);
    if (bLine) {
        if (LineControl* lc = lineControl.get()) lc->Deactivate();
        ShowAllLine();
    }
}

void EffectPlay::ShowHighlight() {
    if (!sData) return;
    totalhighlight = false;
    GetHighlightPlaySlot();
    EventBag::Invoke(EnumEvent::EvEpRg_PlayHighlightSt);
    if (!bLine) return;
    if (LineControl* lc = lineControl.get()) lc->Deactivate();
    if (sData->effectPlayCount == 0) ShowAllLine();
    else if (sData->currentPlayLine != -1) ShowLine();
}

void EffectPlay::GetHighlightPlaySlot() {
    auto& q = sData->effectQueue;
    if (q.empty()) {
        sData->currentPlayData = nullptr;
        sData->currentPlayLine = -1;
        return;
    }
    if (sData->effectPlayCount <= 0) {
        sData->currentPlayData = &sData->allPlayData;
        return;
    }
    // The three queues rotate in step, one win per call.
    if (hittype != EnumActorHit::Hit_All) {
        auto& lines = sData->effectLineQueue;
        auto& amounts = sData->effectLineAmountData;
        if (!lines.empty()) {
            sData->currentPlayLine = lines.front();
            lines.push_back(lines.front());
            lines.pop_front();
        }
        if (!amounts.empty()) {
            sData->currentPlayLineAmount = amounts.front();
            amounts.push_back(amounts.front());
            amounts.pop_front();
        }
    }
    sData->currentPlayData = q.front();
    q.push_back(q.front());
    q.pop_front();
}

void EffectPlay::ShowAllLine() {
    LineControl* lc = lineControl.get();
    if (!lc || !sData) return;
    for (int line : sData->allPlayLineData) lc->Activate(line, 0);
}

void EffectPlay::ShowLine() {
    if (sData) ShowLine(sData->currentPlayLine, sData->currentPlayLineAmount);
}

void EffectPlay::ShowLine(int lineIndex, int lineAmount) {
    if (LineControl* lc = lineControl.get()) lc->Activate(lineIndex, lineAmount);
}

void EffectPlay::HighlightEnd() {
    EventBag::Invoke(totalhighlight ? EnumEvent::EvEpNg_PlayTotalHighlightEn : EnumEvent::EvEpNg_PlayHighlightEn);
}

// ----- Symbol sprite routines -----

engine::Routine EffectPlay::BlinkImage(engine::Ref<engine::SpriteRenderer> spr) {
    if (engine::SpriteRenderer* s = spr.get()) s->material().color = engine::Color::white();
    auto apply = [&spr](float a) {
        engine::SpriteRenderer* s = spr.get();
        if (s) s->material().color = {1, 1, 1, a};
        return s != nullptr;
    };
    for (;;) {
        float t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!apply(1 - t / kImagePhase)) co_return;
            co_await engine::NextFrame{};
        }
        t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!apply(t / kImagePhase)) co_return;
            co_await engine::NextFrame{};
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine EffectPlay::BlinkImage(engine::Ref<engine::Image> image) {
    auto apply = [&image](float a) {
        engine::Image* i = image.get();
        if (i) i->SetAlpha(a);
        return i != nullptr;
    };
    float t = 0;
    while (t < kImagePhase) {
        t += engine::Time::fixedDeltaTime();
        if (!apply(1 - t / kImagePhase)) co_return;
        co_await engine::NextFrame{};
    }
    t = 0;
    while (t < kImagePhase) {
        t += engine::Time::fixedDeltaTime();
        if (!apply(t / kImagePhase)) co_return;
        co_await engine::NextFrame{};
    }
    while (image) co_await engine::NextFrame{};
}

engine::Routine EffectPlay::PulseImage(engine::Ref<engine::SpriteRenderer> image) {
    auto scale = [&image](float f) {
        engine::SpriteRenderer* s = image.get();
        if (s) s->transform()->SetLocalScale({f, f, 1});
        return s != nullptr;
    };
    if (!scale(1)) co_return;
    for (;;) {
        float t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!scale(1 + t * kPulseStep)) co_return;
            co_await engine::NextFrame{};
        }
        t = 0;
        while (t < kImagePhase) {
            t += engine::Time::smoothDeltaTime();
            if (!scale(1.2f - t * kPulseStep)) co_return;
            co_await engine::NextFrame{};
        }
        if (!scale(1)) co_return;
        co_await engine::NextFrame{};
    }
}

void RegisterEffectPlay(engine::ComponentRegistry& r) {
    r.Register<EffectPlay>("EffectPlay", [](engine::ComponentBuilder<EffectPlay>& b) {
        using E = EffectPlay;
        b.Field("symbolhighlighttype", &E::symbolhighlighttype)
            .Field("hitActionType", &E::hitActionType)
            .Field("hittype", &E::hittype)
            .Field("hitActionTime", &E::hitActionTime)
            .Field("hitAnimation", &E::hitAnimation)
            .Field("hitFastAnimation", &E::hitFastAnimation)
            .Field("fastSpeed", &E::fastSpeed)
            .Field("lineControl", &E::lineControl);
    });
}

} // namespace Tarvo::StageScene_v2::Play
