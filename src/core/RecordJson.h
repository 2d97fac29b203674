#pragma once
// The JSON forms of the player and stage records. A record lists its fields once, in declaration order, in a
// static `Fields(self, visit)`; reading and writing both walk that list, so the written key order is the
// declaration order and a field can never be read under one name and written under another.
//
// Reading fills the fields whose keys are present and leaves the others at their defaults. A value of the
// wrong type (text for a number, an array for a map, a number beyond the field's width) fails the whole read
// with the path of the field, so money is never narrowed and a damaged record never half-loads. A null
// leaves a record, list or map field at its default and clears an optional field; a null number fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RecordMap.h"

namespace Tarvo::Lib {

// Stored stage records leave nulls out; the player record and the uploads write them.
enum class JsonNulls { Write, Omit };

namespace record_json_detail {
struct Probe {
    template <class F> void operator()(const char*, F&) {}
};
} // namespace record_json_detail

template <class T>
concept JsonRecord = requires(T& t, record_json_detail::Probe& p) { T::Fields(t, p); };

// Scalars. Each read returns false with a reason (": expected ...") in `error`.
bool RecordRead(const nlohmann::ordered_json& j, int& out, std::string& error);
bool RecordRead(const nlohmann::ordered_json& j, std::int64_t& out, std::string& error);
bool RecordRead(const nlohmann::ordered_json& j, bool& out, std::string& error);
bool RecordRead(const nlohmann::ordered_json& j, std::string& out, std::string& error);
nlohmann::ordered_json RecordWrite(int v, JsonNulls);
nlohmann::ordered_json RecordWrite(std::int64_t v, JsonNulls);
nlohmann::ordered_json RecordWrite(bool v, JsonNulls);
nlohmann::ordered_json RecordWrite(const std::string& v, JsonNulls);

template <class T> bool RecordRead(const nlohmann::ordered_json& j, std::optional<T>& out, std::string& error);
template <class T> bool RecordRead(const nlohmann::ordered_json& j, std::vector<T>& out, std::string& error);
template <class K, class V>
bool RecordRead(const nlohmann::ordered_json& j, RecordMap<K, V>& out, std::string& error);
template <JsonRecord T> bool RecordRead(const nlohmann::ordered_json& j, T& out, std::string& error);
template <class T> nlohmann::ordered_json RecordWrite(const std::optional<T>& v, JsonNulls nulls);
template <class T> nlohmann::ordered_json RecordWrite(const std::vector<T>& v, JsonNulls nulls);
template <class K, class V> nlohmann::ordered_json RecordWrite(const RecordMap<K, V>& v, JsonNulls nulls);
template <JsonRecord T> nlohmann::ordered_json RecordWrite(const T& v, JsonNulls nulls);

// Map keys are written as text: an int key in decimal.
std::string RecordKeyText(int key);
const std::string& RecordKeyText(const std::string& key);
bool RecordKeyRead(const std::string& text, int& out);
bool RecordKeyRead(const std::string& text, std::string& out);

// "key" joined with an inner error (": ...", "[3]: ..." or "inner.key: ...").
std::string RecordErrorPath(std::string_view key, const std::string& inner);
std::string RecordTypeError(const char* expected, const nlohmann::ordered_json& got);

template <class T> bool RecordIsNull(const T&) { return false; }
template <class T> bool RecordIsNull(const std::optional<T>& v) { return !v.has_value(); }

struct RecordFieldReader {
    const nlohmann::ordered_json& obj;
    std::string error;

    template <class F> void operator()(const char* key, F& field) {
        if (!error.empty()) return;
        auto it = obj.find(key);
        if (it == obj.end()) return;
        std::string inner;
        if (!RecordRead(*it, field, inner)) error = RecordErrorPath(key, inner);
    }
};

struct RecordFieldWriter {
    JsonNulls nulls;
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();

    template <class F> void operator()(const char* key, const F& field) {
        if (nulls == JsonNulls::Omit && RecordIsNull(field)) return;
        obj[key] = RecordWrite(field, nulls);
    }
};

template <class T> bool RecordRead(const nlohmann::ordered_json& j, std::optional<T>& out, std::string& error) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    T value = out ? *out : T{};
    if (!RecordRead(j, value, error)) return false;
    out = std::move(value);
    return true;
}

