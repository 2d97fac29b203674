/*
 * Turns the JSON text of a setting into a LocalIdentity, tolerating gaps in every field but the
 * id.
 */
#include "platform/services/LocalIdentity.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

// An integer becomes its decimal text, so an id of 1001 and an id of "1001" read the same. A
// missing key or a value of another kind gives an empty string.
std::string Text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

} // namespace

std::optional<LocalIdentity> ParseIdentity(const std::string& json, std::string_view what) {
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the same check as a wrong document.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object() || Text(doc, "id").empty()) {
        engine::Log::Error("sign-in: the " + std::string(what) + " identity is not an object with an \"id\"");
        return std::nullopt;
    }
    LocalIdentity id;
    id.id = Text(doc, "id");
    id.name = Text(doc, "name");
    id.token = Text(doc, "token");
    id.pictureUrl = Text(doc, "picture");
    id.email = Text(doc, "email");
    if (auto f = doc.find("friends"); f != doc.end() && f->is_array()) {
        for (const auto& item : *f) {
            // A friend without a usable id is skipped and the others are kept.
            if (!item.is_object() || Text(item, "id").empty()) continue;
            id.friends.push_back({Text(item, "id"), Text(item, "name"), Text(item, "picture")});
        }
    }
    return id;
}

std::optional<LocalIdentity> IdentityFromSetting(std::string_view key) {
    const auto text = engine::Settings::Get(key);
    if (!text || text->empty()) return std::nullopt;
    return ParseIdentity(*text, key);
}

} // namespace platform
