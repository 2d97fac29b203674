#include "web_server/FormReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace webserver {
namespace {

// What ReadSentTop must tell, taken from the text built whole by ParseSent.
FormReader::SentTop Built(const std::string& text, const std::string& key) {
    const FormReader::Json j = FormReader::ParseSent(text);
    FormReader::SentTop top;
    if (j.is_discarded()) return top;
    top.read = true;
    top.object = j.is_object();
    if (!top.object) return top;
    top.members = j.size();
    const auto it = j.find(key);
    top.keyHoldsObject = it != j.end() && it->is_object();
    return top;
}

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(FormReader, SentTopReadsAsTheBuiltTextDoes) {
    std::string wide = "{\"usr\":{";
    for (int i = 0; i < 300; ++i) wide += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    const std::string wideTwice = wide + "\"k7\":1}}";
    wide += "\"last\":1}}";
    const std::vector<std::string> texts = {
        R"({"usr":{"coin":1}})",
        R"({"usr":{"coin":1},"ver":2})",
        R"({"ver":2,"usr":{}})",
        R"({"usr":[1,2]})",
        R"({"usr":"text"})",
        R"({"usr":null})",
        R"({"other":{"usr":{}}})",
        R"({"list":[{"usr":{}}]})",
        R"([{"usr":{}}])",
        R"("usr")",
        R"({})",
        R"({"usr":{"a":1,"a":2}})",
        R"({"usr":{},"usr":{}})",
        R"({"usr":{"a":[{"b":1,"b":1}]}})",
        R"({"usr":{"a":[{"b":1},{"b":1}]}})", // the same key in two objects is no repeat
        R"({"a":{"x":1},"b":{"x":1}})",
        R"({"usr":{"coin":1})",
        R"({"usr":{"coin":1}} x)",
        R"({"usr":{"coin":1}}  )",
        "",
        "{\"usr\":" + Nested(FormReader::kMaxDepth - 1u) + "}",
        "{\"usr\":" + Nested(std::size_t{FormReader::kMaxDepth}) + "}",
        wide,
        wideTwice,
    };
    for (int pass = 0; pass < 2; ++pass) // the second pass reads with the buffers the first left behind
        for (const std::string& text : texts) {
            const FormReader::SentTop want = Built(text, "usr");
            const FormReader::SentTop got = FormReader::ReadSentTop(text, "usr");
            const std::string name = text.substr(0, 60);
            EXPECT_EQ(got.read, want.read) << name;
            EXPECT_EQ(got.object, want.object) << name;
            EXPECT_EQ(got.members, want.members) << name;
            EXPECT_EQ(got.keyHoldsObject, want.keyHoldsObject) << name;
        }
}

TEST(FormReader, SentTopAfterAFailedReadStartsClean) {
    // A read stopped inside nested objects leaves their key buffers filled; the next text must not see them.
    EXPECT_FALSE(FormReader::ReadSentTop(R"({"usr":{"a":{"b":1,"b":2}}})", "usr").read);
    EXPECT_FALSE(FormReader::ReadSentTop(R"({"usr":{"a":{"b":1,"c":)", "usr").read);
    const FormReader::SentTop top = FormReader::ReadSentTop(R"({"usr":{"a":{"c":1}}})", "usr");
    EXPECT_TRUE(top.read);
    EXPECT_TRUE(top.keyHoldsObject);
    EXPECT_EQ(top.members, 1u);
}

} // namespace
} // namespace webserver
