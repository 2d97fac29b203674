#pragma once
// The game's text tables: the common popup messages by key, the stage codes of analytics, the stage
// names and the mission texts. Class-wide and thread-safe; filled by the TextModule component
// (TextModule.h) from its text assets, or from the shipped ones when no scene set any.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/text/TextKey.h"

namespace Tarvo::Lib {

class TextTables {
public:
    // The keys of the common messages; the text of a member is stored under the member's name.
    using KeyString = TextKey;
    static constexpr int KeyStringCount = 37;
    [[nodiscard]] static std::string_view KeyName(KeyString key);

    // The shipped asset data/text/<name>.json, nullopt when it is missing.
    [[nodiscard]] static std::optional<std::string> ShippedAsset(std::string_view name);
    // Empties the tables (tests, and a language change before Init()).
    static void Clear();

    // "" when the table has no text for the key (the tables are parsed first when still empty).
    [[nodiscard]] static std::string String(KeyString keystring);
    // "stage code {0}" when the stage has none.
    [[nodiscard]] static std::string StageCode(int stageIndex);
    // The brand name when the stage has none, in Japanese for the language "ja".
    [[nodiscard]] static std::string StageName(int stageIndex);
    // The text of the id, else of the id mod 1000, else "mission {0}".
    [[nodiscard]] static std::string Mission(int mid);

    // Where StageName reads the game's text language; unset (or reset with nullptr), it reads the running
    // global store's `language`, "ko" when no store runs.
    static void SetLanguageSource(std::function<std::string()> source);

    // The tables and the language source as they stand, to put back as they were.
    struct SavedTables {
        std::map<std::string, std::string> texts;
        std::map<int, std::string> stageCode, stageName, missionContents;
        std::function<std::string()> language;
    };
    [[nodiscard]] static SavedTables SaveTables();
    static void RestoreTables(SavedTables saved);

    // JSON helpers of the sign-in records. Nothing for an empty or unreadable text (logged).
    template <class T>
    [[nodiscard]] static std::optional<T> Deserialize(std::string_view json) {
        return Deserialize<T>(json, [](const nlohmann::ordered_json& j) { return j.get<T>(); });
    }
    // With one converter from the parsed JSON to T.
    template <class T, class Converter>
    [[nodiscard]] static std::optional<T> Deserialize(std::string_view json, Converter converter) {
        if (json.empty()) return std::nullopt;
        auto doc = JsonText::ParseOrDiscarded(json);
        if (doc.is_discarded()) {
            DeserializeFailed("not JSON");
            return std::nullopt;
        }
        try {
            return std::optional<T>(converter(doc));
        } catch (const std::exception& e) {
            DeserializeFailed(e.what());
            return std::nullopt;
        }
    }
    template <class T>
    [[nodiscard]] static std::string Serialize(const std::optional<T>& obj) {
        return obj ? Serialize(*obj) : std::string();
    }
    template <class T>
    [[nodiscard]] static std::string Serialize(const T& obj) {
        return nlohmann::ordered_json(obj).dump();
    }

private:
    static void DeserializeFailed(const char* why);
};

// Names a text key in the stored maps' messages ("Key already exists: stageexit").
[[nodiscard]] inline std::string_view EnumMemberName(TextKey key) { return TextTables::KeyName(key); }

} // namespace Tarvo::Lib
