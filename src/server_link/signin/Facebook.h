#pragma once
// The game's door to Facebook (platform::FacebookService::Current()): the login with read permissions, the
// live access token and its saved copy, the token refresh, the graph queries for the player's profile and
// picture, the friend list and any user's picture, and the log-out. What it learns goes into GlobalData;
// what happens is told with events: EvNet_LoginComplete, EvNet_LoginFailed, the common error popups
// EvPop_ErrorStop and EvPop_ErrorQuit, and the acts 22000 and 22200 sent one frame later.
//
// The saved token record is the player's credential: it is kept enciphered in the preferences
// (platform::ProtectedPrefs) under the key "fbtoken" followed by one NUL, and is never written to the log
// or into an error report. Main thread only: the service's callbacks arrive there.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "engine/base/Clock.h"
#include "platform/services/FacebookService.h"

namespace Tarvo::Lib {

class Facebook {
public:
    // A result of the service; nullptr where the flow runs on with no result (logged in already).
    using ResultCallback = std::function<void(const platform::FacebookResult* result)>;

    static constexpr const char* kProfileQuery = "/me?fields=id,name,picture.width(100).height(100)";
    static constexpr const char* kPictureQuery = "/me?fields=picture.width(100).height(100)";
    static constexpr const char* kFriendQuery =
        "/me?fields=id,name,friends.limit(100).fields(name,id,picture.width(100).height(100))";
    static constexpr const char* kUserPictureQuery = "/{0}/picture?type=large";

    // The JSON reader's converter of the service's token: it reads a saved token record and cannot write.
    class AccessTokenConverter {
    public:
        static constexpr bool CanWrite = false;
        [[nodiscard]] static bool CanConvert(std::type_index type);
        // A token from "TokenString", "UserId", "ExpirationTime" and "Permissions"; no last refresh, the graph
        // domain "facebook". Nothing for a record that is not an object or whose values have other types.
        [[nodiscard]] static std::optional<platform::FacebookAccessToken> ReadJson(const nlohmann::ordered_json& j);
        // Writing goes through the default form (TokenRecordJson); asking this converter fails.
        [[noreturn]] static void WriteJson(const platform::FacebookAccessToken& token);
    };

    // --- The token record ---
    // "fbtoken" followed by one NUL, made afresh from the buffer before each use.
    [[nodiscard]] static std::string TokenKey();
    // The default form of the token: TokenString, ExpirationTime, Permissions, UserId, LastRefresh,
    // GraphDomain, in this order.
    [[nodiscard]] static nlohmann::ordered_json TokenRecordJson(const platform::FacebookAccessToken& token);
    // ISO 8601 in UTC ("2027-02-25T10:30:00Z", milliseconds when there are any) and back; any offset and up
    // to seven decimals are read, a text without an offset is taken as UTC.
    [[nodiscard]] static std::string IsoTime(std::int64_t unixMs);
    [[nodiscard]] static std::optional<std::int64_t> ParseIsoTime(const std::string& text);
    // Stores the token as the saved record; false when it could not be kept (nothing is stored in the clear).
    static bool SaveTokenRecord(const platform::FacebookAccessToken& token);

    // --- Operations ---
    // False while the service is not initialised; otherwise reports an app activation and gives true.
    [[nodiscard]] static bool IsInit();
    [[nodiscard]] static bool IsLoggedIn();
    // Initialises the service once, with the callback or else InitCallback; a second Init does nothing.
    static void Init(std::function<void()> callback = {});
    // The interactive login; `callback` is told when the login has ended, after AuthCallback, with its result.
    static void LogIn(ResultCallback callback = {});
    // Restores the saved record as the current token when it has not expired; false for a missing,
    // unreadable or expired record (which stays saved; the current token is not touched then).
    [[nodiscard]] static bool IsAccessTokenValid();
    // False when there is no current token; otherwise asks the service to refresh it.
    static bool RefreshToken(ResultCallback callback);
    // A token record as text made current, refreshed and its profile asked for; false for the empty text
    // or a record that cannot be read.
    static bool RefreshToken(const std::string& tokenstring, ResultCallback callback);
    // A new token text from the game web server for the current token (nothing without one).
    static void SetTokenInfo(const std::string& tokenstring, const engine::DateTime& expiretime);
    static void GetFriendList();
    static void GetPicture(const std::string& fbid, ResultCallback callback);
    static void ShareUltra() {} // sharing a big win is off
    static void LogOut();

    // --- The service's callbacks ---
    static void InitCallback();
    static void AuthCallback(const platform::FacebookResult* result);
    static void LoginCallBack(const platform::FacebookResult* result);
    static void RefreshInfoCallBack(const platform::FacebookResult* result);
    static void PortlaitCallback(const platform::FacebookResult* result);
    static void FriendCallback(const platform::FacebookResult* result);
    static void InviteCallback(const platform::FacebookResult* result);
    // The service's own screen covers the game while `isGameShown` is false: time stands still meanwhile.
    static void OnHideUnity(bool isGameShown);

    // The path of a user's picture, with the id kept inside its one path segment.
    [[nodiscard]] static std::string UserPictureQuery(const std::string& fbid);

private:
    static void Api(const std::string& query, void (*handler)(const platform::FacebookResult*));
};

} // namespace Tarvo::Lib
