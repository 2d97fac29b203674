#pragma once
// The win presenter of the stage: the hit animation after a winning spin, the total highlight (every
// win at once) and then, while the machine is idle, one win after the other with its payline. It hands
// the cells to light to the reel group (EvEpRg_PlayHighlightSt) and reports each highlight's end to
// the engine. It also gives the reels the looping blink or pulse routine of a lit symbol's sprite.
//
// The engine parameter names the engine's stage data hub (Hub), its payline display (LineControl) and
// the stage part the presenter is to the hub (Part). How the reels receive the sprite routine, and
// whether a single win turns the payline queues, are the engine's.

#include <string>
#include <vector>

#include "core/errors/ErrorReport.h"
#include "core/events/EventBag.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Tarvo::StageKernel {

// The routines a reel runs on a lit symbol's sprite, and the hit animation's triggers.
struct HighlightImages {
    using ActImage = engine::Routine (*)(engine::Ref<engine::SpriteRenderer> spr);

    [[nodiscard]] static int hitHash();
    [[nodiscard]] static int stopHash();
    // Fades the sprite out and in, 0.75 s each way, for ever.
    static engine::Routine BlinkImage(engine::Ref<engine::SpriteRenderer> spr);
    // A UI image fades out and in once, 0.75 s each way on the fixed time step, then stays as it is
    // until the routine is stopped. Nothing starts it.
    static engine::Routine BlinkImage(engine::Ref<engine::Image> image);
    // Grows the sprite to about 1.2 and back, 0.75 s each way, for ever.
    static engine::Routine PulseImage(engine::Ref<engine::SpriteRenderer> image);
};

template <class Engine>
class EffectPlay : public engine::Component, public Engine::Part, public HighlightImages {
public:
    using Hub = typename Engine::Hub;
    using LineControl = typename Engine::LineControl;
    enum class EnumNormalHighlightType : int { Blink = 0, Pulse = 1 };
    enum class EnumHitActionType : int { Instant = 0, ShortTime = 1, LongTime = 2 };

    static constexpr const char* kLineResource = "StageScene/Play/Prefabs/LineControl";

    Hub* sData = nullptr;
    EnumNormalHighlightType symbolhighlighttype = EnumNormalHighlightType::Blink;
    EnumHitActionType hitActionType = EnumHitActionType::Instant;
    float hitActionTime = 3;
    std::vector<engine::Ref<engine::Animator>> hitAnimation, hitFastAnimation;
    float fastSpeed = 2;
    engine::Ref<LineControl> lineControl;
    bool bLine = false;
    bool hitAniPlay = false;
    bool totalhighlight = false;
    bool isquitting = false;

    void Init() override;
    void InitLine();
    void PlayHitAnimation();
    engine::Routine StopHitAction();
    void Stop();
    void ShowTotalHighlight();
    void ShowHighlight();
    void GetHighlightPlaySlot();
    void ShowAllLine();
    void ShowLine();
    void ShowLine(int lineIndex, int lineAmount);
    void Clear() { Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_StopHighlight); }
    [[nodiscard]] LineControl* Line() const { return lineControl.get(); }
    void HighlightEnd();

protected:
    void Awake() override { Listen(); }
    void OnApplicationQuit() override { isquitting = true; }
    // Hands the chosen sprite routine to the reels.
    virtual void PublishImage(ActImage image) = 0;
    // A single win takes its payline and reel count from the heads of their queues.
    [[nodiscard]] virtual bool RotatesLines() const { return true; }

private:
    void Listen();
    void EndHitAnimation();
    bool listening_ = false;
};

// ----- Definitions -----

template <class Engine>
void EffectPlay<Engine>::Listen() {
    if (listening_) return;
    listening_ = true;
    using Lib::EnumEvent;
    using Lib::EventBag;
    EventBag::AddListening(EnumEvent::EvNgEp_PlayHitAnimation, this, &EffectPlay::PlayHitAnimation);
    EventBag::AddListening(EnumEvent::EvNgEp_PlayHighlightSt, this, &EffectPlay::ShowHighlight);
    EventBag::AddListening(EnumEvent::EvNgEp_PlayTotalHighlightSt, this, &EffectPlay::ShowTotalHighlight);
    EventBag::AddListening(EnumEvent::EvRgEp_PlayHighlightEn, this, &EffectPlay::HighlightEnd);
    EventBag::AddListening(EnumEvent::EvEp_StopHighlight, this, &EffectPlay::Stop);
}

