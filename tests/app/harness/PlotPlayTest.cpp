#include "app/harness/PlotPlay.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Tarvo::StageScene_v2::SavedCustomPart;

// The report's custom part is the top level's "custom" as a whole read of the text gives it: the same
// value, whatever the other members hold or however deep another "custom" sits.
TEST(PlotPlay, SavedCustomPartIsTheTopLevelCustomAsAFullReadGivesIt) {
    struct Case {
        const char* text;
        const char* custom;
    };
    const Case cases[] = {
        {R"({"custom": {"x": [1, 2.50, "\u00e9"], "y": null}})", R"({"x":[1,2.5,"é"],"y":null})"},
        // Deeper "custom" members belong to other parts, before and after the top level's.
        {R"({"a": {"custom": 1}, "custom": [true], "b": [{"custom": 2}]})", "[true]"},
        {R"({"a": {"custom": 1}, "b": [{"custom": 2}]})", ""},
        // The last of two wins, as in a whole read.
        {R"({"custom": 1, "custom": {"k": "v"}})", R"({"k":"v"})"},
        {R"({"custom": 0})", "0"},
        {R"({"custom": [[1, [2, {"a": [3], "a": "again"}]], {"b": {}}, -7, 1e300], "z": {"y": [{}]}})",
         R"([[1,[2,{"a":"again"}]],{"b":{}},-7,1e+300])"},
        {R"({})", ""},
        {R"([{"custom": 1}])", ""},
        {R"("custom")", ""},
        {R"({"custom": {"x": 1})", ""},
        {"", ""},
        // Keys with escapes: one spells "custom", one only holds a quote; strings hold brackets.
        {R"({"cust\u006fm": 5})", "5"},
        {R"({"a\"b": {"custom": 1}, "custom": "x\"}]"})", R"("x\"}]")"},
        {R"({"s": "}{[\"", "custom": {"t": "]"}, "n": -0.5e-3})", R"({"t":"]"})"},
        {" \n{ \"custom\" :\t[ 1 , 2 ] } ", "[1,2]"},
        {R"({"custom": false})", "false"},
        // Texts the reader refuses have no part, however plain they look.
        {R"({"custom": 1,})", ""},
        {R"({"custom" 1})", ""},
        {R"({"custom": 01})", ""},
        {R"({"custom": -})", ""},
        {R"({"custom": 1.})", ""},
        {R"({"custom": .5})", ""},
        {R"({"custom": tru})", ""},
        {R"({"custom": truex})", ""},
        {R"({"custom": "a\x"})", ""},
        {"{\"custom\": \"a\tb\"}", ""},
        {R"({"custom": "open})", ""},
        {R"({"custom": 1} x)", ""},
        {R"({"custom": 1}{})", ""},
        {R"({"custom": [1 2]})", ""},
        // Texts the plain check leaves to the reader: a mark before the text, escapes of code points,
        // exponents, letters past ASCII, numbers too large for the reader.
        {"\xEF\xBB\xBF{\"custom\": 3}", "3"},
        {R"({"custom": "\u00e9\ud83d\ude00"})", R"("é😀")"},
        {R"({"custom": "\udc00"})", ""},
        {R"({"custom": 2.5E2})", "250.0"},
        {R"({"custom": 1e400})", ""},
        {"{\"custom\": \"\xC3\xA9\"}", R"("é")"},
        {"{\"custom\": \"\xC3\"}", ""},
        {R"({"custom": 18446744073709551616})", "1.8446744073709552e+19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedCustomPart(c.text), c.custom);
        const auto whole = nlohmann::ordered_json::parse(c.text, nullptr, false);
        const auto found = whole.is_object() ? whole.find("custom") : whole.end();
        EXPECT_EQ(SavedCustomPart(c.text), whole.is_object() && found != whole.end() ? found->dump() : "");
    }
}

// Every text one edit away from a saved plot text gets the part the reader gives it, or none where the
// reader refuses it.
TEST(PlotPlay, SavedCustomPartOfEveryNearTextIsTheReadersPart) {
    const std::string base = R"({"plotData":[{"currentpos":{"x":-1.5,"y":0.0,"z":0.0},"isbonus":false}],)"
                             R"("s":"a\"b","bonusLevel":2,"custom":{"failcount":3,"isRewind":true,"k":[1,null]}})";
    const std::string inserts[] = {"\"", ",", "}", "]", "{", "[", ":", "\\", "0", "-", "e", ".", " ", "\x01", "\xC3"};
    auto expected = [](const std::string& text) {
        const auto whole = nlohmann::ordered_json::parse(text, nullptr, false);
        const auto found = whole.is_object() ? whole.find("custom") : whole.end();
        return whole.is_object() && found != whole.end() ? found->dump() : std::string();
    };
    ASSERT_EQ(SavedCustomPart(base), expected(base));
    int read = 0;
    for (std::size_t i = 0; i <= base.size(); ++i) {
        std::vector<std::string> near;
        if (i < base.size()) near.push_back(base.substr(0, i) + base.substr(i + 1));
        for (const std::string& c : inserts) near.push_back(base.substr(0, i) + c + base.substr(i));
        for (const std::string& text : near) {
            const std::string want = expected(text);
            EXPECT_EQ(SavedCustomPart(text), want) << text;
            if (!want.empty()) ++read;
        }
    }
    EXPECT_GT(read, 100); // many of them still read
}

// The last part is kept for the next spin: asked again with the same part, then a changed one, then the
// first again, each answer is the text's own.
TEST(PlotPlay, SavedCustomPartAnswersEachTextAfterAnother) {
    const char* texts[] = {
        R"({"spincount": 1, "custom": {"failcount": 0}})", R"({"spincount": 2, "custom": {"failcount": 0}})",
        R"({"spincount": 3, "custom": {"failcount": 1}})", R"({"spincount": 4})",
        R"({"spincount": 5, "custom": {"failcount": 0}})", R"({"spincount": 6, "custom": {"failcount":0}})",
    };
    const char* parts[] = {R"({"failcount":0})", R"({"failcount":0})", R"({"failcount":1})", "",
                           R"({"failcount":0})", R"({"failcount":0})"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SavedCustomPart(texts[i]), parts[i]) << texts[i];
}

} // namespace
