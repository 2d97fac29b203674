#include "web_server/FormReader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// Reads a text's top on the way through it, by the rules the JSON reader holds a client's text to (the
// same grammar, UTF-8 checks, escapes, finite numbers, one byte-order mark at the start and a zero byte
// as the end) without building anything. Each open object's keys go to buffers that the next text read
// on this thread reuses, so an upload of the usual shape allocates nothing here.
class TopReader {
public:
    TopReader(std::string_view text, std::string_view key) : text_(text), key_(key) {
        thread_local std::vector<Keys> buffers;
        keys_ = &buffers;
    }

    [[nodiscard]] FormReader::SentTop Read() {
        // A byte-order mark is passed over; a first byte that starts one and is not one is refused.
        if (!text_.empty() && static_cast<unsigned char>(text_[0]) == 0xEF) {
            if (!text_.starts_with("\xEF\xBB\xBF")) return {};
            at_ = 3;
        }
        Space();
        if (!Value(0)) return {};
        Space();
        // The reader takes a zero byte for the end of the text, whatever follows it.
        if (More() && Peek() != '\0') return {};
        top_.read = true;
        return top_;
    }

private:
    struct Keys {
        std::vector<std::string> names;
        std::size_t used = 0;
    };

    [[nodiscard]] bool More() const { return at_ < text_.size(); }
    [[nodiscard]] unsigned char Peek() const { return static_cast<unsigned char>(text_[at_]); }
    void Space() {
        while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
    }
    bool Take(std::string_view word) {
        if (text_.compare(at_, word.size(), word) != 0) return false;
        at_ += word.size();
        return true;
    }

    // One value at `depth` (0: the top).
    bool Value(int depth) {
        if (!More()) return false;
        switch (Peek()) {
        case '{': return Object(depth);
        case '[': return Array(depth);
        case '"': return String(nullptr);
        case 't': return Take("true");
        case 'f': return Take("false");
        case 'n': return Take("null");
        default: return Number();
        }
    }

    bool Array(int depth) {
        ++at_;
        Space();
        if (More() && Peek() == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            Space();
            if (!Value(depth + 1)) return false;
            Space();
            if (!More()) return false;
            if (Peek() == ']') {
                ++at_;
                return true;
            }
            if (Peek() != ',') return false;
            ++at_;
        }
    }

    bool Object(int depth) {
        ++at_;
        if (depth == 0) top_.object = true;
        if (keys_->size() <= objects_) keys_->emplace_back();
        const std::size_t mine = objects_++; // by index: a nested object may grow the buffers
        (*keys_)[mine].used = 0;
        Space();
        if (More() && Peek() == '}') {
            ++at_;
            --objects_;
            return true;
        }
        for (;;) {
            Space();
            if (!More() || Peek() != '"') return false;
            Keys& open = (*keys_)[mine];
            if (open.used == open.names.size()) open.names.emplace_back();
            std::string& name = open.names[open.used++];
            if (!String(&name)) return false;
            Space();
            if (!More() || Peek() != ':') return false;
            ++at_;
            Space();
            const bool named = depth == 0 && name == key_;
            if (depth == 0) ++top_.members;
            if (named && More() && Peek() == '{') top_.keyHoldsObject = true;
            if (!Value(depth + 1)) return false;
            Space();
            if (!More()) return false;
            if (Peek() == '}') {
                ++at_;
                break;
            }
            if (Peek() != ',') return false;
            ++at_;
        }
        // Checked once the object is whole: sorting beats a search at every key in a big object.
        Keys& closed = (*keys_)[mine];
        --objects_;
        const auto end = closed.names.begin() + static_cast<std::ptrdiff_t>(closed.used);
        std::sort(closed.names.begin(), end);
        return std::adjacent_find(closed.names.begin(), end) == end; // readers differ on which counts
    }

