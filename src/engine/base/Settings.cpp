/*
 * Looks a key up in overrides, then in the environment, then in settings.json, and converts the
 * text on request. One mutex guards the overrides and the parsed file, which is read at the first
 * lookup that gets that far. Changing the override for the data folder marks the file as unread,
 * since its location depends on that folder.
 */
#include "engine/base/Settings.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#ifndef TARVO_DEFAULT_DATA_DIR
#define TARVO_DEFAULT_DATA_DIR "data"
#endif

namespace engine {

namespace {

struct Store {
    std::mutex mutex;
    Settings::Overrides overrides;
    std::map<std::string, std::string, std::less<>> file;
    bool fileLoaded = false;
};

Store& S() {
    static Store s;
    return s;
}

// "app.some-key" becomes TARVO_APP_SOME_KEY. Keys that differ only in case, or in dot, dash or
// underscore, share one variable.
std::string EnvName(std::string_view key) {
    std::string name = "TARVO_";
    for (char c : key)
        name.push_back(c == '.' || c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    return name;
}

std::optional<std::string> FromOverridesOrEnv(Store& s, std::string_view key) {
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    // A variable that is set but empty still counts as a value and hides the file's entry.
    if (const char* v = std::getenv(EnvName(key).c_str())) return std::string(v);
    return std::nullopt;
}

// The caller holds the mutex. The file itself is not consulted, because this folder decides where
// the file is.
std::string DataDirLocked(Store& s) {
    if (auto v = FromOverridesOrEnv(s, "data_dir")) return *v;
    return TARVO_DEFAULT_DATA_DIR;
}

void LoadFileLocked(Store& s) {
    // Set before reading, so a missing or malformed file is not tried again at every lookup.
    s.fileLoaded = true;
    s.file.clear();
    const std::string path = DataDirLocked(s) + "/settings.json";
    std::ifstream in(path);
    if (!in) return;
    // With exceptions turned off, a syntax error comes back as a discarded value.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("settings: " + path + " is not a JSON object; ignored");
        return;
    }
    // Other values are kept as JSON text, so 5 becomes "5" and true becomes "true", which GetInt
    // and GetBool can read.
    for (auto& [k, v] : doc.items()) s.file[k] = v.is_string() ? v.get<std::string>() : v.dump();
}

} // namespace

std::optional<std::string> Settings::Get(std::string_view key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (auto v = FromOverridesOrEnv(s, key)) return v;
    if (!s.fileLoaded) LoadFileLocked(s);
    if (auto it = s.file.find(key); it != s.file.end()) return it->second;
    return std::nullopt;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) {
    auto v = Get(key);
    return v ? *v : std::string(fallback);
}

// The whole text must be a number: "12px" warns and gives the fallback, and an empty value gives
// it silently. Numbers out of range stop at the limits of long long.
long long Settings::GetInt(std::string_view key, long long fallback) {
    auto v = Get(key);
    if (!v || v->empty()) return fallback;
    char* end = nullptr;
    const long long n = std::strtoll(v->c_str(), &end, 10);
    if (end == nullptr || *end != '\0') {
        Log::Warning("settings: " + std::string(key) + " is not a number: " + *v);
        return fallback;
    }
    return n;
}

// The words are matched in lower case only, so "TRUE" gives the fallback, without a warning.
bool Settings::GetBool(std::string_view key, bool fallback) {
    auto v = Get(key);
    if (!v) return fallback;
    if (*v == "1" || *v == "true" || *v == "yes" || *v == "on") return true;
    if (*v == "0" || *v == "false" || *v == "no" || *v == "off") return false;
    return fallback;
}

void Settings::Set(std::string_view key, std::string_view value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides[std::string(key)] = std::string(value);
    if (key == "data_dir") s.fileLoaded = false;
}

void Settings::Clear(std::string_view key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end()) s.overrides.erase(it);
    if (key == "data_dir") s.fileLoaded = false;
}

void Settings::ClearAll() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
    s.fileLoaded = false;
}

Settings::Overrides Settings::GetOverrides() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.overrides;
}

void Settings::SetOverrides(Overrides overrides) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides = std::move(overrides);
    s.fileLoaded = false; // the data folder may have changed with them
}

std::string Settings::DataDir() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return DataDirLocked(s);
}

// Reads at once instead of at the next lookup, and drops the old entries even when the file is
// gone.
void Settings::Reload() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    LoadFileLocked(s);
}

} // namespace engine
