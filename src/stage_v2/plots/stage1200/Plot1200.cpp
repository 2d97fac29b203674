#include "stage_v2/plots/stage1200/Plot1200.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "engine/tween/Tweens.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/cell/SlotAction.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";

bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
} // namespace

// ----- The walk -----

Plot1200::WalkResult Plot1200::Walk(int column, const std::vector<int>& left, const std::vector<int>& right, int rows) {
    WalkResult w;
    int c = column;
    int s = 0;
    while (s <= rows) {
        // The next rung at or below s that touches the rogue's column.
        int next = -1;
        for (int r = s; r < rows && next < 0; ++r) {
            const bool l = c <= 1 && Has(left, r);
            const bool rt = c >= 1 && Has(right, r);
            if (l || rt) next = r;
        }
        if (next < 0) break;
        int to = c;
        if (c == 0) to = 1;
        else if (c == 2) to = 1;
        else to = Has(left, next) ? 0 : 2;
        w.crossings.push_back({next, c, to});
        c = to;
        s = next + 1;
    }
    w.pot = c;
    return w;
}

float Plot1200::EaseInOutCubic(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float Plot1200::EaseInOutSine(float t, float b, float c, float d) {
    return -c / 2 * (std::cos(std::numbers::pi_v<float> * t / d) - 1) + b;
}

// ----- Set-up -----

void Plot1200::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    maxArrowPos = static_cast<int>(leftSteps.size());
    if (engine::Transform* a = arrow.get()) arrowCoordOrig = a->localPosition().y;
    if (engine::Transform* r = rogueHead.get()) rogueInitPos = r->localPosition();
}

void Plot1200::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
    ApplyCoins();
    if (totalWin) totalWin->SetText("0");
}

PlotData* Plot1200::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    if (!c || i < 0 || static_cast<std::size_t>(i) >= c->plotData.size()) return nullptr;
    return &c->plotData[static_cast<std::size_t>(i)];
}

void Plot1200::ApplyCoins() {
    for (std::size_t i = 0; i < coins.size(); ++i)
        if (PlotData* row = Row(static_cast<int>(i))) row->addCoin = coins[i];
}

// ----- Every spin -----

void Plot1200::PlotAction_Custom(PlotData& data) {
    if (laddermove) return;
    Plot_Common* c = commonPlot.get();
    if (!c) return;
    if (&data == Row(kLadderRow)) {
        if (!completeLadder) {
            if (data.collectHits.empty()) SwitchCandidate();
            else if (currentArrowPos >= maxArrowPos) completeLadder = true;
            else Build();
            return;
        }
        if (data.collectHits.empty() || data.hitSlots.empty()) return;
        const int slot = data.hitSlots.front();
        engine::Vector3 start{};
        if (Reel* reel = reelFirst.get()) {
            if (SlotAction* cell = reel->GetSlotAction(slot)) start = cell->transform()->position();
            reel->EmptySlot(slot, data.collectSymbolId.empty() ? 0 : data.collectSymbolId.front());
        }
        StartCoroutine(Run(start));
    } else if (&data == Row(kRogueRow)) {
        if (!completeLadder && !data.collectHits.empty()) MoveRogue();
    }
}

void Plot1200::SwitchCandidate() {
    if (!candidate_) return;
    HideCandidate();
    iscurrentleft = iscurrentleft == 0 ? 1 : 0;
    ShowCandidate(RungLine(iscurrentleft, currentArrowPos));
}

void Plot1200::MoveRogue() {
    currentRoguePos = (currentRoguePos + 1) % maxRoguePos;
    if (engine::Transform* r = rogueHead.get()) engine::Tweens::LocalMoveX(r, ColumnX(currentRoguePos), 1.0f);
}

void Plot1200::Build() {
    const int r = currentArrowPos;
    currentArrowPos = r + 1;
    if (currentArrowPos == maxArrowPos) {
        completeLadder = true;
        SetLadderSymbol(true);
    }
    HideCandidate();
    DrawRung(RungLine(iscurrentleft, r));
    (iscurrentleft == 0 ? currentLeftSteps : currentRightSteps).push_back(r);
    if (completeLadder) return;
    StartCoroutine(ArrowDown());
}

