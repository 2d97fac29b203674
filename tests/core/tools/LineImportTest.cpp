#include "core/tools/LineImport.h"

#include "core/CoreComponents.h"
#include "core/tools/IPaylineStage.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarvo::Lib {
namespace {

// A stage standing in for the engine-v1 data hub.
class FakeStage : public engine::Component, public IPaylineStage {
public:
    int GameId() const override { return 400; }
    std::vector<std::vector<int>>& PaylineTable() override { return lineNS; }
    std::vector<std::vector<int>> lineNS;
};

// The engine-v1 payline display, as far as the tool hands it lines.
class FakeControl : public engine::Component, public ILineControl {
public:
    void SetLines(std::vector<engine::Ref<engine::LineRenderer>> l) override {
        received = std::move(l);
        ++calls;
    }
    std::vector<engine::Ref<engine::LineRenderer>> received;
    int calls = 0;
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

class LineImportTest : public ::testing::Test {
protected:
    engine::Engine e;
    LineImport* MakeTool() {
        auto* go = engine::GameObject::Create("Tool");
        auto* tool = go->AddComponent<LineImport>();
        tool->lineDataJson = kLineFile;
        return tool;
    }
};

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

TEST_F(LineImportTest, DrawsEveryLineAsALineRendererUnderOneHolder) {
    LineImport* tool = MakeTool();
    tool->lineMaterial.name = "LineMat";
    tool->sortingLayer = "Effect";
    tool->sortingOrder = 7;
    auto* control = engine::GameObject::Create("Lines")->AddComponent<FakeControl>();
    tool->control = engine::Ref<ILineControl>(control);

    ASSERT_TRUE(tool->SetLine());
    ASSERT_EQ(control->received.size(), 3u);
    engine::GameObject* holder = tool->gameObject()->FindChild("normal");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(tool->normalParent.get(), holder);
    EXPECT_EQ(holder->childCount(), 3);
    EXPECT_EQ(holder->transform()->localScale(), engine::Vector3::one());
    for (int i = 0; i < 3; ++i) {
        engine::LineRenderer* line = control->received[static_cast<size_t>(i)].get();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->gameObject()->name(), "Line" + std::to_string(i));
        EXPECT_EQ(line->gameObject()->parent(), holder);
        EXPECT_EQ(line->sharedMaterial().name, "LineMat");
        EXPECT_FLOAT_EQ(line->startWidth, 6.5f);
        EXPECT_FLOAT_EQ(line->endWidth, 6.5f);
        EXPECT_EQ(line->sortingLayerName(), "Effect");
        EXPECT_EQ(line->sortingOrder, 7);
        EXPECT_FALSE(line->useWorldSpace);
        EXPECT_EQ(line->transform()->localPosition(), engine::Vector3(0, 0, 0));
    }
    engine::LineRenderer* third = control->received[2].get();
    EXPECT_EQ(third->startColor, engine::Color(0, 0, 1, 0.5f));
    EXPECT_EQ(third->endColor, third->startColor);
    const std::vector<engine::Vector3> corners = {{-400, 180, 0}, {0, -180, 0}, {400, 180, 0}};
    EXPECT_EQ(third->positions(), corners);

    // Drawing again adds a second set under the same holder; the list holds only the new set.
    ASSERT_TRUE(tool->SetLine());
    EXPECT_EQ(holder->childCount(), 6);
    EXPECT_EQ(tool->lines.size(), 3u);
    EXPECT_EQ(control->received.size(), 3u);
    EXPECT_EQ(control->calls, 2);
    EXPECT_EQ(control->received[0].get()->gameObject(), holder->GetChild(3));
}

TEST_F(LineImportTest, RootTakesTheHolderAndInvalidIdsDrawNothing) {
    LineImport* tool = MakeTool();
    auto* root = engine::GameObject::Create("Reels");
    tool->root = engine::Ref<engine::Transform>(root->transform());
    ASSERT_TRUE(tool->SetLine()); // no control bound: the lines are only drawn
    EXPECT_NE(root->FindChild("normal/Line2"), nullptr);
    EXPECT_EQ(tool->gameObject()->FindChild("normal"), nullptr);
    engine::LogCapture log;
    for (int id : {-1, 3, 99}) tool->SetLine(id);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "invalid line id 3"));
    EXPECT_EQ(tool->lines.size(), 3u);
    EXPECT_EQ(root->FindChild("normal")->childCount(), 3);
}

