#pragma once
// The JSON forms of the game's records: settings, game data, the player and the stage records. A record
// lists its fields once, in declaration order, in `template <class S, class V> static void Fields(S& s, V& v)`;
// writing walks that list, so keys come out in declaration order, and reading walks it too, so a field is
// never read under one name and written under another. Floats are written in their shortest round-trip text
// (JsonFloat); map keys are written as text, an int key in decimal.
//
// Two ways to read:
// - Read / FromJson: the whole value or nothing. A value of the wrong kind (text for a flag, a number past
//   the field's width, a fraction for a count) fails with the path of the field, and the target keeps its
//   old value, so a record read from a document is never half filled and money is never narrowed.
// - ReadKeys: key by key, as the game data groups are read. A key that fails is skipped with a warning
//   naming the document and the key, and its field keeps its value; the other keys are read.
// A missing key leaves its field alone; a null leaves a record or map at its default (a nested record that
// may be absent becomes absent) and a text at its value; a null number or flag is a wrong kind. What a null
// does to a list, and how errors name a flag, differ between the settings and the player records: see
// JsonReadRules.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonFloat.h"
#include "core/json/RecordMap.h"
#include "engine/base/Result.h"
#include "engine/object/FieldList.h"

namespace Tarvo::Lib {

// Stored stage records leave nulls out; the player record, the uploads and the settings write them.
enum class JsonNulls { Write, Omit };

// The two ways the game's records have always been read, kept apart so neither stored form changes meaning.
struct JsonReadRules {
    enum class NullList { Clear, Keep };
    // A null list: the settings and game data empty it; the player and stage records keep what they had.
    NullList nullList = NullList::Clear;
    // How errors name a true/false value ("expected a flag" / "expected a bool").
    const char* flag = "a flag";
};

// Settings and game data.
inline constexpr JsonReadRules kSettingsJson{};
// The player and stage records.
inline constexpr JsonReadRules kRecordJson{JsonReadRules::NullList::Keep, "a bool"};

// A type whose JSON is not a field list (an add-on whose kind is picked by the keys it holds) specialises
// JsonCodec with `static bool Read(const Json&, T&, std::string& error)` and/or
// `static Json Write(const T&, JsonNulls)`; every record that holds the type then reads or writes it so.
template <class T>
struct JsonCodec {};

namespace json_fields_detail {
template <class T>
concept CodecRead = requires(const nlohmann::ordered_json& j, T& t, std::string& e) {
    { JsonCodec<T>::Read(j, t, e) } -> std::same_as<bool>;
};
template <class T>
concept CodecWrite = requires(const T& t, JsonNulls n) {
    { JsonCodec<T>::Write(t, n) } -> std::same_as<nlohmann::ordered_json>;
};
template <class T>
concept CodecText = requires(std::string& out, const T& t, JsonNulls n) {
    JsonCodec<T>::AppendText(out, t, n);
};
} // namespace json_fields_detail

// The same list serves scene descriptions (the engine's FieldCodec) and datagrams (DatagramText).
template <class T>
concept FieldRecord = engine::FieldList<T>;

class JsonFields {
public:
    using Json = nlohmann::ordered_json;

    // Any field type; the reason (": expected ...", "[3]: ...", "key.inner: ...") as the error, `out`
    // unchanged.
    template <class T>
    [[nodiscard]] static engine::Result<void> Read(const Json& j, T& out, const JsonReadRules& rules = kSettingsJson) {
        std::string error;
        if (ReadField(j, out, error, rules)) return {};
        return engine::Error{std::move(error)};
    }

    template <class T>
    static Json Write(const T& v, JsonNulls nulls = JsonNulls::Write) {
        if constexpr (json_fields_detail::CodecWrite<T>) return JsonCodec<T>::Write(v, nulls);
        else return WriteValue(v, nulls);
    }

    template <class T>
    [[nodiscard]] static Json ToJson(const T& value, JsonNulls nulls = JsonNulls::Write) {
        return Write(value, nulls);
    }

    // A whole record from a document; the error "<document>: <key path>: ...", also logged as a warning,
    // when a value is of the wrong kind or the JSON is not an object.
    template <FieldRecord T>
    [[nodiscard]] static engine::Result<T> FromJson(const Json& j, std::string_view document,
                                                    const JsonReadRules& rules = kSettingsJson) {
        auto record = ReadRecord<T>(j, rules);
        if (record) return record;
        const std::string& why = record.error();
        std::string line = std::string(document) + (why[0] == ':' ? "" : ": ") + why;
        Warn(line);
        return engine::Error{std::move(line)};
    }

