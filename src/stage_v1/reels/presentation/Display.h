#pragma once
// The free-spin display of an engine-v1 stage (the kernel's on this engine's hub), the cars of the
// train machine's prize train, and the collect gauge that symbols fly into from the reels.

#include <string>

#include "core/containers/Array2D.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage_kernel/reels/presentation/Display.h"
#include "stage_kernel/reels/presentation/Train.h"
#include "stage_v1/data/JsonRule_Gauge.h"
#include "stage_v1/data/StageSceneData.h"

namespace engine {
class ComponentRegistry;
class Transform;
} // namespace engine

namespace Tarvo::StageScene::Play {

class Display : public StageKernel::Display<StageSceneData> {};

class Train : public StageKernel::Train {};

class TrainArray2D : public Lib::Array2D<engine::Ref<Train>> {
public:
    TrainArray2D() = default;
};

// Which gauge of the stage's gauge rule a gauge object shows.
struct GaugeView {
    int id = 0;
    std::string graphic;
};

// A collect gauge: each collected symbol flies from its cell into the gauge, which counts up to its
// capacity and then stays full until it is reset.
class Gauge : public engine::Component {
public:
    static constexpr const char* kPoolFormat = "collect{0}Effect";

    int id = 0;
    GaugeItem item;
    int current = 0, max = 0;
    float maxinv = 0;
    engine::Ref<engine::Image> gaugeBar;
    engine::Ref<engine::Text> amountText;
    bool reset = false;

    [[nodiscard]] int CollectSymbol() const { return item.symbol; }
    // The gauge `id` of the stage's gauge rule; an id outside the rule is reported and leaves the gauge.
    void Init(const GaugeView& instanceData);
    // A gauge of its own: capacity 10 × index + 10, collecting `symbolid`.
    void Init(int index, int symbolid);
    // Flies the symbol at `origin` into the gauge.
    void Collect(engine::Transform* origin);
    engine::Routine CollectCor(engine::Ref<engine::Transform> origin);
    // Counts `amount` units in after the flight, one a step, and stops at the capacity.
    engine::Routine Increase(int amount);
    void ResetGauge();

private:
    void ShowAmount();
    void SetCapacity(int capacity);
};

// Registers Display, Train and Gauge under the scope "v1" (part of RegisterStageV1Components).
void RegisterDisplay(engine::ComponentRegistry& r);
void RegisterTrain(engine::ComponentRegistry& r);
void RegisterGauge(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
