#include "web_server/FormReader.h"

#include <charconv>
#include <set>
#include <string>
#include <vector>

namespace webserver {
namespace {

// The deepest nesting of arrays and objects in a JSON text, strings skipped.
bool DepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') --depth;
    }
    return true;
}

} // namespace

FormReader::Json FormReader::Parse(std::string_view text) {
    if (!DepthWithin(text, kMaxDepth)) return Json(Json::value_t::discarded);
    return Json::parse(text, nullptr, false);
}

FormReader::Json FormReader::ParseSent(std::string_view text) {
    if (!DepthWithin(text, kMaxDepth)) return Json(Json::value_t::discarded);
    std::vector<std::set<std::string>> keys; // of each object open at the point read
    bool twice = false;
    const Json::parser_callback_t seen = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        else if (event == Json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        else if (event == Json::parse_event_t::key && !keys.empty() &&
                 !keys.back().insert(parsed.get<std::string>()).second)
            twice = true;
        return true;
    };
    Json j = Json::parse(text, seen, false);
    if (twice) return Json(Json::value_t::discarded);
    return j;
}

std::optional<std::string> FormReader::Field(std::string_view name) {
    if (!ok()) return std::nullopt;
    for (const auto& [n, v] : call_.fields)
        if (n == name) {
            if (v.size() > kMaxFieldBytes) {
                Refuse(Refusal::TooLarge);
                return std::nullopt;
            }
            return v;
        }
    Refuse(Refusal::MissingField);
    return std::nullopt;
}

std::optional<std::int64_t> FormReader::NumberField(std::string_view name, std::int64_t min, std::int64_t max) {
    const auto text = Field(name);
    if (!text) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc() || end != text->data() + text->size() || text->empty()) {
        Refuse(Refusal::MissingField);
        return std::nullopt;
    }
    if (v < min || v > max) {
        Refuse(Refusal::BadValue);
        return std::nullopt;
    }
    return v;
}

std::optional<FormReader::Json> FormReader::ObjectField(std::string_view name) {
    const auto text = Field(name);
    if (!text) return std::nullopt;
    Json j = ParseSent(*text);
    if (!j.is_object()) {
        Refuse(Refusal::MissingField);
        return std::nullopt;
    }
    return j;
}

std::optional<std::int64_t> FormReader::Int(const Json& obj, std::string_view key, std::int64_t min, std::int64_t max) {
    if (!ok()) return std::nullopt;
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_number_integer()) {
        Refuse(Refusal::MissingField);
        return std::nullopt;
    }
    std::int64_t v = 0;
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) {
            Refuse(Refusal::BadValue);
            return std::nullopt;
        }
        v = static_cast<std::int64_t>(u);
    } else {
        v = it->get<std::int64_t>();
    }
    if (v < min || v > max) {
        Refuse(Refusal::BadValue);
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> FormReader::Text(const Json& obj, std::string_view key, std::size_t maxBytes) {
    if (!ok()) return std::nullopt;
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) {
        Refuse(Refusal::MissingField);
        return std::nullopt;
    }
    auto v = it->get<std::string>();
    if (v.size() > maxBytes) {
        Refuse(Refusal::TooLarge);
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> FormReader::Stamp(const Json& obj, std::string_view key) {
    if (!ok()) return std::nullopt;
    const auto it = obj.find(key);
    if (it != obj.end() && it->is_number_integer()) return it->dump();
    return Text(obj, key, 32);
}

std::optional<FormReader::Json> FormReader::Object(const Json& obj, std::string_view key) {
    if (!ok()) return std::nullopt;
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_object()) {
        Refuse(Refusal::MissingField);
        return std::nullopt;
    }
    return *it;
}

} // namespace webserver
