/*
 * Reads and writes the player record as JSON text. Stored text and text handed to ParseUser both
 * pass through ReadUserAnyForm, which accepts the current form or converts the older one; only
 * ParseUser then escapes the display name. Store and Load share PrefsKey, so a record is found
 * again under the platform code it was saved with.
 */
#include "core/records/user/User.h"

#include "core/errors/ErrorReport.h"
#include "core/json/UtilJson.h"
#include "core/records/user/User20210120.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {

namespace {

// The URI data-string escape: unreserved characters stay, every other byte becomes %XX.
std::string EscapeDataString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, a byte such as 0xE9 would be negative and the shift below would
        // index outside kHex.
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High half first, then low: a space, 0x20, gives "%20".
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
    }
    return out;
}

} // namespace

void User::EscapeOldName() {
    // The percent sign is itself escaped and appver stays unchanged, so a second call would turn
    // "%20" into "%2520"; call it once per record.
    if (appver < kEscapedNameAppVer) uExt.name = EscapeDataString(uExt.name);
}

engine::Result<User> User::FromJson(const nlohmann::ordered_json& j) { return RecordFromJson<User>(j); }

std::string User::PrefsKey(int pf) { return "localuserdata" + std::to_string(pf); }

bool User::Store(platform::Preferences& prefs) const {
    if (pf == -1) return false;
    prefs.SetString(PrefsKey(pf), RecordTextOf(*this, JsonNulls::Write));
    return true;
}

bool User::Store() const { return Store(platform::Preferences::Current()); }

std::optional<User> User::Load(int pf, platform::Preferences& prefs) {
    const std::string key = PrefsKey(pf);
    // A missing key is the normal case of no stored player, so nothing is reported, unlike the
    // failures below.
    if (!prefs.HasKey(key)) return std::nullopt;
    auto j = ParseRecordText(prefs.GetString(key));
    if (!j) {
        ReportError("stored player record " + key + " unreadable: " + j.error());
        return std::nullopt;
    }
    auto read = ReadUserAnyForm(*j);
    if (!read) {
        ReportError("stored player record " + key + " unreadable: " + read.error());
        return std::nullopt;
    }
    return std::move(read->usr);
}

std::optional<User> User::Load(int pf) { return Load(pf, platform::Preferences::Current()); }

engine::Result<UserReadResult> ReadUserAnyForm(const nlohmann::ordered_json& j) {
    auto usr = User::FromJson(j);
    if (usr) return UserReadResult{std::move(*usr), false};
    // Tried only after the current form fails, so a record that fits the current form is never
    // converted.
    auto old = User20210120::FromJson(j);
    if (old) return UserReadResult{old->ConvertNew(), true};
    // Both messages are kept, as it is unknown which form the text was meant to have.
    return engine::Error{usr.error() + "; older form: " + old.error()};
}

// UtilJson's player parse sits with the record it reads: the json folder sits below the records.
engine::Result<User> UtilJson::ParseUser(const Json& token) {
    auto read = ReadUserAnyForm(token);
    if (!read) return engine::Error{read.error()};
    read->usr.EscapeOldName();
    return std::move(read->usr);
}

engine::Result<User> UtilJson::ParseUser(std::string_view text) {
    auto j = ParseRecordText(text);
    if (!j) return engine::Error{j.error()};
    return ParseUser(*j);
}

} // namespace Tarvo::Lib
