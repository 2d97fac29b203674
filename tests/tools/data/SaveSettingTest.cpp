/*
 * Runs the data-saving tool against a scratch project folder and reads back what it wrote, then
 * checks the clearing of setting records and the scene preparation done by SaveStage. The fixture
 * sets the cipher key and points dataPath at the scratch folder before each test, so tables land
 * in Game/jsonData, where Plain deciphers them for comparison with exact JSON text. The save calls
 * return only success or failure; the file and the reason go to the log, which is why several
 * tests capture it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "platform/crypto/Crypto.h"
#include "server_link/web/Crypt.h"
#include "support/ScratchDir.h"
#include "tools/base/ToolPaths.h"
#include "tools/data/SaveSetting.h"
#include "tools/data/SaveStage.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace Tarvo::Tool;

// A key of the tests' own; the cipher reads it from its setting.
constexpr const char* kTestKey = "test-key-0123456789abcdefghijklm";

class DataWriter : public ::testing::Test {
protected:
    testsupport::ScratchDir dir{"savedata"};
    SaveSetting save;
    // Built from dir.path, so dir has to stay declared above it: members are initialised in
    // declaration order.
    fs::path folder = dir.path / "Game" / "jsonData";

    void SetUp() override {
        // The key is a global setting that one test empties, so it has to be set again for each
        // test.
        engine::Settings::Set(Tarvo::Lib::Crypt::kKeySetting, kTestKey);
        save.dataPath = dir.path.string();
        fs::create_directories(folder);
    }
    // The file as the game reads it: AES-128-CBC, key and vector the key's first 16 characters.
    std::string Plain(const std::string& name) {
        const auto text = ReadWholeFile(folder / name);
        // A missing file and a failed decryption give different marker texts, and neither is valid
        // JSON, so a failed comparison shows which of the two happened.
        if (!text) return "(none)";
        const std::string k(kTestKey, 16);
        return platform::crypto::AesCbcDecrypt(*text, k, k).value_or("(bad)");
    }
};

TEST_F(DataWriter, TablesAreWrittenEncipheredInDeclarationOrder) {
    // 0.1f has to come out as 0.1; widened to double and printed in full it would read
    // 0.10000000149011612.
    save.vipData = {{100, 2, 1.5f}, {250, 3, 0.1f}};
    Tarvo::Lib::MissionData m;
    m.mId = 7;
    m.step = 1;
    m.cnt = 2;
    m.max = 10;
    m.reward = Tarvo::Lib::RewardData{3, 500};
    m.exp = 40;
    save.mainMissions = {m};
    save.dailyComplete = m;
    engine::LogCapture capture;
    // This one call writes all the tables checked below. The comparison is by text, so the order
    // of the keys counts as well as their values.
    ASSERT_TRUE(save.SaveVIP());
    EXPECT_EQ(Plain("vip"),
              R"([{"dailyCoin":100,"dailyChip":2,"dailyWheel":1.5},{"dailyCoin":250,"dailyChip":3,"dailyWheel":0.1}])");
    EXPECT_EQ(Plain("mainMissions"),
              R"([{"mId":7,"step":1,"cnt":2,"max":10,"reward":{"ty":3,"amount":500},"exp":40}])");
    EXPECT_EQ(Plain("dailyMissionComplete"),
              R"({"mId":7,"step":1,"cnt":2,"max":10,"reward":{"ty":3,"amount":500},"exp":40})");
    // dailyMission was never filled, yet its file is written as an empty array instead of being
    // skipped.
    EXPECT_EQ(Plain("dailyMission"), "[]");
    EXPECT_TRUE(capture.Contains("save to " + (folder / "dailyMission").string() + " complete"));
}

TEST_F(DataWriter, EmptyVipTableIsAnEmptyArray) {
    ASSERT_TRUE(save.SaveVIP());
    // A default-constructed nlohmann value would be written as null, so the array type has to be
    // set even when there are no rows.
    EXPECT_EQ(Plain("vip"), "[]");
}

TEST_F(DataWriter, AttachedTextReplacesTheFileOfItsName) {
    save.vipData = {{1, 1, 1}};
    ASSERT_TRUE(save.SaveVIP());
    // The attached row has dailyCoin alone, and the file read back holds nothing more: the text is
    // not filled out to the three fields of a vip row.
    save.cryptSource = NamedText{"vip", R"([{"dailyCoin":9}])"};
    ASSERT_TRUE(save.SaveCryptText());
    EXPECT_EQ(Plain("vip"), R"([{"dailyCoin":9}])");
}

TEST_F(DataWriter, RefusedNamesAndFailedWritesAreLoggedWithTheFile) {
    engine::LogCapture capture;
    // Joined to the folder, "../vip" would land in Game/vip, one level up; the check after the
    // loop looks for exactly that file.
    for (const char* name : {"../vip", "a/b", "", ".."}) {
        EXPECT_FALSE(save.SaveEncrypt(name, std::string("[]"))) << name;
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, std::string("file name not allowed: ") + name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir.path / "Game" / "vip"));
    // With the folder gone the key and the names are still good, so it is the write itself that
    // fails. The save does not make the folder again.
    fs::remove_all(folder);
    EXPECT_FALSE(save.SaveVIP());
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "save failed: " + (folder / "vip").string()));
    EXPECT_FALSE(capture.Contains(engine::LogType::Log, "complete"));
    // The first failure ends the operation: the later tables are not tried.
    EXPECT_FALSE(capture.Contains((folder / "mainMissions").string()));
}

TEST_F(DataWriter, NoKeyWritesNothing) {
    // Overrides the key from SetUp. The save has to give up before it creates a file, so that no
    // unenciphered table is left on disk.
    engine::Settings::Set(Tarvo::Lib::Crypt::kKeySetting, "");
    engine::LogCapture capture;
    EXPECT_FALSE(save.SaveEncrypt("vip", std::string("[]")));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "cannot encipher " + (folder / "vip").string()));
    EXPECT_FALSE(fs::exists(folder / "vip"));
}

TEST(SettingRecords, ClearDropsWhatItsRecordSays) {
    GlobalSettingData g;
    g.autoSpinCount = std::vector<int>{10, 20};
    g.bigLevel = 3;
    g.Clear();
    EXPECT_FALSE(g.autoSpinCount);
    // Clear is not a full reset: bigLevel keeps its 3.
    EXPECT_EQ(g.bigLevel, 3);
    // All the fields start non-empty, so an empty one afterwards can only come from Clear.
    StageSettingData s{"1", "2", "3", "4", "5", "6", "7"};
    s.Clear();
    EXPECT_EQ(s.plotData, "");
    EXPECT_EQ(s.freeSpinCount, "");
}

TEST(SaveStageTool, SavePreparesTheListedParts) {
    engine::Engine e;
    auto* tool = engine::GameObject::Create("Tool")->AddComponent<SaveStage>();
    engine::GameObject* shown = engine::GameObject::Create("Shown");
    // Starts inactive, so that the later true can only come from enableObject.
    shown->SetActive(false);
    engine::GameObject* hidden = engine::GameObject::Create("Hidden");
    auto* text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    text->SetText("win 100");
    auto* mesh = engine::GameObject::Create("Mesh")->AddComponent<engine::TextMesh>();
    mesh->SetText("<b>x</b>");
    auto* img = engine::GameObject::Create("Img")->AddComponent<engine::Image>();
    img->SetColor({0.2f, 0.4f, 0.6f, 0.8f});
    auto* sprite = engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->SetColor({1, 0.5f, 0.25f, 1});
    tool->Save(); // empty lists change nothing
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(text->text(), "win 100");
    tool->enableObject = {shown};
    tool->disableObject = {hidden};
    tool->emptyText = {text};
    tool->emptyTextMesh = {mesh};
    tool->transparentImg = {img};
    tool->transparentSprite = {sprite};
    tool->Save();
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(mesh->text(), "");
    // The alpha goes from 0.8 to 0 while the green keeps its 0.4. Exact comparison works because
    // the kept channels are stored values, not results of arithmetic.
    EXPECT_EQ(img->color().a, 0.0f);
    EXPECT_EQ(img->color().g, 0.4f);
    EXPECT_EQ(sprite->color().a, 0.0f);
    EXPECT_EQ(sprite->color().b, 0.25f);
}

} // namespace
