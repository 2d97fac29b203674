#include "stage_v2/plots/stage800/Plot800.h"

#include <algorithm>
#include <limits>

#include "core/base/SharedRandom.h"
#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/plots/PlotRock.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;
using Bonus::GameLevel;

namespace {
constexpr const char* kBonusDocument = "bonus";
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";
constexpr std::size_t kMinCoins = 15;

std::size_t U(int i) { return static_cast<std::size_t>(i); }

// A walk's tuning object; absent members keep their values.
void ReadWalk(const Plot_Base::Json& doc, const char* key, Plot800::JsonData& d) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_object()) return;
    const auto num = [&it](const char* k, float& f) {
        if (auto m = it->find(k); m != it->end() && m->is_number()) f = m->get<float>();
    };
    num("move", d.move);
    num("spd", d.spd);
    num("rock", d.rock);
}

void CopyInto(std::vector<float>& target, const std::vector<float>& source) {
    for (std::size_t i = 0; i < source.size() && i < target.size(); ++i) target[i] = source[i];
}

GameLevel* FirstLevel(Bonus::BonusGame* g) {
    return g && !g->gameLevels.empty() ? g->gameLevels.front().get() : nullptr;
}
} // namespace

// ----- Set-up -----

void Plot800::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    selCntRnd = engine::SysRandom(Lib::SeedMillisecond());
    EventBag::AddListening(EnumEvent::EvRg_FreeSpin, this, &Plot800::Ev_FreeSpin);
    EventBag::AddListening(EnumEvent::Ev_FreeSpinEn, this, &Plot800::Ev_FreeSpinEn);
    // A run paid spin by spin ends without Ev_FreeSpinEn: the return to normal spins lifts the stop then.
    EventBag::AddListening(EnumEvent::EvRg_NormalSpin, this, &Plot800::Ev_FreeSpinEn);
    listening_ = true;
    engine::GameObject* skin = sData ? sData->skinParent.get() : nullptr;
    const auto find = [skin](const char* name) { return skin ? skin->FindChild(name) : nullptr; };
    if (engine::GameObject* g = find("rock_left")) aliRock = g->transform();
    if (engine::GameObject* g = find("rock_right")) kasimRock = g->transform();
    if (engine::GameObject* g = find("ali")) ali = g->GetComponent<engine::Animator>();
    else engine::Log::Error("ali object not found");
    if (engine::GameObject* g = find("kasim")) kasim = g->GetComponent<engine::Animator>();
    else engine::Log::Error("kasim object not found");
    const auto on = [](engine::GameObject* g) {
        if (g) g->SetActive(true);
    };
    if (aliRock) on(aliRock->gameObject());
    if (kasimRock) on(kasimRock->gameObject());
    if (ali) on(ali->gameObject());
    if (kasim) on(kasim->gameObject());
    if (banditCountText) on(banditCountText->gameObject());
    for (auto& lamp : sesameCount)
        if (engine::SpriteRenderer* l = lamp.get()) {
            on(l->gameObject());
            l->SetColor(Lib::GlobalData::transparentColor);
        }
    if (plotRockAni) on(plotRockAni->gameObject());
}

void Plot800::Start() { SetCounts(); }

void Plot800::OnDestroy() {
    if (isquitting_ || !listening_) return;
    EventUnregister();
}

void Plot800::EventUnregister() {
    EventBag::RemoveListening(EnumEvent::EvRg_FreeSpin, this, &Plot800::Ev_FreeSpin);
    EventBag::RemoveListening(EnumEvent::Ev_FreeSpinEn, this, &Plot800::Ev_FreeSpinEn);
    EventBag::RemoveListening(EnumEvent::EvRg_NormalSpin, this, &Plot800::Ev_FreeSpinEn);
    listening_ = false;
}

