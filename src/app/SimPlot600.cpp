#include "app/SimPlot600.h"

#include "core/events/EventBag.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::Sim {

namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using StageScene_v2::Play::Plot600;
using StageScene_v2::Play::Plot_Common;

class GuestTrain final : public SimPlotStage {
public:
    GuestTrain(engine::Engine& engine, Plot600& train, Plot_Common& plot)
        : engine_(engine), train_(&train), plot_(&plot) {
        // The run's look calls the plot as free spins begin: the train's multiplier is set for the run.
        runStart_ = EventBag::AddListening(EnumEvent::EvPlay_ChangeFS, [this] {
            if (Plot600* t = train_.get()) t->Ev_FreeSpin();
        });
        // The big bonus's settlement is counted in by the count-up, whose end closes a bonus game in
        // play; the big game leaves that to it (the plot's close takes its own ending off).
        countUp_ = EventBag::AddListening(EnumEvent::EvCa_PlaySt, [this] {
            const StageScene_v2::StageSceneData* sd = StageScene_v2::StageSceneData::Instance();
            const StageScene_v2::Bonus::BonusGame* big = OwnGame();
            using SS = Lib::EnumStageSceneState;
            if (sd && big && !big->coinAniAction && HasFlag(sd->enumStageState, SS::Es_BonusGame) &&
                !HasFlag(sd->bonusState, StageScene_v2::EnumBonusState::Es_CustomResult))
                EventBag::Trigger(EnumEvent::EvBnNg_PlayBonusEn);
        });
    }
    ~GuestTrain() override {
        EventBag::RemoveListening(EnumEvent::EvPlay_ChangeFS, runStart_);
        EventBag::RemoveListening(EnumEvent::EvCa_PlaySt, countUp_);
    }
    GuestTrain(const GuestTrain&) = delete;
    GuestTrain& operator=(const GuestTrain&) = delete;

    bool Busy() const override {
        // The walks, the arrivals and a new train's roll-in are the plot's routines.
        const Plot600* t = train_.get();
        const Plot_Common* p = plot_.get();
        if (!t || !p) return false;
        return ScenesRun(engine_, *t, *p);
    }

    bool HoldsSpin() const override {
        // A new train rolls in with the bar off; the spins of a run and a waiting bonus go their own way.
        const StageScene_v2::StageSceneData* sd = StageScene_v2::StageSceneData::Instance();
        using SS = Lib::EnumStageSceneState;
        return sd && Busy() && !HasFlag(sd->enumStageState, SS::Es_Play) && !HasFlag(sd->enumStageState, SS::Es_FS) &&
               !HasFlag(sd->enumStageState, SS::Es_BonusNext);
    }

    StageScene_v2::Bonus::BonusGame* OwnGame() const override {
        // The big bonus after the fourth train is the script's own game.
        const Plot600* t = train_.get();
        return t ? t->bigbonusGame.get() : nullptr;
    }

private:
    engine::Engine& engine_;
    engine::Ref<Plot600> train_;
    engine::Ref<Plot_Common> plot_;
    EventBag::ListenerId runStart_{};
    EventBag::ListenerId countUp_{};
};

} // namespace

std::unique_ptr<SimPlotStage> MakeSimPlot600(engine::Engine& engine) {
    Plot600* train = engine.FindObjectOfType<Plot600>();
    Plot_Common* plot = train ? train->gameObject()->GetComponent<Plot_Common>() : nullptr;
    if (!train || !plot) return nullptr;
    return std::make_unique<GuestTrain>(engine, *train, *plot);
}

} // namespace Tarvo::Sim
