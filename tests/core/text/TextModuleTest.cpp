#include "core/text/TextModule.h"

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

// The tables are class-wide; the test fixture puts them back after each test.
class TextModuleTest : public ::testing::Test {
protected:
    // A module outside any scene, holding these assets.
    static std::unique_ptr<TextModule> Module(std::string texts, std::string codes, std::string names,
                                              std::string missions) {
        auto m = std::make_unique<TextModule>();
        m->jsonText = std::move(texts);
        m->stageCodes = std::move(codes);
        m->stageNames = std::move(names);
        m->missionText = std::move(missions);
        return m;
    }
};

TEST_F(TextModuleTest, FallbacksForMissingKeys) {
    engine::LogCapture log;
    Module(R"({"webserverfail":"Server busy"})", R"({"100":"farm"})", R"({"100":"Farm"})",
           R"({"3":"Win {0} times","5003":"Special"})")
        ->Init();
    struct Row {
        std::string got, expected;
    };
    const std::vector<Row> rows = {
        {TextModule::String(TextModule::KeyString::webconnfail), ""},
        {TextModule::String(TextModule::KeyString::webserverfail), "Server busy"},
        {TextModule::StageCode(100), "farm"},
        {TextModule::StageCode(1500), "stage code 1500"},
        {TextModule::StageName(100), "Farm"},
        {TextModule::StageName(1500), "Lumora Slot"},
        {TextModule::Mission(5003), "Special"},
        {TextModule::Mission(7003), "Win {0} times"}, // by its kind, the id mod 1000
        {TextModule::Mission(3), "Win {0} times"},
        {TextModule::Mission(5004), "mission 5004"},
    };
    for (const Row& r : rows) EXPECT_EQ(r.got, r.expected);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(TextModuleTest, NothingParsedYet) {
    EXPECT_EQ(TextModule::StageCode(1500), "stage code 1500");
    EXPECT_EQ(TextModule::Mission(5003), "mission 5003");
    EXPECT_EQ(TextModule::StageName(1500), "Lumora Slot");
}

TEST_F(TextModuleTest, BrandNameInJapaneseOnlyForJa) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"ja", "\u30EB\u30E2\u30E9\u30B9\u30ED\u30C3\u30C8"},
        {"JA", "\u30EB\u30E2\u30E9\u30B9\u30ED\u30C3\u30C8"},
        {"ko", "Lumora Slot"},
        {"en", "Lumora Slot"},
        {"", "Lumora Slot"},
    };
    for (const auto& row : rows) {
        const std::string lang = row.first;
        TextModule::SetLanguageSource([lang] { return lang; });
        EXPECT_EQ(TextModule::StageName(999), row.second) << lang;
    }
}

TEST_F(TextModuleTest, UnsetAndBrokenAssetsAreLoggedAndLeaveTheirTablesEmpty) {
    engine::LogCapture log;
    TextModule m;
    m.stageNames = "not json";
    m.missionText = R"({"10":"Spin {0} times","x":"skipped","20":5})";
    m.Init();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "language text is null"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "stage code text is null"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "text asset stageNames is not a JSON object"));
    EXPECT_FALSE(log.Contains("mission content text is null"));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2); // the two bad mission entries
    EXPECT_EQ(TextModule::Mission(10), "Spin {0} times");
    EXPECT_EQ(TextModule::Mission(20), "mission 20");
}

TEST_F(TextModuleTest, FirstTextLookupParsesTheSceneModule) {
    engine::Engine e;
    auto* m = engine::GameObject::Create("Text")->AddComponent<TextModule>();
    EXPECT_EQ(TextModule::Instance(), m);
    EXPECT_EQ(m->gameObject()->sceneHandle(), engine::SceneManager::kDontDestroyOnLoad);
    m->jsonText = R"({"buyend":"Thanks!"})";
    TextModule::Clear();
    EXPECT_EQ(TextModule::String(TextModule::KeyString::buyend), "Thanks!");
}