TEST_F(LineImportTest, LoadsThePaylineTableIntoTheStage) {
    auto* stage = engine::GameObject::Create("Stage")->AddComponent<FakeStage>();
    IPaylineStage::SetFinder([stage] { return stage; });
    LineImport* tool = MakeTool();
    tool->type = LineImportType::LineRule;
    tool->lineDataJson = R"({"lines":[[1,1,1,1,1],[0,0,0,0,0],[2,2,2,2,2],[0,1,2,1,0]]})";
    tool->lineCount = 3;
    ASSERT_TRUE(tool->SetLine());
    const std::vector<std::vector<int>> expected = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}};
    EXPECT_EQ(stage->lineNS, expected);

    struct Bad {
        const char* text;
        int count;
    };
    const std::vector<Bad> bad = {
        {R"({"lines":[[1,1,1]]})", 2},
        {R"({"rows":[[1]]})", 1},
        {R"({"lines":[[1,"x"]]})", 1},
        {"nope", 1},
    };
    for (const Bad& b : bad) {
        engine::LogCapture log;
        tool->lineDataJson = b.text;
        tool->lineCount = b.count;
        EXPECT_FALSE(tool->SetLine()) << b.text;
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << b.text;
        EXPECT_EQ(stage->lineNS, expected) << b.text; // the stage's table is left as it was
    }

    IPaylineStage::SetFinder(nullptr);
    engine::LogCapture log;
    tool->lineDataJson = R"({"lines":[[1]]})";
    tool->lineCount = 1;
    EXPECT_FALSE(tool->SetLine());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no stage is running"));
}

// Registered, so a stage scene can hold the tool with its settings and bind a control to it.
TEST_F(LineImportTest, ASceneHoldsTheToolAndItsControlCallsIt) {
    RegisterCoreComponents();
    engine::ComponentRegistry::Global().Register<FakeControl>("FakeLineControl");
    nlohmann::ordered_json scene = {
        {"name", "Stage400"},
        {"children",
         {{{"name", "LineControl"}, {"components", {{{"type", "FakeLineControl"}}}}},
          {{"name", "Reels"}},
          {{"name", "Tool"},
           {"components",
            {{{"type", "LineImport"},
              {"fields",
               {{"type", 0},
                {"lineDataJson", kLineFile},
                {"control", {{"ref", "Stage400/LineControl"}, {"component", "FakeLineControl"}}},
                {"lineMaterial", {{"name", "LineMat"}, {"shader", "Sprites/Default"}, {"color", {1, 1, 1, 1}}}},
                {"sortingLayer", "Effect"},
                {"sortingOrder", 3},
                {"root", {{"ref", "Stage400/Reels"}, {"component", "Transform"}}}}}}}}}}}};
    auto made = engine::SceneLoader::InstantiateText(scene.dump(), "stage400", nullptr);
    ASSERT_TRUE(made) << made.error();
    engine::GameObject* stage = made.value();
    stage->FindChild("Tool")->SendMessage("SetLine");
    auto* control = stage->FindChild("LineControl")->GetComponent<FakeControl>();
    ASSERT_EQ(control->received.size(), 3u);
    EXPECT_EQ(control->received[1].get()->gameObject(), stage->FindChild("Reels/normal/Line1"));
    EXPECT_EQ(control->received[1].get()->sortingOrder, 3);
    EXPECT_EQ(control->received[1].get()->sharedMaterial().name, "LineMat");

    auto* tool = stage->FindChild("Tool")->GetComponent<LineImport>();
    EXPECT_TRUE(engine::ComponentRegistry::Global().Invoke(*tool, "SetLine", nullptr));
    EXPECT_EQ(stage->FindChild("Reels/normal")->childCount(), 6);
}

} // namespace
} // namespace Tarvo::Lib
