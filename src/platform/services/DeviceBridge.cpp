#include "platform/services/DeviceBridge.h"

#include "platform/services/ServiceSlot.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {
detail::ServiceSlot<DeviceBridge> gSlot;
}

DeviceBridge& DeviceBridge::Current() {
    return gSlot.Get([] { return std::make_unique<LocalDeviceBridge>(); });
}

std::unique_ptr<DeviceBridge> DeviceBridge::SetCurrent(std::unique_ptr<DeviceBridge> service) {
    return gSlot.Set(std::move(service));
}

LocalDeviceBridge::LocalDeviceBridge(MainThreadQueue& queue)
    : guard_(queue),
      telecom_(engine::Settings::Get("device_telecom", "")),
      locale_(ParseLocale(engine::Settings::Get("device_locale", SystemLocale()))) {}

std::string LocalDeviceBridge::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* v = std::getenv(name); v && *v) return v;
    }
    return {};
}

LocaleParts LocalDeviceBridge::ParseLocale(const std::string& locale) {
    // language[_COUNTRY][.charset][@modifier]; also accept "ko-KR".
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX") return {"en", "US"};
    const size_t sep = base.find_first_of("_-");
    LocaleParts parts;
    parts.language = base.substr(0, sep);
    for (auto& c : parts.language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sep != std::string::npos) {
        parts.country = base.substr(sep + 1);
        for (auto& c : parts.country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return parts;
}

void LocalDeviceBridge::RestartApp() {
    ++relaunches_;
    engine::Log::Info("device: relaunch");
    guard_.Post([this] {
        if (relaunch_) relaunch_();
        else engine::Log::Warning("device: relaunch asked for, but the app installed no relaunch handler");
    });
}

} // namespace platform