    // The same without a document name and without a warning: the caller reports the error (the key path).
    template <FieldRecord T>
    [[nodiscard]] static engine::Result<T> FromJson(const Json& j, const JsonReadRules& rules) {
        return ReadRecord<T>(j, rules);
    }

    // Key by key into `record`; returns the number of keys skipped (each with a warning). A document that
    // is not an object skips everything with one warning.
    template <FieldRecord T>
    static int ReadKeys(const Json& j, T& record, std::string_view document,
                        const JsonReadRules& rules = kSettingsJson) {
        if (!j.is_object()) {
            std::string why;
            TypeError("an object", j, why, rules);
            Warn(std::string(document) + why);
            return 1;
        }
        LenientReader reader{j, document, rules, 0};
        T::Fields(record, reader);
        return reader.skipped;
    }

    // Compact text, as stored and uploaded; text that is not valid UTF-8 is written with replacement
    // characters instead of failing the save.
    [[nodiscard]] static std::string Text(const Json& j);

    // The same text as Text(Write(v, nulls)), written straight from the value: the stage state and the
    // player are stored at every spin, and building the tree first made most of a spin's allocations.
    template <class T>
    [[nodiscard]] static std::string TextOf(const T& v, JsonNulls nulls = JsonNulls::Write) {
        std::string* scratch = TextScratch();
        if (!scratch) {
            std::string out;
            AppendText(out, v, nulls);
            return out;
        }
        scratch->clear();
        AppendText(*scratch, v, nulls);
        return *scratch;
    }
    // The same text written over `out` in the room it has: a record's text kept and written again every
    // spin grows no new buffer.
    template <class T>
    static void TextInto(std::string& out, const T& v, JsonNulls nulls = JsonNulls::Write) {
        std::string* scratch = TextScratch();
        if (!scratch) {
            out = TextOf(v, nulls);
            return;
        }
        scratch->clear();
        AppendText(*scratch, v, nulls);
        out.assign(*scratch);
    }
    // The same text lent to `use` (in the thread's kept buffer: `use` writes no other record's text).
    template <class T, class F>
    static void WithTextOf(const T& v, JsonNulls nulls, F&& use) {
        std::string* scratch = TextScratch();
        if (!scratch) {
            const std::string text = TextOf(v, nulls);
            use(text);
            return;
        }
        scratch->clear();
        AppendText(*scratch, v, nulls);
        use(std::as_const(*scratch));
    }
    template <class T>
    static void AppendText(std::string& out, const T& v, JsonNulls nulls) {
        if constexpr (json_fields_detail::CodecText<T>) JsonCodec<T>::AppendText(out, v, nulls);
        else if constexpr (json_fields_detail::CodecWrite<T>) AppendJson(out, JsonCodec<T>::Write(v, nulls));
        else AppendValue(out, v, nulls);
    }
    // Pieces of that text, for codecs that write theirs straight out: a quoted, escaped string; a bool.
    static void AppendString(std::string& out, std::string_view s);
    static void AppendBool(std::string& out, bool v) { out += v ? "true" : "false"; }
    // Parses text without throwing; the error "not valid JSON" for text that is not JSON.
    [[nodiscard]] static engine::Result<Json> ParseText(std::string_view text);

    // Map keys as text.
    static std::string KeyText(int key) { return std::to_string(key); }
    static const std::string& KeyText(const std::string& key) { return key; }
    static bool KeyRead(const std::string& text, int& out);
    static bool KeyRead(const std::string& text, std::string& out);

    // "key" joined with an inner error (": ...", "[3]: ..." or "inner.key: ...").
    static std::string Path(std::string_view key, const std::string& inner);
    static bool TypeError(const char* expected, const Json& got, std::string& error,
                          const JsonReadRules& rules = kSettingsJson);
    static void Warn(const std::string& line);

private:
    // The walk under Read: false with the reason in `error`, which each level prefixes with its key or
    // index; codecs see the same form.
    template <class T>
    static bool ReadField(const Json& j, T& out, std::string& error, const JsonReadRules& rules) {
        if constexpr (json_fields_detail::CodecRead<T>) return JsonCodec<T>::Read(j, out, error);
        else return ReadValue(j, out, error, rules);
    }

    static bool ReadValue(const Json& j, std::int32_t& out, std::string& error, const JsonReadRules& rules);
    static bool ReadValue(const Json& j, std::int64_t& out, std::string& error, const JsonReadRules& rules);
    static bool ReadValue(const Json& j, std::uint32_t& out, std::string& error, const JsonReadRules& rules);
    static bool ReadValue(const Json& j, std::uint64_t& out, std::string& error, const JsonReadRules& rules);
    static bool ReadValue(const Json& j, float& out, std::string& error, const JsonReadRules& rules);
    static bool ReadValue(const Json& j, bool& out, std::string& error, const JsonReadRules& rules);
    static bool ReadValue(const Json& j, std::string& out, std::string& error, const JsonReadRules& rules);

