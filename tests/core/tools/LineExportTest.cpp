#include "core/tools/LineExport.h"

#include "core/tools/IPaylineStage.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Tarvo::Lib {
namespace {

namespace fs = std::filesystem;

class Stage400 : public IPaylineStage {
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
        IPaylineStage::SetFinder([this] { return &stage_; });
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    Stage400 stage_;
};

TEST_F(LineExportTest, WritesTheTableNamedByStageAndLineCount) {
    fs::create_directory(dir_ / "_ExportData");
    std::ofstream(dir_ / "_ExportData" / "400_25line.json") << "older";
    LineExport exporter;
    ASSERT_TRUE(exporter.Init());
    engine::LogCapture log;
    ASSERT_TRUE(exporter.Export());
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Game 400 Export Complete : 25 lines"));

    std::ifstream in(dir_ / "_ExportData" / "400_25line.json");
    std::stringstream text;
    text << in.rdbuf();
    auto back = nlohmann::ordered_json::parse(text.str());
    EXPECT_EQ(back.get<std::vector<std::vector<int>>>(), stage_.lineNS);
    EXPECT_EQ(text.str().substr(0, 26), "[[1,1,1,1,1],[0,0,0,0,0],[");
    EXPECT_FALSE(fs::exists(dir_ / "_ExportData" / "400_25line.json.tmp"));
}

TEST_F(LineExportTest, NeedsTheFolderAndAStage) {
    LineExport exporter;
    {
        engine::LogCapture log;
        EXPECT_FALSE(exporter.Export());
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "folder missing"));
    }
    EXPECT_FALSE(fs::exists(dir_ / "_ExportData"));
    IPaylineStage::SetFinder(nullptr);
    EXPECT_FALSE(exporter.Init());
    engine::LogCapture log;
    EXPECT_FALSE(exporter.Export());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "no stage is running"));
}

} // namespace
} // namespace Tarvo::Lib
