#include "stage_kernel/plots/PlotImportError.h"

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"

namespace Tarvo::StageKernel {

void SendPlotImportError(int stage, const std::string& reason, const std::string& plotString) {
    Lib::GlobalData::SendError(
        Lib::TextFormat::Format("stage {2} plot import error : {0}\r\nplotstring : {1}", reason, plotString, stage));
}

} // namespace Tarvo::StageKernel
