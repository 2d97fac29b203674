#pragma once
// The stage start-up of both engines, in its fixed order. Step 2: the free-spin rules fall back to the
// normal-spin ones (the same objects then serve both), the canvas scale, the hub's parse, the spin bar.
// Step 3: the reel group, the generator, the reel view, the bonus, collect and coin-animation parts, the
// highlight player, the win evaluator, the pay rule, the plot and the engine, which draws the first
// result. A part the scene does not have is skipped; each engine says which generator and evaluator its
// scene names and how its highlight player starts.

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"

namespace Tarvo::StageKernel {

// World units per canvas unit: the height of the canvas tagged "MainCanvas" spans the main camera's view.
void ScaleToCanvas(Lib::GlobalData& gd);

// False when the hub's parse refused the stage's model: the spin bar is left alone and step 3 is not run.
template <class Hub>
[[nodiscard]] bool StartUpStep2(Hub& sd, Lib::GlobalData& gd) {
    auto& rule = sd.jsonRule_Engine.rule;
    if (rule.fs.gen == decltype(rule.fs.gen){}) rule.fs.gen = rule.ns.gen;
    if (rule.fs.reel == decltype(rule.fs.reel){}) rule.fs.reel = rule.ns.reel;
    if (rule.fs.symbol == decltype(rule.fs.symbol){}) rule.fs.symbol = rule.ns.symbol;
    if (!sd.jsonRule_Pay.payFS) sd.jsonRule_Pay.payFS = sd.jsonRule_Pay.payNS;
    ScaleToCanvas(gd);
    if (sd.Init()) return false;
    if (auto* bar = sd.spinBar.get()) bar->Init();
    return true;
}

template <class Hub, class MakeGen, class MakeHit, class InitEffect>
void StartUpStep3(Hub& sd, MakeGen&& makeGen, MakeHit&& makeHit, InitEffect&& initEffect, engine::GameObject* plot) {
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_Init);
    sd.gen = makeGen();
    if (sd.gen) sd.gen->Init();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvRg_InitView);
    if (auto* part = sd.bonus.get()) part->Init();
    if (auto* part = sd.collect.get()) part->Init();
    if (auto* part = sd.coinAni.get()) part->Init();
    if (auto* part = sd.effectPlay.get()) initEffect(*part);
    sd.hit = makeHit();
    if (sd.hit) sd.hit->Init();
    if (auto* part = sd.payModule.get()) part->Init();
    if (plot) plot->SendMessage("Init");
    if (auto* part = sd.engine.get()) part->Init();
}

// The generator and the evaluator the start-up made end with the hub: each lets go of its events, then
// both go.
template <class Hub>
void EndGenAndHit(Hub& sd) {
    if (sd.gen) sd.gen->Destroy();
    if (sd.hit) sd.hit->Destroy();
    sd.gen.reset();
    sd.hit.reset();
}

} // namespace Tarvo::StageKernel
