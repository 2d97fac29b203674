#include "stage_v1/plots/framework/PlotBridge.h"

#include <array>

#include "core/store/GlobalData.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

namespace {

using Listener = StageKernel::PlotListener<PlotBridge>;
constexpr std::array<Listener, 3> kListeners{{
    {Lib::EnumEvent::Ev_ImportPlot, &PlotBridge::Ev_ImportPlot},
    {Lib::EnumEvent::Ev_ExportPlot, &PlotBridge::Ev_ExportPlot},
    {Lib::EnumEvent::Ev_ExternalBonus, &PlotBridge::SetExternalData},
}};

} // namespace

void PlotBridge::Awake() {
    gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    StageKernel::ListenAll<PlotBridge>(this, kListeners);
    listening_ = true;
}

void PlotBridge::OnDestroy() {
    if (isquitting || !listening_) return;
    StageKernel::UnlistenAll<PlotBridge>(this, kListeners);
    listening_ = false;
}

void PlotBridge::ProgressAdd(float share) const {
    if (StageSceneData* sd = sData.get(); sd && sd->seams.progressAdd) sd->seams.progressAdd(share);
}

} // namespace Tarvo::StageScene::Play
