#pragma once
// What the stage info validator compares a document's tables with: the stage's reel count and symbol
// rules, whether its scene holds a scatter and a respin part, and the game settings' room classes, bet
// table and booster products. Taken from a live stage scene, or from the shipped rule, scene and game
// data files of a stage.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"

namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::Tool {

struct StageFacts {
    int reelCount = 0;                     // R
    int roomClassCount = 0;                // C
    std::vector<std::vector<int>> betRate; // K rows, one per room class
    int boosterProducts = 0;               // P
    bool hasScatter = false;               // the scene holds a scatter part
    int scatterPayType = 0;                // FSCount 0, FSMulti 1, Bonus 2, Select 3
    std::optional<int> respinType;         // Lock 0, Spin3 1; none without a respin part
    int scatterId = -1, bonusId = -1;      // -1: none
    std::vector<int> wildId;

    // The stage scene in play: its data hub, its scatter and respin parts, and the game settings.
    [[nodiscard]] static StageFacts FromScene(const Lib::GlobalData& gd, const StageScene_v2::StageSceneData& sd);
    // The game settings' part from the game data document (its "opt" and "sPackBuy2" groups).
    static void ReadGameData(const std::string& gameDataText, StageFacts& facts);
    // A shipped stage: data/stage_v2/<n>/rules.json, its bundle's scene and data/game_data.json.
    [[nodiscard]] static engine::Result<StageFacts> FromShipped(const std::filesystem::path& dataDir, int stage);
};

} // namespace Tarvo::Tool
