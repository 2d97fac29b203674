#pragma once
// One headless stage session, as the game runs it once the player picked a stage: the global store,
// the in-app server with the local game data copy, a new player, and the stage's scene from its asset
// bundle. A spin is a tap on the spin button; the frames run at the engine's fixed step until the spin
// cycle ends (the reels stopped, the wins counted and the spin bar ready again).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/object/Engine.h"

namespace Tarvo::StageScene_v2 {

class StageSceneData;

struct SpinReport {
    std::vector<std::vector<int>> window; // per reel, the visible rows from the top
    std::int64_t stake = 0;
    std::int64_t win = 0;
    std::int64_t coins = 0; // after the spin
    std::vector<int> acts;  // acts sent on the bus during the spin
    std::string savedState; // the room class's saved stage state after the spin
    int frames = 0;
};

struct StageSessionOptions {
    std::string dataDir; // game_data.json, stage_v2/<sno>/info.json, bundles/stage_<sno>.zip
    std::string homeDir; // the preferences file and the persistent data folder
    std::int32_t seed = 1;
    int stage = 100;
    int roomClass = 0;
};

class StageSession {
public:
    explicit StageSession(StageSessionOptions options);
    ~StageSession();
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    // Sets up the store, the server and the player, then loads the stage; the error names what failed.
    engine::Result<void> Enter();
    // One spin by a tap on the spin button.
    engine::Result<SpinReport> Spin(int maxFrames = 60 * 60);
    // Auto play: a tap on the auto button, then spins until `spins` cycles ended.
    engine::Result<std::vector<SpinReport>> Auto(int spins, int maxFramesPerSpin = 60 * 60);

    [[nodiscard]] std::int64_t Coins() const;
    [[nodiscard]] StageSceneData* Hub() const;
    [[nodiscard]] engine::Engine& Engine() { return *engine_; }
    // Acts sent on the bus since the session entered.
    [[nodiscard]] const std::vector<int>& Acts() const { return acts_; }
    [[nodiscard]] std::string SavedState() const;

private:
    engine::Result<SpinReport> RunCycle(int maxFrames, std::size_t actsBefore);
    [[nodiscard]] bool ReadyToSpin() const;
    [[nodiscard]] bool CycleDone() const;
    [[nodiscard]] std::string CycleState() const;

    StageSessionOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<int> acts_;
    int cycleEnds_ = 0;
    int spinsStarted_ = 0;
};

} // namespace Tarvo::StageScene_v2
