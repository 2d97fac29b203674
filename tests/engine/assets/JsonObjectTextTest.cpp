/*
 * Holds IsJsonObjectText to the answers of the nlohmann reader, which serves as the reference. One
 * test goes through a table of chosen texts with known answers, and the other damages a valid
 * document at every position and compares the two checks without a table. A difference in either
 * direction fails, whether the quick check is too strict or too lenient.
 */
#include "engine/assets/JsonObjectText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace engine {
namespace {

// What the bundle refused before the quick check: the JSON reader's strict check, then an object.
bool ReaderSays(std::string_view text) {
    // Parsing throws on malformed text, so accept comes first and turns that into a plain false. A
    // text such as [] passes here and is refused below for not being an object.
    if (!nlohmann::json::accept(text)) return false;
    const nlohmann::json doc = nlohmann::json::parse(text);
    return doc.is_object();
}

TEST(JsonObjectText, AgreesWithTheReaderOnEveryCase) {
    // Texts holding a NUL are built with an explicit length, as a plain literal would end at it. A
    // NUL after the object ends the document, so the junk behind it is ignored, while one before
    // or inside the object refuses it. Numbers must fit a double: 1e308 and 308 nines pass, 1e309
    // and 309 nines overflow, and 1e-400 merely becomes zero. The UTF-8 rows sit on both sides of
    // the limits for overlong forms, surrogates and the highest code point.
    const struct {
        std::string text;
        bool object;
    } cases[] = {
        {R"({})", true},
        {" \t\r\n{ } \n", true},
        {"\xEF\xBB\xBF{}", true},
        {"\xEF\xBB{}", false},
        {"\xEF{}", false},
        {"", false},
        {"   ", false},
        {"[]", false},
        {R"("text")", false},
        {"1", false},
        {"null", false},
        {R"({"a": 1} {})", false},
        {R"({"a": 1}x)", false},
        {R"({"a": 1)", false},
        {R"({"a" 1})", false},
        {R"({"a": 1,})", false},
        {R"({,})", false},
        {R"({"a": [1, 2,]})", false},
        {R"({"a": [1 2]})", false},
        {R"({"a": [,]})", false},
        {R"({"a": []})", true},
        {R"({"a": [[[[{}]]]], "b": {"c": {"d": []}}})", true},
        {R"({"a": [}})", false},
        {R"({"a": {]})", false},
        {R"({1: 2})", false},
        {R"({"a": true, "b": false, "c": null})", true},
        {R"({"a": tru})", false},
        {R"({"a": True})", false},
        {R"({"a": nul})", false},
        {R"({"a": 0, "b": -0, "c": 10, "d": -1.5e+3, "e": 2E-2, "f": 0.25})", true},
        {R"({"a": 01})", false},
        {R"({"a": -})", false},
        {R"({"a": +1})", false},
        {R"({"a": 1.})", false},
        {R"({"a": .5})", false},
        {R"({"a": 1e})", false},
        {R"({"a": 1e+})", false},
        {R"({"a": 1e308})", true},
        {R"({"a": 1e309})", false},
        {R"({"a": -1e309})", false},
        {R"({"a": 1e-400})", true},
        {R"({"a": 18446744073709551616})", true},
        {"{\"a\": " + std::string(308, '9') + "}", true},
        {"{\"a\": " + std::string(309, '9') + "}", false},
        {"{\"a\": 0." + std::string(400, '9') + "}", true},
        {R"({"a": NaN})", false},
        {R"({"a": "\" \\ \/ \b \f \n \r \t \u00e9 \uD83D\uDE00"})", true},
        {R"({"a": "\x"})", false},
        {R"({"a": "\u12"})", false},
        {R"({"a": "\u12G4"})", false},
        {R"({"a": "\uD83D"})", false},
        {R"({"a": "\uD83Dx"})", false},
        {R"({"a": "\uD83D\u0041"})", false},
        {R"({"a": "\uDE00"})", false},
        {"{\"a\": \"tab\there\"}", false},
        {std::string("{\"a\": \"nul\0\"}", 11), false},
        {std::string("{\"a\": 1}\0", 9), true},
        {std::string("{\"a\": 1} \0 junk", 15), true},
        {std::string("{\"a\": 1\0}", 9), false},
        {std::string("\0{}", 3), false},
        {"{\"a\": \"\x7F\"}", true},
        {"{\"a\": \"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"}", true},
        {"{\"a\": \"\xC0\xAF\"}", false},
        {"{\"a\": \"\xC1\xBF\"}", false},
        {"{\"a\": \"\xC3\"}", false},
        {"{\"a\": \"\x80\"}", false},
        {"{\"a\": \"\xE0\x9F\x80\"}", false},
        {"{\"a\": \"\xE0\xA0\x80\"}", true},
        {"{\"a\": \"\xED\x9F\xBF\"}", true},
        {"{\"a\": \"\xED\xA0\x80\"}", false},
        {"{\"a\": \"\xF0\x8F\xBF\xBF\"}", false},
        {"{\"a\": \"\xF4\x8F\xBF\xBF\"}", true},
        {"{\"a\": \"\xF4\x90\x80\x80\"}", false},
        {"{\"a\": \"\xF5\x80\x80\x80\"}", false},
        {"{\"a\": \"\xFF\"}", false},
        {"{\"a\": \"unterminated}", false},
        {"{\"a\": 1} // note", false},
        {"{\"a\": 1, \"a\": 2}", true},
        {"{\"a\":\f1}", false},
        {std::string(5000, '[') + std::string(5000, ']'), false},
        {"{\"a\": " + std::string(5000, '[') + std::string(5000, ']') + "}", true},
    };
    for (const auto& c : cases) {
        // The reader is asked first and stops the test on a mismatch, so a wrong row is not
        // mistaken for a fault in the quick check.
        ASSERT_EQ(ReaderSays(c.text), c.object) << "the table is wrong for: " << c.text;
        EXPECT_EQ(IsJsonObjectText(c.text), c.object) << c.text;
    }
}