void Plot800::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
    const PlotData* r0 = Row(0);
    const PlotData* r1 = Row(1);
    aliRockMoveUnit = Lib::UtilMath::Divide(aliRockEnd - aliRockStart, static_cast<float>(r0 ? r0->collectMax : 0),
                                            0.0f);
    kasimRockMoveUnit = Lib::UtilMath::Divide(kasimRockEnd - kasimRockStart,
                                              static_cast<float>(r1 ? r1->collectMax : 0), 0.0f);
    if (aliRock && !aliRockAni) aliRockAni = aliRock->gameObject()->GetComponent<engine::Animator>();
    if (kasimRock && !kasimRockAni) kasimRockAni = kasimRock->gameObject()->GetComponent<engine::Animator>();
    if (PlotData* r = Row(0)) r->selPer = aliSelPer;
    if (PlotData* r = Row(1)) r->selPer = kSelPer;
}

PlotData* Plot800::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    return c && i >= 0 && U(i) < c->plotData.size() ? &c->plotData[U(i)] : nullptr;
}

Bonus::BonusGame* Plot800::AliGame() const {
    const PlotData* r = Row(0);
    return r ? r->targetBonusGame.get() : nullptr;
}

Bonus::BonusGame* Plot800::KasimGame() const {
    const PlotData* r = Row(1);
    return r ? r->targetBonusGame.get() : nullptr;
}

bool Plot800::AliGaugeFull() const {
    const Bonus::BonusGame* g = AliGame();
    const int size = g ? g->gaugePerObj * static_cast<int>(g->gaugeImages.size()) : 0;
    return banditCount >= size;
}

void Plot800::SetCounts() {
    if (engine::Text* t = banditCountText.get()) t->SetText(Lib::TextFormat::Format("x {0}", banditCount));
    for (int i = 0; i < static_cast<int>(sesameCount.size()); ++i)
        if (engine::SpriteRenderer* l = sesameCount[U(i)].get())
            l->SetColor(i < kasimCount ? engine::Color{1, 1, 1, 1} : Lib::GlobalData::transparentColor);
}

// ----- Tuning -----

