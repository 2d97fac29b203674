#pragma once
// Secrets in the preferences (a sign-in token record), kept enciphered at rest: AES-256-GCM under a device
// key of 32 random bytes in a file of its own beside the preferences file ("<file>.key", owner-only), and
// bound to the name of the preference they are stored under, so a copy of the preferences alone reveals
// nothing and a value moved to another key does not read. A value that cannot be read back (another
// device key, a changed value, a value stored in the clear) reads as absent. Neither the values nor their
// plain texts are ever logged. Main thread, like the preferences' other users.

#include <optional>
#include <string>

namespace platform {

class Preferences;

class ProtectedPrefs {
public:
    // The form of a stored value: this prefix, then Base64 of nonce, cipher text and tag.
    static constexpr const char* kPrefix = "pp1:";

    // Stores `value` enciphered (the preferences' next Save writes it). False, with a warning that names the
    // key but not the value, when the device key cannot be made or read; nothing is stored then.
    static bool SetString(Preferences& prefs, const std::string& key, const std::string& value);
    // The plain text; nothing when absent or unreadable (an unreadable value is logged, not its text).
    [[nodiscard]] static std::optional<std::string> GetString(const Preferences& prefs, const std::string& key);
    static void DeleteKey(Preferences& prefs, const std::string& key);

    // Where the device key of these preferences lives; empty for a store in memory, which keeps no secret.
    [[nodiscard]] static std::string KeyFilePath(const Preferences& prefs);
};

} // namespace platform
