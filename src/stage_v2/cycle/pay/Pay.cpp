#include "stage_v2/cycle/pay/Pay.h"

#include "stage_v2/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay<Tarvo::StageScene_v2::StageSceneData, Tarvo::StageScene_v2::ICommon>;
