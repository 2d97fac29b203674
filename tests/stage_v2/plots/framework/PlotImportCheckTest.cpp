// The checks of a plot script's saved value: each key absent or in range passes, a value outside its range
// or of another type is named.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

using Json = nlohmann::ordered_json;
namespace C = ImportCheck;

struct IntCase {
    const char* value;
    bool passes;
};

TEST(PlotImportCheck, AnIntegerPassesFromItsLowestToItsHighestOnly) {
    const IntCase cases[] = {{"-1", false},
                             {"0", true},
                             {"1", true},
                             {"4", true},
                             {"5", false},
                             {"999", false},
                             {"2.0", false},
                             {"\"3\"", false},
                             {"[1]", false},
                             {"true", false},
                             {"18446744073709551615", false}};
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.value);
        const Json o = Json{{"k", Lib::JsonText::Parse(c.value)}};
        EXPECT_EQ(C::Int(o, "k", 0, 4).empty(), c.passes) << C::Int(o, "k", 0, 4);
    }
    EXPECT_TRUE(C::Int(Json::object(), "k", 0, 4).empty()) << "an absent key keeps the script's own value";
}

TEST(PlotImportCheck, AListPassesWithItsEntriesInRangeAndAtMostItsLength) {
    const Json o = Lib::JsonText::Parse(R"({"ok": [0, 2], "long": [0, 1, 2, 0], "nested": [[1]], "high": [0, 3],
                                   "nums": [1.5, 2], "text": ["a"], "one": 7})");
    EXPECT_TRUE(C::Ints(o, "ok", 3, 0, 2).empty());
    EXPECT_TRUE(C::Ints(o, "ok", 2, 0, 2).empty()) << "exactly as long as allowed";
    EXPECT_FALSE(C::Ints(o, "long", 3, 0, 2).empty());
    EXPECT_FALSE(C::Ints(o, "nested", 3, 0, 2).empty());
    EXPECT_FALSE(C::Ints(o, "high", 3, 0, 2).empty());
    EXPECT_FALSE(C::Ints(o, "one", 3, 0, 9).empty()) << "not a list";
    EXPECT_TRUE(C::Numbers(o, "nums", 2).empty());
    EXPECT_FALSE(C::Numbers(o, "text", 2).empty());
    EXPECT_EQ(C::First({"", C::Ints(o, "high", 3, 0, 2), C::Ints(o, "long", 3, 0, 2)}), C::Ints(o, "high", 3, 0, 2));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