template <class T> bool RecordRead(const nlohmann::ordered_json& j, std::vector<T>& out, std::string& error) {
    if (j.is_null()) return true;
    if (!j.is_array()) {
        error = RecordTypeError("an array", j);
        return false;
    }
    std::vector<T> items;
    items.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        T item{};
        std::string inner;
        if (!RecordRead(j[i], item, inner)) {
            error = RecordErrorPath("[" + std::to_string(i) + "]", inner);
            return false;
        }
        items.push_back(std::move(item));
    }
    out = std::move(items);
    return true;
}

template <class K, class V>
bool RecordRead(const nlohmann::ordered_json& j, RecordMap<K, V>& out, std::string& error) {
    if (j.is_null()) return true;
    if (!j.is_object()) {
        error = RecordTypeError("an object", j);
        return false;
    }
    RecordMap<K, V> items;
    for (auto it = j.begin(); it != j.end(); ++it) {
        K key{};
        if (!RecordKeyRead(it.key(), key)) {
            error = "[" + it.key() + "]: not a valid key";
            return false;
        }
        V value{};
        std::string inner;
        if (!RecordRead(it.value(), value, inner)) {
            error = RecordErrorPath("[" + it.key() + "]", inner);
            return false;
        }
        items[key] = std::move(value);
    }
    out = std::move(items);
    return true;
}

template <JsonRecord T> bool RecordRead(const nlohmann::ordered_json& j, T& out, std::string& error) {
    if (j.is_null()) return true;
    if (!j.is_object()) {
        error = RecordTypeError("an object", j);
        return false;
    }
    RecordFieldReader reader{j, {}};
    T::Fields(out, reader);
    if (!reader.error.empty()) {
        error = std::move(reader.error);
        return false;
    }
    return true;
}

template <class T> nlohmann::ordered_json RecordWrite(const std::optional<T>& v, JsonNulls nulls) {
    return v ? RecordWrite(*v, nulls) : nlohmann::ordered_json(nullptr);
}

template <class T> nlohmann::ordered_json RecordWrite(const std::vector<T>& v, JsonNulls nulls) {
    auto arr = nlohmann::ordered_json::array();
    for (const auto& item : v) arr.push_back(RecordWrite(item, nulls));
    return arr;
}

template <class K, class V> nlohmann::ordered_json RecordWrite(const RecordMap<K, V>& v, JsonNulls nulls) {
    auto obj = nlohmann::ordered_json::object();
    for (const auto& [key, value] : v) obj[RecordKeyText(key)] = RecordWrite(value, nulls);
    return obj;
}

template <JsonRecord T> nlohmann::ordered_json RecordWrite(const T& v, JsonNulls nulls) {
    RecordFieldWriter writer{nulls};
    T::Fields(v, writer);
    return std::move(writer.obj);
}

// A whole record from JSON: nullopt (with the failing field's path in `error`) when a value has the wrong
// type or the JSON is not an object.
template <JsonRecord T>
[[nodiscard]] std::optional<T> RecordFromJson(const nlohmann::ordered_json& j, std::string* error = nullptr) {
    std::string why;
    if (!j.is_object()) why = RecordTypeError("an object", j);
    T record{};
    if (why.empty() && RecordRead(j, record, why)) return record;
    if (error) *error = why;
    return std::nullopt;
}

template <JsonRecord T> [[nodiscard]] nlohmann::ordered_json RecordToJson(const T& record, JsonNulls nulls) {
    return RecordWrite(record, nulls);
}

// Compact text, as stored and uploaded; text that is not valid UTF-8 is written with replacement characters
// instead of failing the save.
[[nodiscard]] std::string RecordText(const nlohmann::ordered_json& j);

// Parses text without throwing; nullopt (and the reason in `error`) for text that is not JSON.
[[nodiscard]] std::optional<nlohmann::ordered_json> ParseRecordText(std::string_view text,
                                                                   std::string* error = nullptr);

} // namespace Tarvo::Lib
