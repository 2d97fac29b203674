#pragma once
// The screen asset setters of the stage screens (engine v1 and v2), the lobby and the pictures shared
// by every screen. The stage setters also hold the description of their screen's layout.

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "stage_v2/data/StageParts.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "tools/screen/ScreenAssetSetter.h"
#include "tools/screen/ScreenTypes.h"

namespace engine {
class Image;
class Transform;
} // namespace engine
namespace Tarvo::StageScene_v2 {
class SpinBar;
class StageSceneInit;
} // namespace Tarvo::StageScene_v2
namespace Tarvo::LobbyScene {
class LobbyManager;
}

namespace Tarvo::Tool {

// The layout values both stage setters hold.
struct StageScreenLayout {
    int sNo = 0, stageSel = 0, chipSel = 0; // langSel and bStepOne are the setter's own
    std::string sStageNo;                   // empty at first
    engine::Vector2 autoPosition, spinPosition, infoPosition, totalbetPosition, jackpotPosition;
    engine::Ref<engine::Image> spinButton, autoButton;
    SpinbarType spinbarType = SpinbarType::Color;
    TotalbetType totalbetType = TotalbetType::FrameMove;
    JackpotgaugeType jackpotgaugeType = JackpotgaugeType::Fill;
    float totalFontSize = 0, autoFontSize = 0;
    engine::Vector3 reelPosition, plotPosition;
    PlotPositionType plotPositionType = PlotPositionType::Left;
    int reelCount = 5, slotCount = 3, reelInterval = 0, verticalDiff = 0, top = 1, bottom = 1;
    std::vector<int> wildId;
    int selectCnt = 5, socialCnt = 0, st = 0;
    // Filled by Init.
    engine::Ref<engine::Image> infoButton, totalBet;
    engine::Ref<engine::Transform> jackpotTrans, autoTrans, spinTrans;
};

// The stage folders: "그래픽/build/stage/<sStageNo>/" on the share, "Assets/Game/<sStageNo>/" in the project.
class StageScreenSetter : public ScreenAssetSetter, public StageScreenLayout {
protected:
    [[nodiscard]] std::string SourceFolder() const override;
    [[nodiscard]] std::string DestFolder() const override;
    [[nodiscard]] bool FoldersValid() const override;
};

// An engine-v1 stage screen.
class SetScreen : public StageScreenSetter {
public:
    enum class BonusSelectType : int { Select = 0, Fail = 1, VS = 2, BigBonus = 3, Pair = 4 };
    enum class BonusResultType : int { Coin = 0, Multi = 1, OX = 2, Count = 3, BigBonus = 4 };
    std::vector<BonusData<BonusSelectType, BonusResultType>> bonusData;
    int genType = 0, hitType = 0; // the engine-v1 set-up's kinds

    // The engine-v1 stage scene is not part of this build: Init says so and fills nothing.
    void Init() override;
};

// An engine-v2 stage screen.
class SetScreen_v2 : public StageScreenSetter {
public:
    enum class BonusSelectType : int { Select = 0, Select_Win = 1, Fail = 2, VS = 3, BigBonus = 4, Time = 5 };
    enum class BonusResultType : int { Coin = 0, Multi = 1, Grade = 2, Win = 3, OX = 4, Count = 5, BigBonus = 6 };
    std::vector<BonusData<BonusSelectType, BonusResultType>> bonusData;
    StageScene_v2::Play::EnumActorGen genType = StageScene_v2::Play::EnumActorGen::None;
    StageScene_v2::EnumActorHit hitType = StageScene_v2::EnumActorHit::None;
    engine::Ref<StageScene_v2::SpinBar> spinbar;
    engine::Ref<StageScene_v2::StageSceneInit> stageSceneInit;

    // From the stage scene in play: its symbol rules, set-up kinds and spin bar parts.
    void Init() override;
};

// The lobby: "그래픽/build/lobby/" and "Assets/lobby/".
class SetScreen_Lobby : public ScreenAssetSetter {
public:
    engine::Ref<LobbyScene::LobbyManager> lobbymanager;
    void Init() override;

protected:
    [[nodiscard]] std::string SourceFolder() const override { return "그래픽/build/lobby/"; }
    [[nodiscard]] std::string DestFolder() const override { return "Assets/lobby/"; }
};

// Pictures every screen shares: "그래픽/build/common/" and "Assets/common/".
class SetScreen_Common : public ScreenAssetSetter {
protected:
    [[nodiscard]] std::string SourceFolder() const override { return "그래픽/build/common/"; }
    [[nodiscard]] std::string DestFolder() const override { return "Assets/common/"; }
};

} // namespace Tarvo::Tool
