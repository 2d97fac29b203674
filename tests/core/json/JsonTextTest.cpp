#include "core/json/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Tarvo::Lib {
namespace {

TEST(JsonText, ParseKeepsTheKeysInTheTextsOrder) {
    const auto j = JsonText::Parse(R"({"z": 1, "a": [2, 3], "m": {"y": true, "b": null}})");
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.begin().key(), "z");
    EXPECT_EQ(j.dump(), R"({"z":1,"a":[2,3],"m":{"y":true,"b":null}})");
}

TEST(JsonText, ParseThrowsTheLibrarysParseErrorOnAMalformedText) {
    EXPECT_THROW((void)JsonText::Parse(R"({"a": )"), nlohmann::ordered_json::parse_error);
    EXPECT_THROW((void)JsonText::Parse(""), nlohmann::ordered_json::parse_error);
}

TEST(JsonText, ParseOrDiscardedGivesTheDiscardedValueInsteadOfThrowing) {
    EXPECT_TRUE(JsonText::ParseOrDiscarded(R"({"a": )").is_discarded());
    EXPECT_TRUE(JsonText::ParseOrDiscarded("").is_discarded());
    EXPECT_TRUE(JsonText::ParseOrDiscarded("[1] trailing").is_discarded());
    const auto j = JsonText::ParseOrDiscarded(R"([1, "two", 3.5])");
    ASSERT_TRUE(j.is_array());
    EXPECT_EQ(j[1], "two");
}

TEST(JsonText, ReadsTheViewAndNothingPastIt) {
    // A view into a longer text ends where the view ends.
    const std::string text = R"({"a": 1}{"b": 2})";
    EXPECT_EQ(JsonText::Parse(std::string_view(text).substr(0, 8)), JsonText::Parse(R"({"a":1})"));
}

// Each rule for text that is not UTF-8 keeps its own kind: the kept writers are one per rule, so a dump
// under one rule never takes another's. What is already in the text stays in front.
TEST(JsonText, AppendDumpWritesAfterTheTextAndKeepsEachRuleForBadText) {
    using E = nlohmann::ordered_json::error_handler_t;
    const nlohmann::ordered_json bad = {{"a", std::string("x\xFFy")}, {"n", 2}};
    const nlohmann::ordered_json good = JsonText::Parse(R"({"b":[1.5,"c"]})");
    for (int round = 0; round < 2; ++round) {
        std::string out = "head:";
        JsonText::AppendDump(out, bad, E::replace);
        EXPECT_EQ(out, "head:{\"a\":\"x\xEF\xBF\xBDy\",\"n\":2}");
        out.clear();
        JsonText::AppendDump(out, bad, E::ignore);
        EXPECT_EQ(out, "{\"a\":\"xy\",\"n\":2}");
        out = "kept";
        EXPECT_THROW(JsonText::AppendDump(out, bad, E::strict), nlohmann::ordered_json::type_error);
        EXPECT_EQ(out, "kept") << "a text that fails adds nothing";
        JsonText::AppendDump(out, good, E::strict);
        EXPECT_EQ(out, "kept{\"b\":[1.5,\"c\"]}") << "the writer goes on after a failed text";
    }
}

} // namespace
} // namespace Tarvo::Lib
