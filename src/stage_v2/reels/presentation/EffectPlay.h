#pragma once
// The win presenter of the stage: the hit animation after a winning spin, the total highlight (every
// win at once) and then, while the machine is idle, one win after the other with its payline. It hands
// the cells to light to the reel group (EvEpRg_PlayHighlightSt) and reports each highlight's end to
// the engine. It also gives the reels the looping blink or pulse routine of a lit symbol's sprite.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "stage_v2/data/StageParts.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class LineControl;

class EffectPlay : public engine::Component, public IEffectPlay {
public:
    enum class EnumNormalHighlightType : int { Blink = 0, Pulse = 1 };
    enum class EnumHitActionType : int { Instant = 0, ShortTime = 1, LongTime = 2 };
    using ActImage = engine::Routine (*)(engine::Ref<engine::SpriteRenderer> spr);

    StageSceneData* sData = nullptr;
    EnumNormalHighlightType symbolhighlighttype = EnumNormalHighlightType::Blink;
    EnumHitActionType hitActionType = EnumHitActionType::Instant;
    EnumActorHit hittype = EnumActorHit::Hit_Line;
    float hitActionTime = 3;
    std::vector<engine::Ref<engine::Animator>> hitAnimation, hitFastAnimation;
    float fastSpeed = 2;
    engine::Ref<LineControl> lineControl;
    bool bLine = false;
    bool hitAniPlay = false;
    bool totalhighlight = false;
    bool isquitting = false;

    // The routine the reels start on each lit symbol's sprite; set by Init.
    ActImage ActiveImage = nullptr;
    [[nodiscard]] static int hitHash();
    [[nodiscard]] static int stopHash();

    void Init() override;
    void SetHitType(EnumActorHit type) override { hittype = type; }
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
    void Clear();
    [[nodiscard]] LineControl* Line() const;
    void HighlightEnd();

    // Fades the sprite out and in, 0.75 s each way, for ever.
    static engine::Routine BlinkImage(engine::Ref<engine::SpriteRenderer> spr);
    // A UI image fades out and in once, 0.75 s each way on the fixed time step, then stays as it is
    // until the routine is stopped. Nothing starts it.
    static engine::Routine BlinkImage(engine::Ref<engine::Image> image);
    // Grows the sprite to about 1.2 and back, 0.75 s each way, for ever.
    static engine::Routine PulseImage(engine::Ref<engine::SpriteRenderer> image);

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    void Listen();
    void EndHitAnimation();
    bool listening_ = false;
};

// Registers EffectPlay for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterEffectPlay(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
