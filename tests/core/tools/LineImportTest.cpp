#include "core/tools/LineImport.h"

#include "core/tools/IPaylineStage.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

// A stage standing in for the engine-v1 data hub.
class FakeStage : public IPaylineStage {
public:
    int GameId() const override { return 400; }
    std::vector<std::vector<int>>& PaylineTable() override { return lineNS; }
    std::vector<std::vector<int>> lineNS;
};

const char* kLineFile = R"({
  "slotWidth": 200, "slotHeight": 180, "lineWidth": 6.5,
  "lines": [
    {"positions": [{"x": -400, "y": 0}, {"x": 400, "y": 0}], "color": {"x": 1, "y": 0, "z": 0, "w": 1}},
    {"positions": [{"x": -400, "y": 180}, {"x": 400, "y": 180}], "color": {"x": 0, "y": 1, "z": 0, "w": 1}},
    {"positions": [{"x": -400, "y": 180}, {"x": 0, "y": -180}, {"x": 400, "y": 180}],
     "color": {"x": 0, "y": 0, "z": 1, "w": 0.5}}
  ]
})";

TEST(LinesData, ReadsTheLineFileWithDefaults) {
    auto data = LinesData::Parse(kLineFile);
    ASSERT_TRUE(data.has_value());
    EXPECT_FLOAT_EQ(data->slotWidth, 200);
    EXPECT_FLOAT_EQ(data->lineWidth, 6.5f);
    ASSERT_EQ(data->lines.size(), 3u);
    EXPECT_EQ(data->lines[2].positions.size(), 3u);
    EXPECT_EQ(data->lines[2].color, engine::Color(0, 0, 1, 0.5f));

    auto empty = LinesData::Parse(R"({"lines":[{}]})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_FLOAT_EQ(empty->slotHeight, 0);
    EXPECT_TRUE(empty->lines[0].positions.empty());
    EXPECT_EQ(empty->lines[0].color, engine::Color(0, 0, 0, 0));

    const nlohmann::ordered_json back = *data;
    EXPECT_EQ(back.dump().substr(0, 53), R"({"slotWidth":200.0,"slotHeight":180.0,"lineWidth":6.5)");

    engine::LogCapture log;
    EXPECT_FALSE(LinesData::Parse("[1,2]").has_value());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "line file"));
}

TEST(LineImport, DrawsEveryLineUnderOneHolder) {
    LineImport import;
    import.lineDataJson = kLineFile;
    import.lineMaterial = "LineMat";
    import.sortingLayer = "Effect";
    import.sortingOrder = 7;
    std::vector<DrawnLine> received;
    import.control = [&](const std::vector<DrawnLine>& lines) { received = lines; };

    ASSERT_TRUE(import.SetLine());
    ASSERT_EQ(received.size(), 3u);
    const std::vector<std::string> names = {"Line0", "Line1", "Line2"};
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(received[i].name, names[i]);
        EXPECT_EQ(received[i].material, "LineMat");
        EXPECT_FLOAT_EQ(received[i].width, 6.5f);
        EXPECT_EQ(received[i].sortingLayer, "Effect");
        EXPECT_EQ(received[i].sortingOrder, 7);
        EXPECT_FALSE(received[i].useWorldSpace);
    }
    EXPECT_EQ(received[2].startColor, engine::Color(0, 0, 1, 0.5f));
    EXPECT_EQ(received[2].endColor, received[2].startColor);
    const std::vector<engine::Vector3> corners = {{-400, 180, 0}, {0, -180, 0}, {400, 180, 0}};
    EXPECT_EQ(received[2].positions, corners);
    ASSERT_TRUE(import.normalParent.has_value());
    EXPECT_EQ(import.normalParent->name, "normal");
    EXPECT_EQ(import.normalParent->children.size(), 3u);

    // Drawing again adds a second set under the same holder; the list holds only the new set.
    ASSERT_TRUE(import.SetLine());
    EXPECT_EQ(import.normalParent->children.size(), 6u);
    EXPECT_EQ(import.lines.size(), 3u);
    EXPECT_EQ(received.size(), 3u);
}

TEST(LineImport, InvalidLineIdDrawsNothing) {
    LineImport import;
    import.lineDataJson = kLineFile;
    ASSERT_TRUE(import.SetLine());
    engine::LogCapture log;
    for (int id : {-1, 3, 99}) import.SetLine(id);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "invalid line id 3"));
    EXPECT_EQ(import.lines.size(), 3u);
}

TEST(LineImport, LoadsThePaylineTableIntoTheStage) {
    FakeStage stage;
    IPaylineStage::SetFinder([&] { return &stage; });
    LineImport import;
    import.type = LineImportType::LineRule;
    import.lineDataJson = R"({"lines":[[1,1,1,1,1],[0,0,0,0,0],[2,2,2,2,2],[0,1,2,1,0]]})";
    import.lineCount = 3;
    ASSERT_TRUE(import.SetLine());
    const std::vector<std::vector<int>> expected = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}};
    EXPECT_EQ(stage.lineNS, expected);

    struct Bad {
        const char* text;
        int count;
    };
    const std::vector<Bad> bad = {
        {R"({"lines":[[1,1,1]]})", 2}, {R"({"rows":[[1]]})", 1}, {R"({"lines":[[1,"x"]]})", 1}, {"nope", 1},
    };
    for (const Bad& b : bad) {
        engine::LogCapture log;
        import.lineDataJson = b.text;
        import.lineCount = b.count;
        EXPECT_FALSE(import.SetLine()) << b.text;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << b.text;
        EXPECT_EQ(stage.lineNS, expected) << b.text; // the stage's table is left as it was
    }

    IPaylineStage::SetFinder(nullptr);
    engine::LogCapture log;
    import.lineDataJson = R"({"lines":[[1]]})";
    import.lineCount = 1;
    EXPECT_FALSE(import.SetLine());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no stage is running"));
}

} // namespace
} // namespace Tarvo::Lib