void Plot800::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->bonusExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->bonusExternalString);
        if (doc.is_object()) {
            UtilJson::ReadChecked(doc, "aSelPerNum", aSelPerNumNormal, kBonusDocument);
            if (UtilJson::ReadChecked(doc, "aSelPer", aSelPerNormal, kBonusDocument) == Lib::JsonKeyRead::Read)
                aSelPer = aSelPerNormal;
            if (UtilJson::ReadChecked(doc, "aSelCnt", aSelCntRefNormal, kBonusDocument) == Lib::JsonKeyRead::Read)
                aSelCnt.assign(aSelCntRefNormal.size(), 0);
            if (GameLevel* l = FirstLevel(AliGame()))
                UtilJson::ReadChecked(doc, "aSelCntNum", l->selCntNumRef, kBonusDocument);
            UtilJson::ReadChecked(doc, "kSelPer", kSelPer, kBonusDocument);
            if (GameLevel* l = FirstLevel(KasimGame())) UtilJson::ReadKey(doc, "kCnt", l->maxCount, kBonusDocument);
            UtilJson::ReadChecked(doc, "bigSelPer", bigSelPer, kBonusDocument);
            if (Bonus::BonusGame* g = AliGame(); g && g->bigBonusLevel)
                UtilJson::ReadKey(doc, "bigCnt", g->bigBonusLevel->baseBigBonusCount, kBonusDocument);
        } else {
            engine::Log::Warning("stage 800 bonus tuning is not a JSON object");
        }
    }
    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (doc.is_object()) {
            ReadWalk(doc, "ali", aliDataNormal);
            ReadWalk(doc, "kasim", kasimDataNormal);
            const auto rc = U(std::max(sd->stageClassLevel, 0));
            std::vector<std::vector<float>> coins;
            if (UtilJson::ReadChecked(doc, "respinCoin2", coins, kDocument) == Lib::JsonKeyRead::Read &&
                rc < coins.size())
                respinCoin = coins[rc];
            std::vector<std::vector<int>> counts;
            if (UtilJson::ReadChecked(doc, "respinSelData", counts, kDocument) == Lib::JsonKeyRead::Read &&
                rc < counts.size())
                respinSelData = counts[rc];
            UtilJson::ReadKey(doc, "symbolAlpha", sd->symbolTransparency, kDocument);
            SetRespinCoin();
        } else {
            engine::Log::Warning("stage 800 plot tuning is not a JSON object");
        }
        if (sd->nStep < 0) {
            NormalAli();
            if (PlotData* r = Row(0)) CopyInto(r->selPer, aSelPerNormal);
        } else if (!sd->plotFervoExternalString.empty()) {
            const Json f = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
            if (f.is_object()) {
                if (auto nb = f.find("nBonus"); nb != f.end() && nb->is_object()) {
                    UtilJson::ReadChecked(*nb, "aSelPerNum", aSelPerNumNstep, kFervoDocument);
                    if (UtilJson::ReadChecked(*nb, "aSelPer", aSelPerNstep, kFervoDocument) == Lib::JsonKeyRead::Read)
                        aSelPer = aSelPerNstep;
                    if (UtilJson::ReadChecked(*nb, "aSelCnt", aSelCntRefNstep, kFervoDocument) ==
                        Lib::JsonKeyRead::Read)
                        aSelCnt = aSelCntRefNstep;
                }
                UtilJson::ReadKey(f, "bigCnt", sd->bigCnt, kFervoDocument);
                UtilJson::ReadChecked(f, "nTbm", sd->nTbm, kFervoDocument);
                ReadWalk(f, "ali", aliDataNstep);
            } else {
                engine::Log::Warning("stage 800 plotFervo tuning is not a JSON object");
            }
            sd->subStep = static_cast<int>(aSelCnt.size());
            aliMoveUnit = aliDataNstep.move;
            aliMoveSpd = aliDataNstep.spd * 0.1f;
            aliRockEnd = aliDataNstep.rock;
            if (PlotData* r = Row(0)) CopyInto(r->selPer, aSelPerNstep);
            aSelPerNum = aSelPerNumNstep;
        }
        kasimMoveUnit = kasimDataNormal.move;
        kasimMoveSpd = kasimDataNormal.spd * 0.1f;
        kasimRockEnd = kasimDataNormal.rock;
        if (PlotData* r = Row(1)) {
            CopyInto(r->selPer, kSelPer);
            r->movePerSymbol = kasimMoveUnit;
            r->moveRate = kasimMoveSpd;
        }
        if (PlotData* r = Row(0)) {
            r->movePerSymbol = aliMoveUnit;
            r->moveRate = aliMoveSpd;
        }
    }
    selcntlst.clear();
    SetAliBonus();
}

void Plot800::NormalAli() {
    aliMoveUnit = aliDataNormal.move;
    aliMoveSpd = aliDataNormal.spd * 0.1f;
    aliRockEnd = aliDataNormal.rock;
    aSelPerNum = aSelPerNumNormal;
}

void Plot800::SetAliBonus() {
    StageSceneData* sd = sData.get();
    PlotData* r0 = Row(0);
    if (!sd || !r0) return;
    if (!AliGaugeFull()) {
        r0->selPer = aSelPer;
        sd->currentSelPer = aSelPer;
        GameLevel* l = FirstLevel(AliGame());
        const auto rc = U(std::max(sd->stageClassLevel, 0));
        if (l && l->rewardValue.size() > 1 && l->rewardValue[1].col && rc < aSelPerNum.size()) {
            auto& values = *l->rewardValue[1].col;
            const auto& nums = aSelPerNum[rc];
            for (std::size_t i = 0; i < values.size() && i < nums.size(); ++i) values[i] = static_cast<float>(nums[i]);
        }
    } else {
        r0->selPer = bigSelPer;
        sd->currentSelPer = bigSelPer;
        sd->bonusGameLevel = 2;
    }
}

