#pragma once
// Facts about the running app that every floor asks for: folders, version, platform texts.

#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    // Where the game keeps what it writes (preferences, downloaded bundles, logs). Setting
    // "persistent_dir"; default $XDG_DATA_HOME/tarvo or ~/.local/share/tarvo. Created on first use.
    [[nodiscard]] static std::string PersistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // The folder as set or as first found; empty while it is still to be found. To put back as it was.
    [[nodiscard]] static std::string PersistentDataPathAsSet();

    // The shipped, read-only game data (data/).
    [[nodiscard]] static std::string DataPath();

    // The app version text ("app_version", default "1").
    [[nodiscard]] static std::string Version();
    [[nodiscard]] static std::string Platform() { return "Linux"; }
    // A stable id of this install, kept in the persistent folder.
    [[nodiscard]] static std::string DeviceUniqueIdentifier();

    // Opens a web or mail address outside the game; the current engine's UrlOpener keeps it and says
    // whether it went to the desktop. False when refused or when no engine runs.
    static bool OpenURL(std::string_view url);
};

} // namespace engine