    static int Hex(unsigned char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // The four hex digits after "\u"; -1 when they are not.
    int CodeUnit() {
        if (text_.size() - at_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(Peek());
            if (h < 0) return -1;
            v = v * 16 + h;
            ++at_;
        }
        return v;
    }
    static void PutUtf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // The bytes after a lead byte of a UTF-8 sequence: the first in [lo, hi], the rest continuations.
    bool Continue(int count, unsigned char lo, unsigned char hi) {
        if (text_.size() - at_ < static_cast<std::size_t>(count)) return false;
        if (Peek() < lo || Peek() > hi) return false;
        for (int i = 1; i < count; ++i) {
            const auto c = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(i)]);
            if (c < 0x80 || c > 0xBF) return false;
        }
        at_ += static_cast<std::size_t>(count);
        return true;
    }

    // A string at the quote; its decoded bytes into `out` when given.
    bool String(std::string* out) {
        ++at_;
        if (out) out->clear();
        std::size_t run = at_; // plain bytes not yet copied out
        const auto flush = [&] {
            if (out) out->append(text_.data() + run, at_ - run);
        };
        for (;;) {
            if (!More()) return false;
            const unsigned char c = Peek();
            if (c == '"') {
                flush();
                ++at_;
                return true;
            }
            if (c < 0x20) return false;
            if (c < 0x80 && c != '\\') {
                ++at_;
                continue;
            }
            if (c >= 0x80) {
                ++at_;
                bool ok = false;
                if (c >= 0xC2 && c <= 0xDF) ok = Continue(1, 0x80, 0xBF);
                else if (c == 0xE0) ok = Continue(2, 0xA0, 0xBF);
                else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) ok = Continue(2, 0x80, 0xBF);
                else if (c == 0xED) ok = Continue(2, 0x80, 0x9F);
                else if (c == 0xF0) ok = Continue(3, 0x90, 0xBF);
                else if (c >= 0xF1 && c <= 0xF3) ok = Continue(3, 0x80, 0xBF);
                else if (c == 0xF4) ok = Continue(3, 0x80, 0x8F);
                if (!ok) return false;
                continue;
            }
            flush();
            ++at_;
            if (!More()) return false;
            const unsigned char e = Peek();
            ++at_;
            char plain = 0;
            switch (e) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': {
                const int unit = CodeUnit();
                if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF)) return false;
                auto cp = static_cast<std::uint32_t>(unit);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    // A high surrogate goes with the low one escaped right after it.
                    if (!Take("\\u")) return false;
                    const int low = CodeUnit();
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + static_cast<std::uint32_t>(low - 0xDC00);
                }
                if (out) PutUtf8(*out, cp);
                break;
            }
            default: return false;
            }
            if (plain && out) *out += plain;
            run = at_;
        }
    }

    // A number by the JSON grammar; one too large for a double is refused, as the reader refuses it.
    bool Number() {
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
            return at_ - from;
        };
        if (More() && Peek() == '-') ++at_;
        if (!More()) return false;
        if (Peek() == '0') ++at_;
        else if (Peek() >= '1' && Peek() <= '9') digits();
        else return false;
        bool integer = true;
        if (More() && Peek() == '.') {
            ++at_;
            integer = false;
            if (digits() == 0) return false;
        }
        if (More() && (Peek() == 'e' || Peek() == 'E')) {
            ++at_;
            integer = false;
            if (More() && (Peek() == '+' || Peek() == '-')) ++at_;
            if (digits() == 0) return false;
        }
        // An integer within 64 bits is taken as it is; anything else is read as a double.
        const std::string_view n = text_.substr(start, at_ - start);
        if (integer && n.size() <= 18 + (n[0] == '-' ? 1u : 0u)) return true;
        char small[64];
        std::string large;
        const char* z = nullptr;
        if (n.size() < sizeof small) {
            std::memcpy(small, n.data(), n.size());
            small[n.size()] = '\0';
            z = small;
        } else {
            large.assign(n);
            z = large.c_str();
        }
        if (integer) {
            errno = 0;
            if (n[0] == '-') (void)std::strtoll(z, nullptr, 10);
            else (void)std::strtoull(z, nullptr, 10);
            if (errno != ERANGE) return true;
        }
        return std::isfinite(std::strtod(z, nullptr));
    }

    std::string_view text_;
    std::string_view key_;
    std::size_t at_ = 0;
    std::vector<Keys>* keys_ = nullptr;
    std::size_t objects_ = 0;
    FormReader::SentTop top_;
};

} // namespace

FormReader::SentTop FormReader::ReadSentTop(std::string_view text, std::string_view key) {
    if (!DepthWithin(text, kMaxDepth)) return {};
    return TopReader(text, key).Read();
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