void Plot800::SetRespinCoin() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    std::size_t bagSize = 0;
    for (std::size_t i = 0; i < respinCoin.size() && i < respinSelData.size(); ++i)
        bagSize += U(std::max(respinSelData[i], 0));
    // Tuning without a coin to draw leaves the list as it is instead of looping for ever.
    if (bagSize == 0) return;
    while (sd->symbolCoins.size() < kMinCoins) {
        std::vector<float> bag;
        for (std::size_t i = 0; i < respinCoin.size() && i < respinSelData.size(); ++i)
            for (int n = 0; n < respinSelData[i]; ++n) bag.push_back(respinCoin[i]);
        Lib::UtilList::Shuffle(bag, 0, -1);
        sd->symbolCoins.insert(sd->symbolCoins.end(), bag.begin(), bag.end());
    }
}

bool Plot800::IsSelCntEmpty(const std::vector<int>& bag) {
    return std::none_of(bag.begin(), bag.end(), [](int c) { return c >= 1; });
}

int Plot800::GetSelCnt(std::vector<int>& bag) {
    selcntlst.clear();
    for (std::size_t i = 0; i < bag.size(); ++i)
        if (bag[i] > 0) selcntlst.push_back(static_cast<int>(i));
    if (selcntlst.empty()) return -1;
    const int pos = selcntlst[U(selCntRnd.Next(0, static_cast<int>(selcntlst.size())))];
    --bag[U(pos)];
    return pos;
}

// ----- Walks and rocks -----

engine::Routine Plot800::PlotStart() { co_return; }
engine::Routine Plot800::MoveComplete(PlotData&) { co_return; }

engine::Routine Plot800::MoveAction(PlotData& data, int val) {
    const bool isAli = data.moveObject && data.moveObject->gameObject() &&
                       data.moveObject->gameObject()->name() == "ali";
    return isAli
               ? StageKernel::PlotRock::Slide(aliRock, aliRockAni, aliRockMoveUnit, val, aliRockEnd, true, data.isBonus)
               : StageKernel::PlotRock::Slide(kasimRock, kasimRockAni, kasimRockMoveUnit, val, kasimRockEnd, false,
                                              data.isBonus);
}

engine::Routine Plot800::RockMoveEnd(engine::Ref<engine::Animator> animator, engine::Ref<engine::Transform> rock,
                                     float lastpos, float rate) {
    return StageKernel::PlotRock::MoveEnd(std::move(animator), std::move(rock), lastpos, rate);
}

// ----- The bonus -----

Lib::UserStageClass* Plot800::RoomClass() {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->userStage) return nullptr;
    auto& classes = sd->userStage->rClass;
    const auto rc = U(std::max(sd->stageClassLevel, 0));
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    return &*classes[rc];
}

void Plot800::SetStep(int step) {
    if (Lib::UserStageClass* rc = RoomClass()) rc->sExt->step = step;
}

