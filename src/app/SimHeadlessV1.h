#pragma once
// The presenter of an engine-v1 stage played without a screen. Where the reels, the count-up, the big-win
// screen, the highlights and the free-spin result would play, it keeps their books at once with the
// parts' own calls and hands the cycle on with the event their presentation ends in, so the stage's own
// engine, pay rule, scatter, respin, features, plot and bonus run their queue as they do in play. It also
// stands in for the player where a game waits for one: a pick game's object is tapped (one of those still
// open, drawn from a seeded source, which changes no odds), a popup on top is closed by its button, and a
// bonus game's result that shows is closed by its button, and a prize wheel that waits is tapped.
//
// One per simulated stage, on an object of its own in the stage's scene; main thread only.

#include <cstdint>
#include <vector>

#include "app/SimHeadless.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::Sim {

class HeadlessPresenterV1 : public engine::Component {
public:
    // Only the player's part: the stage's own presentation parts play and keep their books (a presented
    // play of the stage, which the simulator's figures are checked against). Set before the object wakes.
    bool playerOnly = false;

    // A spin start waits at the reels: the spin bar or the engine's queue started it.
    [[nodiscard]] bool SpinWaiting() const { return spinWaiting_; }
    // The driver has taken the waiting spin while the stage's own reels play it.
    void TakeSpin() { spinWaiting_ = false; }
    // The reels stop on the drawn result: their stop's books, the respin's check of the stopped cells
    // where the stage has a respin, and the spin end the engine hears next frame.
    void StopReels();
    // The free-spin result shows (its popup on top): it is closed as its close button closes it.
    [[nodiscard]] bool ResultShowing() const;
    // The player's picks in the stage's pick games are drawn from a source of this seed.
    void Seed(std::int32_t seed) { picks_ = engine::SysRandom(seed); }
    // Picks the player made, and popups closed.
    [[nodiscard]] std::int64_t Picks() const { return pickCount_; }
    [[nodiscard]] std::int64_t PopupsClosed() const { return closed_; }
    // Jackpots the engine's queue played and what they paid; bonus games started, and the coins credited
    // while one ran.
    [[nodiscard]] std::int64_t Jackpots() const { return jackpots_; }
    [[nodiscard]] std::int64_t JackpotWin() const { return jackpotWin_; }
    [[nodiscard]] std::int64_t Bonuses() const { return bonuses_; }
    [[nodiscard]] std::int64_t BonusWin() const { return bonusWin_; }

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
    void CloseTopPopup();
    bool Pick(); // false when no object is open
    // A prize wheel waiting for its tap is spun; false when none waits.
    bool SpinWheel();
    // A bonus game's result or total shown (outside the spin bar) is closed by its button, once a showing.
    bool TapShownButton(); // false when none shows
    void JackpotStarts();
    void BonusStarts();
    void BonusEnds();

    std::vector<int> rates_; // the game data's win-level thresholds
    bool spinWaiting_ = false;
    engine::SysRandom picks_{1};
    std::int64_t pickCount_ = 0, closed_ = 0, wheelSpins_ = 0;
    std::int64_t jackpots_ = 0, jackpotWin_ = 0, bonuses_ = 0, bonusWin_ = 0;
    std::int64_t bonusStartCoins_ = 0;
    bool inBonus_ = false;
    std::vector<engine::ObjectId> tapped_; // buttons tapped that still show
    Headless::PopupsOnce popups_;
};

} // namespace Tarvo::Sim
