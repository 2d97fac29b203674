#pragma once
// A saved plot state that a plot cannot take back is reported with the stage, the reason and the start
// of the saved text, in one form for every plot of both engines. The report travels in the clear, so a
// long saved text is cut: its opening is enough to tell what went wrong, and the player's whole
// progress stays on the device.

#include <cstddef>
#include <string>

namespace Tarvo::StageKernel {

// How much of the saved text a report carries.
inline constexpr std::size_t kPlotReportChars = 200;

// The saved text as a report carries it: whole when short, else its first kPlotReportChars bytes (never
// cutting a character in two) and how long the whole text was.
[[nodiscard]] std::string PlotReportExcerpt(const std::string& plotString);

// Sends "stage {stage} plot import error : {reason}" and, on the next line, "plotstring : {excerpt}".
void SendPlotImportError(int stage, const std::string& reason, const std::string& plotString);

} // namespace Tarvo::StageKernel
