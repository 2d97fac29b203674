#pragma once
// Every text the game shows or reports by key: the common popup messages, the stage codes of analytics,
// the stage names and the mission texts. The four tables are class-wide, filled from four JSON text
// assets: the ones the title scene sets, or the shipped ones under data/text/ (jsonText.json,
// stageCodes.json, stageNames.json, missionText.json). Lookups are thread-safe.

#include "core/base/SingleTon.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class TextModule : public SingleTon<TextModule> {
public:
    // The keys of the common messages; the text of a member is stored under the member's name.
    enum class KeyString {
        webconnfail,
        webserverfail,
        downloadfail_s1,
        downloadfail_s2,
        downloadfail_net,
        downloadfail_diskfull,
        socketconnfail_title,
        socketconnfail,
        socketserverfail,
        timeout,
        loginfail,
        alreadyuse,
        otherlogin,
        maintenance,
        receiptfail,
        crash_lobby,
        crash_stage,
        socketserverfail_title,
        timeout_title,
        upgrade_title,
        upgrade_lobby,
        coin_lack,
        notournament,
        leavegame,
        extra,
        shutdown,
        regular_maintenance,
        emergency_maintenance,
        notsupported,
        removewarn,
        downloadnowifi,
        stageexit,
        boostUse,
        buyend,
        titlefail,
        reconnect,
        waitconnect,
    };
    static constexpr int KeyStringCount = 37;
    [[nodiscard]] static std::string_view KeyName(KeyString key);

    // The text assets: the JSON texts themselves; an unset asset leaves its table empty.
    std::optional<std::string> jsonText;
    std::optional<std::string> stageCodes;
    std::optional<std::string> stageNames;
    std::optional<std::string> missionText;

    // Parses each set asset into its table; each unset one is logged as an engine error.
    void Init();
    // The shipped assets (data/text/), for a module that no scene set up.
    void UseShippedAssets();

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
        auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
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

protected:
    // When the object comes up: Init() (with the shipped assets when the scene set none), then the
    // object is kept across scene loads.
    void Awake() override;

private:
    static void DeserializeFailed(const char* why);
};

// Names a text key in the stored maps' messages ("Key already exists: stageexit").
[[nodiscard]] inline std::string_view EnumMemberName(TextModule::KeyString key) { return TextModule::KeyName(key); }

// Registers TextModule for scene descriptions (part of RegisterCoreComponents).
void RegisterTextModule(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
