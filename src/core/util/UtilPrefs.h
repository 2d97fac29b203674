#pragma once
// The single door to the device's preferences (platform::Preferences::Current()). Records are kept as
// their JSON text. Reads of an absent key answer the given default.

#include <cstdint>
#include <optional>
#include <string>

#include "core/json/JsonFields.h"
#include "core/json/JsonText.h"

namespace Tarvo::Lib {

class UtilPrefs {
public:
    static void SetInt(const std::string& key, int value);
    [[nodiscard]] static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetLong(const std::string& key, std::int64_t value);
    [[nodiscard]] static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    [[nodiscard]] static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetBool(const std::string& key, bool value);
    [[nodiscard]] static bool GetBool(const std::string& key, bool defaultval = false);
    static void SetString(const std::string& key, const std::string& value);
    // Nothing when absent.
    [[nodiscard]] static std::optional<std::string> GetString(const std::string& key);
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultval);

    // Stores the record's JSON text.
    template <FieldRecord T>
    static void SetString(const std::string& key, const T& value) {
        SetString(key, JsonFields::ToJson(value).dump());
    }
    // The record stored under `key`; nothing when absent, and nothing (with a warning naming the key) when
    // the stored text is not JSON or not the record's form.
    template <FieldRecord T>
    [[nodiscard]] static std::optional<T> GetObject(const std::string& key) {
        const auto text = GetString(key);
        if (!text) return std::nullopt;
        const auto j = JsonText::ParseOrDiscarded(*text);
        if (j.is_discarded()) {
            JsonFields::Warn("preference " + key + ": stored text is not JSON");
            return std::nullopt;
        }
        auto record = JsonFields::FromJson<T>(j, "preference " + key);
        if (!record) return std::nullopt;
        return std::move(*record);
    }

    [[nodiscard]] static bool HasKey(const std::string& key);
    static void RemoveKey(const std::string& key);
};

} // namespace Tarvo::Lib
