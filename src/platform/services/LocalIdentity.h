#pragma once
// A test identity for the local sign-in services, read from a setting as JSON:
//   {"id":"1001","name":"Mina","token":"...","picture":"https://...","email":"...",
//    "friends":[{"id":"1002","name":"Jun","picture":""}]}
// Without one the services answer "not available".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LocalFriend {
    std::string id;
    std::string name;
    std::string pictureUrl; // empty: the silhouette
};

struct LocalIdentity {
    std::string id;
    std::string name;
    std::string token;
    std::string pictureUrl;
    std::string email;
    std::vector<LocalFriend> friends;
};

// nullopt when the setting is absent or empty; a bad document is logged and also gives nullopt.
[[nodiscard]] std::optional<LocalIdentity> IdentityFromSetting(std::string_view key);
[[nodiscard]] std::optional<LocalIdentity> ParseIdentity(const std::string& json, std::string_view what);

} // namespace platform
