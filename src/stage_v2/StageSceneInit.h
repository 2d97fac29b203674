#pragma once
// Sets an engine-v2 stage's parts up when the stage scene starts, in a fixed order that ends with the
// first draw: the rule fall-backs, the canvas scale, the data hub, the spin bar, the reel group, the
// generator, the win evaluator, the pay rule, the plot and the engine. A part the scene does not have is
// skipped.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/RectTransform.h"
#include "stage_v2/data/StageParts.h"
#include "stage_v2/generation/gen/Gen_Std.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {

class StageSceneData;

class StageSceneInit : public engine::Component {
public:
    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    bool bErr = false; // skips the third step: set when the stage's model stopped the hub's set-up
    engine::Ref<engine::RectTransform> canvas;
    engine::Ref<engine::GameObject> plot;
    Play::EnumActorGen genType = Play::EnumActorGen::None;
    EnumActorHit hitType = EnumActorHit::None;

    void Step2();
    void Step3();
    void InitError() {}

protected:
    void Start() override;
};

// Registers StageSceneInit for scene descriptions (part of RegisterStageV2Components).
void RegisterStageSceneInit(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2
