#include "stage_v2/cycle/features/jackpot/Jackpot.h"

#include <algorithm>
#include <cstddef>

#include "core/base/FlagWord.h"
#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilList.h"
#include "core/util/UtilNumber.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "stage_kernel/cycle/jackpot/JackpotCounts.h"
#include "stage_v2/cycle/features/shared/PayEntry.h"
#include "stage_v2/data/IHit.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/generation/hit/Hit.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Grade = EnumJackpotGrade;

namespace {
constexpr auto U = [](int i) { return static_cast<std::size_t>(i); };
int G(Grade g) { return static_cast<int>(g); }
} // namespace

Jackpot::Jackpot()
    : normalHash(engine::Animator::StringToHash("normal")), bigHash(engine::Animator::StringToHash("big")) {
    JackpotNext& next = JackpotNext::Shared();
    next = JackpotNext{};
}

void Jackpot::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (sData) {
        plotPref = std::to_string(sData->gameId) + "_" + std::to_string(sData->stageClassLevel) + "_jackpot";
        sData->jackpot = engine::Ref<IJackpotAccess>(this);
    }
    EventBag::AddListening(EnumEvent::EvJp_CheckFSM, this, &Jackpot::EvJp_CheckFSM);
    EventBag::AddListening(EnumEvent::EvJp_CheckNext, this, &Jackpot::EvJp_CheckNext);
    EventBag::AddListening(EnumEvent::EvNgJp_CheckMoney, this, &Jackpot::EvNgJp_CheckMoney);
    EventBag::AddListening(EnumEvent::EvNgJp_PlayJackpotSt, this, &Jackpot::EvNgJp_PlayJackpotSt);
    EventBag::AddListening<Jackpot>(EnumEvent::EvRgJp_PlayHighlightEn, this, &Jackpot::EvRgJp_PlayHighlightEn);
    EventBag::AddListening(EnumEvent::EvJp_SaveJackpot, this, &Jackpot::SaveMoney);
    EventBag::AddListening(EnumEvent::Ev_JackpotRedist, this, &Jackpot::Ev_JackpotRedist);
    EventBag::AddListening(EnumEvent::Ev_LevelUp, this, &Jackpot::BetChange);
    EventBag::AddListening(EnumEvent::Ev_BetChange, this, &Jackpot::BetChange);
}

void Jackpot::Init() {
    if (!sData) return;
    sdPayRule = sData->payRule ? *sData->payRule : sData->jsonRule_Pay.payNS;
    sdGradeNext = sData->jackpotPay;
    CheckJackpotPay = nullptr;
    CheckJackpotHit = nullptr;
    JackpotAction = nullptr;
    JackpotActionAfter = nullptr;
    switch (sData->jsonRule_Engine.rule.ns.jackpotHit) {
    case EnumJackpotHitType::None:
        CheckJackpotPay = [this] { return CheckJackpotPayNone(); };
        CheckJackpotHit = [this] { CheckHitNone(); };
        JackpotAction = [this] { return JackpotActionNone(); };
        JackpotActionAfter = [this] { return JackpotActionNone(); };
        break;
    case EnumJackpotHitType::Normal:
        CheckJackpotPay = [this] { return CheckJackpotPayNormal(); };
        CheckJackpotHit = [this] { CheckHitNormal(); };
        JackpotAction = [this] { return JackpotActionNormal(); };
        JackpotActionAfter = [this] { return JackpotActionNormalAfter(); };
        break;
    case EnumJackpotHitType::All:
        CheckJackpotPay = [this] { return CheckJackpotPayNormal(); };
        CheckJackpotHit = [this] { CheckHitSequence(); };
        JackpotAction = [this] { return JackpotActionNormal(); };
        break;
    case EnumJackpotHitType::Random:
        CheckJackpotPay = [this] { return CheckJackpotPayNone(); };
        CheckJackpotHit = [this] { CheckHitNone(); };
        JackpotAction = [this] { return JackpotActionRandom(); };
        break;
    case EnumJackpotHitType::Count:
        CheckJackpotPay = [this] { return CheckJackpotPayNormal(); };
        CheckJackpotHit = [this] { CheckHitCount(); };
        JackpotAction = [this] { return JackpotActionNormal(); };
        JackpotActionAfter = [this] { return JackpotActionNormalAfter(); };
        break;
    case EnumJackpotHitType::Collect:
        CheckJackpotPay = [this] { return CheckJackpotPayCollect(); };
        CheckJackpotHit = [this] { CheckHitCount(); };
        JackpotAction = [this] { return JackpotActionCollect(); };
        break;
    }
    SetUpValues();
}

// ----- Position searches -----

void Jackpot::CheckHitNone() {
    for (auto& reel : sData->resultJackpot) reel.clear();
}

void Jackpot::CheckHitNormal() {
    const auto& ids = sData->jsonRule_Symbol.jackpotId;
    Lib::IHit* hit = winHit ? winHit : sData->hit.get();
    if (!hit || ids.empty()) {
        CheckHitNone();
        return;
    }
    hit->Trace(sData->pResultSymbol, ids.front(), sData->resultJackpot);
}

