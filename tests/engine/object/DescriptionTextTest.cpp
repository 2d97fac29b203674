#include "engine/object/DescriptionText.h"

#include "engine/assets/Zip.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace engine {
namespace {

// The same tree, kinds included: the full reader keeps 1 as unsigned and -1 as signed, and == alone
// would call 1u and 1 equal.
bool SameTree(const Json& a, const Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::value_t::object: {
        if (a.size() != b.size()) return false;
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameTree(ia.value(), ib.value())) return false;
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameTree(a[i], b[i])) return false;
        return true;
    }
    case Json::value_t::number_float: {
        // Bit for bit: -0.0 and 0.0 differ, and a double off by one unit would change a stage's numbers.
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default: return a == b;
    }
}

// Whatever the quick reader answers is what the full reader gives; where the full reader refuses the
// text, the quick one gives no answer.
void ExpectAgrees(const std::string& text, int depthLimit = 256) {
    const auto quick = ReadDescriptionText(text, depthLimit);
    const Json full = Json::parse(text, nullptr, false);
    if (full.is_discarded()) {
        EXPECT_FALSE(quick) << "the full reader refuses: " << text;
        return;
    }
    if (quick)
        EXPECT_TRUE(SameTree(*quick, full)) << text << "\nquick: " << quick->dump() << "\nfull:  " << full.dump();
}

struct Case {
    std::string text;
    bool quick; // the quick reader answers
    int depthLimit = 256;
};

TEST(DescriptionText, AnswersOnlyWhereItGivesTheFullReadersTree) {
    const Case cases[] = {
        {R"({"name": "Reel0", "active": false, "children": [], "components": [{}]})", true},
        {"\t\r\n {\"a\" : [ 1 , 2 ] , \"b\":{}}\n", true},
        {R"("a\"b\\c\/d\be\ff\ng\rh\ti")", true},
        {"true", true},
        {"null", true},
        // Numbers: kinds and edges of 64 bits, and decimals that round.
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"[0.1, 2.5e-3, 1E+2, 1e2, 0.30000000000000004, 4.9e-324, 1.7976931348623157e308]", true},
        {"18446744073709551615", true},
        {"18446744073709551616", false}, // past 64 bits: the full reader makes it a decimal
        {"-9223372036854775808", true},
        {"-9223372036854775809", false},
        {"1e400", false}, // past a double: the full reader refuses it
        {"01", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"-", false},
        {"1e", false},
        {"1e+", false},
        // Text the quick reader leaves to the full one: other characters, \u, control bytes.
        {"\"caf\xc3\xa9\"", false},
        {"\"caf\xc3\"", false},
        {R"("\u0041\ud83c\udfb0")", false},
        {"\"a\x01\"", false},
        {R"("\x")", false},
        {"\"open", false},
        // Structure.
        {R"({"a": 1, "a": 2})", false}, // a repeated key: which one stays is the full reader's rule
        {R"({"a": 1,})", false},
        {"[1,]", false},
        {"[1 2]", false},
        {R"({"a" 1})", false},
        {R"({a: 1})", false},
        {"{", false},
        {"]", false},
        {"", false},
        {"   ", false},
        {"{} x", false},
        {"{}{}", false},
        {"tru", false},
        {"truex", false},
        {"nul", false},
        {"/* note */ {}", false},
        {"\xef\xbb\xbf{}", false},               // a byte-order mark: the full reader skips it
        {std::string("{\"a\": 1}\0", 9), false}, // a byte past the document
        // Nesting: at the limit, one past it, and past the reader's own stack.
        {"[[[]]]", true, 3},
        {"[[[]]]", false, 2},
        {"{\"a\": [{}]}", true, 3},
        {"{\"a\": [{}]}", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(static_cast<bool>(ReadDescriptionText(c.text, c.depthLimit)), c.quick);
        ExpectAgrees(c.text, c.depthLimit);
    }
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    EXPECT_FALSE(ReadDescriptionText(deep, 100000)); // the full reader takes it, without recursing
    EXPECT_FALSE(Json::parse(deep, nullptr, false).is_discarded());
}

// Every template and scene the game ships reads through the quick reader, to the full reader's tree.
TEST(DescriptionText, ShippedDescriptionsReadQuickly) {
    namespace fs = std::filesystem;
    const fs::path data(Settings::DataDir());
    int read = 0, declined = 0;
    const auto check = [&](const std::string& text, const std::string& name) {
        SCOPED_TRACE(name);
        const auto quick = ReadDescriptionText(text, 256);
        const Json full = Json::parse(text, nullptr, false);
        ASSERT_FALSE(full.is_discarded());
        if (!quick) {
            ++declined;
            return;
        }
        ++read;
        EXPECT_TRUE(SameTree(*quick, full));
    };
    for (const auto& f : fs::recursive_directory_iterator(data / "resources")) {
        if (f.path().extension() != ".json") continue;
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        check(text.str(), f.path().string());
    }
    for (const auto& f : fs::directory_iterator(data / "bundles")) {
        const ZipOpen zip = ZipArchive::OpenFile(f.path().string());
        ASSERT_TRUE(zip.archive) << zip.error;
        for (const auto& entry : zip.archive->Entries()) {
            if (!entry.name.ends_with(".json")) continue;
            const ZipData d = zip.archive->Read(entry);
            ASSERT_TRUE(d.data) << d.error;
            check(*d.data, f.path().string() + ":" + entry.name);
        }
    }
    EXPECT_GT(read, 100);
    EXPECT_LE(declined, 2) << "shipped descriptions the quick reader leaves to the full one";
}

// Damaged copies of a description, byte by byte: never a tree the full reader would not give.
TEST(DescriptionText, DamagedTextNeverReadsOtherwise) {
    const std::string scene = R"({"objects": [{"name": "Reel0", "layer": 5, "active": true,
      "transform": {"position": [1.5, -2, 0], "scale": [1, 1, 1]},
      "components": [{"type": "Image", "enabled": false, "fields": {"color": [1, 0.5, 0, 1], "label": "a\nb",
        "target": {"ref": "Reel0/Frame", "component": "Image", "index": 0}, "odds": [-12, 0, 3e2, null]}}],
      "children": [{"name": "Frame"}]}]})";
    ExpectAgrees(scene);
    ASSERT_TRUE(ReadDescriptionText(scene, 256));
    std::mt19937 rng(20260);
    const std::string alphabet = "{}[]\",:.-+eE0159 \\/nultrfa\x01\x7f\xc3\xa9";
    for (int round = 0; round < 4000; ++round) {
        std::string text = scene;
        const int edits = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < edits; ++k) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 3) {
            case 0: text[at] = alphabet[rng() % alphabet.size()]; break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
            }
        }
        ExpectAgrees(text);
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
} // namespace engine
