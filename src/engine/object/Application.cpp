/*
 * Answers questions about the install from Settings, the environment and files in the persistent
 * folder. That folder is found once, kept in gPersistent under a mutex, and created if needed
 * whenever it is asked for. The device id builds on it: a setting wins, then the stored file, then
 * a newly made id.
 */
#include "engine/object/Application.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

namespace engine {

namespace {

std::mutex gMutex;
std::string gPersistent;

std::string DefaultPersistent() {
    if (auto v = Settings::Get("persistent_dir")) return *v;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tarvo";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tarvo";
    // Relative, so it lands under the working directory.
    return "tarvo-data";
}

} // namespace

std::string Application::PersistentDataPath() {
    std::string path;
    {
        // The lock covers only the lookup, so a log hook that asks for the folder during the error
        // below does not deadlock.
        std::lock_guard lock(gMutex);
        if (gPersistent.empty()) gPersistent = DefaultPersistent();
        path = gPersistent;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("persistent data folder " + path + " cannot be created: " + ec.message());
    return path;
}

// An empty path makes the next PersistentDataPath call look for the folder again.
void Application::SetPersistentDataPath(const std::string& path) {
    std::lock_guard lock(gMutex);
    gPersistent = path;
}

std::string Application::PersistentDataPathAsSet() {
    std::lock_guard lock(gMutex);
    return gPersistent;
}

std::string Application::DataPath() { return Settings::DataDir(); }

std::string Application::Version() { return Settings::Get("app_version", "1"); }

std::string Application::DeviceUniqueIdentifier() {
    if (auto v = Settings::Get("device_id")) return *v;
    const std::string file = PersistentDataPath() + "/device_id";
    {
        std::ifstream in(file);
        std::string id;
        // An empty first line counts as no id, and the file is then overwritten.
        if (in && std::getline(in, id) && !id.empty()) return id;
    }
    // The game web server knows a guest by this id alone, so it must not repeat between devices that
    // start at the same moment (the game's clock can be set, and its random source follows the clock).
    std::random_device entropy;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 32; ++i) id.push_back(kHex[entropy() % 16]);
    std::ofstream out(file, std::ios::trunc);
    out << id << '\n';
    // The new id is returned even when it could not be stored, and a later call then makes a
    // different one.
    if (!out) Log::Warning("device id cannot be stored at " + file);
    return id;
}

} // namespace engine