template <class Engine>
void EffectPlay<Engine>::Init() {
    sData = Hub::Instance();
    ActImage image = nullptr;
    if (symbolhighlighttype == EnumNormalHighlightType::Pulse) image = &PulseImage;
    else if (symbolhighlighttype == EnumNormalHighlightType::Blink) image = &BlinkImage;
    PublishImage(image);
    bLine = static_cast<bool>(lineControl);
    InitLine();
}

template <class Engine>
void EffectPlay<Engine>::InitLine() {
    if (!bLine) return;
    if (!lineControl) {
        engine::Transform* parent = sData ? sData->lineParent.get() : nullptr;
        auto made = engine::SceneLoader::InstantiateResource(kLineResource, parent ? parent->gameObject() : nullptr);
        LineControl* lc = made ? (*made)->template GetComponentInChildren<LineControl>(true) : nullptr;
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

// ----- Hit animation -----

template <class Engine>
void EffectPlay<Engine>::PlayHitAnimation() {
    for (const auto& a : hitAnimation)
        if (engine::Animator* an = a.get(); an && an->isActiveAndEnabled()) an->Play(hitHash());
    for (const auto& a : hitFastAnimation)
        if (engine::Animator* an = a.get()) an->speed = fastSpeed;
    hitAniPlay = true;
    if (hitActionType == EnumHitActionType::ShortTime) this->StartCoroutine(StopHitAction());
}

template <class Engine>
void EffectPlay<Engine>::EndHitAnimation() {
    hitAniPlay = false;
    for (const auto& a : hitAnimation)
        if (engine::Animator* an = a.get()) an->SetTrigger(stopHash());
    for (const auto& a : hitFastAnimation)
        if (engine::Animator* an = a.get()) an->speed = 1;
}

template <class Engine>
engine::Routine EffectPlay<Engine>::StopHitAction() {
    engine::Ref<EffectPlay> self = this;
    co_await engine::WaitForSeconds(hitActionTime);
    if (!self) co_return;
    if (self->hitAniPlay) self->EndHitAnimation();
}

template <class Engine>
void EffectPlay<Engine>::Stop() {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_StopHighlight);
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
    this->StopAllCoroutines();
}

// ----- Highlights -----

template <class Engine>
void EffectPlay<Engine>::ShowTotalHighlight() {
    using Lib::EnumEvent;
    using Lib::EventBag;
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

template <class Engine>
void EffectPlay<Engine>::ShowHighlight() {
    if (!sData) return;
    totalhighlight = false;
    GetHighlightPlaySlot();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvEpRg_PlayHighlightSt);
    if (!bLine) return;
    if (LineControl* lc = lineControl.get()) lc->Deactivate();
    if (sData->effectPlayCount == 0) ShowAllLine();
    else if (sData->currentPlayLine != -1) ShowLine();
}

template <class Engine>
void EffectPlay<Engine>::GetHighlightPlaySlot() {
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
    if (RotatesLines()) {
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

template <class Engine>
void EffectPlay<Engine>::ShowAllLine() {
    LineControl* lc = lineControl.get();
    if (!lc || !sData) return;
    for (int line : sData->allPlayLineData) lc->Activate(line, 0);
}

template <class Engine>
void EffectPlay<Engine>::ShowLine() {
    if (sData) ShowLine(sData->currentPlayLine, sData->currentPlayLineAmount);
}

template <class Engine>
void EffectPlay<Engine>::ShowLine(int lineIndex, int lineAmount) {
    if (LineControl* lc = lineControl.get()) lc->Activate(lineIndex, lineAmount);
}

template <class Engine>
void EffectPlay<Engine>::HighlightEnd() {
    Lib::EventBag::Invoke(totalhighlight ? Lib::EnumEvent::EvEpNg_PlayTotalHighlightEn
                                         : Lib::EnumEvent::EvEpNg_PlayHighlightEn);
}

} // namespace Tarvo::StageKernel
