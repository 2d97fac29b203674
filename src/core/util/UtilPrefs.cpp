/*
 * Passes typed settings straight to the platform's preference store, which is looked up again for
 * each call, so no value is cached here. The string getter without a default and RemoveKey first
 * test whether the key exists. When a write reaches lasting storage is up to the store, as nothing
 * here asks it to save.
 */
#include "core/util/UtilPrefs.h"

#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {

namespace {
platform::Preferences& Prefs() { return platform::Preferences::Current(); }
} // namespace

void UtilPrefs::SetInt(const std::string& key, int value) { Prefs().SetInt(key, value); }
int UtilPrefs::GetInt(const std::string& key, int defaultValue) { return Prefs().GetInt(key, defaultValue); }
void UtilPrefs::SetLong(const std::string& key, std::int64_t value) { Prefs().SetLong(key, value); }
std::int64_t UtilPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
    return Prefs().GetLong(key, defaultValue);
}
void UtilPrefs::SetFloat(const std::string& key, float value) { Prefs().SetFloat(key, value); }
float UtilPrefs::GetFloat(const std::string& key, float defaultValue) { return Prefs().GetFloat(key, defaultValue); }
void UtilPrefs::SetBool(const std::string& key, bool value) { Prefs().SetBool(key, value); }
bool UtilPrefs::GetBool(const std::string& key, bool defaultval) { return Prefs().GetBool(key, defaultval); }
void UtilPrefs::SetString(const std::string& key, const std::string& value) { Prefs().SetString(key, value); }

std::optional<std::string> UtilPrefs::GetString(const std::string& key) {
    auto& prefs = Prefs();
    // The key test lets a caller tell a stored empty string from a key that was never set; the
    // overload with a default cannot show that difference.
    if (!prefs.HasKey(key)) return std::nullopt;
    return prefs.GetString(key);
}

std::string UtilPrefs::GetString(const std::string& key, const std::string& defaultval) {
    return Prefs().GetString(key, defaultval);
}

bool UtilPrefs::HasKey(const std::string& key) { return Prefs().HasKey(key); }

void UtilPrefs::RemoveKey(const std::string& key) {
    auto& prefs = Prefs();
    // Removing an absent key does nothing, so callers need not test for it.
    if (prefs.HasKey(key)) prefs.DeleteKey(key);
}

} // namespace Tarvo::Lib
