#pragma once
// The math of an engine-v1 stage, headless: the store, a new player, and the stage's own parts (the hub
// and its start-up, the generator and evaluator, the spin cycle with its queue, the pay rule, the scatter,
// the respin, the jackpot, the spin bar, the plot and the bonus), run for real on an engine whose frames
// are long, so every wait of theirs ends in a frame or two. Where a presentation part would play, the
// headless presenter (SimHeadlessV1.h) keeps its books at once and hands the cycle on; nothing of the
// stage's behaviour is restated here.
//
// One driver per thread, made and destroyed there: it makes its own engine, which becomes that thread's
// current engine, and takes the thread's error reports to a channel of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SimDriver.h"
#include "app/SimStageDriver.h"
#include "engine/base/Result.h"

namespace engine {
class Engine;
}

namespace Tarvo::Lib {
class ThreadErrorChannelScope;
}

namespace Tarvo::StageScene {
class StageSceneData;
namespace Play {
class Engine_Std;
}
namespace SpinBar {
class SpinBarNew;
}
} // namespace Tarvo::StageScene

namespace Tarvo::Sim {

class HeadlessPresenterV1;

// Builds a stage's parts on the driver's engine in place of its bundle (the test rig's stages); the store
// is up and seeded when it is called.
using StageMakerV1 = std::function<engine::Result<void>(engine::Engine&)>;

// The virtual length of one of the simulator's frames: a presented spin's, so each frame moves the
// clock's millisecond that the generator draws from, and no wait of the stage's parts lasts two of them.
inline constexpr float kHeadlessFrameSeconds = 2.117f;

// What of an engine-v1 stage's math the simulator does not play, in words; empty when it plays all.
[[nodiscard]] std::string UnsupportedMathV1(const StageScene::StageSceneData& sd);

// How the driver plays the stage: headless (its presentation parts left out, their books kept at once),
// or presented (every part of its scene, on frames of 1/60 s, only the player's taps stood in for), the
// play the headless figures are checked against.
enum class V1Play { Headless, Presented };

class SimDriverV1 final : public SimStageDriver {
public:
    explicit SimDriverV1(SimOptions options, StageMakerV1 make = {}, V1Play play = V1Play::Headless);
    ~SimDriverV1() override;
    SimDriverV1(const SimDriverV1&) = delete;
    SimDriverV1& operator=(const SimDriverV1&) = delete;

    engine::Result<void> Enter() override;
    engine::Result<SimSpin> Spin() override;
    [[nodiscard]] bool NextStartsItself() const override;
    [[nodiscard]] std::int64_t Coins() const override;
    void SetCoins(std::int64_t coins) override;
    [[nodiscard]] std::int64_t CoinsBought() const override { return bought_; }
    [[nodiscard]] SimBanks Banks() const override;
    [[nodiscard]] std::int64_t Errors() const override;
    [[nodiscard]] std::vector<std::string> FirstErrors() const override;
    [[nodiscard]] const std::vector<int>& Acts() const override { return acts_; }
    [[nodiscard]] StageScene::StageSceneData* Hub() const;
    // A bonus's free spin waits for the player's tap.
    [[nodiscard]] bool BonusRunWaits() const;
    // Frames stepped since the driver entered.
    [[nodiscard]] std::int64_t Frames() const { return frames_; }

private:
    // The stage's scene from its bundle, without the parts that only present, on the in-app server with
    // the stage's info document.
    engine::Result<void> LoadStage();
    // Steps frames until the spin under way has played its cycle out: the next spin waits at the reels,
    // or the stage stands idle.
    engine::Result<void> PlayOut();
    [[nodiscard]] bool AtRest() const;

    SimOptions options_;
    StageMakerV1 make_;
    V1Play play_;
    std::shared_ptr<SimErrorChannel> channel_;
    std::unique_ptr<Lib::ThreadErrorChannelScope> channelScope_;
    std::unique_ptr<engine::Engine> engine_;
    HeadlessPresenterV1* presenter_ = nullptr;
    StageScene::Play::Engine_Std* cycle_ = nullptr;
    StageScene::SpinBar::SpinBarNew* bar_ = nullptr;
    std::vector<int> acts_;
    std::int64_t bought_ = 0;
    std::int64_t frames_ = 0;
};

} // namespace Tarvo::Sim
