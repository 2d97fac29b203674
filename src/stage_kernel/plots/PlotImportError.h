#pragma once
// A saved plot state that a plot cannot take back is reported with the stage, the reason and the whole
// saved text, in one form for every plot of both engines.

#include <string>

namespace Tarvo::StageKernel {

// Sends "stage {stage} plot import error : {reason}" and, on the next line, "plotstring : {plotString}".
void SendPlotImportError(int stage, const std::string& reason, const std::string& plotString);

} // namespace Tarvo::StageKernel
