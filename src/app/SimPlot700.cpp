#include "app/SimPlot700.h"

#include <algorithm>

#include "core/events/ActId.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage700/Plot700.h"

namespace Tarvo::Sim {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;

SimPlot700::SimPlot700(engine::Engine& engine, StageScene_v2::Play::Plot700& card) : engine_(engine), card_(card) {
    // A coin line credits the player on the device and tells the in-app server what it added.
    sent_ = EventBag::AddListening(EnumEvent::EvNet_Send, [this] {
        const Lib::GlobalData* gd = Lib::GlobalData::Instance();
        if (gd && gd->actID == Lib::kActPlotCollect && gd->ty == 0) paid_ += gd->stepA;
    });
    drawn_ = EventBag::AddListening(EnumEvent::EvMs_Plot1, [this] { lastLine_ = engine::Time::time(); });
}

SimPlot700::~SimPlot700() {
    EventBag::RemoveListening(EnumEvent::EvNet_Send, sent_);
    EventBag::RemoveListening(EnumEvent::EvMs_Plot1, drawn_);
}

bool SimPlot700::Resting() const {
    const StageSceneData* sd = StageSceneData::Instance();
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    if (!sd) return true;
    if (!card_.lineFinished || !card_.currentLine.empty()) return false;
    // A coin line credits after its badge's wait, an experience line once its effect has flown.
    const float flight = gd ? gd->reel.gatherSymbolTi : 0.0f;
    const double settleAfter = static_cast<double>(std::max(card_.waitcoin, flight)) + 0.1;
    if (lastLine_ >= 0 && engine::Time::time() - lastLine_ < settleAfter) return false;
    if (card_.playPlot && !HasFlag(sd->enumStageState, SS::Es_PlotAction) &&
        !HasFlag(sd->enumStageState, SS::Es_PlotStop))
        return true;
    // The fifth letter: the card cleared, its letters gone, the bonus waits for the cycle's end.
    const StageScene_v2::Play::Plot_Common* common = card_.commonPlot.get();
    const bool pending = common && !common->plotData.empty() && common->plotData[0].isBonus;
    if (!pending || card_.bonusCount != 0) return false;
    for (const auto& letter : card_.bonusTitle)
        if (letter && letter->activeSelf()) return false;
    return true;
}

engine::Result<void> SimPlot700::Settle(std::int64_t& paid, std::int64_t& frames) {
    paid_ = 0;
    int n = 0;
    // The action pass started the card action in this frame: it has not stepped past its first wait.
    do {
        if (++n > kMaxFrames) {
            const StageSceneData* sd = StageSceneData::Instance();
            return engine::Error{"the bingo card did not come to rest (state " +
                                 std::to_string(sd ? static_cast<int>(sd->enumStageState) : 0) + ", bingos " +
                                 std::to_string(card_.bingoCount) + ", letters " + std::to_string(card_.bonusCount) +
                                 ")"};
        }
        engine_.Step();
    } while (!Resting());
    paid += paid_;
    frames += n;
    return {};
}

} // namespace Tarvo::Sim
