#include "stage_kernel/plots/PlotStateText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/JsonFloat.h"
#include "stage_kernel/plots/PlotSaved.h"

namespace Tarvo::StageKernel {
namespace {

using PlotStateText::Json;

std::string TreeText(float v) { return Json(Lib::JsonFloat(v)).dump(); }

std::string Written(float v) {
    std::string out;
    PlotStateText::PutFloat(out, v);
    return out;
}

// Another float whose kept text shares v's place in the thread's table.
float SamePlace(float v) {
    const auto place = [](std::uint32_t bits) { return (bits * 2654435761u) >> 24; };
    const auto bits = std::bit_cast<std::uint32_t>(v);
    for (std::uint32_t b = bits + 1;; ++b)
        if (place(b) == place(bits)) return std::bit_cast<float>(b);
}

// A float is written as the tree's dump writes it, the first time and every time after, also when another
// float took its kept place in between.
TEST(PlotStateText, AFloatIsWrittenAsTheTreeWritesItEveryTime) {
    const std::vector<float> values = {0.1f,
                                       -0.0f,
                                       0.0f,
                                       1.0f,
                                       100.0f,
                                       -213.5f,
                                       0.30000001f,
                                       1e-5f,
                                       1e-7f,
                                       123456789.0f,
                                       3.4028235e38f,
                                       1.0e-45f, // the smallest denormal
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::quiet_NaN()};
    for (const float v : values) {
        SCOPED_TRACE(TreeText(v));
        const float rival = SamePlace(v);
        EXPECT_EQ(Written(v), TreeText(v));
        EXPECT_EQ(Written(v), TreeText(v)); // from the kept text
        EXPECT_EQ(Written(rival), TreeText(rival));
        EXPECT_EQ(Written(v), TreeText(v)); // its place was taken: written afresh
    }
}

// The vectors written straight out are the trees' dumps, byte for byte, the unit vector left out where it
// would repeat the vector.
TEST(PlotStateText, VectorsWrittenStraightOutAreTheTreesDumps) {
    const std::vector<engine::Vector3> threes = {{0, 0, 0}, {1, 0, 0}, {3, 4, 0}, {-213.5f, 0.1f, 7}, {0.6f, 0.8f, 0}};
    for (const engine::Vector3& v : threes) {
        for (int round = 0; round < 2; ++round) {
            std::string out;
            PlotStateText::PutVec3(out, v);
            EXPECT_EQ(out, PlotStateText::Vec3(v).dump());
        }
    }
    for (const engine::Vector2& v : std::vector<engine::Vector2>{{0, 0}, {512, 64.25f}, {0.1f, -0.2f}}) {
        std::string out;
        PlotStateText::PutVec2(out, v);
        EXPECT_EQ(out, PlotStateText::Vec2(v).dump());
    }
}

// A record of numbers and flags written straight out is its tree's dump, and a tree put after text already
// in the buffer adds what dump() writes; a tree dump() refuses adds nothing.
struct Flat {
    int count = 0;
    std::int64_t money = 0;
    bool on = false;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("count", s.count);
        v("money", s.money);
        v("on", s.on);
    }
};
struct NoFields {
    template <class S, class V>
    static void Fields(S&, V&) {}
};

TEST(PlotStateText, AFlatRecordWrittenStraightOutIsItsTreesDump) {
    const std::vector<Flat> cases = {{0, 0, false},
                                     {-7, 12, true},
                                     {std::numeric_limits<int>::max(), std::numeric_limits<std::int64_t>::min(), true},
                                     {std::numeric_limits<int>::min(), 3000000000LL, false}};
    for (const Flat& f : cases) {
        std::string out = "head,";
        PlotSaved::PutFlat(out, f);
        EXPECT_EQ(out, "head," + PlotSaved::Write(f).dump());
    }
    std::string none;
    PlotSaved::PutFlat(none, NoFields{});
    EXPECT_EQ(none, PlotSaved::Write(NoFields{}).dump());
}

TEST(PlotStateText, ATreePutIsItsDumpAndARefusedOneAddsNothing) {
    const std::vector<Json> trees = {Json{{"name", "wolf \"b\"\n"}, {"n", 2.5}}, Json::array({1, nullptr, "é"}),
                                     Json::object(), Json("x")};
    for (const Json& j : trees) {
        std::string out = "[";
        PlotStateText::PutJson(out, j);
        EXPECT_EQ(out, "[" + j.dump());
    }
    std::string out = "kept";
    EXPECT_THROW(PlotStateText::PutJson(out, Json{{"bad", "\xff"}}), Json::exception);
    EXPECT_EQ(out, "kept");
    PlotStateText::PutJson(out, Json{{"k", 1}}); // the writer is whole again
    EXPECT_EQ(out, "kept{\"k\":1}");
}

} // namespace
} // namespace Tarvo::StageKernel
