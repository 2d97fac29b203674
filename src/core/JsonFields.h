#pragma once
// The JSON forms of the settings and game data records. A record lists its fields once, in declaration
// order, in `template <class S, class V> static void Fields(S& s, V& v)`; writing walks that list, so keys
// come out in declaration order, and reading walks it too, so a field is never read under one name and
// written under another. Floats are written in their shortest round-trip text (JsonFloat).
//
// Two ways to read:
// - Read / FromJson: the whole value or nothing. A value of the wrong kind (text for a flag, a number past
//   the field's width, a fraction for a count) fails with the path of the field, and the target keeps its
//   old value, so a record read from a document is never half filled.
// - ReadKeys: key by key, as the game data groups are read. A key that fails is skipped with a warning
//   naming the document and the key, and its field keeps its value; the other keys are read.
// A missing key leaves its field alone; a null leaves a list or record at its default (a nested record
// that may be absent becomes absent); a null number or flag is a wrong kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/JsonFloat.h"

namespace Tarvo::Lib {

namespace json_fields_detail {
struct Probe {
    template <class F> void operator()(const char*, F&) {}
};
} // namespace json_fields_detail

template <class T>
concept FieldRecord = requires(T& t, json_fields_detail::Probe& p) { T::Fields(t, p); };

class JsonFields {
public:
    using Json = nlohmann::ordered_json;

    // Scalars: false with the reason (": expected ...") in `error`, `out` unchanged.
    static bool Read(const Json& j, std::int32_t& out, std::string& error);
    static bool Read(const Json& j, std::int64_t& out, std::string& error);
    static bool Read(const Json& j, std::uint32_t& out, std::string& error);
    static bool Read(const Json& j, std::uint64_t& out, std::string& error);
    static bool Read(const Json& j, float& out, std::string& error);
    static bool Read(const Json& j, bool& out, std::string& error);
    static bool Read(const Json& j, std::string& out, std::string& error);

    template <class E>
        requires std::is_enum_v<E>
    static bool Read(const Json& j, E& out, std::string& error) {
        std::int32_t v = 0;
        if (!Read(j, v, error)) return false;
        out = static_cast<E>(v);
        return true;
    }

    template <class T> static bool Read(const Json& j, std::optional<T>& out, std::string& error) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value = out ? *out : T{};
        if (!Read(j, value, error)) return false;
        out = std::move(value);
        return true;
    }

    template <class T> static bool Read(const Json& j, std::vector<T>& out, std::string& error) {
        if (j.is_null()) {
            out.clear();
            return true;
        }
        if (!j.is_array()) return TypeError("an array", j, error);
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!Read(j[i], items[i], inner)) {
                error = Path("[" + std::to_string(i) + "]", inner);
                return false;
            }
        }
        out = std::move(items);
        return true;
    }

    template <FieldRecord T> static bool Read(const Json& j, T& out, std::string& error) {
        if (j.is_null()) return true;
        if (!j.is_object()) return TypeError("an object", j, error);
        T value = out;
        StrictReader reader{j, {}};
        T::Fields(value, reader);
        if (!reader.error.empty()) {
            error = std::move(reader.error);
            return false;
        }
        out = std::move(value);
        return true;
    }

    static Json Write(std::int32_t v) { return v; }
    static Json Write(std::int64_t v) { return v; }
    static Json Write(std::uint32_t v) { return v; }
    static Json Write(std::uint64_t v) { return v; }
    static Json Write(float v) { return JsonFloat(v); }
    static Json Write(bool v) { return v; }
    static Json Write(const std::string& v) { return v; }
    template <class E>
        requires std::is_enum_v<E>
    static Json Write(E v) {
        return static_cast<std::int32_t>(v);
    }
    template <class T> static Json Write(const std::optional<T>& v) { return v ? Write(*v) : Json(nullptr); }
    template <class T> static Json Write(const std::vector<T>& v) {
        Json arr = Json::array();
        for (const auto& item : v) arr.push_back(Write(item));
        return arr;
    }
    template <FieldRecord T> static Json Write(const T& v) {
        Writer writer;
        T::Fields(v, writer);
        return std::move(writer.obj);
    }

    template <class T> [[nodiscard]] static Json ToJson(const T& value) { return Write(value); }

    // A whole record from a document; nullopt with a warning "<document>: <key path>: ..." when a value is
    // of the wrong kind or the JSON is not an object.
    template <FieldRecord T>
    [[nodiscard]] static std::optional<T> FromJson(const Json& j, std::string_view document, std::string* error = nullptr) {
        T record{};
        std::string why;
        if (!j.is_object()) TypeError("an object", j, why);
        else Read(j, record, why);
        if (why.empty()) return record;
        const std::string line = std::string(document) + (why[0] == ':' ? "" : ": ") + why;
        Warn(line);
        if (error) *error = line;
        return std::nullopt;
    }

    // Key by key into `record`; returns the number of keys skipped (each with a warning). A document that
    // is not an object skips everything with one warning.
    template <FieldRecord T> static int ReadKeys(const Json& j, T& record, std::string_view document) {
        if (!j.is_object()) {
            std::string why;
            TypeError("an object", j, why);
            Warn(std::string(document) + why);
            return 1;
        }
        LenientReader reader{j, document, 0};
        T::Fields(record, reader);
        return reader.skipped;
    }

    // "key" joined with an inner error (": ...", "[3]: ..." or "inner.key: ...").
    static std::string Path(std::string_view key, const std::string& inner);
    static bool TypeError(const char* expected, const Json& got, std::string& error);
    static void Warn(const std::string& line);

private:
    struct StrictReader {
        const Json& obj;
        std::string error;
        template <class F> void operator()(const char* key, F& field) {
            if (!error.empty()) return;
            auto it = obj.find(key);
            if (it == obj.end()) return;
            std::string inner;
            if (!Read(*it, field, inner)) error = Path(key, inner);
        }
    };

    struct LenientReader {
        const Json& obj;
        std::string_view document;
        int skipped;
        template <class F> void operator()(const char* key, F& field) {
            auto it = obj.find(key);
            if (it == obj.end()) return;
            std::string inner;
            if (Read(*it, field, inner)) return;
            ++skipped;
            Warn(std::string(document) + "." + Path(key, inner) + " (key skipped)");
        }
    };

    struct Writer {
        Json obj = Json::object();
        template <class F> void operator()(const char* key, const F& field) { obj[key] = Write(field); }
    };
};

} // namespace Tarvo::Lib
