#include "app/SimPlot1500.h"

#include <string>
#include <vector>

#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace Tarvo::Sim {

using StageScene_v2::StageSceneData;
using SS = Lib::EnumStageSceneState;
using Tank = StageScene_v2::Play::Plot1500;

std::unique_ptr<SimPlot1500> SimPlot1500::Find(engine::Engine& engine) {
    Tank* tank = engine.FindObjectOfType<Tank>();
    if (!tank || !tank->tuned) return nullptr;
    return std::make_unique<SimPlot1500>(engine, *tank);
}

bool SimPlot1500::Calm() const {
    // Nothing of the tank's rules is still playing out: no growth show, no turtle, no coins in flight.
    if (tank_->growing || tank_->turtleOut) return false;
    const engine::ParticleSystem* fx = tank_->collectEffect.get();
    return !fx || !fx->gameObject() || !fx->gameObject()->activeSelf();
}

void SimPlot1500::EndShows() {
    // The spin's end stops the routines that would end the labels' flashing count-ups and the rising
    // coin texts: their endless tweens and pooled texts are put away here, or they would pile up.
    for (const auto* label : {&tank_->saveCoinText, &tank_->normalCoinText, &tank_->bonusCoinText})
        if (engine::Text* t = label->get()) {
            engine::Tweens::Kill(t);
            engine::Tweens::Kill(t->transform());
            t->SetColor(engine::Color::white());
            t->transform()->SetLocalScale({1, 1, 1});
        }
    engine::GameObject* root = tank_->foodRoot.get();
    if (!root) return;
    engine::SpawnPool* pool = engine::PoolManager::Get(tank_->plotPool);
    std::vector<engine::GameObject*> texts;
    for (engine::GameObject* c : root->children())
        if (c->activeSelf() && c->name() == "coin") texts.push_back(c);
    for (engine::GameObject* c : texts)
        if (!pool || !pool->Despawn(c)) c->SetActive(false);
}

engine::Result<SimPlot1500::Settled> SimPlot1500::Settle() {
    Settled out;
    if (!tank_) return engine::Error{"the fish tank is gone"};
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    const StageSceneData* sd = StageSceneData::Instance();
    if (!gd || !sd) return engine::Error{"the simulator has no stage"};
    const std::int64_t before = gd->usr.uInfo.coin;
    const bool paying = tank_->isFinish;
    out.turtle = tank_->turtleOut;
    float last0 = -1, last1 = -1;
    int still = 0;
    bool tapped = false;
    for (int frames = 0;; ++frames) {
        if (!tank_) return engine::Error{"the fish tank went while it settled"};
        if (frames > kMaxFrames)
            return engine::Error{"the fish tank did not settle (dead " + std::to_string(tank_->deadfish) +
                                 ", finishing " + std::to_string(tank_->isFinish) + ", growing " +
                                 std::to_string(tank_->growing) + ", turtle " + std::to_string(tank_->turtleOut) +
                                 ", foods " + std::to_string(tank_->foods.size()) + ", state " +
                                 std::to_string(static_cast<int>(sd->enumStageState)) + ")"};
        out.turtle = out.turtle || tank_->turtleOut;
        // The fish eats what the tank holds, in the order it came; a growing fish waits for its show.
        if (!tank_->deadfish && !tank_->isFinish && !tank_->growing) {
            const std::vector<Tank::Food*> waiting = tank_->foods;
            for (Tank::Food* f : waiting) {
                if (tank_->deadfish) break;
                tank_->Eat(f);
            }
        }
        // The player taps the dead fish once its payout can run.
        if (tank_->deadfish && !tank_->isFinish && !tank_->FreeSpinsHold() && Calm()) {
            tank_->OnFishClick();
            tapped = true;
        }
        // The gauges move half a length a second: settled once neither moved over two frames.
        const float g0 = tank_->GaugeLength(0), g1 = tank_->GaugeLength(1);
        still = g0 == last0 && g1 == last1 ? still + 1 : 0;
        last0 = g0;
        last1 = g1;
        const bool fishDone = tank_->deadfish ? !tank_->isFinish && tank_->FreeSpinsHold()
                                              : !tank_->isFinish && tank_->foods.empty() &&
                                                    !HasFlag(sd->enumStageState, SS::Es_PlotStop);
        if (fishDone && still >= 2 && Calm()) {
            out.frames = frames;
            break;
        }
        engine_.Step();
    }
    if (!tank_) return engine::Error{"the fish tank went while it settled"};
    EndShows();
    out.paid = gd->usr.uInfo.coin - before;
    out.paidOut = tapped || (paying && !tank_->isFinish);
    out.maxFish = tank_->growthLevel == 4;
    return out;
}

} // namespace Tarvo::Sim
