#include "core/tools/LineExport.h"

#include "core/json/JsonText.h"
#include "core/tools/IPaylineStage.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Tarvo::Lib {
namespace {

namespace fs = std::filesystem;

class Stage400 : public engine::Component, public IPaylineStage {
public:
    int GameId() const override { return 400; }
    std::vector<std::vector<int>>& PaylineTable() override { return lineNS; }
    // The 25 paylines of a five-reel, three-row stage, as rows per reel.
    std::vector<std::vector<int>> lineNS = {
        {1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2},
        {0, 0, 1, 2, 2}, {2, 2, 1, 0, 0}, {1, 0, 1, 2, 1}, {1, 2, 1, 0, 1}, {0, 1, 1, 1, 0},
        {2, 1, 1, 1, 2}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}, {0, 1, 0, 1, 0}, {2, 1, 2, 1, 2},
        {1, 1, 0, 1, 1}, {1, 1, 2, 1, 1}, {0, 0, 2, 0, 0}, {2, 2, 0, 2, 2}, {0, 2, 2, 2, 0},
        {2, 0, 0, 0, 2}, {1, 0, 2, 0, 1}, {1, 2, 0, 2, 1}, {0, 2, 0, 2, 0}, {2, 0, 2, 0, 2},
    };
};

class LineExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tarvo-lineexport-XXXXXX";
        dir_ = mkdtemp(tmpl);
        engine::Settings::Set("data_dir", dir_.string());
        stage_ = engine::GameObject::Create("Stage")->AddComponent<Stage400>();
        IPaylineStage::SetFinder([this] { return stage_; });
    }
    void TearDown() override {
        IPaylineStage::SetFinder(nullptr);
        engine::Settings::Clear("data_dir");
        fs::remove_all(dir_);
    }
    engine::Engine e;
    fs::path dir_;
    Stage400* stage_ = nullptr;

    LineExport* MakeTool() { return engine::GameObject::Create("Tool")->AddComponent<LineExport>(); }
};

TEST_F(LineExportTest, WritesTheTableNamedByStageAndLineCount) {
    fs::create_directory(dir_ / "_ExportData");
    std::ofstream(dir_ / "_ExportData" / "400_25line.json") << "older";
    LineExport& exporter = *MakeTool();
    EXPECT_EQ(exporter.sData.get(), stage_); // taken when the tool comes up
    ASSERT_TRUE(exporter.Init());
    engine::LogCapture log;
    ASSERT_TRUE(exporter.Export());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Game 400 Export Complete : 25 lines"));

    std::ifstream in(dir_ / "_ExportData" / "400_25line.json");
    std::stringstream text;
    text << in.rdbuf();
    auto back = JsonText::Parse(text.str());
    EXPECT_EQ(back.get<std::vector<std::vector<int>>>(), stage_->lineNS);
    EXPECT_EQ(text.str().substr(0, 26), "[[1,1,1,1,1],[0,0,0,0,0],[");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "_ExportData"), fs::directory_iterator()), 1);
}

// Until a stage runs, the tool holds none; once one runs, Init (or the export itself) takes it.
TEST_F(LineExportTest, TakesTheStageOnceOneRuns) {
    fs::create_directory(dir_ / "_ExportData");
    IPaylineStage::SetFinder(nullptr);
    LineExport& exporter = *MakeTool();
    EXPECT_FALSE(exporter.sData);
    IPaylineStage::SetFinder([this] { return stage_; });
    EXPECT_TRUE(exporter.Export());
    EXPECT_EQ(exporter.sData.get(), stage_);
    EXPECT_TRUE(fs::exists(dir_ / "_ExportData" / "400_25line.json"));
    e.Destroy(stage_->gameObject()); // the stage goes: the handle reads empty
    IPaylineStage::SetFinder(nullptr);
    engine::LogCapture log;
    EXPECT_FALSE(exporter.Export());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no stage is running"));
}

TEST_F(LineExportTest, NeedsTheFolderAndAStage) {
    LineExport& exporter = *MakeTool();
    {
        engine::LogCapture log;
        EXPECT_FALSE(exporter.Export());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "folder missing"));
    }
    EXPECT_FALSE(fs::exists(dir_ / "_ExportData"));
    IPaylineStage::SetFinder(nullptr);
    LineExport& unbound = *MakeTool();
    EXPECT_FALSE(unbound.Init());
    engine::LogCapture log;
    EXPECT_FALSE(unbound.Export());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no stage is running"));
}

} // namespace
} // namespace Tarvo::Lib