    template <class E>
        requires std::is_enum_v<E>
    static bool ReadValue(const Json& j, E& out, std::string& error, const JsonReadRules& rules) {
        std::int32_t v = 0;
        if (!ReadValue(j, v, error, rules)) return false;
        out = static_cast<E>(v);
        return true;
    }

    template <class T>
    static bool ReadValue(const Json& j, std::optional<T>& out, std::string& error, const JsonReadRules& rules) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        T value = out ? *out : T{};
        if (!ReadField(j, value, error, rules)) return false;
        out = std::move(value);
        return true;
    }

    template <class T>
    static bool ReadValue(const Json& j, std::vector<T>& out, std::string& error, const JsonReadRules& rules) {
        if (j.is_null()) {
            if (rules.nullList == JsonReadRules::NullList::Clear) out.clear();
            return true;
        }
        if (!j.is_array()) return TypeError("an array", j, error, rules);
        std::vector<T> items(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string inner;
            if (!ReadField(j[i], items[i], inner, rules)) {
                error = Path("[" + std::to_string(i) + "]", inner);
                return false;
            }
        }
        out = std::move(items);
        return true;
    }

    template <class K, class V>
    static bool ReadValue(const Json& j, RecordMap<K, V>& out, std::string& error, const JsonReadRules& rules) {
        if (j.is_null()) return true;
        if (!j.is_object()) return TypeError("an object", j, error, rules);
        RecordMap<K, V> items;
        for (auto it = j.begin(); it != j.end(); ++it) {
            K key{};
            if (!KeyRead(it.key(), key)) {
                error = "[" + it.key() + "]: not a valid key";
                return false;
            }
            V value{};
            std::string inner;
            if (!ReadField(it.value(), value, inner, rules)) {
                error = Path("[" + it.key() + "]", inner);
                return false;
            }
            items[key] = std::move(value);
        }
        out = std::move(items);
        return true;
    }

    template <FieldRecord T>
    static bool ReadValue(const Json& j, T& out, std::string& error, const JsonReadRules& rules) {
        if (j.is_null()) return true;
        if (!j.is_object()) return TypeError("an object", j, error, rules);
        T value = out;
        StrictReader reader{j, rules, {}};
        T::Fields(value, reader);
        if (!reader.error.empty()) {
            error = std::move(reader.error);
            return false;
        }
        out = std::move(value);
        return true;
    }

    template <FieldRecord T>
    static engine::Result<T> ReadRecord(const Json& j, const JsonReadRules& rules) {
        T record{};
        std::string why;
        if (!j.is_object()) TypeError("an object", j, why, rules);
        else ReadField(j, record, why, rules);
        if (why.empty()) return record;
        return engine::Error{std::move(why)};
    }

    static Json WriteValue(std::int32_t v, JsonNulls) { return v; }
    static Json WriteValue(std::int64_t v, JsonNulls) { return v; }
    static Json WriteValue(std::uint32_t v, JsonNulls) { return v; }
    static Json WriteValue(std::uint64_t v, JsonNulls) { return v; }
    static Json WriteValue(float v, JsonNulls) { return JsonFloat(v); }
    static Json WriteValue(bool v, JsonNulls) { return v; }
    static Json WriteValue(const std::string& v, JsonNulls) { return v; }
    template <class E>
        requires std::is_enum_v<E>
    static Json WriteValue(E v, JsonNulls) { return static_cast<std::int32_t>(v); }
    template <class T>
    static Json WriteValue(const std::optional<T>& v, JsonNulls nulls) {
        return v ? Write(*v, nulls) : Json(nullptr);
    }
    template <class T>
    static Json WriteValue(const std::vector<T>& v, JsonNulls nulls) {
        Json arr = Json::array();
        arr.get_ref<Json::array_t&>().reserve(v.size()); // the stage state is written twice a spin
        for (const auto& item : v) arr.push_back(Write(item, nulls));
        return arr;
    }
    template <class K, class V>
    static Json WriteValue(const RecordMap<K, V>& v, JsonNulls nulls) {
        Json obj = Json::object();
        for (const auto& [key, value] : v) obj[KeyText(key)] = Write(value, nulls);
        return obj;
    }
    template <FieldRecord T>
    static Json WriteValue(const T& v, JsonNulls nulls) {
        FieldCounter counter;
        T::Fields(v, counter);
        Writer writer{nulls};
        writer.obj.get_ref<Json::object_t&>().reserve(counter.fields);
        T::Fields(v, writer);
        return std::move(writer.obj);
    }

