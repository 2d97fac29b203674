#include "stage_kernel/plots/PlotSavedState.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "stage_kernel/plots/PlotData.h"

namespace Tarvo::StageKernel {
namespace {

struct Cell : engine::Component {};
struct Game : engine::Component {};
using Row = PlotData<Cell, Game>;
using Json = nlohmann::ordered_json;
using PlotSavedState::ExtraRows;

class PlotSavedStateTest : public ::testing::Test {
protected:
    // Row 0 with a mover, row 1 with a gauge, row 2 with neither.
    PlotSavedStateTest() {
        rows.resize(3);
        rows[0].moveTrans = engine::GameObject::Create("mover")->transform();
        rows[1].gauge = engine::GameObject::Create("gauge")->AddComponent<engine::SpriteRenderer>();
    }
    static std::string Entry(const std::string& body) { return "{" + body + "}"; }
    static std::string Text(const std::vector<std::string>& entries,
                            const std::string& tail = R"("bonusLevel":1,"isBonus":false)") {
        std::string list;
        for (std::size_t i = 0; i < entries.size(); ++i) list += (i ? "," : "") + entries[i];
        return R"({"plotData":[)" + list + "]," + tail + "}";
    }
    engine::Engine e;
    std::vector<Row> rows;
};

const std::string kMover = R"({"currentpos":{"x":0.5,"y":1,"z":0},"currentcoin":3,"isbonus":true})";
const std::string kGauge = R"({"currentcoin":0,"gaugeval":{"x":0.25,"y":0.5},"isbonus":false,"gaugecurrent":4})";
const std::string kPlain = R"({"currentcoin":0,"isbonus":false})";

TEST_F(PlotSavedStateTest, ASavedTextIsReadThroughItsFieldList) {
    const SavedPlot s = PlotSavedState::Read(
        Text({kMover, kGauge, kPlain}, R"("bonusLevel":2,"isBonus":true,"spincount":7,"custom":{"a":[1]})"), rows,
        ExtraRows::Refuse);
    ASSERT_EQ(s.plotData.size(), 3u);
    ASSERT_TRUE(s.plotData[0].currentpos);
    EXPECT_EQ(s.plotData[0].currentpos->Vector().x, 0.5f);
    EXPECT_EQ(s.plotData[0].currentcoin, 3);
    EXPECT_TRUE(s.plotData[0].isbonus);
    EXPECT_FALSE(s.plotData[0].gaugeval);
    ASSERT_TRUE(s.plotData[1].gaugeval);
    EXPECT_EQ(s.plotData[1].gaugeval->Vector().x, 0.25f);
    EXPECT_EQ(s.plotData[1].gaugecurrent, 4);
    EXPECT_FALSE(s.plotData[1].midAction);
    EXPECT_EQ(s.bonusLevel, 2);
    EXPECT_TRUE(s.isBonus);
    EXPECT_EQ(s.spincount, 7);
    EXPECT_EQ(s.custom, (Json{{"a", {1}}}));
}

// Every refusal names what it found; the same rule for every key of the list.
TEST_F(PlotSavedStateTest, ATextBreakingTheRuleIsRefusedWithTheKey) {
    const std::pair<std::string, std::string> cases[] = {
        {"{not json", "parse"},
        {"[1]", "not an object"},
        {R"({"bonusLevel":0,"isBonus":false})", "\"plotData\""},
        {Text({kMover}, R"("isBonus":false)"), "\"bonusLevel\""},
        {Text({kMover}, R"("bonusLevel":1.5,"isBonus":false)"), "\"bonusLevel\" is not an integer"},
        {Text({kMover}, R"("bonusLevel":1,"isBonus":1)"), "\"isBonus\" is not a boolean"},
        {Text({R"({"currentcoin":3,"isbonus":true})"}), "\"currentpos\""},
        {Text({R"({"currentpos":{"y":1,"z":0},"currentcoin":3,"isbonus":true})"}), "\"x\""},
        {Text({R"({"currentpos":{"x":"0","y":1,"z":0},"currentcoin":3,"isbonus":true})"}), "\"x\" is not a number"},
        {Text({kMover, R"({"currentcoin":0,"isbonus":false})"}), "\"gaugeval\""},
        {Text({kMover, kGauge, R"({"currentcoin":"5","isbonus":false})"}), "\"currentcoin\" is not an integer"},
        {Text({kMover, kGauge, R"({"currentcoin":0,"isbonus":false,"waiting":0})"}), "\"waiting\" is not a boolean"},
        {Text({kMover, R"(7)"}), "entry 1 is not an object"},
        {Text({kMover}, R"("bonusLevel":1,"isBonus":false,"spincount":"x")"), "\"spincount\""},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        try {
            (void)PlotSavedState::Read(text, rows, ExtraRows::Refuse);
            ADD_FAILURE() << "taken";
        } catch (const PlotStateText::Fail& f) {
            EXPECT_NE(f.message.find(reason), std::string::npos) << f.message;
        }
    }
}

// A saved list longer than the scene's rows: one engine refuses it, the other reads the rows it has and
// leaves the rest unread, whatever they hold.
TEST_F(PlotSavedStateTest, SavedRowsPastTheScenesAreRefusedOrLeftUnread) {
    const std::string four = Text({kMover, kGauge, kPlain, "\"anything\""});
    EXPECT_THROW((void)PlotSavedState::Read(four, rows, ExtraRows::Refuse), PlotStateText::Fail);
    const SavedPlot s = PlotSavedState::Read(four, rows, ExtraRows::Leave);
    EXPECT_EQ(s.plotData.size(), 3u);
    // Exactly as many rows as the scene's, and fewer, are read under both.
    for (ExtraRows extra : {ExtraRows::Refuse, ExtraRows::Leave}) {
        EXPECT_EQ(PlotSavedState::Read(Text({kMover, kGauge, kPlain}), rows, extra).plotData.size(), 3u);
        EXPECT_EQ(PlotSavedState::Read(Text({kMover}), rows, extra).plotData.size(), 1u);
    }
}

TEST_F(PlotSavedStateTest, WritingLeavesOutAbsentKeysAndReadsBackTheSame) {
    SavedPlot s;
    SavedPlotRow& r = s.plotData.emplace_back();
    r.currentpos.emplace(engine::Vector3{0.1f, 0, 0});
    r.currentcoin = 2;
    r.gaugeval.emplace(engine::Vector2{0.4f, 0.5f});
    r.isbonus = true;
    s.bonusLevel = 1;
    const Json j = PlotSavedState::Write(s);
    EXPECT_EQ(
        j.dump(),
        R"({"plotData":[{"currentpos":{"x":0.1,"y":0.0,"z":0.0},"currentcoin":2,"gaugeval":{"x":0.4,"y":0.5},"isbonus":true}],"bonusLevel":1,"isBonus":false})");
    const SavedPlot back = PlotSavedState::Read(j.dump(), rows, ExtraRows::Refuse);
    EXPECT_EQ(back.plotData[0].currentpos->Vector().x, 0.1f);
    EXPECT_EQ(back.plotData[0].gaugeval->Vector().x, 0.4f);
    EXPECT_FALSE(back.custom);
}

} // namespace
} // namespace Tarvo::StageKernel
