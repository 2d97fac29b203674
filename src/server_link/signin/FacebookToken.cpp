// The Facebook token: the saved record (enciphered in the preferences), its restore and expiry, the
// refreshes and the log-out.

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/ProtectedPrefs.h"
#include "server_link/signin/Facebook.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

platform::FacebookService& Service() { return platform::FacebookService::Current(); }

// The zero date of a record without an expiration time: 0001-01-01 00:00 UTC.
std::int64_t ZeroDateMs() { return engine::Clock::ToUnixMs(engine::DateTime{1, 1, 1, 0, 0, 0, 0}); }

// Reads `count` digits at `at`; -1 when they are not all digits.
int Digits(const std::string& s, std::size_t at, std::size_t count) {
    if (at + count > s.size()) return -1;
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

} // namespace

// --- The converter ---

bool Facebook::AccessTokenConverter::CanConvert(std::type_index type) {
    return type == std::type_index(typeid(platform::FacebookAccessToken));
}

void Facebook::AccessTokenConverter::WriteJson(const platform::FacebookAccessToken&) {
    throw std::logic_error("Facebook::AccessTokenConverter cannot write: the default form writes the token");
}

std::optional<platform::FacebookAccessToken> Facebook::AccessTokenConverter::ReadJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    platform::FacebookAccessToken token;
    token.expirationUnixMs = ZeroDateMs();
    if (auto it = j.find("TokenString"); it != j.end()) {
        if (!it->is_string()) return std::nullopt;
        token.tokenString = it->get<std::string>();
    }
    if (auto it = j.find("UserId"); it != j.end()) {
        if (!it->is_string()) return std::nullopt;
        token.userId = it->get<std::string>();
    }
    if (auto it = j.find("ExpirationTime"); it != j.end()) {
        if (!it->is_string()) return std::nullopt;
        const auto ms = ParseIsoTime(it->get<std::string>());
        if (!ms) return std::nullopt;
        token.expirationUnixMs = *ms;
    }
    if (auto it = j.find("Permissions"); it != j.end()) {
        if (!it->is_array()) return std::nullopt;
        for (const auto& p : *it) {
            if (!p.is_string()) return std::nullopt;
            token.permissions.push_back(p.get<std::string>());
        }
    }
    token.lastRefreshUnixMs.reset();
    token.graphDomain = "facebook";
    return token;
}

// --- The record ---

std::string Facebook::TokenKey() {
    std::array<char, 8> tokenchar{};
    tokenchar = {'f', 'b', 't', 'o', 'k', 'e', 'n', '\0'};
    return std::string(tokenchar.data(), tokenchar.size());
}

