#include "core/text/TextModule.h"

#include "core/text/StoreLanguageHook.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"
#include "engine/object/ComponentRegistry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

namespace Tarvo::Lib {

namespace {

constexpr std::array<std::string_view, TextModule::KeyStringCount> kKeyNames = {
    "webconnfail",
    "webserverfail",
    "downloadfail_s1",
    "downloadfail_s2",
    "downloadfail_net",
    "downloadfail_diskfull",
    "socketconnfail_title",
    "socketconnfail",
    "socketserverfail",
    "timeout",
    "loginfail",
    "alreadyuse",
    "otherlogin",
    "maintenance",
    "receiptfail",
    "crash_lobby",
    "crash_stage",
    "socketserverfail_title",
    "timeout_title",
    "upgrade_title",
    "upgrade_lobby",
    "coin_lack",
    "notournament",
    "leavegame",
    "extra",
    "shutdown",
    "regular_maintenance",
    "emergency_maintenance",
    "notsupported",
    "removewarn",
    "downloadnowifi",
    "stageexit",
    "boostUse",
    "buyend",
    "titlefail",
    "reconnect",
    "waitconnect",
};

struct Tables {
    std::mutex mutex;
    std::map<std::string, std::string> texts;
    std::map<int, std::string> stageCode;
    std::map<int, std::string> stageName;
    std::map<int, std::string> missionContents;
    std::function<std::string()> language;
};

Tables& T() {
    static Tables t;
    return t;
}

using Object = nlohmann::ordered_json;

// The running store's text language, without making a store; "ko" (the store's own default) when none
// runs. The store fills the hook as it is made.
std::string StoreLanguage() {
    if (const StoreLanguageHook::Reader read = StoreLanguageHook::reader.load()) return read();
    return "ko";
}

// One asset's object, or nullopt (logged) when it is not a JSON object.
std::optional<Object> ParseAsset(const std::string& text, std::string_view asset) {
    auto doc = Object::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("text asset " + std::string(asset) + " is not a JSON object");
        return std::nullopt;
    }
    return doc;
}

std::map<std::string, std::string> StringTable(const Object& doc, std::string_view asset) {
    std::map<std::string, std::string> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_string()) out[it.key()] = it.value().get<std::string>();
        else engine::Log::Warning("text asset " + std::string(asset) + ": key " + it.key() + " is not a text");
    }
    return out;
}

std::map<int, std::string> NumberTable(const Object& doc, std::string_view asset) {
    std::map<int, std::string> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        int number = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (ec != std::errc{} || end != key.data() + key.size() || !it.value().is_string()) {
            engine::Log::Warning("text asset " + std::string(asset) + ": entry " + key + " skipped");
            continue;
        }
        out[number] = it.value().get<std::string>();
    }
    return out;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

std::string_view TextTables::KeyName(KeyString key) {
    const auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

void TextModule::Init() {
    auto& t = T();
    std::map<std::string, std::string> texts;
    std::map<int, std::string> codes, names, missions;
    if (!jsonText) engine::Log::Error("language text is null");
    else if (auto doc = ParseAsset(*jsonText, "jsonText")) texts = StringTable(*doc, "jsonText");
    if (!stageCodes) engine::Log::Error("stage code text is null");
    else if (auto doc = ParseAsset(*stageCodes, "stageCodes")) codes = NumberTable(*doc, "stageCodes");
    if (!stageNames) engine::Log::Error("stage name text is null");
    else if (auto doc = ParseAsset(*stageNames, "stageNames")) names = NumberTable(*doc, "stageNames");
    if (!missionText) engine::Log::Error("mission content text is null");
    else if (auto doc = ParseAsset(*missionText, "missionText")) missions = NumberTable(*doc, "missionText");

    std::lock_guard lock(t.mutex);
    t.texts = std::move(texts);
    t.stageCode = std::move(codes);
    t.stageName = std::move(names);
    t.missionContents = std::move(missions);
}

std::optional<std::string> TextTables::ShippedAsset(std::string_view name) {
    const std::string path = engine::Application::DataPath() + "/text/" + std::string(name) + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TextModule::UseShippedAssets() {
    jsonText = ShippedAsset("jsonText");
    stageCodes = ShippedAsset("stageCodes");
    stageNames = ShippedAsset("stageNames");
    missionText = ShippedAsset("missionText");
}

void TextModule::Awake() {
    if (!jsonText && !stageCodes && !stageNames && !missionText) UseShippedAssets();
    Init();
    engine()->DontDestroyOnLoad(gameObject());
}

void TextTables::Clear() {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    t.texts.clear();
    t.stageCode.clear();
    t.stageName.clear();
    t.missionContents.clear();
}

std::string TextTables::String(KeyString keystring) {
    auto& t = T();
    bool empty = false;
    {
        std::lock_guard lock(t.mutex);
        empty = t.texts.empty();
    }
    if (empty) {
        // The singleton parses its assets; with no engine running, the shipped tables serve.
        if (TextModule* m = TextModule::Instance()) {
            m->Init();
        } else {
            TextModule shipped;
            shipped.UseShippedAssets();
            shipped.Init();
        }
    }
    std::lock_guard lock(t.mutex);
    auto it = t.texts.find(std::string(KeyName(keystring)));
    return it == t.texts.end() ? std::string() : it->second;
}

std::string TextTables::StageCode(int stageIndex) {
    auto& t = T();
    {
        std::lock_guard lock(t.mutex);
        if (auto it = t.stageCode.find(stageIndex); it != t.stageCode.end()) return it->second;
    }
    return TextFormat::Format("stage code {0}", stageIndex);
}

std::string TextTables::StageName(int stageIndex) {
    auto& t = T();
    std::function<std::string()> language;
    {
        std::lock_guard lock(t.mutex);
        if (auto it = t.stageName.find(stageIndex); it != t.stageName.end()) return it->second;
        language = t.language;
    }
    const std::string lang = language ? language() : StoreLanguage();
    return Lower(lang) == "ja" ? "\u30EB\u30E2\u30E9\u30B9\u30ED\u30C3\u30C8" : "Lumora Slot";
}

std::string TextTables::Mission(int mid) {
    auto& t = T();
    {
        std::lock_guard lock(t.mutex);
        if (auto it = t.missionContents.find(mid); it != t.missionContents.end()) return it->second;
        if (auto it = t.missionContents.find(mid % 1000); it != t.missionContents.end()) return it->second;
    }
    return TextFormat::Format("mission {0}", mid);
}

void TextTables::SetLanguageSource(std::function<std::string()> source) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    t.language = std::move(source);
}

TextTables::SavedTables TextTables::SaveTables() {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    return {t.texts, t.stageCode, t.stageName, t.missionContents, t.language};
}

void TextTables::RestoreTables(SavedTables saved) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    t.texts = std::move(saved.texts);
    t.stageCode = std::move(saved.stageCode);
    t.stageName = std::move(saved.stageName);
    t.missionContents = std::move(saved.missionContents);
    t.language = std::move(saved.language);
}

void TextTables::DeserializeFailed(const char* why) {
    engine::Log::Warning(std::string("json text cannot be read: ") + why);
}

// The text assets are the JSON texts themselves; unset ones fall back to the shipped tables.
void RegisterTextModule(engine::ComponentRegistry& r) {
    r.Register<TextModule>("TextModule", [](engine::ComponentBuilder<TextModule>& b) {
        b.Field("jsonText", &TextModule::jsonText)
            .Field("stageCodes", &TextModule::stageCodes)
            .Field("stageNames", &TextModule::stageNames)
            .Field("missionText", &TextModule::missionText);
    });
}

} // namespace Tarvo::Lib
