#include "platform/net/CurlLibrary.h"

#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

namespace {

using platform::CurlLibrary;

bool CurlInProcess() { return ::dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD) != nullptr; }

TEST(CurlLibrary, OpenNamesTheFileOrTheEntryPointItLacks) {
    struct Case {
        const char* file;
        const char* error; // empty: loads
    };
    const Case cases[] = {
        {"libcurl-not-there.so.4", "cannot load libcurl-not-there.so.4: "},
        // A real library, but not curl: the first entry point asked for is missing.
        {"libz.so.1", "libz.so.1 has no curl_global_init"},
        {"libcurl.so.4", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto opened = CurlLibrary::Open(c.file);
        if (*c.error) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error().rfind(c.error, 0), 0u) << opened.error();
            continue;
        }
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_NE(opened->url_cleanup, nullptr); // the last one resolved
        EXPECT_STREQ(opened->easy_strerror(CURLE_OK), "No error");
    }
}

TEST(CurlLibrary, SharedLibraryIsStartedAndWorks) {
    const CurlLibrary* lib = CurlLibrary::Get();
    ASSERT_NE(lib, nullptr) << CurlLibrary::LoadError();
    EXPECT_TRUE(CurlLibrary::Loaded());
    EXPECT_TRUE(CurlLibrary::LoadError().empty());
    EXPECT_EQ(CurlLibrary::Get(), lib);
    CURLU* u = lib->url();
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(lib->url_set(u, CURLUPART_URL, "https://Example.test:8443/a?b=1", 0), CURLUE_OK);
    char* host = nullptr;
    ASSERT_EQ(lib->url_get(u, CURLUPART_HOST, &host, 0), CURLUE_OK);
    EXPECT_STREQ(host, "Example.test");
    lib->free(host);
    lib->url_cleanup(u);
}

// A process that makes no request never maps the network stack; the first client brings it in.
TEST(CurlLibraryDeathTest, LoadedByTheFirstClientOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork of this one
    EXPECT_EXIT(
        {
            if (CurlInProcess() || CurlLibrary::Loaded()) std::_Exit(1);
            {
                platform::HttpClient client;
                if (!CurlInProcess() || !CurlLibrary::Loaded()) std::_Exit(2);
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
