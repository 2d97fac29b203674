#include "app/harness/ArcheryPlay.h"

#include "app/harness/StageSession.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1800/Plot1800.h"

namespace Tarvo::StageScene_v2 {

namespace {
// The board goes up and back in four seconds: a wait up to that long meets it anywhere on its way.
constexpr int kLongestWait = 4 * 60;
// Frames a shooting tap may leave the button up before the shot takes it down.
constexpr int kTapAnswered = 3;
} // namespace

ArcheryTaps::ArcheryTaps(std::int32_t seed) : rng_(static_cast<std::uint32_t>(seed) ^ 0x1800u) {}

Play::Plot1800* ArcheryTaps::PlotOf(engine::Engine& engine, const engine::GameObject* root) {
    Play::Plot1800* plot = root ? engine.FindObjectOfType<Play::Plot1800>() : nullptr;
    const Play::Plot_Common* common = plot ? plot->commonPlot.get() : nullptr;
    const Bonus::BonusGame* game = common ? common->customBonusGame.get() : nullptr;
    return game && game->gameObject() == root ? plot : nullptr;
}

bool ArcheryTaps::Step(engine::Engine& engine, Play::Plot1800& plot, BonusPlay& out, bool fresh) {
    if (fresh) {
        wait_ = tappedAt_ = -1;
        shots_ = plot.bonusState.lv;
        total_ = plot.bonusState.co;
        out.levels.emplace_back();
    }
    if (out.levels.empty()) out.levels.emplace_back();
    BonusPlay::Level& level = out.levels.back();
    // Each arrow's score as it lands (a restored game notes only the arrows shot after it came back).
    while (shots_ < plot.bonusState.lv) {
        level.reveals.push_back(std::to_string(plot.bonusState.co - total_));
        total_ = plot.bonusState.co;
        ++shots_;
    }
    const engine::GameObject* result = plot.resultPopup.get();
    if (result && result->activeInHierarchy() && plot.bonusState.end) {
        level.result = out.total = plot.bonusState.co;
        engine.input().TapObject(result->Path() + "/Close");
        return true;
    }
    const engine::Button* shoot = plot.shoot.get();
    if (!shoot || !shoot->interactable() || !shoot->gameObject()->activeInHierarchy()) return false;
    // One tap an arrow: the button stays up for a frame after a tap that shoots. Still up after that, the
    // tap came while the last arrow's board was on its way back and shot nothing: a player taps again.
    if (tappedAt_ == plot.bonusState.lv) {
        if (++upSinceTap_ <= kTapAnswered) return false;
        tappedAt_ = -1;
    }
    if (wait_ < 0) wait_ = std::uniform_int_distribution<int>(0, kLongestWait - 1)(rng_);
    if (wait_-- > 0) return false;
    tappedAt_ = plot.bonusState.lv;
    upSinceTap_ = 0;
    engine.input().TapObject(shoot->gameObject()->Path());
    return false;
}

} // namespace Tarvo::StageScene_v2