TEST_F(TextModuleTest, ASingletonMadeOnDemandReadsTheShippedTables) {
    engine::Engine e;
    EXPECT_FALSE(TextModule::String(TextModule::KeyString::buyend).empty());
    ASSERT_NE(TextModule::Instance(), nullptr);
    EXPECT_EQ(TextModule::Instance()->gameObject()->name(), "(Singleton) TextModule");
}

TEST_F(TextModuleTest, ShippedTablesHoldEveryKeyAndStage) {
    engine::LogCapture log;
    TextModule shipped;
    shipped.UseShippedAssets();
    shipped.Init();
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    for (int i = 0; i < TextModule::KeyStringCount; ++i) {
        const auto key = static_cast<TextModule::KeyString>(i);
        if (key == TextModule::KeyString::extra) continue; // the popup shows its own message
        EXPECT_FALSE(TextModule::String(key).empty()) << TextModule::KeyName(key);
    }
    EXPECT_EQ(TextModule::KeyName(TextModule::KeyString::waitconnect), "waitconnect");
    EXPECT_EQ(static_cast<int>(TextModule::KeyString::extra), 24);
    for (int stage : {100, 200, 300, 400, 500, 600, 700, 800, 1100, 1200, 1500, 1800}) {
        EXPECT_NE(TextModule::StageCode(stage), "stage code " + std::to_string(stage));
        EXPECT_NE(TextModule::StageName(stage), "Lumora Slot");
    }
    EXPECT_EQ(TextModule::Mission(100010), "Spin {0} times");
    EXPECT_EQ(TextModule::Mission(1400), "Spin the gold wheel {0} times");
}

struct Token {
    std::string token;
    long long expires = 0;
};
void to_json(nlohmann::ordered_json& j, const Token& t) { j = {{"token", t.token}, {"expires", t.expires}}; }
void from_json(const nlohmann::ordered_json& j, Token& t) {
    j.at("token").get_to(t.token);
    j.at("expires").get_to(t.expires);
}

TEST_F(TextModuleTest, JsonHelpers) {
    const std::string text = TextModule::Serialize(Token{"abc", 42});
    EXPECT_EQ(text, R"({"token":"abc","expires":42})");
    auto back = TextModule::Deserialize<Token>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->token, "abc");
    EXPECT_EQ(back->expires, 42);
    EXPECT_EQ(TextModule::Serialize(std::optional<Token>{}), "");
    EXPECT_FALSE(TextModule::Deserialize<Token>("").has_value());

    engine::LogCapture log;
    EXPECT_FALSE(TextModule::Deserialize<Token>("{broken").has_value());
    EXPECT_FALSE(TextModule::Deserialize<Token>(R"({"token":1})").has_value());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 2);

    auto upper = TextModule::Deserialize<std::string>(
        R"({"token":"abc"})", [](const nlohmann::ordered_json& j) { return j.at("token").get<std::string>() + "!"; });
    EXPECT_EQ(upper.value_or(""), "abc!");
}

} // namespace
} // namespace Tarvo::Lib

#include "core/store/GlobalDataFixture.h"

namespace Tarvo::Lib {
namespace {

class TextModuleLanguageTest : public testing::GlobalDataFixture {
protected:
    TextModuleLanguageTest() { TextModule::Clear(); }
    ~TextModuleLanguageTest() override { TextModule::Clear(); }
};

// Without a source of its own, the brand name follows the running store's text language, as it changes.
TEST_F(TextModuleLanguageTest, BrandNameFollowsTheStoresLanguage) {
    const std::string japanese = "\u30EB\u30E2\u30E9\u30B9\u30ED\u30C3\u30C8";
    EXPECT_EQ(TextModule::StageName(999), "Lumora Slot"); // no store: its default, "ko"
    gd().language = "ja";
    EXPECT_EQ(TextModule::StageName(999), japanese);
    gd().language = "JA";
    EXPECT_EQ(TextModule::StageName(999), japanese);
    gd().language = "en";
    EXPECT_EQ(TextModule::StageName(999), "Lumora Slot");
}

} // namespace
} // namespace Tarvo::Lib
