#include "core/json/StageInfoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "support/ScratchDir.h"

using namespace Tarvo::Lib;
using Json = nlohmann::ordered_json;

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const std::string kBase =
    R"({"sData": {"plot": {"coins": {"a": [490, 310], "v": [-1]}, "maxSafeCnt": 5}, "payTable": {"a": [[1]]}}})";

// A stage's folder is the engine-v2 one where its info.json is, else the engine-v1 one where its info.json
// is; neither has it: the engine-v2 folder, where a message says it was looked for.
TEST(StageInfoFile, AStageFolderIsTheOneThatHoldsItsInfo) {
    testsupport::ScratchDir dir{"tarvo-stagedir"};
    const auto make = [&](const char* engine, int sno) {
        const auto folder = dir.path / engine / std::to_string(sno);
        std::filesystem::create_directories(folder);
        Write(folder / "info.json", "{}");
    };
    make("stage_v2", 1300);
    make("stage_v1", 400);
    make("stage_v2", 500);
    make("stage_v1", 500);
    std::filesystem::create_directories(dir.path / "stage_v1" / "600"); // a folder without its info
    struct Case {
        int sno;
        const char* folder;
        bool v1;
    };
    for (const Case& c : {Case{1300, "stage_v2", false}, Case{400, "stage_v1", true}, Case{500, "stage_v2", false},
                          Case{600, "stage_v2", false}, Case{700, "stage_v2", false}}) {
        EXPECT_EQ(StageDataDir(dir.path, c.sno), dir.path / c.folder / std::to_string(c.sno)) << c.sno;
        EXPECT_EQ(IsStageV1(dir.path, c.sno), c.v1) << c.sno;
    }
}

TEST(StageInfoFile, AClassWithoutItsOwnFileGetsTheDocumentAsItStands) {
    testsupport::ScratchDir dir{"tarvo-stageinfo"};
    Write(dir.path / "info.json", kBase + "\n");
    Write(StageInfoClassFile(dir.path, 1), R"({"sData": {"plot": {"maxSafeCnt": 3}}})");
    const auto text = ReadStageInfo(dir.path, 2);
    ASSERT_TRUE(text) << text.error();
    EXPECT_EQ(*text, kBase + "\n");
}

TEST(StageInfoFile, AClassFileIsLaidOverTheDocumentMemberByMember) {
    testsupport::ScratchDir dir{"tarvo-stageinfo"};
    Write(dir.path / "info.json", kBase);
    Write(StageInfoClassFile(dir.path, 1), R"({"sData": {"plot": {"coins": {"a": [4900, 3100]}}}})");
    const auto text = ReadStageInfo(dir.path, 1);
    ASSERT_TRUE(text) << text.error();
    const Json doc = JsonText::Parse(*text);
    EXPECT_EQ(doc["sData"]["plot"]["coins"]["a"], Json::array({4900, 3100}));
    EXPECT_EQ(doc["sData"]["plot"]["coins"]["v"], Json::array({-1}));
    EXPECT_EQ(doc["sData"]["plot"]["maxSafeCnt"], 5);
    EXPECT_EQ(doc["sData"]["payTable"]["a"], JsonText::Parse("[[1]]"));
}

TEST(StageInfoFile, AFileThatCannotBeReadOrParsedIsNamed) {
    testsupport::ScratchDir dir{"tarvo-stageinfo"};
    const auto missing = ReadStageInfo(dir.path, 0);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("info.json"), std::string::npos);
    Write(dir.path / "info.json", kBase);
    Write(StageInfoClassFile(dir.path, 2), "{ not json");
    const auto broken = ReadStageInfo(dir.path, 2);
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.error().find("info.class2.json"), std::string::npos);
}

} // namespace
