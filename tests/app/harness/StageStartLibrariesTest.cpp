// The stage-only way to the first spin makes no request and decodes no picture: it never maps the
// network stack or the picture decoders, which cost a third of the start-up while they were linked.
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "app/harness/SessionFixture.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

class StageStartLibrariesDeathTest : public SessionFixture {};

bool InProcess(const char* file) { return ::dlopen(file, RTLD_LAZY | RTLD_NOLOAD) != nullptr; }

TEST_F(StageStartLibrariesDeathTest, TheFirstSpinLoadsNoNetworkOrPictureLibrary) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork of this one
    EXPECT_EXIT(
        {
            StageSession& s = Start(7);
            if (!s.Spin()) std::_Exit(3);
            int code = 0;
            for (const char* lib : {"libcurl.so.4", "libpng16.so.16", "libturbojpeg.so.0"})
                if (InProcess(lib)) code = 1;
            // The check itself sees a library that is there.
            if (!InProcess("libsqlite3.so.0")) code = 2;
            session_.reset();
            std::error_code ec;
            std::filesystem::remove_all(home_, ec); // the child's own home: its fixture never ends
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