void Plot1200::SetLadderSymbol(bool start) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->inStageLevel = start ? 1 : 0;
    sd->symbolImageDic[1].sprite = start ? startSlotSpr.name : ladderSlotSpr.name;
}

engine::LineRenderer* Plot1200::RungLine(int side, int row) const {
    const auto& lines = side == 0 ? leftSteps : rightSteps;
    if (row < 0 || static_cast<std::size_t>(row) >= lines.size()) return nullptr;
    return lines[static_cast<std::size_t>(row)].get();
}

const std::vector<engine::Ref<engine::LineRenderer>>* Plot1200::Strips(int column) const {
    if (column == 0) return &leftRedStrips;
    if (column == 1) return &centerRedStrips;
    return &rightRedStrips;
}

void Plot1200::DrawRung(engine::LineRenderer* line) {
    if (!line) return;
    line->startColor.a = 1;
    line->endColor.a = 1;
    line->gameObject()->SetActive(true);
}

void Plot1200::ShowCandidate(engine::LineRenderer* line) {
    if (!line) return;
    candidate_ = line;
    line->gameObject()->SetActive(true);
    blinkCor_ = StartCoroutine(Blink(candidate_));
}

void Plot1200::HideCandidate() {
    engine::LineRenderer* line = candidate_.get();
    if (!line) return;
    if (blinkCor_) {
        StopCoroutine(blinkCor_);
        blinkCor_ = {};
    }
    line->startColor = line->endColor;
    line->startColor.a = 1;
    line->endColor.a = 1;
    line->gameObject()->SetActive(false);
    candidate_ = nullptr;
}

// ----- Condition and bonus -----

bool Plot1200::PlotCondition_Custom() {
    if (safeCnt < maxSafeCnt) return false;
    ShowChoices();
    if (PlotData* row = Row(kLadderRow); row && sData) row->selPer = sData->bigSelPer;
    return true;
}

void Plot1200::ShowChoices() {
    for (std::size_t i = 0; i < selectObjects.size() && i < selectedBonus.size(); ++i) {
        const int pot = selectedBonus[i];
        if (selectObjects[i] && pot >= 0 && static_cast<std::size_t>(pot) < selectSpr.size())
            selectObjects[i]->SetSprite(selectSpr[static_cast<std::size_t>(pot)]);
    }
}

void Plot1200::MarkBonus() {
    Lib::SendAct(gData.get(), Lib::kActSpinBatch);
    if (PlotData* row = Row(kLadderRow)) {
        row->isBonus = true;
        if (sData) row->selPer = sData->bigSelPer;
    }
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    ShowChoices();
}

engine::Routine Plot1200::MoveComplete(PlotData&) {
    MarkBonus();
    co_await engine::NextFrame{};
}

Lib::StageExt* Plot1200::RoomExt() const {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->userStage) return nullptr;
    auto& classes = sd->userStage->rClass;
    const auto rc = static_cast<std::size_t>(std::max(sd->stageClassLevel, 0));
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    return &*classes[rc]->sExt;
}

engine::Routine Plot1200::MoveBonus(PlotData&) {
    // The in-app server settles the safe game against the big bonus money it granted, so that money is
    // asked for first; the game plays for the runs' total as far as the grant reaches.
    constexpr int kNoGrant = -1;
    if (Lib::StageExt* ext = RoomExt()) ext->bm = kNoGrant;
    Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
    if (Lib::StageExt* ext = RoomExt()) {
        const int granted = ext->bm;
        // A refused request leaves the total: the game still plays, and the refusal is reported.
        ext->bm = granted == kNoGrant ? totalWinCoins : std::min(totalWinCoins, granted);
    }
    MarkBonus();
    co_await engine::NextFrame{};
}

// ----- Tuning -----

