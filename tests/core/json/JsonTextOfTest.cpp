// The text written straight from a record is the tree's text to the byte: stored player and stage records,
// uploads and digests read it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/json/JsonFields.h"
#include "core/json/RecordJson.h"
#include "core/records/user/User.h"
#include "core/records/user/UserStageData.h"
#include "platform/storage/Preferences.h"

using namespace Tarvo::Lib;

namespace {

enum class Mood { Calm = 0, Hot = 7, Cold = -3 };

struct Prize {
    int coins = 0;
    std::optional<std::string> label;
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("coins", s.coins), v("label", s.label);
    }
};

struct Sample {
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    std::uint32_t u32 = 0;
    std::uint64_t u64 = 0;
    float f = 0;
    bool b = false;
    std::string text;
    Mood mood = Mood::Calm;
    std::optional<int> maybe;
    std::optional<Prize> prize;
    std::vector<Prize> prizes;
    std::vector<std::vector<int>> grid;
    std::vector<float> floats;
    std::vector<std::optional<int>> holes;
    RecordMap<int, Prize> byNumber;
    RecordMap<std::string, int> byName;
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("i32", s.i32), v("i64", s.i64), v("u32", s.u32), v("u64", s.u64), v("f", s.f), v("b", s.b);
        v("text", s.text), v("mood", s.mood), v("maybe", s.maybe), v("prize", s.prize), v("prizes", s.prizes);
        v("grid", s.grid), v("floats", s.floats), v("holes", s.holes), v("byNumber", s.byNumber);
        v("byName", s.byName);
    }
};

void ExpectSameText(const Sample& s) {
    for (JsonNulls nulls : {JsonNulls::Write, JsonNulls::Omit}) {
        const std::string tree = JsonFields::Text(JsonFields::Write(s, nulls));
        EXPECT_EQ(JsonFields::TextOf(s, nulls), tree) << (nulls == JsonNulls::Omit ? "omitting nulls" : "with nulls");
    }
}

TEST(JsonTextOf, AnEmptyRecordWritesEveryKindAsTheTreeDoes) { ExpectSameText(Sample{}); }

TEST(JsonTextOf, NumbersAtTheirEdgesAndFloatsInEveryFormMatchTheTree) {
    const float inf = std::numeric_limits<float>::infinity();
    // Integral floats ("1.0"), fractions a double cannot hold ("0.1"), tiny and huge (exponent forms),
    // the negative zero, the largest float, and the values the tree writes as null.
    const std::vector<float> floats = {0.0f,   -0.0f,   1.0f,   0.1f,  26.7f,   23.3f,
                                       -33.3f, 1e-07f,  1e-45f, 1e20f, 3.4e38f, 123456789.f,
                                       0.5f,   2.5e-5f, inf,    -inf,  NAN,     1.17549435e-38f};
    for (float f : floats) {
        Sample s;
        s.f = f;
        s.floats = {f, -f};
        ExpectSameText(s);
    }
    Sample s;
    s.i32 = std::numeric_limits<std::int32_t>::min();
    s.i64 = std::numeric_limits<std::int64_t>::min();
    s.u32 = std::numeric_limits<std::uint32_t>::max();
    s.u64 = std::numeric_limits<std::uint64_t>::max();
    ExpectSameText(s);
    s.i32 = std::numeric_limits<std::int32_t>::max();
    s.i64 = std::numeric_limits<std::int64_t>::max();
    ExpectSameText(s);
}

TEST(JsonTextOf, TextsAreEscapedAsTheTreeEscapesThem) {
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" and backslash \\",
        "lines\nand\ttabs\r\b\f",
        std::string("nul \0 inside", 12),
        "\x01\x1f\x7f",
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb0", // valid UTF-8 beyond ASCII
        "broken \xc3 and \xff\xfe",                  // not UTF-8: the tree's replacement characters
        "\x80 alone",                                // the first byte beyond ASCII, on its own
        "sub \xe2\x82\x80 zero",                     // the same byte inside a valid character
        "{\"json\":[1,2]}",
    };
    for (const std::string& t : texts) {
        Sample s;
        s.text = t;
        s.byName[t] = 3;
        s.prize = Prize{5, t};
        ExpectSameText(s);
    }
}

TEST(JsonTextOf, NestedRecordsListsMapsAndNullsMatchTheTree) {
    Sample s;
    s.b = true;
    s.mood = Mood::Cold;
    s.maybe = 0;
    s.prize = Prize{12, std::nullopt};
    s.prizes = {Prize{1, "a"}, Prize{}, Prize{-2, ""}};
    s.grid = {{}, {1, 2, 3}, {-4}};
    s.holes = {std::nullopt, 4, std::nullopt};
    s.byNumber[-1] = Prize{9, "minus"};
    s.byNumber[20] = Prize{};
    s.byNumber[3] = Prize{3, std::nullopt};
    s.byName["b"] = 2;
    s.byName["a"] = 1;
    ExpectSameText(s);
}

TEST(JsonTextOf, ThePlayerAndStageRecordsAreStoredAsTheirTreeText) {
    User fresh;
    User played;
    played.pf = 2;
    played.uInfo.coin = 123456789012;
    played.uInfo.lev = 17;
    played.uExt.name = "Bee \"Lucky\" Line\n";
    played.uRef.firBuy = {1, 0, 3};
    played.uLoc.lastBClass = std::vector<int>{2, 0, 1};
    for (const User* u : {&fresh, &played}) {
        EXPECT_EQ(RecordTextOf(*u, JsonNulls::Write), RecordText(u->ToJson(JsonNulls::Write)));
    }

    UserStageData stage = UserStageData::NewRecord(400, 77, 1000, 3, 4);
    stage.rClass.resize(3);
    stage.rClass[1].emplace();
    stage.rClass[1]->sState = R"({"cur":3,"lr":[true,false]})";
    stage.rClass[1]->ver = 20261229;
    for (JsonNulls nulls : {JsonNulls::Write, JsonNulls::Omit}) {
        EXPECT_EQ(RecordTextOf(stage, nulls), RecordText(stage.ToJson(nulls)));
    }
}

// Written over a kept text of another length, or lent out, the text is the one TextOf writes.
TEST(JsonTextOf, AKeptTextWrittenOverOrLentOutIsTheWholeNewText) {
    Sample big;
    big.text = std::string(400, 'x');
    big.prizes.resize(20);
    Sample small;
    small.i32 = 3;
    const std::string bigText = JsonFields::TextOf(big), smallText = JsonFields::TextOf(small);
    std::string kept = "stale";
    for (const Sample* s : {&big, &small, &small, &big, &small}) {
        const std::string& want = s == &big ? bigText : smallText;
        JsonFields::TextInto(kept, *s);
        EXPECT_EQ(kept, want);
        std::string lent = "none";
        JsonFields::WithTextOf(*s, JsonNulls::Write, [&](const std::string& text) { lent = text; });
        EXPECT_EQ(lent, want);
    }
}

// The kept stage list is the JSON array of its numbers, as the tree writes it.
TEST(JsonTextOf, TheStoredStageListIsItsArraysText) {
    for (const std::vector<int>& numbers :
         {std::vector<int>{}, std::vector<int>{1300}, std::vector<int>{500, 100, -2}, std::vector<int>{1300, 100}}) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("tarvo-stage-list-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        {
            platform::Preferences prefs((dir / "prefs.db").string());
            UserStageData::StoreStageList(numbers, prefs);
            EXPECT_EQ(prefs.GetString(UserStageData::kStageListKey), RecordText(nlohmann::ordered_json(numbers)));
        }
        std::filesystem::remove_all(dir);
    }
}

} // namespace