// Every one-byte damage to a scene-like document: dropped, doubled, or replaced by a byte that matters
// to the grammar. The quick check refuses exactly what the reader refuses.
TEST(JsonObjectText, AgreesWithTheReaderOnEveryOneByteDamage) {
    // Mixes a byte order mark, an escape, an exponent, all three literals, empty and nested
    // containers, and two- and three-byte characters, so the damage hits many parts of the
    // grammar.
    const std::string doc =
        "\xEF\xBB\xBF{\"objects\": [{\"name\": \"Spin\\u00e9\", \"active\": true, \"pos\": [-1.5e2, 0, "
        "30], \"tag\": null, \"text\": \"\xC3\xA9\xE2\x82\xAC\", \"off\": false, \"kids\": []}], "
        "\"scope\": \"v2\"}";
    // The intact text must pass, or else the damaged ones might all be refused for an unrelated
    // reason.
    ASSERT_TRUE(IsJsonObjectText(doc));
    // The NUL is appended separately because the literal would stop at it. The bytes from 0x80 up
    // break UTF-8 sequences, and 0x01 is a control character.
    const std::string bytes = std::string("{}[]:,\" \\/-+.0159eEtfnulx\x01\x80\xC3\xFF") + std::string(1, '\0');
    int checked = 0;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        // Takes its expectation from the reader, since some damage leaves the text valid: a
        // doubled space, or a byte replaced by itself.
        const auto check = [&](const std::string& damaged) {
            ++checked;
            EXPECT_EQ(IsJsonObjectText(damaged), ReaderSays(damaged)) << "at " << i << ": " << damaged;
        };
        // Drops byte i: abc at 1 becomes ac.
        check(doc.substr(0, i) + doc.substr(i + 1));
        // Both pieces contain byte i, which doubles it: abc at 1 becomes abbc.
        check(doc.substr(0, i + 1) + doc.substr(i));
        for (char b : bytes) {
            std::string damaged = doc;
            damaged[i] = b;
            check(damaged);
        }
        // Also cuts the text off before byte i, from the empty text up to all but the last byte.
        check(doc.substr(0, i));
    }
    // Shows that the loops really ran. Each position makes 33 checks: one drop, one doubling, 30
    // replacements and one cut, so 31 positions are enough to pass 1000.
    EXPECT_GT(checked, 1000);
}

} // namespace
} // namespace engine