std::string Facebook::IsoTime(std::int64_t unixMs) {
    const engine::DateTime t = engine::Clock::ToDateTime(unixMs, 0);
    std::array<char, 40> buf{};
    std::snprintf(buf.data(), buf.size(), "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string out = buf.data();
    if (t.millisecond != 0) {
        std::snprintf(buf.data(), buf.size(), ".%03d", t.millisecond);
        std::string frac = buf.data();
        while (frac.back() == '0') frac.pop_back();
        out += frac;
    }
    return out + "Z";
}

std::optional<std::int64_t> Facebook::ParseIsoTime(const std::string& s) {
    // yyyy-MM-ddTHH:mm:ss[.f...][Z|+HH:mm|-HH:mm]
    if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    engine::DateTime t;
    t.year = Digits(s, 0, 4);
    t.month = Digits(s, 5, 2);
    t.day = Digits(s, 8, 2);
    t.hour = Digits(s, 11, 2);
    t.minute = Digits(s, 14, 2);
    t.second = Digits(s, 17, 2);
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > engine::Clock::DaysInMonth(t.year, t.month) ||
        t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59)
        return std::nullopt;
    std::size_t at = 19;
    if (at < s.size() && s[at] == '.') {
        ++at;
        int scale = 100, ms = 0;
        const std::size_t first = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
            ms += (s[at] - '0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == first || at - first > 7) return std::nullopt;
        t.millisecond = ms;
    }
    int offset = 0;
    if (at < s.size()) {
        if (s[at] == 'Z') {
            ++at;
        } else if (s[at] == '+' || s[at] == '-') {
            const int h = Digits(s, at + 1, 2);
            const int m = Digits(s, at + 4, 2);
            if (h < 0 || h > 23 || m < 0 || m > 59 || at + 3 >= s.size() || s[at + 3] != ':') return std::nullopt;
            offset = (h * 60 + m) * (s[at] == '-' ? -1 : 1);
            at += 6;
        }
    }
    if (at != s.size()) return std::nullopt;
    return engine::Clock::ToUnixMs(t, offset);
}

Json Facebook::TokenRecordJson(const platform::FacebookAccessToken& token) {
    Json j = Json::object();
    j["TokenString"] = token.tokenString;
    j["ExpirationTime"] = IsoTime(token.expirationUnixMs);
    j["Permissions"] = token.permissions;
    j["UserId"] = token.userId;
    j["LastRefresh"] = token.lastRefreshUnixMs ? Json(IsoTime(*token.lastRefreshUnixMs)) : Json();
    j["GraphDomain"] = token.graphDomain;
    return j;
}

bool Facebook::SaveTokenRecord(const platform::FacebookAccessToken& token) {
    platform::Preferences& prefs = platform::Preferences::Current();
    if (!platform::ProtectedPrefs::SetString(prefs, TokenKey(), TokenRecordJson(token).dump())) return false;
    (void)prefs.Save(); // a failed save stays pending and is logged by the store
    return true;
}

// --- Restore, refresh, log-out ---

bool Facebook::IsAccessTokenValid() {
    const auto text = platform::ProtectedPrefs::GetString(platform::Preferences::Current(), TokenKey());
    if (!text || text->empty()) return false;
    const Json j = JsonText::ParseOrDiscarded(*text);
    const auto token = AccessTokenConverter::ReadJson(j);
    if (!token) {
        engine::Log::Warning("facebook: the saved token record cannot be read");
        return false;
    }
    if (token->expirationUnixMs < engine::Clock::UtcNowMs()) return false;
    Service().SetCurrentAccessToken(*token);
    return true;
}

bool Facebook::RefreshToken(ResultCallback callback) {
    if (!Service().CurrentAccessToken()) return false;
    Service().RefreshCurrentAccessToken([callback = std::move(callback)](const platform::FacebookResult& r) {
        if (callback) callback(&r);
    });
    return true;
}

bool Facebook::RefreshToken(const std::string& tokenstring, ResultCallback callback) {
    if (tokenstring.empty()) return false;
    const auto token = AccessTokenConverter::ReadJson(JsonText::ParseOrDiscarded(tokenstring));
    if (!token) {
        engine::Log::Warning("facebook: the token record given cannot be read");
        return false;
    }
    Service().SetCurrentAccessToken(*token);
    (void)RefreshToken(std::move(callback));
    Api(kProfileQuery, &Facebook::LoginCallBack);
    return true;
}

void Facebook::SetTokenInfo(const std::string& tokenstring, const engine::DateTime& expiretime) {
    const auto old = Service().CurrentAccessToken();
    if (!old) return;
    platform::FacebookAccessToken token;
    token.tokenString = tokenstring;
    token.expirationUnixMs = engine::Clock::ToUnixMs(expiretime, expiretime.offsetMinutes);
    token.permissions = old->permissions;
    token.userId = old->userId;
    token.lastRefreshUnixMs = old->lastRefreshUnixMs;
    token.graphDomain = "facebook";
    if (GlobalData* gd = GlobalData::Instance()) gd->facebookKey = tokenstring;
    Service().SetCurrentAccessToken(std::move(token));
    Service().RefreshCurrentAccessToken([](const platform::FacebookResult& r) { RefreshInfoCallBack(&r); });
}

void Facebook::RefreshInfoCallBack(const platform::FacebookResult* result) {
    if (!result || !result->error.empty() || result->cancelled || result->rawResult.empty()) return;
    if (!result->accessToken) return;
    SaveTokenRecord(*result->accessToken);
    Api(kPictureQuery, &Facebook::PortlaitCallback);
}

void Facebook::LogOut() {
    Service().LogOut();
    Service().SetCurrentAccessToken(std::nullopt);
    platform::Preferences& prefs = platform::Preferences::Current();
    platform::ProtectedPrefs::DeleteKey(prefs, TokenKey());
    (void)prefs.Save(); // the credential leaves the disk now, not at the next save
}

} // namespace Tarvo::Lib
