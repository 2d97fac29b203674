#pragma once
// The presenter of an engine-v1 stage played without a screen. Where the reels, the count-up, the big-win
// screen, the highlights and the free-spin result would play, it keeps their books at once with the
// parts' own calls and hands the cycle on with the event their presentation ends in, so the stage's own
// engine, pay rule, scatter, respin, features, plot and bonus run their queue as they do in play.
//
// One per simulated stage, on an object of its own in the stage's scene; main thread only.

#include <vector>

#include "engine/object/Component.h"

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::Sim {

class HeadlessPresenterV1 : public engine::Component {
public:
    // A spin start waits at the reels: the spin bar or the engine's queue started it.
    [[nodiscard]] bool SpinWaiting() const { return spinWaiting_; }
    // The reels stop on the drawn result: their stop's books, the respin's check of the stopped cells
    // where the stage has a respin, and the spin end the engine hears next frame.
    void StopReels();
    // The free-spin result shows (its popup on top): it is closed as its close button closes it.
    [[nodiscard]] bool ResultShowing() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] StageScene::StageSceneData* Hub() const;
    void ReelsStart();
    void AfterAction();
    void WinLevel();
    void EngineCountUp();
    void DirectCountUp();
    void CloseResult();
    void Settle();

    std::vector<int> rates_; // the game data's win-level thresholds
    bool spinWaiting_ = false;
};

} // namespace Tarvo::Sim
