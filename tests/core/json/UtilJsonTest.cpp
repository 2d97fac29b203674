#include "core/json/UtilJson.h"

#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "core/settings/NetSyncSetting.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"

using namespace Tarvo::Lib;
using Json = nlohmann::ordered_json;

TEST(UtilJson, ValidArrayCases) {
    struct Case {
        const char* wrapper;
        bool valid;
    };
    const Case cases[] = {
        {R"({"a": [[1, 2], [3, 4]], "v": [2, 2]})", true},
        {R"({"a": [[1, 2], [3, 4]], "v": [2, 3]})", false},
        {R"({"a": [[1, 2], [3, 4, 5]], "v": [2, -1]})", true}, // any inner length
        {R"({"a": [[1, 2], [3, 4]], "v": [-1, 5]})", true},    // -1 accepts every deeper level too
        {R"({"a": [1, 2, 3], "v": [3]})", true},
        {R"({"a": [1, 2, 3], "v": [2]})", false},
        {R"({"a": [], "v": [0]})", true},
        {R"({"a": [[1, 2], [3, 4]], "v": [2]})", true}, // deeper than "v": not checked
        {R"({"a": [[[1], [2]], [[3], [4, 5]]], "v": [2, 2, 1]})", false},
        {R"({"a": [[1, 2], 3], "v": [2, 2]})", false}, // an element that is not an array
        {R"({"a": [1], "v": []})", true},
        {R"({"a": [1]})", false},
        {R"({"a": 5, "v": [1]})", false},
        {R"({"a": [1], "v": ["x"]})", false},
        {R"({})", false},
        {R"(7)", false},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        const Json j = JsonText::Parse(c.wrapper);
        EXPECT_EQ(UtilJson::ValidArray(&j, "t"), c.valid) << c.wrapper;
        EXPECT_EQ(capture.Count(engine::LogType::Warning), c.valid ? 0 : 1) << c.wrapper;
        EXPECT_EQ(capture.Count(engine::LogType::Error), 0) << c.wrapper;
    }
}

TEST(UtilJson, MissingTokenIsEmpty) {
    engine::LogCapture capture;
    EXPECT_FALSE(UtilJson::ValidArray(nullptr, "opt.boost.lowBoPoint"));
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "array token opt.boost.lowBoPoint is empty"));
}

TEST(UtilJson, CheckedReadSkipsARefusedWrapperAndKeepsTheField) {
    const Json group = JsonText::Parse(R"({"gaugeCnt": {"a": [1, 2, 3], "v": [4]}, "ok": {"a": [5, 6], "v": [2]},
        "text": {"a": ["x"], "v": [1]}})");
    std::vector<int> field{9};
    engine::LogCapture capture;
    EXPECT_EQ(UtilJson::ReadChecked(group, "gaugeCnt", field, "opt.chip"), JsonKeyRead::Skipped);
    EXPECT_EQ(field, std::vector<int>{9});
    EXPECT_TRUE(capture.Contains("array token opt.chip.gaugeCnt is not valid"));
    EXPECT_EQ(UtilJson::ReadChecked(group, "text", field, "opt.chip"), JsonKeyRead::Skipped);
    EXPECT_TRUE(capture.Contains("opt.chip.text[0]: expected a 32-bit integer, got text (key skipped)"));
    EXPECT_EQ(UtilJson::ReadChecked(group, "absent", field, "opt.chip"), JsonKeyRead::Missing);
    EXPECT_EQ(field, std::vector<int>{9});
    EXPECT_EQ(UtilJson::ReadChecked(group, "ok", field, "opt.chip"), JsonKeyRead::Read);
    EXPECT_EQ(field, (std::vector<int>{5, 6}));
}

TEST(UtilJson, UncheckedReadAndTypedKeys) {
    const Json group = JsonText::Parse(
        R"({"rate": {"a": [[1, 2], [3]], "v": [9]}, "bare": [1], "ti": "soon", "coin": 5})");
    std::vector<std::vector<int>> rate;
    EXPECT_EQ(UtilJson::ReadUnchecked(group, "rate", rate, "opt.bet"), JsonKeyRead::Read);
    EXPECT_EQ(rate, (std::vector<std::vector<int>>{{1, 2}, {3}}));
    engine::LogCapture capture;
    std::vector<int> bare{4};
    EXPECT_EQ(UtilJson::ReadUnchecked(group, "bare", bare, "opt.bet"), JsonKeyRead::Skipped);
    EXPECT_TRUE(capture.Contains("opt.bet.bare: expected an array wrapper"));
    float ti = 1.5f;
    EXPECT_EQ(UtilJson::ReadKey(group, "ti", ti, "opt.collect"), JsonKeyRead::Skipped);
    EXPECT_EQ(ti, 1.5f);
    EXPECT_TRUE(capture.Contains("opt.collect.ti: expected a fraction, got text (key skipped)"));
    int coin = 0;
    EXPECT_EQ(UtilJson::ReadKey(group, "coin", coin, "opt.collect"), JsonKeyRead::Read);
    EXPECT_EQ(coin, 5);
}

