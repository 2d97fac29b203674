#include "stage_v1/cycle/pay/Pay.h"

#include "stage_v1/data/StageSceneData.h"

template class Tarvo::StageKernel::Pay<Tarvo::StageScene::StageSceneData, Tarvo::StageKernel::ICommon>;
