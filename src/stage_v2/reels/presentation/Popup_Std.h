#pragma once
// Two short stage notices: the five-of-a-kind animation when the engine reports one (Popup_Std, the
// kernel's with this engine's sound), and the mode display (Display), which shows the free spins left and plays the
// normal-spin animation when the stage goes back to normal spins. Neither answers its raiser; the engine goes on by
// itself.

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/parts/Popup_Std.h"
#include "stage_kernel/reels/presentation/Display.h"
#include "stage_v2/data/ICommon.h"
#include "stage_v2/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class Popup_Std : public StageKernel::Popup_Std<ICommon> {
protected:
    void SetSoundType(int type) override;
};

class Display : public StageKernel::Display<StageSceneData> {};

// Registers Popup_Std for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterPopup_Std(engine::ComponentRegistry& r);

// Registers Display for scene descriptions (part of RegisterWinPresentationComponents).
void RegisterDisplay(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
