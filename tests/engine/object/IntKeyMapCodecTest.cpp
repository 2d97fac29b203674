#include "engine/object/IntKeyMapCodec.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

using Map = std::map<int, int>;

// A map by symbol id reads from an object keyed by the ids in decimal and writes back in ascending order.
TEST(IntKeyMapCodec, ReadsWholeNumberKeysAndWritesThemInOrder) {
    LoadContext ctx;
    Map m{{9, 9}};
    FieldCodec<Map>::Read(m, Json::parse(R"({"12": 4, "-3": 1, "0": 7})"), ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(m, (Map{{-3, 1}, {0, 7}, {12, 4}}));
    WriteContext w;
    EXPECT_EQ(FieldCodec<Map>::Write(m, w).dump(), R"({"-3":1,"0":7,"12":4})");
}

// A key that is not a whole number of the int range fails the read, naming the key.
TEST(IntKeyMapCodec, AKeyThatIsNoWholeNumberFailsTheRead) {
    for (const char* key : {"x", "", "3.5", "4x", "2147483648", "-2147483649"}) {
        LoadContext ctx;
        Map m;
        Json j = Json::object();
        j[key] = 1;
        FieldCodec<Map>::Read(m, j, ctx);
        ASSERT_TRUE(ctx.failed()) << "key \"" << key << "\"";
        EXPECT_NE(ctx.error().find(std::string("\"") + key + "\""), std::string::npos) << ctx.error();
    }
    LoadContext edge;
    Map m;
    FieldCodec<Map>::Read(m, Json::parse(R"({"2147483647": 1, "-2147483648": 2})"), edge);
    EXPECT_FALSE(edge.failed()) << edge.error();
    EXPECT_EQ(m.size(), 2u);
}

TEST(IntKeyMapCodec, AnythingButAnObjectFailsTheRead) {
    LoadContext ctx;
    Map m;
    FieldCodec<Map>::Read(m, Json::parse("[1, 2]"), ctx);
    EXPECT_TRUE(ctx.failed());
}

} // namespace
} // namespace engine
