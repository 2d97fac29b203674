#pragma once
// One car of the stage-600 train: the kernel's. A row of cars is a TrainArray2D.

#include "core/containers/Array2D.h"
#include "engine/object/Ref.h"
#include "stage_kernel/reels/presentation/Train.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene_v2::Play {

class Train : public StageKernel::Train {};

class TrainArray2D : public Lib::Array2D<engine::Ref<Train>> {
public:
    TrainArray2D() = default;
};

// Registers Train for scene descriptions (part of RegisterReelComponents).
void RegisterTrain(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
