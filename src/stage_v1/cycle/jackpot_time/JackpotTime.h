#pragma once
// The chip panel of an engine-v1 spin bar: the stage kernel's daily chip gauge and jackpot-time pages,
// over this engine's hub; a chip earned plays no sound of its own.

#include "stage_kernel/spinbar/JackpotTimeFrame.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::SpinBar {

// The engine's names for the panel.
struct JackpotTimeNames {
    using Hub = StageSceneData;
    static void ChipSound(Hub&, int) {}
};

using JackpotTime = StageKernel::JackpotTimeFrame<JackpotTimeNames>;

// Registers JackpotTime under the scope "v1" for scene descriptions.
void RegisterJackpotTime(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::SpinBar

extern template class Tarvo::StageKernel::JackpotTimeFrame<Tarvo::StageScene::SpinBar::JackpotTimeNames>;
