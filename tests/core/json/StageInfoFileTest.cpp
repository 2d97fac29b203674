#include "core/json/StageInfoFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ScratchDir.h"

using namespace Tarvo::Lib;
using Json = nlohmann::ordered_json;

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const std::string kBase =
    R"({"sData": {"plot": {"coins": {"a": [490, 310], "v": [-1]}, "maxSafeCnt": 5}, "payTable": {"a": [[1]]}}})";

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
    const Json doc = Json::parse(*text);
    EXPECT_EQ(doc["sData"]["plot"]["coins"]["a"], Json::array({4900, 3100}));
    EXPECT_EQ(doc["sData"]["plot"]["coins"]["v"], Json::array({-1}));
    EXPECT_EQ(doc["sData"]["plot"]["maxSafeCnt"], 5);
    EXPECT_EQ(doc["sData"]["payTable"]["a"], Json::parse("[[1]]"));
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
