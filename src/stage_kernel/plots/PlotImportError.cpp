#include "stage_kernel/plots/PlotImportError.h"

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"

namespace Tarvo::StageKernel {

std::string PlotReportExcerpt(const std::string& plotString) {
    if (plotString.size() <= kPlotReportChars) return plotString;
    std::size_t cut = kPlotReportChars;
    // A UTF-8 continuation byte belongs to the character before it.
    while (cut > 0 && (static_cast<unsigned char>(plotString[cut]) & 0xC0u) == 0x80u) --cut;
    return plotString.substr(0, cut) + "... (" + std::to_string(plotString.size()) + " characters)";
}

void SendPlotImportError(int stage, const std::string& reason, const std::string& plotString) {
    Lib::GlobalData::SendError(Lib::TextFormat::Format("stage {2} plot import error : {0}\r\nplotstring : {1}", reason,
                                                       PlotReportExcerpt(plotString), stage));
}

} // namespace Tarvo::StageKernel
