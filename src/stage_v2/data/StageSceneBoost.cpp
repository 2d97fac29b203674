// Bought boost runs: the run's steps and coin targets, the wild bonus on the tables of the wild bag while
// the run lags behind its target, and the bag of boost tables drawn without replacement.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"
#include "stage_kernel/info/StageTables.h"
#include "stage_v2/data/StageModelNames.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Lib::UtilMath;

void StageSceneData::SetupBoost() { StageBoost::SetupBoost(*this); }

void StageSceneData::SetBoostCnt() { StageBoost::SetBoostCnt(*this); }

void StageSceneData::SetBoGenSel() { StageKernel::SetBoGenSel(*this); }

void StageSceneData::SelectBoostGenTable() {
    const auto blev = StageKernel::TakeBoostLevel(*this);
    if (!blev) {
        engine::Log::Warning("boost table bag is empty");
        return;
    }
    ChangeGentable(*blev);
}

void StageSceneData::ResetBoost() {
    SetBoostCnt();
    IncreaseBoostLevel();
}

void StageSceneData::IncreaseBoostLevel() {
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    SetGenData();
}

void StageSceneData::ChangeBoostGenIndex() {
    if (arrSymbolListFirstBoost.empty()) return;
    if (boostGenIndex.empty()) {
        const int tables = static_cast<int>(arrSymbolListFirstBoost.size());
        for (int t = 0; t < tables; ++t)
            boostGenIndex.insert(boostGenIndex.end(), static_cast<std::size_t>(std::max(boostGenNextCnt, 0)), t);
        Lib::UtilList::Shuffle(boostGenIndex, 0, -1);
    }
    if (boostGenIndex.empty()) return;
    const auto t = static_cast<std::size_t>(boostGenIndex.front());
    boostGenIndex.erase(boostGenIndex.begin());
    arrSymbolListFirstNS = arrSymbolListFirstBoost[t];
    if (t < arrDivFirstBoost.size()) arrDivFirstNS = arrDivFirstBoost[t];
    if (t < boostGenTable.size()) currentGenTable = boostGenTable[t];
    // The strip draws from the same bag, over a total of its own.
    arrSymbolListSecondNS = arrSymbolListFirstNS;
    arrDivSecondNS = GenTables::DeepCopy(arrDivFirstNS);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvGn_ChangeData);
}

} // namespace Tarvo::StageScene_v2