engine::Routine Plot800::MoveBonus(PlotData& data) {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) co_return;
    const bool isAli = data.moveObject && data.moveObject->gameObject() &&
                       data.moveObject->gameObject()->name() == "ali";
    engine::Ref<engine::Animator> character = isAli ? ali : kasim;
    engine::Ref<engine::Transform> rock = isAli ? aliRock : kasimRock;
    engine::Ref<engine::Animator> rockAni = isAli ? aliRockAni : kasimRockAni;
    const float target = isAli ? aliRockEnd - 2 : kasimRockEnd + 2;
    alibonus = isAli;
    if (isAli) {
        if (!AliGaugeFull()) {
            SetStep(0);
            Lib::SendAct(gData.get(), Lib::kActBonusSelect);
            gd->ty = 0;
            Lib::SendAct(gData.get(), Lib::kActPlotPick);
            sd->bonusState |= EnumBonusState::Es_Manipulate;
            if (GameLevel* l = FirstLevel(AliGame())) l->winCount = aSelPick;
        } else {
            SetStep(2);
            Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
        }
        sd->bonusFailCount = 0;
        sd->bonusGameLevel = 0;
        SetAliBonus();
    } else {
        SetStep(1);
        if (Lib::UserStageClass* rc = RoomClass(); rc && rc->sExt)
            rc->sExt->bm = gd->usr.uInfo.lev * (static_cast<std::int32_t>(rc->sInfo.tbm2) / 10);
        sd->bonusFailCount = kFailCount;
        sd->bonusGameLevel = 1;
    }
    if (engine::Animator* a = plotRockAni.get()) a->Play(moveHash);
    if (engine::Animator* a = character.get()) a->Play(sesameHash);
    StartCoroutine(RockMoveEnd(rockAni, rock, target, 1));
    co_await engine::NextFrame{};
    if (engine::Animator* a = character.get())
        co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
    if (engine::Animator* a = plotRockAni.get(); a && a->gameObject()) a->gameObject()->SetActive(false);
}

bool Plot800::ResetPlot() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return true;
    Bonus::BonusGame* aliGame = AliGame();
    Bonus::BonusGame* kasimGame = KasimGame();
    banditCount = aliGame ? aliGame->gaugeLevel : 0;
    kasimCount = kasimGame ? kasimGame->gaugeLevel : 0;
    if (banditCount > lastbanditCount) {
        gd->selectedIndex = banditCount - lastbanditCount;
        EventBag::Trigger(EnumEvent::EvMs_Plot1);
    }
    lastbanditCount = banditCount;
    engine::Ref<engine::Transform> rock;
    engine::Ref<engine::Animator> rockAni;
    float start = 0;
    if (alibonus) {
        // One N-step advance per Ali bonus (in room class 0 the mode ends once it passes its steps).
        if (sd->nStep >= 0 && sd->stageClassLevel == 0) {
            ++sd->nStep;
            if (sd->nStep >= sd->subStep && banditCount == 0) {
                sd->nStep = -1;
                if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
            }
        } else if (sd->nStep >= 0 && sd->nStep < sd->subStep) {
            ++sd->nStep;
            if (banditCount == 0) {
                sd->nStep = -1;
                NormalAli();
                aSelPer = aSelPerNormal;
                if (PlotData* r = Row(0)) {
                    r->movePerSymbol = aliMoveUnit;
                    r->moveRate = aliMoveSpd;
                    CopyInto(r->selPer, aSelPerNormal);
                }
                SetAliBonus();
            }
        }
        gd->ty = 1;
        gd->stepA = banditCount;
        Lib::SendAct(gData.get(), Lib::kActPlotPick);
        if (sd->nStep == -1) {
            NormalAli();
            if (PlotData* r = Row(0)) {
                r->movePerSymbol = aliMoveUnit;
                r->moveRate = aliMoveSpd;
            }
            SetAliBonus();
        }
        bigbonus = 0;
        if (AliGaugeFull()) {
            SetCounts();
            if (PlotData* r = Row(0)) r->isBonus = true;
            SetStep(2);
            Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
            sd->bonusFailCount = 0;
            sd->bonusGameLevel = 0;
            bigbonus = 1;
            sd->bonusAction |= EnumBonusAction::Es_Appear;
            if (engine::Animator* a = plotRockAni.get(); a && a->gameObject()) a->gameObject()->SetActive(true);
            EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
            return true;
        }
        rock = aliRock;
        rockAni = aliRockAni;
        start = aliRockStart;
    } else {
        const int gold = kasimGame ? kasimGame->totalMoney - kasimGame->oldtotalmoney : 0;
        if (Lib::UserStageClass* rc = RoomClass()) {
            // An unset pool (the lowest number) stays unset rather than wrapping round.
            const std::int64_t spent = static_cast<std::int64_t>(Lib::UtilMath::Divide(gold, gd->usr.uInfo.lev, 0)) *
                                       10;
            std::int64_t left = 0;
            rc->sInfo.tbm2 = __builtin_sub_overflow(rc->sInfo.tbm2, spent, &left)
                                 ? (spent > 0 ? std::numeric_limits<std::int64_t>::min()
                                              : std::numeric_limits<std::int64_t>::max())
                                 : left;
        }
        gd->ty = 2;
        gd->stepA = gold;
        gd->stepB = kasimCount;
        Lib::SendAct(gData.get(), Lib::kActPlotPick);
        if (kasimCount >= static_cast<int>(sesameCount.size())) {
            gd->ty = 3;
            gd->stepA = static_cast<int>(gd->lastWin);
            Lib::SendAct(gData.get(), Lib::kActPlotPick);
        }
        if (HasFlag(sd->bonusState, EnumBonusState::Es_WinBonusGame)) kFailCount = 0;
        else ++kFailCount;
        rock = kasimRock;
        rockAni = kasimRockAni;
        start = kasimRockStart;
    }
    StartCoroutine(RockMoveEnd(rockAni, rock, start, 1));
    sd->bonusState &= ~EnumBonusState::Es_Manipulate;
    SetCounts();
    if (engine::Animator* a = plotRockAni.get(); a && a->gameObject()) a->gameObject()->SetActive(true);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    return true;
}

