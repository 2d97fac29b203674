#pragma once
// Server documents (the game data, the stage info document, plot and bonus tuning) never carry a bare
// array: they carry {"a": the array, "v": the expected count of each nesting level}, -1 at a level
// accepting any count there and below. Readers check the wrapper with ValidArray and skip the key when it
// fails, so the field keeps its value. The typed reads below do that for one key and name the key in the
// warning when they skip it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonFields.h"
#include "engine/base/Result.h"

namespace Tarvo::Lib {

class User;

// How one key of a document was read.
enum class JsonKeyRead {
    Read,    // the field holds the document's value
    Missing, // no such key: the field is unchanged
    Skipped, // the value was refused with a warning naming the key: the field is unchanged
};

class UtilJson {
public:
    using Json = nlohmann::ordered_json;

    // The typed form of the wrapper.
    struct ArrayToken {
        Json a = Json::array();
        std::vector<std::int32_t> v;
    };

    // False with a warning (not an error) naming `name` when the token is missing or empty, or when its
    // array does not match its sizes. `token` may be null: a missing key.
    [[nodiscard]] static bool ValidArray(const Json* token, std::string_view name);
    // Whether `array` matches size[tier..]; a level past the end of `size` is not checked, and an element
    // that is not an array at a checked level fails.
    [[nodiscard]] static bool ValidCheck(const Json& array, const std::vector<std::int32_t>& size, std::size_t tier);
    // The wrapper as a typed record; nullopt when "a" is not an array or "v" not a list of integers.
    [[nodiscard]] static std::optional<ArrayToken> ReadArrayToken(const Json& token);

    // One key of `obj` read as its field's kind; "document.key" names it in the warning.
    template <class T>
    static JsonKeyRead ReadKey(const Json& obj, const char* key, T& field, std::string_view document) {
        const Json* value = Find(obj, key);
        if (!value) return JsonKeyRead::Missing;
        return Take(*value, key, field, document);
    }
    // A wrapped array, read only when ValidArray accepts it.
    template <class T>
    static JsonKeyRead ReadChecked(const Json& obj, const char* key, std::vector<T>& field, std::string_view document) {
        const Json* value = Find(obj, key);
        if (!value) return JsonKeyRead::Missing;
        if (!ValidArray(value, KeyName(document, key))) return JsonKeyRead::Skipped;
        return Take((*value)["a"], key, field, document);
    }
    // A wrapped array read without the size check; a wrapper without "a" is skipped with a warning.
    template <class T>
    static JsonKeyRead ReadUnchecked(const Json& obj, const char* key, std::vector<T>& field,
                                     std::string_view document) {
        const Json* value = Find(obj, key);
        if (!value) return JsonKeyRead::Missing;
        const Json* a = value->is_object() ? Find(*value, "a") : nullptr;
        if (!a) {
            JsonFields::Warn(KeyName(document, key) + ": expected an array wrapper with \"a\" (key skipped)");
            return JsonKeyRead::Skipped;
        }
        return Take(*a, key, field, document);
    }

    // The player record in either stored form; the reason as the error otherwise. Defined with the record
    // (records/user/User.cpp), which sits above json.
    [[nodiscard]] static engine::Result<User> ParseUser(const Json& token);
    [[nodiscard]] static engine::Result<User> ParseUser(std::string_view text);

    // What `current` has that `model` lacks ("+") and the reverse ("-"), key by key; {} when equal.
    [[nodiscard]] static Json FindDiff(const Json& current, const Json& model);
    // Each property name read as a 64-bit integer, with its value as JSON text; nullopt (and a warning
    // naming the property) when a name is not a number or `obj` is not an object.
    [[nodiscard]] static std::optional<std::vector<std::pair<std::int64_t, std::string>>> ParsePairs(const Json& obj);

private:
    static const Json* Find(const Json& obj, const char* key) {
        if (!obj.is_object()) return nullptr;
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    static std::string KeyName(std::string_view document, const char* key) {
        return document.empty() ? std::string(key) : std::string(document) + "." + key;
    }
    template <class T>
    static JsonKeyRead Take(const Json& value, const char* key, T& field, std::string_view document) {
        T read = field;
        if (auto ok = JsonFields::Read(value, read); !ok) {
            JsonFields::Warn(JsonFields::Path(KeyName(document, key), ok.error()) + " (key skipped)");
            return JsonKeyRead::Skipped;
        }
        field = std::move(read);
        return JsonKeyRead::Read;
    }
};

} // namespace Tarvo::Lib
