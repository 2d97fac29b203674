#pragma once
// What the phone's own app part told the game: the telecom operator, the country and the language of the
// system locale, and the relaunch of the app. LocalDeviceBridge reads the locale from the setting
// "device_locale" or the environment (LC_ALL, LC_MESSAGES, LANG: "ko_KR.UTF-8" gives "ko" and "KR"), the
// operator from "device_telecom" (no operator by default), and relaunches through a handler the app
// installs (it restarts from the title scene), run from the main-thread queue. Main thread only.

#include "platform/services/MainThreadQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class DeviceBridge {
public:
    virtual ~DeviceBridge() = default;

    [[nodiscard]] virtual std::string GetTelecom() const = 0;
    [[nodiscard]] virtual std::string GetCountry() const = 0;  // as the system gives it ("KR")
    [[nodiscard]] virtual std::string GetLanguage() const = 0; // as the system gives it ("ko")
    // The game's code after this call does not expect to go on: the relaunch happens at the next pump.
    virtual void RestartApp() = 0;
    // The app's relaunch: back to the title scene with a fresh run.
    virtual void SetRelaunchHandler(std::function<void()> handler) = 0;

    static DeviceBridge& Current();
    // Installs a service (nullptr: the default again, made on next use); returns the one it replaces.
    static std::unique_ptr<DeviceBridge> SetCurrent(std::unique_ptr<DeviceBridge> service);
};

struct LocaleParts {
    std::string language;
    std::string country;
};

class LocalDeviceBridge : public DeviceBridge {
public:
    explicit LocalDeviceBridge(MainThreadQueue& queue = MainThreadQueue::Shared());

    [[nodiscard]] std::string GetTelecom() const override { return telecom_; }
    [[nodiscard]] std::string GetCountry() const override { return locale_.country; }
    [[nodiscard]] std::string GetLanguage() const override { return locale_.language; }
    void RestartApp() override;

    // "ko_KR.UTF-8@euro" -> {"ko", "KR"}; "C", "POSIX" and "" -> {"en", "US"}.
    [[nodiscard]] static LocaleParts ParseLocale(const std::string& locale);
    [[nodiscard]] static std::string SystemLocale();

    void SetRelaunchHandler(std::function<void()> handler) override { relaunch_ = std::move(handler); }
    // Script.
    void SetTelecom(std::string telecom) { telecom_ = std::move(telecom); }
    void SetLocale(const std::string& locale) { locale_ = ParseLocale(locale); }
    [[nodiscard]] int Relaunches() const { return relaunches_; }

private:
    CallbackGuard guard_;
    std::string telecom_;
    LocaleParts locale_;
    std::function<void()> relaunch_;
    int relaunches_ = 0;
};

} // namespace platform
