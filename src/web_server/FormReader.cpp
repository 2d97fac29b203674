#include "web_server/FormReader.h"

#include <algorithm>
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

// Reads a text's top on the way through it. Each open object's keys go to buffers that the next text
// read on this thread reuses, so an upload of the usual shape allocates next to nothing here.
class TopReader {
public:
    using Json = FormReader::Json;

    explicit TopReader(std::string_view key) : key_(key) {
        thread_local std::vector<Keys> buffers;
        keys_ = &buffers;
    }

    bool null() { return Value(false); }
    bool boolean(bool) { return Value(false); }
    bool number_integer(Json::number_integer_t) { return Value(false); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(false); }
    bool number_float(Json::number_float_t, const std::string&) { return Value(false); }
    bool string(std::string&) { return Value(false); }
    bool binary(Json::binary_t&) { return Value(false); }
    bool start_array(std::size_t) {
        Value(false);
        ++depth_;
        return true;
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool start_object(std::size_t) {
        if (depth_ == 0) top_.object = true;
        Value(true);
        ++depth_;
        if (keys_->size() <= objects_) keys_->emplace_back();
        (*keys_)[objects_].used = 0;
        ++objects_;
        return true;
    }
    bool key(std::string& k) {
        if (depth_ == 1 && top_.object) {
            ++top_.members;
            keyPending_ = k == key_;
        }
        Keys& open = (*keys_)[objects_ - 1];
        if (open.used < open.names.size()) open.names[open.used].assign(k);
        else open.names.push_back(k);
        ++open.used;
        return true;
    }
    bool end_object() {
        // Checked once the object is whole: sorting beats a search at every key in a big object.
        Keys& open = (*keys_)[--objects_];
        const auto end = open.names.begin() + static_cast<std::ptrdiff_t>(open.used);
        std::sort(open.names.begin(), end);
        if (std::adjacent_find(open.names.begin(), end) != end) return false; // readers differ on which counts
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    [[nodiscard]] FormReader::SentTop Top(bool parsed) const {
        if (!parsed) return {};
        FormReader::SentTop top = top_;
        top.read = true;
        return top;
    }

private:
    struct Keys {
        std::vector<std::string> names;
        std::size_t used = 0;
    };

    // A value begins; at the top object's level it may be the one `key` names.
    bool Value(bool object) {
        if (depth_ == 1 && keyPending_ && object) top_.keyHoldsObject = true;
        keyPending_ = false;
        return true;
    }

    std::string_view key_;
    std::vector<Keys>* keys_ = nullptr;
    std::size_t objects_ = 0;
    int depth_ = 0;
    bool keyPending_ = false;
    FormReader::SentTop top_;
};

} // namespace

FormReader::SentTop FormReader::ReadSentTop(std::string_view text, std::string_view key) {
    if (!DepthWithin(text, kMaxDepth)) return {};
    TopReader reader(key);
    return reader.Top(Json::sax_parse(text, &reader));
}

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
