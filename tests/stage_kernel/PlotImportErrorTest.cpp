#include "stage_kernel/plots/PlotImportError.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors/ErrorCapture.h"

namespace Tarvo::StageKernel {
namespace {

constexpr std::size_t kMax = kPlotReportChars;

// A saved text up to the limit goes whole; a longer one is cut at the limit and says how long it was.
TEST(PlotImportError, ALongSavedTextIsCutAndSaysHowLongItWas) {
    struct Case {
        std::size_t length;
        bool cut;
    };
    // A report carries 200 bytes of the saved text.
    for (const Case c : {Case{0, false}, Case{199, false}, Case{200, false}, Case{201, true}, Case{5000, true}}) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const std::string shown = PlotReportExcerpt(text);
        if (!c.cut) {
            EXPECT_EQ(shown, text);
            continue;
        }
        EXPECT_EQ(shown, std::string(kMax, 'x') + "... (" + std::to_string(c.length) + " characters)");
    }
}

// A cut never splits a character: a two-byte letter across the limit is left out whole.
TEST(PlotImportError, TheCutNeverSplitsACharacter) {
    const std::string letter = "\xC3\xA9"; // e with an acute accent
    const std::string text = std::string(kMax - 1, 'a') + letter + std::string(10, 'b');
    EXPECT_EQ(PlotReportExcerpt(text),
              std::string(kMax - 1, 'a') + "... (" + std::to_string(text.size()) + " characters)");
    const std::string fits = std::string(kMax - 2, 'a') + letter + std::string(10, 'b');
    EXPECT_EQ(PlotReportExcerpt(fits),
              std::string(kMax - 2, 'a') + letter + "... (" + std::to_string(fits.size()) + " characters)");
}

// The report names the stage and the reason, and carries the excerpt, not the whole saved text.
TEST(PlotImportError, TheReportCarriesTheStageTheReasonAndTheExcerpt) {
    std::vector<std::string> reports;
    const Lib::testing::ErrorCapture capture([&](const std::string& r) { reports.push_back(r); });
    const std::string text = "{\"custom\":\"" + std::string(600, 'p') + "\"}";
    SendPlotImportError(1800, "custom.hitpos: not a number", text);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0],
              "stage 1800 plot import error : custom.hitpos: not a number\r\nplotstring : " + PlotReportExcerpt(text));
    EXPECT_EQ(reports[0].find(text), std::string::npos);
}

} // namespace
} // namespace Tarvo::StageKernel