    // A thread's buffer for TextOf (kept, so a text a spin grows no buffer step by step); none while the
    // thread's objects are torn down.
    static std::string* TextScratch();
    static void AppendJson(std::string& out, const Json& j);
    static void AppendFloat(std::string& out, float v);
    template <class I>
    static void AppendInteger(std::string& out, I v) {
        char buf[24];
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, end);
    }

    static void AppendValue(std::string& out, std::int32_t v, JsonNulls) { AppendInteger(out, v); }
    static void AppendValue(std::string& out, std::int64_t v, JsonNulls) { AppendInteger(out, v); }
    static void AppendValue(std::string& out, std::uint32_t v, JsonNulls) { AppendInteger(out, v); }
    static void AppendValue(std::string& out, std::uint64_t v, JsonNulls) { AppendInteger(out, v); }
    static void AppendValue(std::string& out, float v, JsonNulls) { AppendFloat(out, v); }
    static void AppendValue(std::string& out, bool v, JsonNulls) { AppendBool(out, v); }
    static void AppendValue(std::string& out, const std::string& v, JsonNulls) { AppendString(out, v); }
    template <class E>
        requires std::is_enum_v<E>
    static void AppendValue(std::string& out, E v, JsonNulls) { AppendInteger(out, static_cast<std::int32_t>(v)); }
    template <class T>
    static void AppendValue(std::string& out, const std::optional<T>& v, JsonNulls nulls) {
        if (v) AppendText(out, *v, nulls);
        else out += "null";
    }
    template <class T>
    static void AppendValue(std::string& out, const std::vector<T>& v, JsonNulls nulls) {
        out += '[';
        bool first = true;
        for (const auto& item : v) {
            if (!first) out += ',';
            first = false;
            AppendText(out, static_cast<const T&>(item), nulls);
        }
        out += ']';
    }
    template <class K, class V>
    static void AppendValue(std::string& out, const RecordMap<K, V>& v, JsonNulls nulls) {
        out += '{';
        bool first = true;
        for (const auto& [key, value] : v) {
            if (!first) out += ',';
            first = false;
            AppendString(out, KeyText(key));
            out += ':';
            AppendText(out, value, nulls);
        }
        out += '}';
    }
    template <FieldRecord T>
    static void AppendValue(std::string& out, const T& v, JsonNulls nulls) {
        out += '{';
        TextWriter writer{out, nulls, true};
        T::Fields(v, writer);
        out += '}';
    }

    template <class T>
    static bool IsNull(const T&) {
        return false;
    }
    template <class T>
    static bool IsNull(const std::optional<T>& v) {
        return !v.has_value();
    }

    struct StrictReader {
        const Json& obj;
        const JsonReadRules& rules;
        std::string error;
        template <class F>
        void operator()(const char* key, F& field) {
            if (!error.empty()) return;
            auto it = obj.find(key);
            if (it == obj.end()) return;
            std::string inner;
            if (!ReadField(*it, field, inner, rules)) error = Path(key, inner);
        }
    };

    struct LenientReader {
        const Json& obj;
        std::string_view document;
        const JsonReadRules& rules;
        int skipped;
        template <class F>
        void operator()(const char* key, F& field) {
            auto it = obj.find(key);
            if (it == obj.end()) return;
            std::string inner;
            if (ReadField(*it, field, inner, rules)) return;
            ++skipped;
            Warn(std::string(document) + "." + Path(key, inner) + " (key skipped)");
        }
    };

    struct FieldCounter {
        std::size_t fields = 0;
        template <class F>
        void operator()(const char*, const F&) {
            ++fields;
        }
    };

    struct TextWriter {
        std::string& out;
        JsonNulls nulls;
        bool first;
        template <class F>
        void operator()(const char* key, const F& field) {
            if (nulls == JsonNulls::Omit && IsNull(field)) return;
            if (!first) out += ',';
            first = false;
            AppendString(out, key);
            out += ':';
            AppendText(out, field, nulls);
        }
    };

    struct Writer {
        JsonNulls nulls;
        Json obj = Json::object();
        template <class F>
        void operator()(const char* key, const F& field) {
            if (nulls == JsonNulls::Omit && IsNull(field)) return;
            obj[key] = Write(field, nulls);
        }
    };
};

} // namespace Tarvo::Lib
