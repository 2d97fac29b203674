#include "core/json/StageInfoFile.h"
#include "core/json/JsonText.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace Tarvo::Lib {

namespace {

engine::Result<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return engine::Error{"cannot read " + path.string()};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return engine::Error{"cannot read " + path.string()};
    return text.str();
}

} // namespace

std::filesystem::path StageDataDir(const std::filesystem::path& dataDir, int sno) {
    const std::string n = std::to_string(sno);
    std::error_code ec;
    for (const char* engine : {"stage_v2", "stage_v1"})
        if (std::filesystem::is_regular_file(dataDir / engine / n / "info.json", ec)) return dataDir / engine / n;
    return dataDir / "stage_v2" / n;
}

bool IsStageV1(const std::filesystem::path& dataDir, int sno) {
    return StageDataDir(dataDir, sno).parent_path().filename() == "stage_v1";
}

std::filesystem::path StageInfoClassFile(const std::filesystem::path& stageDir, int roomClass) {
    return stageDir / ("info.class" + std::to_string(roomClass) + ".json");
}

engine::Result<std::string> ReadStageInfo(const std::filesystem::path& stageDir, int roomClass) {
    const std::filesystem::path basePath = stageDir / "info.json";
    auto base = ReadWhole(basePath);
    if (!base) return base;
    const std::filesystem::path patchPath = StageInfoClassFile(stageDir, roomClass);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(patchPath, ec)) return base;
    auto patchText = ReadWhole(patchPath);
    if (!patchText) return patchText;
    using Json = nlohmann::ordered_json;
    Json doc = JsonText::ParseOrDiscarded(*base);
    if (!doc.is_object()) return engine::Error{basePath.string() + ": not a JSON object"};
    const Json patch = JsonText::ParseOrDiscarded(*patchText);
    if (!patch.is_object()) return engine::Error{patchPath.string() + ": not a JSON object"};
    doc.merge_patch(patch);
    return doc.dump();
}

} // namespace Tarvo::Lib
