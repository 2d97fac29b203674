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
        // The byte-order mark, whitespace of each kind, literals and commas.
        "\xEF\xBB\xBF{\"usr\":{}}",
        "\xEF\xBB{\"usr\":{}}",
        "\xEF{\"usr\":{}}",
        " \xEF\xBB\xBF{\"usr\":{}}",
        "\t\r\n {\"usr\" :\n{ } }\n",
        "\f{\"usr\":{}}",
        R"({"usr":{"a":[true,false,null]}})",
        R"({"usr":{"a":tru}})",
        R"({"usr":{"a":nulll}})",
        R"({"usr":{"a":[1,]}})",
        R"({"usr":{"a":1,}})",
        R"({"usr":{,}})",
        R"({"usr":{"a"}})",
        R"({"usr":{"a":}})",
        R"({"usr" {}})",
        R"([])",
        R"([,])",
        R"(7)",
        R"(null)",
        // Numbers: the grammar, and a double's range (an integer past 64 bits is read as one).
        R"({"usr":{"n":[0,-0,1.5,-1.5e+3,1E-3,2e10]}})",
        R"({"usr":{"n":01}})",
        R"({"usr":{"n":-}})",
        R"({"usr":{"n":1.}})",
        R"({"usr":{"n":.5}})",
        R"({"usr":{"n":1e}})",
        R"({"usr":{"n":1e+}})",
        R"({"usr":{"n":+1}})",
        R"({"usr":{"n":-01}})",
        R"({"usr":{"n":1e999}})",
        R"({"usr":{"n":-1e999}})",
        R"({"usr":{"n":1e-999}})",
        R"({"usr":{"n":1.7976931348623157e308}})",
        R"({"usr":{"n":1.7976931348623159e308}})",
        R"({"usr":{"n":[999999999999999999,9223372036854775807,9223372036854775808,18446744073709551615]}})",
        R"({"usr":{"n":[18446744073709551616,-9223372036854775808,-9223372036854775809]}})",
        "{\"usr\":{\"n\":1" + std::string(308, '0') + "}}",
        "{\"usr\":{\"n\":1" + std::string(309, '0') + "}}",
        "{\"usr\":{\"n\":0." + std::string(400, '0') + "1}}",
        // Strings: escapes, surrogates, control bytes and UTF-8.
        R"({"usr":{"s":"\"\\\/\b\f\n\r\t"}})",
        R"({"usr":{"s":"\x"}})",
        R"({"usr":{"s":"\u00e9\u0000\uFFFF"}})",
        R"({"usr":{"s":"\u12"}})",
        R"({"usr":{"s":"\u12G4"}})",
        R"({"usr":{"s":"\uD83D\uDE00"}})",
        R"({"usr":{"s":"\uD83D"}})",
        R"({"usr":{"s":"\uD83Dx"}})",
        R"({"usr":{"s":"\uD83D\u0041"}})",
        R"({"usr":{"s":"\uDE00"}})",
        "{\"usr\":{\"s\":\"a\tb\"}}",
        std::string("{\"usr\":{\"s\":\"a") + '\0' + "b\"}}",
        std::string("{\"usr\":{}}") + '\0',
        std::string("{\"usr\":{}} ") + '\0' + "} x",
        std::string("{\"usr\":7") + '\0' + "}",
        std::string("7") + '\0',
        std::string(1, '\0'),
        "{\"usr\":{\"s\":\"\x7F\"}}",
        "{\"usr\":{\"s\":\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"}}",
        "{\"usr\":{\"s\":\"\xC0\xAF\"}}",
        "{\"usr\":{\"s\":\"\xC1\xBF\"}}",
        "{\"usr\":{\"s\":\"\xC2\"}}",
        "{\"usr\":{\"s\":\"\xE0\x9F\x80\"}}",
        "{\"usr\":{\"s\":\"\xE0\xA0\x80\"}}",
        "{\"usr\":{\"s\":\"\xED\x9F\xBF\"}}",
        "{\"usr\":{\"s\":\"\xED\xA0\x80\"}}",
        "{\"usr\":{\"s\":\"\xF0\x8F\xBF\xBF\"}}",
        "{\"usr\":{\"s\":\"\xF4\x90\x80\x80\"}}",
        "{\"usr\":{\"s\":\"\xF5\x80\x80\x80\"}}",
        "{\"usr\":{\"s\":\"\x80\"}}",
        "{\"usr\":{\"s\":\"\xE2\x82\"}}",
        R"({"usr":{"s":"open)",
        // Keys compare as read: an escaped key names the same member as the plain one.
        R"({"usr":{"a":1,"\u0061":2}})",
        R"({"\u0075sr":{}})",
        R"({"\u0075sr":{},"usr":{}})",
        R"({"usr":{"\uD83D\uDE00":1,"\ud83d\ude00":2}})",
        R"({"usr":{"a\"b":1,"a\u0022b":2}})",
        R"({"usr":{"ab":1,"a\/b":2,"a/b":3}})",
        // Upper-case hex digits name the same letter as lower-case ones and the plain key.
        R"({"usr":{"K":1,"\u004B":2}})",
        R"({"usr":{"\u004b":1,"\u004B":2}})",
        R"({"usr":{"\uD83D\uDE0A":1,"\ud83d\ude0a":2}})",
        // Surrogates at the ends of their ranges: alone, paired, and paired with what is no low one.
        R"({"usr":{"s":"\uDC00"}})",
        R"({"usr":{"s":"\uDFFF"}})",
        R"({"usr":{"s":"\uDBFF"}})",
        R"({"usr":{"s":"\uD800\uDC00"}})",
        R"({"usr":{"s":"\uDBFF\uDFFF"}})",
        R"({"usr":{"s":"\uD800\uDBFF"}})",
        R"({"usr":{"s":"\uD800\uE000"}})",
        R"({"usr":{"s":"\uD7FF\uDC00"}})",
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

// Every text one byte away from the game's own upload (a byte left out, or put in place of another)
// reads as the built text does.
TEST(FormReader, SentTopOfDamagedUploadsReadsAsTheBuiltTextDoes) {
    const std::string upload =
        R"({"usr":{"coin":500000,"lv":3,"exp":1.25,"name":"Gu\u00e9st","sb":[1,2,{"x":null}],"ok":true,"no":false}})";
    const char bytes[] = {'{', '}', '[', ']', '"', ',',  ':',    '\\',   'u',   '0',
                          '-', '.', 'e', ' ', 'a', '\0', '\x80', '\xC3', '\xEF'};
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < upload.size(); ++i) {
        texts.push_back(upload.substr(0, i) + upload.substr(i + 1));
        for (char b : bytes) {
            std::string t = upload;
            t[i] = b;
            texts.push_back(t);
        }
    }
    int read = 0;
    for (const std::string& text : texts) {
        const FormReader::SentTop want = Built(text, "usr");
        const FormReader::SentTop got = FormReader::ReadSentTop(text, "usr");
        ASSERT_EQ(got.read, want.read) << text;
        ASSERT_EQ(got.object, want.object) << text;
        ASSERT_EQ(got.members, want.members) << text;
        ASSERT_EQ(got.keyHoldsObject, want.keyHoldsObject) << text;
        read += got.read;
    }
    EXPECT_GT(read, 20); // some damage still reads: not every text was turned away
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