TEST(UtilJson, FindDiff) {
    EXPECT_EQ(UtilJson::FindDiff(JsonText::Parse(R"({"x": 1, "y": 2})"), JsonText::Parse(R"({"x": 1, "z": 3})")),
              JsonText::Parse(R"({"y": {"+": 2}, "z": {"-": 3}})"));
    EXPECT_EQ(UtilJson::FindDiff(JsonText::Parse(R"({"a": {"b": 1, "c": 2}})"),
                                 JsonText::Parse(R"({"a": {"b": 1, "c": 5}})")),
              JsonText::Parse(R"({"a": {"c": {"+": 2, "-": 5}}})"));
    EXPECT_EQ(UtilJson::FindDiff(JsonText::Parse("[1, 2, 2]"), JsonText::Parse("[2, 3]")),
              JsonText::Parse(R"({"+": [1, 2], "-": [3]})"));
    EXPECT_EQ(UtilJson::FindDiff(JsonText::Parse("[1]"), JsonText::Parse("[1]")), Json::object());
    EXPECT_EQ(UtilJson::FindDiff(Json(1), Json("1")), JsonText::Parse(R"({"+": 1, "-": "1"})"));
}

TEST(UtilJson, ParsePairs) {
    const auto pairs = UtilJson::ParsePairs(JsonText::Parse(R"({"100": {"a": 1}, "-5": [2]})"));
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0], (std::pair<std::int64_t, std::string>{100, R"({"a":1})"}));
    EXPECT_EQ((*pairs)[1].first, -5);
    engine::LogCapture capture;
    EXPECT_FALSE(UtilJson::ParsePairs(JsonText::Parse(R"({"x1": 1})")));
    EXPECT_TRUE(capture.Contains("property x1"));
}

TEST(JsonReader, MalformedTextAnswersNothing) {
    engine::LogCapture capture;
    EXPECT_FALSE(JsonReader::ReadJson<NetSyncSetting>("{\"syncSpinCnt\": 3", "missions"));
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "missions: not JSON"));
    EXPECT_FALSE(JsonReader::ReadJson<NetSyncSetting>("{\"syncSpinCnt\": []}", "missions"));
    const auto ok = JsonReader::ReadJson<NetSyncSetting>("{\"syncSpinCnt\": 3}");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->syncSpinCnt, 3);
    EXPECT_EQ(ok->syncTotalBet, 4);
}

TEST(UtilJson, ParseUserRefusesTextThatIsNotARecord) {
    engine::LogCapture capture;
    const auto fromText = UtilJson::ParseUser(std::string_view("{\"uInfo\": "));
    ASSERT_FALSE(fromText);
    EXPECT_FALSE(fromText.error().empty());
    const auto fromJson = UtilJson::ParseUser(JsonText::Parse("[1]"));
    ASSERT_FALSE(fromJson);
    EXPECT_FALSE(fromJson.error().empty());
}

// Names of records written before the app escaped them itself come back percent-escaped (every byte but
// letters, digits and "-._~"); a converted old record, whose appver is 0, always does.
TEST(UtilJson, ParseUserEscapesNamesOfOldRecords) {
    const std::string name = "\xEA\xB9\x80 A+b/c~._-%";
    const std::string escaped = "%EA%B9%80%20A%2Bb%2Fc~._-%25";
    struct Row {
        int appver;
        bool escapes;
    };
    const std::vector<Row> rows = {{0, true}, {202109159, true}, {202109160, false}, {202109161, false}};
    for (const Row& r : rows) {
        User usr;
        usr.appver = r.appver;
        usr.uExt.name = name;
        auto back = UtilJson::ParseUser(usr.ToJson());
        ASSERT_TRUE(back) << r.appver;
        EXPECT_EQ(back->uExt.name, r.escapes ? escaped : name) << r.appver;
    }
    Json old = User().ToJson();
    old.erase("appver");
    old["uExt"]["name"] = name;
    old["uExt"]["miGet"] = Json::array({5, 7}); // the older form
    old["uExt"]["miSet"] = Json::array({3});
    auto converted = UtilJson::ParseUser(old);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->appver, 0);
    EXPECT_EQ(converted->uExt.name, escaped);
    // Reading the stored record back does not escape again.
    User stored;
    stored.uExt.name = name;
    auto read = ReadUserAnyForm(stored.ToJson());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->usr.uExt.name, name);
}

TEST(JsonReader, FromABundleTextAsset) {
    const auto built = engine::AssetBundle::Build(
        "stage400", 1,
        {{"data/mission.json", engine::AssetType::Text, R"({"syncSpinCnt": 8})"},
         {"data/broken.txt", engine::AssetType::Text, "{"}});
    ASSERT_TRUE(built.error.empty()) << built.error;
    const auto loaded = engine::AssetBundle::LoadFromMemory(built.bytes, "stage400.bundle");
    ASSERT_TRUE(loaded.bundle) << loaded.error;
    const auto ok = JsonReader::ReadJsonFromBundle<NetSyncSetting>(loaded.bundle.get(), "data/mission.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->syncSpinCnt, 8);
    engine::LogCapture capture;
    EXPECT_FALSE(JsonReader::ReadJsonFromBundle<NetSyncSetting>(nullptr, "data/mission.json"));
    EXPECT_FALSE(JsonReader::ReadJsonFromBundle<NetSyncSetting>(loaded.bundle.get(), "data/absent.json"));
    EXPECT_FALSE(JsonReader::ReadJsonFromBundle<NetSyncSetting>(loaded.bundle.get(), "data/broken.txt"));
    EXPECT_TRUE(capture.Contains("stage400/data/broken.txt: not JSON"));
}