void Jackpot::CheckHitCount() {
    Hit::CheckHitCount(*sData, sData->resultJackpot, sData->pResultSymbol, sData->jsonRule_Symbol.jackpotId, 0, 0);
}

// The sequence search is the count search over every row.
void Jackpot::CheckHitSequence() { CheckHitCount(); }

void Jackpot::CheckHitHorizontal() {
    Hit::CheckHitHorizontal(sData->resultJackpot, sData->pResultSymbol, sdPayRule, sData->jsonRule_Symbol.jackpotId);
}

// ----- Grade decision -----

void Jackpot::ShiftGrades() { sData->jackpotPay = sdGradeNext; }

std::vector<Grade> Jackpot::CheckJackpotPayNone() {
    ShiftGrades();
    sdGradeNext.clear();
    return sdGradeNext;
}

std::vector<Grade> Jackpot::CheckJackpotPayNormal() {
    ShiftGrades();
    sdGradeNext.clear();
    const Grade g = EntryFor(sdPayRule.jackpot, Lib::UtilArray::SubCount(sData->resultJackpot), Grade::None);
    if (g != Grade::None) sdGradeNext.push_back(g);
    return sdGradeNext;
}

std::vector<Grade> Jackpot::CheckJackpotPayCollect() {
    ShiftGrades();
    return sdGradeNext;
}

void Jackpot::EvJp_CheckFSM() {
    if (!sData) return;
    pay = 0;
    if (CheckJackpotHit) CheckJackpotHit();
    if (CheckJackpotPay) (void)CheckJackpotPay();
}

int Jackpot::LevelFactor() const {
    if (!gData) return 1;
    return Lib::UtilNumber::GetLevelFactor(-1, gData->usr.uInfo.lev, gData->common.baseLevel);
}

void Jackpot::EvNgJp_CheckMoney() {
    if (!sData) return;
    float sum = 0;
    for (Grade g : sdGradeNext) {
        if (g == Grade::Base) {
            sum += sData->betMoney;
        } else {
            // What the grade shows is what it pays.
            sum += static_cast<float>(GradeCoins(g));
        }
        winGrade = g;
    }
    winMoney = sum;
    if (gData) gData->jackpotWinMoney = Lib::UtilNumber::TruncToLong(sum);
    if (sum <= 0) {
        sData->RemoveHitState(EnumStageHitState::Es_JumboHit);
        return;
    }
    sData->SetHitState(EnumStageHitState::Es_JumboHit);
    if (!JackpotNext::Shared().isJackpot && G(winGrade) > G(Grade::Minor)) SetAppearCount(true);
    if (G(winGrade) >= G(Grade::Mini)) {
        const std::vector<int> at = Lib::UtilList::FindAllIndexof(resultList, G(winGrade) + 3);
        if (!at.empty()) resultList.erase(resultList.begin() + at[U(rnd.Next(static_cast<int>(at.size())))]);
    }
}

// ----- Appear counter and forced jackpots -----

void Jackpot::ClearNStep() {
    if (!sData || sData->nStep < 0) return;
    sData->nStep = -1;
    if (sData->userStage) sData->userStage->comm.sExt.nStep = -1;
}

void Jackpot::SetAppearCount(bool below) {
    ClearNStep();
    engine::Random& er = random.Engine();
    const engine::Random::State saved = er.GetState();
    er.InitState(random.Millisecond());
    const float b = appearPer * static_cast<float>(bigAppear);
    const float draw = below ? er.Range(-b, 0.0f) : er.Range(-b, b);
    er.SetState(saved);
    nextAppearVar = bigAppear;
    currentAppear = bigAppear + static_cast<int>(draw);
}

void Jackpot::SetAppear(int appear, float per) {
    bigAppear = appear;
    nextAppearVar = appear;
    appearPer = per;
    if (currentAppear == -1) SetAppearCount(false);
}

void Jackpot::SetResultTable(const std::vector<int>& source) {
    results = source;
    if (resultList.empty()) SetResultList();
}

void Jackpot::SetResultList() {
    for (int r : results) resultList.push_back(r + 5);
}

void Jackpot::EvJp_CheckNext() {
    JackpotNext& next = JackpotNext::Shared();
    next.isJackpot = false;
    next.cancelJackpot = false;
    if (!sData) return;
    if (Lib::HasFlag(sData->enumStageState, EnumStageSceneState::Es_Respin) ||
        Lib::HasFlag(sData->hitState, EnumStageHitState::Es_ScatterHit))
        return;
    ++checkCount;
    if (checkCount == currentAppear) {
        next.isJackpot = true;
        SetAppearCount(false);
        if (resultList.empty()) SetResultList();
        // An empty list leaves the count as it was: the generator places no symbol it was not given.
        if (!resultList.empty()) next.jackpotCount = resultList[U(rnd.Next(static_cast<int>(resultList.size())))];
        checkCount = 0;
        ClearNStep();
    } else {
        for (Grade g : sdGradeNext) {
            if (G(g) >= minNoHitCount - 3 && !Lib::UtilArray::Contains(resultList, G(g) + 3)) {
                next.isJackpot = true;
                next.cancelJackpot = true;
                break;
            }
        }
    }
    ExportData();
}

