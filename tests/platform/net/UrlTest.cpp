#include "platform/net/Url.h"

#include <gtest/gtest.h>

namespace {

using platform::Url;

TEST(Url, EscapeAndUnescapeTable) {
    struct Case {
        std::string text, escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a%20b"},
        {"a+b&c=d/e?f#g%", "a%2Bb%26c%3Dd%2Fe%3Ff%23g%25"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {std::string("\0\xff", 2), "%00%FF"},
        {"{\"uid\":1}", "%7B%22uid%22%3A1%7D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Url::Escape(c.text), c.escaped);
        EXPECT_EQ(Url::Unescape(c.escaped), c.text);
    }
    EXPECT_EQ(Url::Unescape("caf%c3%a9"), "caf\xc3\xa9"); // lower-case hex too
}

TEST(Url, UnescapeRejectsBrokenEscapesAndKnowsPlus) {
    for (const char* bad : {"%", "%4", "a%zz", "%G0", "abc%2"}) EXPECT_FALSE(Url::Unescape(bad).has_value()) << bad;
    EXPECT_EQ(Url::Unescape("a+b"), "a+b");
    EXPECT_EQ(Url::Unescape("a+b", true), "a b");
}

TEST(Url, FormEncodeKeepsOrder) {
    EXPECT_EQ(Url::FormEncode({{"z", "1"}, {"a", "x y"}, {"m&n", ""}}), "z=1&a=x%20y&m%26n=");
    EXPECT_EQ(Url::FormEncode({}), "");
}

} // namespace
