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

} // namespace
} // namespace Tarvo::Lib
