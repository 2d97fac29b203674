#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/object/Engine.h"
#include "engine/object/UrlOpener.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(OpenUrl, AddressesAreKeptHeadlessAndBadOnesRefused) {
    Engine e;
    Settings::Set("open_url_desktop", "false");
    struct Case {
        const char* url;
        bool taken;
    };
    const Case cases[] = {
        {"https://example.com/terms", true},
        {"HTTP://example.com", true},
        {"mailto:help@example.com", true},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://a b", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://x\n--arg", false},
    };
    std::size_t kept = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.taken) << c.url;
        if (c.taken) ++kept;
    }
    const auto& opened = e.System<UrlOpener>().opened();
    ASSERT_EQ(opened.size(), kept);
    EXPECT_EQ(opened[0].url, "https://example.com/terms");
    EXPECT_FALSE(opened[0].toDesktop);
    Settings::Clear("open_url_desktop");
}

TEST(Time, TheFixedStepIsItsOwnAndKeepsOnlyPositiveValues) {
    Engine e{Engine::Options{1.0f / 30.0f}};
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    Time::SetFixedDeltaTime(0.01f);
    Time::SetFixedDeltaTime(0);
    Time::SetFixedDeltaTime(-1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.01f);
    e.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30.0f);
}

} // namespace
} // namespace engine