// ----- Save and restore -----

bool Plot800::IsInitState() {
    const Bonus::BonusGame* k = KasimGame();
    const bool rocksHome = (!aliRock || aliRock->localPosition().x == aliRockStart) &&
                           (!kasimRock || kasimRock->localPosition().x == kasimRockStart);
    return banditCount <= 0 && kasimCount <= 0 && (!k || k->totalMoney <= 0 || k->settledMoney > 0) && rocksHome;
}

Plot_Base::Json Plot800::Export() {
    const Bonus::BonusGame* a = AliGame();
    const Bonus::BonusGame* k = KasimGame();
    Saved saved;
    saved.banditcount = a ? a->gaugeLevel : banditCount;
    saved.sesamecount = k ? k->gaugeLevel : kasimCount;
    saved.alirock = PlotPosition(aliRock ? aliRock->localPosition() : engine::Vector3{});
    saved.kasimrock = PlotPosition(kasimRock ? kasimRock->localPosition() : engine::Vector3{});
    // Gold paid with the last lamp is not the next game's to carry.
    saved.kasimmoney = k && k->settledMoney <= 0 ? k->totalMoney : 0;
    saved.alibonus = alibonus;
    saved.bigbonus = bigbonus;
    saved.aSelPick = aSelPick;
    saved.kFailCnt = kFailCount;
    exportObj = PlotSaved::Write(saved);
    return exportObj;
}

std::string Plot800::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    constexpr int kMost = std::numeric_limits<int>::max();
    // A gauge is saved at most full: a full one is a game saved as it came due.
    const Bonus::BonusGame* aliGame = AliGame();
    const Bonus::BonusGame* kasimGame = KasimGame();
    const auto vec = [&token](const char* key) {
        const auto it = token.find(key);
        if (it == token.end()) return std::string();
        if (!it->is_object()) return std::string("\"") + key + "\" is not an object";
        return C::In(key, C::First({C::Number(*it, "x"), C::Number(*it, "y"), C::Number(*it, "z")}));
    };
    return C::First({C::Int(token, "banditcount", 0, aliGame ? std::max(aliGame->gaugeMax, 0) : kMost),
                     C::Int(token, "sesamecount", 0, kasimGame ? std::max(kasimGame->gaugeMax, 0) : kMost),
                     C::Int(token, "kasimmoney", 0, kMost), C::Bool(token, "alibonus"), C::Int(token, "bigbonus", 0, 1),
                     C::Int(token, "aSelPick", 0, kMost), C::Int(token, "kFailCnt", 0, kMost), vec("alirock"),
                     vec("kasimrock")});
}