void Plot1200::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
    if (!doc.is_object()) {
        engine::Log::Warning("stage 1200 plot tuning is not a JSON object");
        return;
    }
    // A tuning without pot coins keeps the ones in force, so every pot still pays.
    UtilJson::ReadUnchecked(doc, "coins", nNormalCoins, kDocument);
    UtilJson::ReadKey(doc, "maxSafeCnt", nMaxSafeCnt, kDocument);
    if (sd->nStep < 0) {
        coins = nNormalCoins;
        maxSafeCnt = nMaxSafeCnt;
    } else {
        if (!sd->plotFervoExternalString.empty()) {
            const Json step = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
            if (step.is_object()) {
                UtilJson::ReadUnchecked(step, "coins", hNormalCoins, kFervoDocument);
                UtilJson::ReadKey(step, "maxSafeCnt", hMaxSafeCnt, kFervoDocument);
            } else {
                engine::Log::Warning("stage 1200 plotFervo tuning is not a JSON object");
            }
        }
        coins = hNormalCoins;
        maxSafeCnt = hMaxSafeCnt;
    }
    ApplyCoins();
}

// ----- Save and restore -----

Plot_Base::Json Plot1200::Export() {
    return PlotSaved::Write(Saved{totalWinCoins, currentRoguePos, currentArrowPos, iscurrentleft, currentLeftSteps,
                                  currentRightSteps, safeCnt});
}

void Plot1200::ShowSafes() {
    if (safeText) safeText->SetText(Lib::TextFormat::Format("{0}/{1}", safeCnt, maxSafeCnt));
}

std::string Plot1200::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (token.is_null()) return {};
    if (!token.is_object()) return "the value is not an object";
    for (const char* key : {"totalWinCoins", "currentRoguePos", "currentArrowPos", "iscurrentleft", "currentLeftSteps",
                            "currentRightSteps", "safeCnt"})
        if (!token.contains(key)) return std::string("\"") + key + "\" is missing";
    constexpr int kMost = std::numeric_limits<int>::max();
    // A full row of safes is one saved as its bonus came due.
    return C::First(
        {C::Int(token, "totalWinCoins", 0, kMost), C::Int(token, "currentRoguePos", 0, maxRoguePos - 1),
         C::Int(token, "currentArrowPos", 0, std::max(maxArrowPos, 0)), C::Int(token, "iscurrentleft", 0, 1),
         C::Ints(token, "currentLeftSteps", kMostRungs, 0, kMostRungs - 1),
         C::Ints(token, "currentRightSteps", kMostRungs, 0, kMostRungs - 1), C::Int(token, "safeCnt", 0, maxSafeCnt)});
}

void Plot1200::Import(const Json& token) {
    if (token.is_null()) return;
    StageSceneData* sd = sData.get();
    Saved saved{totalWinCoins,    currentRoguePos,   currentArrowPos, iscurrentleft,
                currentLeftSteps, currentRightSteps, safeCnt};
    PlotSaved::Read(token, saved, 1200);
    totalWinCoins = saved.totalWinCoins;
    currentRoguePos = saved.currentRoguePos;
    currentArrowPos = saved.currentArrowPos;
    iscurrentleft = saved.iscurrentleft;
    currentLeftSteps = std::move(saved.currentLeftSteps);
    currentRightSteps = std::move(saved.currentRightSteps);
    safeCnt = saved.safeCnt;
    PlotData* row = Row(kLadderRow);
    if (row && sd) row->selPer = sd->bigSelPer;
    ShowSafes();
    if (totalWin) totalWin->SetText(Lib::TextFormat::Format("{0:n0}", totalWinCoins));
    if (currentArrowPos >= maxArrowPos) {
        completeLadder = true;
        SetLadderSymbol(true);
    }
    for (auto& pot : collectItems)
        if (pot) pot->Play("appear");
    if (row && safeCnt >= maxSafeCnt) row->isBonus = true;
    if ((sd && HasFlag(sd->enumStageState, SS::Es_BonusGame)) || (row && row->isBonus)) {
        if (row && row->targetBonusGame && row->targetBonusGame->gameObject())
            row->targetBonusGame->gameObject()->SetActive(true);
        if (Lib::StageExt* ext = RoomExt()) ext->bm = totalWinCoins;
        if (row) row->isBonus = true;
        ShowChoices();
        return;
    }
    for (int r : currentLeftSteps) DrawRung(RungLine(0, r));
    for (int r : currentRightSteps) DrawRung(RungLine(1, r));
    if (engine::Transform* t = rogueHead.get()) {
        engine::Vector3 p = t->localPosition();
        p.x = ColumnX(currentRoguePos);
        t->SetLocalPosition(p);
    }
    if (engine::Transform* a = arrow.get()) {
        engine::Vector3 p = a->localPosition();
        const int at = completeLadder ? currentArrowPos - 1 : currentArrowPos;
        p.y = arrowCoordOrig - rowStep * static_cast<float>(at);
        a->SetLocalPosition(p);
    }
    if (currentArrowPos < maxArrowPos) ShowCandidate(RungLine(iscurrentleft, currentArrowPos));
}

