#pragma once
// Sets an engine-v1 stage's parts up when the stage scene starts, in the fixed order of every stage's
// start-up, ending with the first draw. The generator is the one the scene's `genType` names (1 the
// standard generator, 2 the train generator), the win evaluator the one its `hitType` names (1 paylines,
// 2 all ways, 3 classic, 4 one-slot reels); any other value leaves the stage without one.

#include <functional>
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "stage_kernel/parts/IGen.h"
#include "stage_kernel/parts/IHit.h"
#include "stage_v1/data/EnumActor.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene {

class StageSceneData;

class StageSceneInit : public engine::Component {
public:
    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    EnumActorGen genType = EnumActorGen::None;
    EnumActorHit hitType = EnumActorHit::None;
    engine::Ref<engine::GameObject> plot;
    // Set when the stage's model stopped the hub's parse: the third step does not run.
    bool bErr = false;

    void Step2();
    void Step3();
    void InitError() {}

    // Makes the generator of the scene's kind in place of the engine's own (a test's recorder); unset, the
    // start-up makes the standard or the train generator itself.
    using GenMaker = std::function<std::unique_ptr<StageKernel::IGen>(EnumActorGen, StageSceneData&)>;
    static GenMaker& MakeGen();
    [[nodiscard]] static std::unique_ptr<StageKernel::IHit> MakeHit(EnumActorHit kind, StageSceneData& sd);

protected:
    void Start() override;
};

// Registers StageSceneInit ("v1:StageSceneInit") for scene descriptions.
void RegisterStageSceneInit(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene
