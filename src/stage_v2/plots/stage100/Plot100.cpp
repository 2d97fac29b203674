#include "stage_v2/plots/stage100/Plot100.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;

const int Plot100::moveHash = engine::Animator::StringToHash("move");
const int Plot100::catchHash = engine::Animator::StringToHash("Catch");
const int Plot100::pigwinHash = engine::Animator::StringToHash("pigwin");
const int Plot100::appearHash = engine::Animator::StringToHash("appear");

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";

template <class T>
T At(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : T{};
}
} // namespace

// ----- Set-up -----

void Plot100::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    StageSceneData* sd = sData.get();
    if (engine::SpriteRenderer* to = catchAnimWolfTo.get()) catchAnimWolfPosition = to->transform()->position();
    if (engine::SpriteRenderer* to = catchAnimPigTo.get()) catchAnimPigPosition = to->transform()->position();
    const int rc = sd ? sd->stageClassLevel : 0;
    wolfPositionPref = Lib::TextFormat::Format("100_{0}_wolf", rc);
    pigPositionPref = Lib::TextFormat::Format("100_{0}_pig", rc);
    plotPref = Lib::TextFormat::Format("100_{0}_plot", rc);
    // Every pig symbol is reported by the reels, whichever level collects it.
    StageKernel::RegisterCollectSymbols(sd, pigCollectSymbol);
    EventBag::AddListening(EnumEvent::EvRgNg_SpinEn, this, &Plot100::RefreshPosition);
    listening_ = true;
}

void Plot100::OnDestroy() {
    if (isquitting || !listening_) return;
    EventBag::RemoveListening(EnumEvent::EvRgNg_SpinEn, this, &Plot100::RefreshPosition);
    listening_ = false;
}

PlotData* Plot100::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    if (!c || i < 0 || static_cast<std::size_t>(i) >= c->plotData.size()) return nullptr;
    return &c->plotData[static_cast<std::size_t>(i)];
}

void Plot100::SetX(engine::Transform* t, float x) {
    if (!t) return;
    engine::Vector3 p = t->localPosition();
    p.x = x;
    t->SetLocalPosition(p);
}

float Plot100::X(const engine::Transform* t) { return t ? t->localPosition().x : 0; }

void Plot100::SetPlotStop(bool on) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (on) {
        sd->enumStageState |= SS::Es_PlotStop;
        sd->nextState |= SS::Es_PlotStop;
    } else {
        sd->enumStageState &= ~SS::Es_PlotStop;
        sd->nextState &= ~SS::Es_PlotStop;
    }
}

void Plot100::MirrorLevel(int level) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bonusGameLevel = level;
    if (!sd->userStage) return;
    auto& classes = sd->userStage->rClass;
    const auto rc = static_cast<std::size_t>(std::max(sd->stageClassLevel, 0));
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    classes[rc]->sExt->step = level;
}

void Plot100::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
    PlotData* w = Row(0);
    PlotData* p = Row(1);
    if (w) wolf = w->ma2;
    if (p) pig = p->ma2;
    MirrorLevel(commonplot.bonusLevel);
    if (w) wolfTrans = w->moveTrans;
    if (p) {
        pigTrans = p->moveTrans;
        pigSpr = p->moveObject;
    }
    if (engine::SpriteRenderer* hs = houseSpr.get()) houseTrans = hs->transform();
    if (w && w->moveObject) wolfWidth = 0.5f * w->moveObject->bounds().extents.x;
    if (engine::SpriteRenderer* ps = pigSpr.get()) pigWidth = 0.5f * ps->bounds().extents.x;
    startPosition = X(wolfTrans.get()) + wolfWidth;
    const float houseHalf = houseSpr ? 0.5f * houseSpr->bounds().extents.x : 0;
    endPosition = X(houseTrans.get()) - houseHalf;
    maxLength = endPosition - startPosition;
    SetPigSymbol(commonplot.bonusIdx);
    commonplot.maxBonusLevel = Levels();
}

// ----- The catch -----

bool Plot100::PlotCondition_Custom() {
    const bool caught = X(wolfTrans.get()) >= X(pigTrans.get()) - pigWidth - wolfWidth;
    if (!caught) return false;
    SetPlotStop(true);
    if (!pigBlinkCor) pigBlinkCor = StartCoroutine(PigBlink());
    const int level = commonPlot ? commonPlot->bonusIdx : 0;
    if (level == 0) EventBag::Trigger(EnumEvent::EvMs_Plot1);
    if (level == 1) EventBag::Trigger(EnumEvent::EvMs_Plot2);
    if (level == 2) EventBag::Trigger(EnumEvent::EvMs_Plot3);
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    return true;
}

// ----- Level values -----

float Plot100::PigStartX(int level) const { return pigWidth + startPosition + At(pigStart, level) * 0.01f * maxLength; }

bool Plot100::StepMode() const {
    const StageSceneData* sd = sData.get();
    return sd && sd->nStep >= 0 && sd->nStep < sd->subStep;
}

void Plot100::ApplyLevel(int level, bool stepTables) {
    currentWolfMove = At(wolfMove, level);
    currentPigMove = At(pigMove, level);
    currentWolfSpd = At(wolfSpd, level) * 0.1f;
    currentPigSpd = At(pigSpd, level) * 0.1f;
    if (stepTables) {
        // The first cycle of the lowest room class runs on its own step tables, where it has them.
        const auto n = static_cast<std::size_t>(level);
        if (n < stepWolfMove.size()) currentWolfMove = stepWolfMove[n];
        if (n < stepPigMove.size()) currentPigMove = stepPigMove[n];
        if (n < stepWolfSpd.size()) currentWolfSpd = stepWolfSpd[n] * 0.1f;
        if (n < stepPigSpd.size()) currentPigSpd = stepPigSpd[n] * 0.1f;
    }
    if (PlotData* w = Row(0)) {
        w->movePerSymbol = currentWolfMove;
        w->moveRate = currentWolfSpd;
    }
    if (PlotData* p = Row(1)) {
        p->movePerSymbol = currentPigMove;
        p->moveRate = currentPigSpd;
    }
}

void Plot100::SwapPigSymbols(bool toAll) {
    PlotData* p = Row(1);
    if (!p || swapped_ == toAll) return;
    std::swap(p->collectSymbolId, pigCollectSymbol);
    std::swap(p->slots, slots);
    swapped_ = toAll;
}

void Plot100::SetPigSymbol(int level) {
    PlotData* p = Row(1);
    if (!p) return;
    if (p->collectSymbolId.empty()) p->collectSymbolId.push_back(0);
    p->collectSymbolId[0] = At(pigCollectSymbol, level);
}

// ----- Tuning -----

void Plot100::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (doc.is_object()) {
            UtilJson::ReadChecked(doc, "wolfDiff", wolfDiff, kDocument);
            UtilJson::ReadChecked(doc, "pigStart", pigStart, kDocument);
            UtilJson::ReadChecked(doc, "wolfSocial", wolfSocial, kDocument);
            if (auto it = doc.find("wolf"); it != doc.end() && it->is_object()) {
                UtilJson::ReadChecked(*it, "move", wolfMove, kDocument);
                UtilJson::ReadChecked(*it, "spd", wolfSpd, kDocument);
            }
            if (auto it = doc.find("pig"); it != doc.end() && it->is_object()) {
                UtilJson::ReadChecked(*it, "move", pigMove, kDocument);
                UtilJson::ReadChecked(*it, "spd", pigSpd, kDocument);
            }
            PlotData* w = Row(0);
            Bonus::BonusGame* game = w ? w->targetBonusGame.get() : nullptr;
            std::vector<int> counts;
            if (UtilJson::ReadUnchecked(doc, "bonusCnt", counts, kDocument) == Lib::JsonKeyRead::Read && game) {
                for (std::size_t i = 0; i < 3 && i < counts.size() && i < game->gameLevels.size(); ++i)
                    if (Bonus::GameLevel* l = game->gameLevels[i].get()) l->maxCount = counts[i];
            }
            int big = 0;
            if (UtilJson::ReadKey(doc, "bigCnt", big, kDocument) == Lib::JsonKeyRead::Read && game) {
                if (Bonus::BigBonusLevel* b = game->bigBonusLevel.get()) b->baseBigBonusCount = big;
            }
        } else {
            engine::Log::Warning("stage 100 plot tuning is not a JSON object");
        }
    }
    if (sd->nStep >= 0 && !sd->plotFervoExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (doc.is_object()) {
            if (UtilJson::ReadUnchecked(doc, "nTbm", sd->nTbm, kFervoDocument) == Lib::JsonKeyRead::Read)
                sd->subStep = static_cast<int>(sd->nTbm.size());
            UtilJson::ReadUnchecked(doc, "bonusCnt", sd->bonusCnt, kFervoDocument);
            UtilJson::ReadKey(doc, "bigCnt", sd->bigCnt, kFervoDocument);
            if (auto it = doc.find("wolf"); it != doc.end() && it->is_object()) {
                UtilJson::ReadUnchecked(*it, "move", stepWolfMove, kFervoDocument);
                UtilJson::ReadUnchecked(*it, "spd", stepWolfSpd, kFervoDocument);
            }
            if (auto it = doc.find("pig"); it != doc.end() && it->is_object()) {
                UtilJson::ReadUnchecked(*it, "move", stepPigMove, kFervoDocument);
                UtilJson::ReadUnchecked(*it, "spd", stepPigSpd, kFervoDocument);
            }
        } else {
            engine::Log::Warning("stage 100 plotFervo tuning is not a JSON object");
        }
    }
    sd->plotExternalString.clear();
    sd->plotFervoExternalString.clear();
}

// ----- Save and restore -----

Plot_Base::Json Plot100::Export() {
    return PlotSaved::Write(Saved{failcount, sData ? sData->bonusFailCount : 0, isRewind});
}

bool Plot100::PutExport(std::string& out) {
    PlotSaved::PutFlat(out, Saved{failcount, sData ? sData->bonusFailCount : 0, isRewind});
    return true;
}

std::string Plot100::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    // Each escape multiplies the wolf's step by its level's factor: a count whose step no float holds was
    // never played.
    float move = 1;
    for (const std::vector<float>* table : {&wolfMove, &stepWolfMove})
        for (float m : *table) move = std::max(move, m);
    int most = std::numeric_limits<int>::max();
    for (float diff : wolfDiff)
        if (diff > 1) {
            const double escapes = std::log(static_cast<double>(std::numeric_limits<float>::max()) / move) /
                                   std::log(static_cast<double>(diff));
            most = std::min(most, static_cast<int>(std::floor(escapes)));
        }
    return C::First({C::Int(token, "failcount", 0, most),
                     C::Int(token, "bonusFailcount", 0, std::numeric_limits<int>::max()), C::Bool(token, "isRewind")});
}

void Plot100::ExportPlot() { Lib::UtilPrefs::SetString(plotPref, Export().dump()); }

void Plot100::WritePosition(int iswolf) {
    if (isRewind) return;
    if (iswolf == 1) Lib::UtilPrefs::SetFloat(pigPositionPref, X(pigTrans.get()));
    if (iswolf == 0) Lib::UtilPrefs::SetFloat(wolfPositionPref, X(wolfTrans.get()));
}

void Plot100::Import(const Json& token) {
    StageSceneData* sd = sData.get();
    Plot_Common* c = commonPlot.get();
    if (!sd || !c) return;
    if (sd->bonusSaveState && sd->bonusSaveState->lv >= 0 &&
        static_cast<std::size_t>(sd->bonusSaveState->lv) < sd->selPer.size())
        sd->currentSelPer = sd->selPer[static_cast<std::size_t>(sd->bonusSaveState->lv)];
    Saved saved{failcount, sd->bonusFailCount, isRewind};
    PlotSaved::Read(token, saved, 100);
    failcount = saved.failcount;
    sd->bonusFailCount = saved.bonusFailcount;
    isRewind = saved.isRewind;
    const int a = c->bonusLevel;
    c->bonusIdx = a;
    if (a >= Levels() - 1) SetBigbonusHouse();
    MirrorLevel(a);
    if (engine::SpriteRenderer* ps = pigSpr.get()) {
        if (a >= 0 && a < Levels()) ps->SetSprite(pigs[static_cast<std::size_t>(a)]);
        ps->SetColor(engine::Color::white());
    }
    if (engine::SpriteRenderer* hs = houseSpr.get(); hs && a >= 0 && static_cast<std::size_t>(a) < houses.size())
        hs->SetSprite(houses[static_cast<std::size_t>(a)]);
    ApplyLevel(a, StepMode());
    PlotData* w = Row(0);
    PlotData* p = Row(1);
    if (w) {
        w->movePerSymbol = currentWolfMove * std::pow(At(wolfDiff, a), static_cast<float>(failcount));
        if (a >= 0 && static_cast<std::size_t>(a) < sd->selPer.size())
            w->selPer = sd->selPer[static_cast<std::size_t>(a)];
    }
    if (p) p->startPos = PigStartX(a);
    if (isRewind) {
        if (p) SetX(pigTrans.get(), p->startPos);
        SetX(wolfTrans.get(), startPosition - wolfWidth);
        isRewind = false;
    }
    if (sd->bonusSaveState) {
        if (pigSpr && pigSpr->gameObject()) pigSpr->gameObject()->SetActive(false);
        if (!HasFlag(sd->bonusState, EnumBonusState::Es_WinBonusGame)) {
            const int shown = a == 0 ? Levels() - 1 : a - 1;
            if (engine::SpriteRenderer* hs = houseSpr.get();
                hs && shown >= 0 && static_cast<std::size_t>(shown) < houses.size())
                hs->SetSprite(houses[static_cast<std::size_t>(shown)]);
        }
    }
    if (a == Levels() - 1) SwapPigSymbols(true);
    else SetPigSymbol(a);
    if (!sd->bonusSaveState) Show(wolf, true);
    if (w && w->isBonus && !HasFlag(sd->enumStageState, SS::Es_BonusGame)) {
        if (engine::Animator* pa = pig.get()) pa->SetTrigger(appearHash);
    }
}

