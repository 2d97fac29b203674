#pragma once
// Three small stage parts of an engine-v1 stage: the five-of-a-kind notice (Popup_Std, the kernel's with
// this engine's sound), an animator driver for mega and ultra wins that nothing starts (Bigwin), and a
// collect part that does nothing (Collect_Std).
//
// Main thread only.

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/parts/Popup_Std.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene::Play {

class Popup_Std : public StageKernel::Popup_Std<StageKernel::ICommon> {
protected:
    void SetSoundType(int type) override;
};

class Bigwin : public engine::Component {
public:
    engine::Ref<engine::Animator> winAnimator;
    std::vector<engine::Ref<engine::ParticleSystem>> resetParticles;
    static inline const int megawinHash = engine::Animator::StringToHash("megawin");
    static inline const int ultrawinHash = engine::Animator::StringToHash("ultrawin");

    // The particles off, then the win's trigger one frame later.
    engine::Routine MegaWin();
    engine::Routine UltraWin();

private:
    engine::Routine Play(int trigger);
};

class Collect_Std : public engine::Component, public StageKernel::ICommon {
public:
    void Init() override {}
};

// Register the three for scene descriptions under the engine's scope (part of RegisterStageV1Components).
void RegisterPopup_Std(engine::ComponentRegistry& r);
void RegisterBigwin(engine::ComponentRegistry& r);
void RegisterCollect_Std(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
