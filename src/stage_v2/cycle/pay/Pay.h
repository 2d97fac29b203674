#pragma once
// The pay rule of an engine-v2 stage: the shared pay rule over the engine's hub, one component per stage
// scene, kept by the data hub as its payModule.
//
// Main thread only.

#include "stage_kernel/cycle/Pay.h"
#include "stage_v2/data/ICommon.h"

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

extern template class Tarvo::StageKernel::Pay<Tarvo::StageScene_v2::StageSceneData, Tarvo::StageScene_v2::ICommon>;

namespace Tarvo::StageScene_v2::Play {

using StageKernel::EnumPayRule;
using StageKernel::GetPayAction;
// The scene fields every pay rule has, first in each rule's registration.
using StageKernel::PayFields;

class Pay : public StageKernel::Pay<StageSceneData, ICommon> {};

} // namespace Tarvo::StageScene_v2::Play
