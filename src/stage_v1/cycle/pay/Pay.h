#pragma once
// The pay rule of an engine-v1 stage: the shared pay rule over the engine's hub, one component per stage
// scene, kept by the data hub as its payModule.
//
// Main thread only.

#include "stage_kernel/cycle/Pay.h"
#include "stage_kernel/parts/ICommon.h"

namespace Tarvo::StageScene {
class StageSceneData;
}

extern template class Tarvo::StageKernel::Pay<Tarvo::StageScene::StageSceneData, Tarvo::StageKernel::ICommon>;

namespace Tarvo::StageScene::Play {

using StageKernel::EnumPayRule;
using StageKernel::GetPayAction;
// The scene fields every pay rule has, first in each rule's registration.
using StageKernel::PayFields;

class Pay : public StageKernel::Pay<StageSceneData, StageKernel::ICommon> {};

} // namespace Tarvo::StageScene::Play
