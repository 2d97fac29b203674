#pragma once
// Settings: values that change per install (folders, service keys, endpoints) and never live in code.
// A key is looked up in the environment as TARVO_<KEY> (upper case, dots as underscores), then in
// <data dir>/settings.json, then in values that a test or the app set. Thread-safe.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Settings {
public:
    [[nodiscard]] static std::optional<std::string> Get(std::string_view key);
    [[nodiscard]] static std::string Get(std::string_view key, std::string_view fallback);
    [[nodiscard]] static long long GetInt(std::string_view key, long long fallback);
    [[nodiscard]] static bool GetBool(std::string_view key, bool fallback);

    // An override that wins over the environment and the file, until cleared; for tests and the app.
    static void Set(std::string_view key, std::string_view value);
    static void Clear(std::string_view key);
    static void ClearAll();
    // Every override at once, to put back as they were.
    using Overrides = std::map<std::string, std::string, std::less<>>;
    [[nodiscard]] static Overrides GetOverrides();
    static void SetOverrides(Overrides overrides);

    // The folder of shipped game data (data/); setting "data_dir".
    [[nodiscard]] static std::string DataDir();
    // Re-reads settings.json (after DataDir changes).
    static void Reload();
};

} // namespace engine
