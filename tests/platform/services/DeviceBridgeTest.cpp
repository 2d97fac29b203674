#include "platform/services/DeviceBridge.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

TEST(DeviceBridge, LocaleTable) {
    struct Case {
        std::string locale, language, country;
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", "ko", "KR"}, {"en_US", "en", "US"}, {"th_TH.UTF-8@calendar", "th", "TH"},
        {"pt-br", "pt", "BR"},       {"ar", "ar", ""},      {"C", "en", "US"},
        {"POSIX", "en", "US"},       {"", "en", "US"},      {"C.UTF-8", "en", "US"},
    };
    for (const auto& c : cases) {
        const auto p = LocalDeviceBridge::ParseLocale(c.locale);
        EXPECT_EQ(p.language, c.language) << c.locale;
        EXPECT_EQ(p.country, c.country) << c.locale;
    }
}

TEST(DeviceBridge, SettingsAndScriptSetTheAnswers) {
    engine::Settings::Set("device_locale", "ja_JP.UTF-8");
    engine::Settings::Set("device_telecom", "Tarvo Mobile");
    MainThreadQueue q;
    LocalDeviceBridge bridge(q);
    engine::Settings::Clear("device_locale");
    engine::Settings::Clear("device_telecom");
    EXPECT_EQ(bridge.GetLanguage(), "ja");
    EXPECT_EQ(bridge.GetCountry(), "JP");
    EXPECT_EQ(bridge.GetTelecom(), "Tarvo Mobile");
    bridge.SetLocale("vi_VN");
    bridge.SetTelecom("");
    EXPECT_EQ(bridge.GetCountry(), "VN");
    EXPECT_EQ(bridge.GetTelecom(), "");
}

TEST(DeviceBridge, RelaunchRunsTheAppsHandlerOnThePump) {
    MainThreadQueue q;
    LocalDeviceBridge bridge(q);
    {
        engine::LogCapture capture;
        bridge.RestartApp();
        q.Pump();
        EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "no relaunch handler"));
    }
    int relaunched = 0;
    bridge.SetRelaunchHandler([&] { ++relaunched; });
    bridge.RestartApp();
    EXPECT_EQ(relaunched, 0); // not inside the caller's frame
    q.Pump();
    EXPECT_EQ(relaunched, 1);
    EXPECT_EQ(bridge.Relaunches(), 2);
}

} // namespace
