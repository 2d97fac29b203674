#include "stage_v1/plots/stage800/Plot800.h"

#include <cstddef>
#include <utility>

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/plots/PlotRock.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene::Play {

namespace Rock = StageKernel::PlotRock;

void Plot800::Awake() {
    if (!sData) sData = StageSceneData::Instance();
}

bool Plot800::IsAli(const PlotData& data) {
    const engine::SpriteRenderer* m = data.moveObject.get();
    return m && m->gameObject() && m->gameObject()->name() == "ali";
}

PlotData* Plot800::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    return c && i >= 0 && static_cast<std::size_t>(i) < c->plotData.size() ? &c->plotData[static_cast<std::size_t>(i)]
                                                                           : nullptr;
}

Bonus::BonusGame* Plot800::AliGame() const {
    const PlotData* r = Row(0);
    return r ? dynamic_cast<Bonus::BonusGame*>(r->targetBonusGame.get()) : nullptr;
}

Bonus::BonusGame* Plot800::KasimGame() const {
    const PlotData* r = Row(1);
    return r ? dynamic_cast<Bonus::BonusGame*>(r->targetBonusGame.get()) : nullptr;
}

void Plot800::InitPlot(Plot_Common& commonplot) {
    commonPlot = &commonplot;
    const PlotData* r0 = Row(0);
    const PlotData* r1 = Row(1);
    aliMoveUnit = Lib::UtilMath::Divide(aliRockEnd - aliRockStart, static_cast<float>(r0 ? r0->collectMax : 0), 0.0f);
    kasimMoveUnit = Lib::UtilMath::Divide(kasimRockEnd - kasimRockStart, static_cast<float>(r1 ? r1->collectMax : 0),
                                          0.0f);
    if (aliRock && !aliRockAni) aliRockAni = aliRock->gameObject()->GetComponent<engine::Animator>();
    if (kasimRock && !kasimRockAni) kasimRockAni = kasimRock->gameObject()->GetComponent<engine::Animator>();
    if (PlotData* r = Row(0)) r->selPer = aliSelPer;
    if (PlotData* r = Row(1)) r->selPer = kasimSelPer;
}

void Plot800::SetCounts() {
    if (engine::Text* t = banditCountText.get()) t->SetText(Lib::TextFormat::Format("x {0}", banditCount));
    // Marks past the scene's last are counted but have nothing to light.
    for (std::size_t i = 0; i < sesameCount.size(); ++i)
        if (engine::SpriteRenderer* l = sesameCount[i].get())
            l->SetColor(static_cast<int>(i) < kasimCount ? engine::Color{1, 1, 1, 1} : Lib::GlobalData::darkColor);
}

// ----- Rocks -----

engine::Routine Plot800::PlotStart() { co_return; }
engine::Routine Plot800::MoveComplete(PlotData&) { co_return; }

engine::Routine Plot800::MoveAction(PlotData& data, int val) {
    return IsAli(data) ? Rock::Slide(aliRock, aliRockAni, aliMoveUnit, val, aliRockEnd, true, data.isBonus)
                       : Rock::Slide(kasimRock, kasimRockAni, kasimMoveUnit, val, kasimRockEnd, false, data.isBonus);
}

engine::Routine Plot800::RockMoveEnd(engine::Ref<engine::Animator> animator, engine::Ref<engine::Transform> rock,
                                     float lastpos, float rate) {
    return Rock::MoveEnd(std::move(animator), std::move(rock), lastpos, rate);
}

engine::Routine Plot800::MoveBonus(PlotData& data) {
    const bool isAli = IsAli(data);
    engine::Ref<engine::Animator> character = isAli ? ali : kasim;
    alibonus = isAli;
    if (engine::Animator* a = plotRockAni.get()) a->Play(moveHash);
    if (engine::Animator* a = character.get()) a->Play(sesameHash);
    StartCoroutine(isAli ? RockMoveEnd(aliRockAni, aliRock, aliRockEnd - 2, 1)
                         : RockMoveEnd(kasimRockAni, kasimRock, kasimRockEnd + 2, 1));
    co_await engine::NextFrame{};
    if (engine::Animator* a = character.get())
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    if (engine::Animator* a = plotRockAni.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
}

void Plot800::ResetPlot() {
    StartCoroutine(alibonus ? RockMoveEnd(aliRockAni, aliRock, aliRockStart, 1)
                            : RockMoveEnd(kasimRockAni, kasimRock, kasimRockStart, 1));
    const Bonus::BonusGame* a = AliGame();
    const Bonus::BonusGame* k = KasimGame();
    banditCount = a ? a->gaugeLevel : 0;
    kasimCount = k ? k->gaugeLevel : 0;
    SetCounts();
    if (engine::Animator* p = plotRockAni.get(); p && p->gameObject()) p->gameObject()->SetActive(true);
}

// ----- Save and restore -----

Plot_Base::Json Plot800::Export() {
    const Bonus::BonusGame* k = KasimGame();
    Saved saved;
    saved.banditcount = banditCount;
    saved.sesamecount = kasimCount;
    saved.alirock.emplace(aliRock ? aliRock->localPosition() : engine::Vector3{});
    saved.kasimrock.emplace(kasimRock ? kasimRock->localPosition() : engine::Vector3{});
    saved.kasimmoney = k ? k->totalMoney : 0;
    saved.alibonus = alibonus;
    return StageKernel::PlotSaved::Write(saved);
}

void Plot800::Import(const Json& token) {
    Bonus::BonusGame* a = AliGame();
    Bonus::BonusGame* k = KasimGame();
    Saved saved;
    saved.banditcount = banditCount;
    saved.sesamecount = kasimCount;
    saved.kasimmoney = k ? k->totalMoney : 0;
    saved.alibonus = alibonus;
    StageKernel::PlotSaved::Read(token, saved, 800);
    banditCount = saved.banditcount;
    kasimCount = saved.sesamecount;
    SetCounts();
    if (a) a->gaugeLevel = banditCount;
    if (k) {
        k->gaugeLevel = kasimCount;
        k->totalMoney = saved.kasimmoney;
    }
    if (engine::Transform* t = aliRock.get(); t && saved.alirock) t->SetLocalPosition(saved.alirock->Vector());
    if (engine::Transform* t = kasimRock.get(); t && saved.kasimrock) t->SetLocalPosition(saved.kasimrock->Vector());
    alibonus = saved.alibonus;
}

bool Plot800::IsInitState() {
    const Bonus::BonusGame* k = KasimGame();
    const bool home = (!aliRock || aliRock->localPosition().x == aliRockStart) &&
                      (!kasimRock || kasimRock->localPosition().x == kasimRockStart);
    return banditCount <= 0 && kasimCount <= 0 && (!k || k->totalMoney <= 0) && home;
}

// ----- Registration -----

void RegisterPlot800(engine::ComponentRegistry& r) {
    using C = Plot800;
    r.Register<C>("v1:Plot800", [](engine::ComponentBuilder<C>& b) {
        b.Field("aliRock", &C::aliRock)
            .Field("kasimRock", &C::kasimRock)
            .Field("aliRockStart", &C::aliRockStart)
            .Field("aliRockEnd", &C::aliRockEnd)
            .Field("kasimRockStart", &C::kasimRockStart)
            .Field("kasimRockEnd", &C::kasimRockEnd)
            .Field("ali", &C::ali)
            .Field("kasim", &C::kasim)
            .Field("banditCountText", &C::banditCountText)
            .Field("sesameCount", &C::sesameCount)
            .Field("plotRockAni", &C::plotRockAni);
    });
}

} // namespace Tarvo::StageScene::Play