bool Plot100::IsInitState() {
    if (isRewind) {
        isRewind = false;
        return true;
    }
    const PlotData* p = Row(1);
    return X(wolfTrans.get()) == startPosition - wolfWidth && p && X(pigTrans.get()) == p->startPos;
}

engine::Routine Plot100::ImportCor() {
    StageSceneData* sd = sData.get();
    if (sd && sd->bonusSaveState) {
        if (pigSpr && pigSpr->gameObject()) pigSpr->gameObject()->SetActive(false);
        co_return;
    }
    if (pigSpr && pigSpr->gameObject()) pigSpr->gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    if (engine::Animator* pa = pig.get()) pa->SetTrigger(appearHash);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pig.get()));
}

// ----- Registration -----

void RegisterPlot100(engine::ComponentRegistry& r) {
    using C = Plot100;
    r.Register<C>("Plot100", [](engine::ComponentBuilder<C>& b) {
        b.Field("tutorial", &C::tutorial)
            .Field("tutorialButton", &C::tutorialButton)
            .Field("tutorialBetText", &C::tutorialBetText)
            .Field("house", &C::house)
            .Field("houseSpr", &C::houseSpr)
            .Field("progress", &C::progress)
            .Field("catchAnim", &C::catchAnim)
            .Field("catchAnimWolfTo", &C::catchAnimWolfTo)
            .Field("catchAnimPigTo", &C::catchAnimPigTo)
            .Field("catchAnimWolfFrom", &C::catchAnimWolfFrom)
            .Field("catchAnimPigFrom", &C::catchAnimPigFrom)
            .Field("pigs", &C::pigs)
            .Field("houses", &C::houses)
            .Field("rope", &C::rope)
            .Field("spinButton", &C::spinButton)
            .Field("wolfMove", &C::wolfMove)
            .Field("wolfSpd", &C::wolfSpd)
            .Field("wolfDiff", &C::wolfDiff)
            .Field("wolfSocial", &C::wolfSocial)
            .Field("pigMove", &C::pigMove)
            .Field("pigSpd", &C::pigSpd)
            .Field("pigStart", &C::pigStart)
            .Field("pigCollectSymbol", &C::pigCollectSymbol)
            .Field("pigwinDisappearTime", &C::pigwinDisappearTime)
            .Field("catchMoveTime", &C::catchMoveTime)
            .Field("bigBonusHouse", &C::bigBonusHouse)
            .Field("bigBonusHouseGlow", &C::bigBonusHouseGlow)
            .Field("houseImage", &C::houseImage)
            .Field("glowImage", &C::glowImage)
            .Field("topLayoutObj", &C::topLayoutObj)
            .Field("topLayoutPosObj", &C::topLayoutPosObj)
            .Field("topLayoutRateObj", &C::topLayoutRateObj)
            .Field("spinbarLayoutPosObj", &C::spinbarLayoutPosObj)
            .Field("spinbarLayoutRateObj", &C::spinbarLayoutRateObj)
            .Field("spinbarLayoutObj", &C::spinbarLayoutObj)
            .Field("totalMenu", &C::totalMenu)
            .Field("bigbonusimage", &C::bigbonusimage)
            .Method("CloseTutorial", &C::CloseTutorial)
            .Method("ChangeBet", &C::ChangeBet);
    });
}

} // namespace Tarvo::StageScene_v2::Play