bool Plot1200::IsInitState() {
    return currentLeftSteps.empty() && currentRightSteps.empty() && currentRoguePos == 0 && currentArrowPos == 0 &&
           safeCnt == 0;
}

bool Plot1200::ResetPlot() {
    StageSceneData* sd = sData.get();
    if (sd && sd->nStep >= 0 && sd->stageClassLevel == 0) {
        sd->nStep = -1;
        if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
        coins = nNormalCoins;
        maxSafeCnt = nMaxSafeCnt;
        ApplyCoins();
    }
    int d = 0;
    if (PlotData* row = Row(kLadderRow))
        if (Bonus::BonusGame* game = row->targetBonusGame.get()) {
            // The game clears its total a frame after it settled, before this reset comes: what it
            // settled is the gain then.
            const int money = game->totalMoney != 0 ? game->totalMoney : game->settledMoney;
            d = money - game->oldtotalmoney;
        }
    totalWinCoins -= d;
    if (totalWin) totalWin->SetText(Lib::TextFormat::Format("{0:n0}", d));
    safeCnt = 0;
    selectedBonus.clear();
    ShowSafes();
    StartCoroutine(LadderReset());
    return true;
}

// ----- Registration -----

void RegisterPlot1200(engine::ComponentRegistry& r) {
    using C = Plot1200;
    r.Register<C>("Plot1200", [](engine::ComponentBuilder<C>& b) {
        b.Field("nNormalCoins", &C::nNormalCoins)
            .Field("nMaxSafeCnt", &C::nMaxSafeCnt)
            .Field("hNormalCoins", &C::hNormalCoins)
            .Field("hMaxSafeCnt", &C::hMaxSafeCnt)
            .Field("readyAni", &C::readyAni)
            .Field("rogueHead", &C::rogueHead)
            .Field("arrow", &C::arrow)
            .Field("totalWin", &C::totalWin)
            .Field("safeText", &C::safeText)
            .Field("collectItems", &C::collectItems)
            .Field("collectCoins", &C::collectCoins)
            .Field("leftSteps", &C::leftSteps)
            .Field("rightSteps", &C::rightSteps)
            .Field("leftStepsRed", &C::leftStepsRed)
            .Field("rightStepsRed", &C::rightStepsRed)
            .Field("leftRedStrips", &C::leftRedStrips)
            .Field("centerRedStrips", &C::centerRedStrips)
            .Field("rightRedStrips", &C::rightRedStrips)
            .Field("startSlotSpr", &C::startSlotSpr)
            .Field("ladderSlotSpr", &C::ladderSlotSpr)
            .Field("collectObj", &C::collectObj)
            .Field("startObj", &C::startObj)
            .Field("reelFirst", &C::reelFirst)
            .Field("safeImg", &C::safeImg)
            .Field("safeOpenSpr", &C::safeOpenSpr)
            .Field("safeCloseSpr", &C::safeCloseSpr)
            .Field("selectObjects", &C::selectObjects)
            .Field("selectSpr", &C::selectSpr)
            .Field("startSlotAction", &C::startSlotAction)
            .Field("ladderSlotAction", &C::ladderSlotAction);
    });
}

} // namespace Tarvo::StageScene_v2::Play
