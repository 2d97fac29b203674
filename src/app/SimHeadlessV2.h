#pragma once
// The presenter of an engine-v2 stage played without a screen. Where the reels, the count-up, the
// highlights and the free-spin result would play, it keeps their books at once with the parts' own calls
// and hands the cycle on with the event their presentation ends in, so the stage's own engine, pay rule,
// scatter, respin, spin bar and bonus run their queue as they do in play. It also stands in for the
// player where the stage waits for one: a popup on top is closed by its button, a free-spin choice takes
// an option drawn from the driver's source, and a bonus game whose screen the simulator leaves out is
// handed to the driver, which plays its math.
//
// One per simulated stage, on an object of its own in the stage's scene; main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/SimHeadless.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
namespace Play {
class Engine_Std;
}
} // namespace Tarvo::StageScene_v2

namespace Tarvo::Sim {

class HeadlessPresenterV2 : public engine::Component {
public:
    // The player's choices (the free-spin option) are drawn from this source; it must outlive the stage.
    engine::SysRandom* choices = nullptr;
    // The reels stop on the drawn result: their stop's books, the respin's check of the stopped window
    // where the rules hold respins, and the spin end, which the engine hears at once.
    void StopReels();
    // The stage asked for its next spin by itself (a free spin, a respin): the driver starts it as the
    // next spin, so a spin returns with the stage as it stands before that start.
    [[nodiscard]] bool SpinAsked() const { return spinAsked_; }
    void TakeSpinAsk() { spinAsked_ = false; }
    // The bonus symbol's part has shown the bonus and opened its game's screen, which is left out: the
    // driver plays the game's math once the frame is over (true once a showing).
    [[nodiscard]] bool TakeBonus() { return std::exchange(bonusShown_, false); }
    // What went wrong in the stage's flow that the presenter saw (a choice that took no option); empty
    // while nothing did.
    [[nodiscard]] const std::string& Fault() const { return fault_; }
    void ClearFault() { fault_.clear(); }
    // A fault the driver met in a part it plays for the stage (the bonus wheel's free spins): the spin
    // under way ends with it.
    void Fail(std::string what) { fault_ = std::move(what); }
    // The scatters' highlight lasts as long as the reels' own instead of ending at once. A stage that
    // steps on a player's frames needs it: a retrigger's presentation then reaches its end before the
    // highlight's, as in play, and the run's next start is not taken for the retrigger's.
    void PlayScattersOnReelTime() { scattersOnReelTime_ = true; }
    // Only the highlight of the scatters that start a run lasts as long as on the screen, so what goes
    // on beside it (a plot's walks) has the time it has in play before the run comes; a retrigger's ends
    // at once.
    void PlayRunScattersOnReelTime() { runScattersOnReelTime_ = true; }
    // Popups and results closed, free-spin options taken.
    [[nodiscard]] std::int64_t PopupsClosed() const { return closed_; }
    [[nodiscard]] std::int64_t Choices() const { return chosen_; }
    // The stage's hub and the global store, as their instances answer: kept by handle, since the driver
    // and the presenter ask for them at every frame of a spin.
    [[nodiscard]] StageScene_v2::StageSceneData* Hub() const;
    [[nodiscard]] Lib::GlobalData* Store() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The stage's engine part that the hub names; null when it names none or one gone.
    [[nodiscard]] StageScene_v2::Play::Engine_Std* Cycle(const StageScene_v2::StageSceneData& sd);
    void AfterAction();
    void WinLevel();
    void EngineCountUp();
    void DirectCountUp();
    void ScatterEnd();
    void ScatterHighlight();
    engine::Routine ScatterHighlightCor();
    void BonusShown();
    void SpinAsk();
    [[nodiscard]] bool ResultShowing() const;
    void CloseResult();
    void CloseTopPopup();

    std::vector<int> rates_; // the game data's win-level thresholds
    std::string fault_;
    std::int64_t closed_ = 0, chosen_ = 0;
    Headless::PopupsOnce popups_;
    // The part the hub named when it was last cast (the cast costs more than the rest of a stop).
    engine::ObjectId cycleOf_{};
    engine::Ref<StageScene_v2::Play::Engine_Std> cycle_;
    mutable engine::Ref<StageScene_v2::StageSceneData> hub_;
    mutable engine::Ref<Lib::GlobalData> store_;
    bool bonusShown_ = false;
    bool spinAsked_ = false;
    bool scattersOnReelTime_ = false;
    bool runScattersOnReelTime_ = false;
};

} // namespace Tarvo::Sim