void Jackpot::SetJackpotCount(int cnt) { JackpotNext::Shared().jackpotCount = cnt; }

// ----- Presentation -----

void Jackpot::EvNgJp_PlayJackpotSt() {
    switch (winGrade) {
    case Grade::Mini: EventBag::Trigger(EnumEvent::EvMs_Plot1); break;
    case Grade::Minor: EventBag::Trigger(EnumEvent::EvMs_Plot2); break;
    case Grade::Major: EventBag::Trigger(EnumEvent::EvMs_Plot3); break;
    case Grade::Grand: EventBag::Trigger(EnumEvent::EvMs_Plot4); break;
    case Grade::Mega: EventBag::Trigger(EnumEvent::EvMs_Plot5); break;
    case Grade::Maxi: EventBag::Trigger(EnumEvent::EvMs_Plot6); break;
    default: break;
    }
    if (JackpotAction) StartCoroutine(JackpotAction());
}

engine::Routine Jackpot::JackpotActionNormal() {
    sData->currentPlayData = &sData->resultJackpotCurrent;
    sData->selectedIndex = G(winGrade) - 2;
    if (G(winGrade) >= G(Grade::Mini)) {
        Lib::SendAct(gData, Lib::kActJackpotWon);
        if (const JackpotData* d = jackpotData.Find(winGrade)) StartCoroutine(PlayHighlight(d->highlight));
    }
    EventBag::Trigger(EnumEvent::EvJpRg_PlayHighlightSt);
    co_return;
}

engine::Routine Jackpot::PlayHighlight(engine::Ref<engine::GameObject> target) {
    return StageKernel::PlayJackpotHighlight(std::move(target));
}

engine::Routine Jackpot::JackpotActionNormalAfter() {
    sData->afterSpinState = EnumAfterSpinState::Es_Jackpot;
    co_await Lib::UtilRoutine::WaitPopup();
    if (G(winGrade) >= G(Grade::Mini)) {
        const auto& list = sdPayRule.jackpot;
        const auto at = std::find(list.begin(), list.end(), winGrade);
        if (engine::Text* t = resultText.get())
            t->SetText(std::to_string(at == list.end() ? -1 : static_cast<int>(at - list.begin())));
        if (engine::Animator* a = jackpotPopup.get()) {
            a->gameObject()->SetActive(true);
            a->Play(G(winGrade) >= G(Grade::Grand) ? bigHash : normalHash);
        }
        co_await engine::NextFrame{};
        if (engine::Animator* a = jackpotPopup.get()) {
            co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
            if (engine::Animator* b = jackpotPopup.get()) b->gameObject()->SetActive(false);
        }
        const std::string code = Lib::TextModule::StageCode(sData->gameId);
        if (sData->reports.sendPlotAnalytics)
            sData->reports.sendPlotAnalytics(code, Lib::TextFormat::Format("{0} bonus", code),
                                             Lib::TextFormat::Format("{0} hit", G(winGrade) + 3), 1);
    }
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

engine::Routine Jackpot::JackpotActionRandom() {
    // Each won grade pays what it shows and starts again from the base amount.
    std::int64_t total = 0;
    const int f = LevelFactor();
    for (Grade g : sData->jackpotPay) {
        JackpotData* d = jackpotData.Find(g);
        if (!d) continue;
        total += GradeCoins(g);
        d->lastValue = d->value;
        d->value = static_cast<float>(sData->optJackpotBase) /
                   static_cast<float>(g == Grade::None || g == Grade::Base ? 1 : f);
        StartCoroutine(ChangeNumberTextCor(d->jackpotText, total, static_cast<std::int64_t>(sData->optJackpotBase)));
    }
    sData->SetTotalPay(sData->TotalPay() + static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)));
    sData->FsResult(true, true);
    co_return;
}

void Jackpot::ClosePopup() {
    if (engine::Text* t = resultText.get())
        if (engine::GameObject* parent = t->gameObject()->parent()) parent->SetActive(false);
    EventBag::Trigger(EnumEvent::EvJpNg_PlayJackpotEn);
}

void RegisterJackpot(engine::ComponentRegistry& r) {
    r.Register<Jackpot>("Jackpot", [](engine::ComponentBuilder<Jackpot>& b) {
        b.Field("jackpotData", &Jackpot::jackpotData)
            .Field("jackpotPopup", &Jackpot::jackpotPopup)
            .Field("resultText", &Jackpot::resultText);
    });
}

} // namespace Tarvo::StageScene_v2::Play
