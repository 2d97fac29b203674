#include "app/harness/PlotPlay.h"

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SavedCustomPart(c.text), c.custom);
        const auto whole = nlohmann::ordered_json::parse(c.text, nullptr, false);
        const auto found = whole.is_object() ? whole.find("custom") : whole.end();
        EXPECT_EQ(SavedCustomPart(c.text), whole.is_object() && found != whole.end() ? found->dump() : "");
    }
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