void Plot800::Import(const Json& token) {
    if (!token.is_object()) return;
    StageSceneData* sd = sData.get();
    Bonus::BonusGame* aliGame = AliGame();
    Bonus::BonusGame* kasimGame = KasimGame();
    Saved saved;
    saved.banditcount = banditCount;
    saved.sesamecount = kasimCount;
    saved.kasimmoney = kasimGame ? kasimGame->totalMoney : 0;
    saved.alibonus = alibonus;
    saved.bigbonus = bigbonus;
    saved.aSelPick = aSelPick;
    saved.kFailCnt = kFailCount;
    PlotSaved::Read(token, saved, 800);
    banditCount = saved.banditcount;
    kasimCount = saved.sesamecount;
    SetCounts();
    if (aliGame) aliGame->gaugeLevel = banditCount;
    if (kasimGame) {
        kasimGame->gaugeLevel = kasimCount;
        kasimGame->totalMoney = saved.kasimmoney;
    }
    const auto place = [](engine::Transform* rock, const std::optional<PlotPosition>& at, const PlotData* row, float s,
                          float e) {
        if (!rock) return;
        if (at) rock->SetLocalPosition(at->Vector());
        if (!row || !row->moveTrans) return;
        const float along = Lib::UtilMath::Divide(row->moveTrans->localPosition().x - row->startPos,
                                                  row->endPos - row->startPos, 0.0f);
        engine::Vector3 p = rock->localPosition();
        p.x = s + (e - s) * along;
        rock->SetLocalPosition(p);
    };
    place(aliRock.get(), saved.alirock, Row(0), aliRockStart, aliRockEnd);
    place(kasimRock.get(), saved.kasimrock, Row(1), kasimRockStart, kasimRockEnd);
    alibonus = saved.alibonus;
    bigbonus = static_cast<std::int16_t>(saved.bigbonus);
    aSelPick = saved.aSelPick;
    kFailCount = saved.kFailCnt;
    if (bigbonus == 1 && sd) {
        if (PlotData* r = Row(0)) r->selPer = bigSelPer;
        sd->currentSelPer = bigSelPer;
        sd->bonusGameLevel = 2;
    }
    const PlotData* r0 = Row(0);
    const PlotData* r1 = Row(1);
    if (r0 && r0->isBonus) {
        if (GameLevel* l = FirstLevel(aliGame)) l->winCount = aSelPick;
    } else if (r1 && r1->isBonus && sd) {
        sd->bonusFailCount = kFailCount;
    }
}

// ----- Free spins -----

// The stop is kept in the next state too: each spin starts from it, and the walks stand still for the
// whole run, not just its first spin.
void Plot800::Ev_FreeSpin() {
    if (StageSceneData* sd = sData.get()) {
        sd->enumStageState |= SS::Es_PlotStop;
        sd->nextState |= SS::Es_PlotStop;
    }
}

void Plot800::Ev_FreeSpinEn() {
    SetRespinCoin();
    if (StageSceneData* sd = sData.get()) {
        sd->enumStageState &= ~SS::Es_PlotStop;
        sd->nextState &= ~SS::Es_PlotStop;
    }
}

// ----- Registration -----

void RegisterPlot800(engine::ComponentRegistry& r) {
    using C = Plot800;
    r.Register<C>("Plot800", [](engine::ComponentBuilder<C>& b) {
        b.Field("aliRockStart", &C::aliRockStart)
            .Field("aliRockEnd", &C::aliRockEnd)
            .Field("kasimRockStart", &C::kasimRockStart)
            .Field("kasimRockEnd", &C::kasimRockEnd)
            .Field("banditCountText", &C::banditCountText)
            .Field("sesameCount", &C::sesameCount)
            .Field("plotRockAni", &C::plotRockAni)
            .Field("aliSelPer", &C::aliSelPer)
            .Field("kSelPer", &C::kSelPer);
    });
}

} // namespace Tarvo::StageScene_v2::Play
