#pragma once
// A stage info document as the data folder ships it: one `info.json` for the stage, and for a room class
// whose tuning differs an `info.class<k>.json` whose members are laid over it as a JSON merge patch
// (objects merge member by member, any other value replaces, null removes), since the game web server
// delivers a stage's document for the room class the player picked.

#include <filesystem>
#include <string>

#include "engine/base/Result.h"

namespace Tarvo::Lib {

// The folder of a stage's rules and info in the data folder: stage_v2/<n> for an engine-v2 stage,
// stage_v1/<n> for an engine-v1 one (the one whose info.json is there); stage_v2/<n> when neither has it,
// so that a message names where the document was looked for first.
[[nodiscard]] std::filesystem::path StageDataDir(const std::filesystem::path& dataDir, int sno);

// Whether the stage's folder is the engine-v1 one.
[[nodiscard]] bool IsStageV1(const std::filesystem::path& dataDir, int sno);

// The patch of room class k beside a stage's document.
[[nodiscard]] std::filesystem::path StageInfoClassFile(const std::filesystem::path& stageDir, int roomClass);

// The document's text for the room class: `info.json` as it stands when the room class has no patch,
// else the merged document. The error names the file that cannot be read or does not parse.
[[nodiscard]] engine::Result<std::string> ReadStageInfo(const std::filesystem::path& stageDir, int roomClass);

} // namespace Tarvo::Lib
