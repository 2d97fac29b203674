#pragma once
// Two short stage notices: the five-of-a-kind animation when the engine reports one (Popup_Std), and
// the mode display (Display), which shows the free spins left and plays the normal-spin animation when
// the stage goes back to normal spins. Neither answers its raiser; the engine goes on by itself.

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/reels/presentation/Display.h"
#include "stage_v2/data/ICommon.h"
#include "stage_v2/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class Popup_Std : public engine::Component, public ICommon {
public:
    static constexpr int Sound_5ofKind = 132;
    engine::Ref<engine::Animator> Anim5ofKind;
    bool isquitting = false;

    void Init() override {}
    void Play5ofKind();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    engine::Routine Play5ofKindCor();
};

class Display : public StageKernel::Display<StageSceneData> {};

// Registers Popup_Std for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterPopup_Std(engine::ComponentRegistry& r);

// Registers Display for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterDisplay(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
