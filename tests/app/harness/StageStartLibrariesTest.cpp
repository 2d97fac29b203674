// The stage-only way to the first spin makes no request, decodes no picture and, without a locale, reads
// no locale data: it never maps the network stack, the picture decoders or ICU, which cost half of the
// start-up while they were linked.
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/harness/SessionFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

class StageStartLibrariesDeathTest : public SessionFixture {};

// Whether a library whose file name holds `stem` is mapped in this process.
bool Mapped(const char* stem) {
    struct Look {
        const char* stem;
        bool found;
    } look{stem, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, l->stem)) l->found = true;
            return 0;
        },
        &look);
    return look.found;
}

TEST_F(StageStartLibrariesDeathTest, TheFirstSpinLoadsNoNetworkPictureOrLocaleLibrary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork of this one
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "C", 1); // a machine without a locale: numbers as the built-in English
            StageSession& s = Start(7);
            if (!s.Spin()) std::_Exit(3);
            int code = 0;
            for (const char* lib : {"libcurl", "libpng", "libturbojpeg", "libicu"})
                if (Mapped(lib)) code = 1;
            // The check itself sees a library that is there.
            if (!Mapped("libsqlite3")) code = 2;
            session_.reset();
            std::error_code ec;
            std::filesystem::remove_all(home_, ec); // the child's own home: its fixture never ends
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
