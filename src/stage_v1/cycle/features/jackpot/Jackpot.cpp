#include "stage_v1/cycle/features/jackpot/Jackpot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core/base/FlagWord.h"
#include "core/base/UtilEnum.h"
#include "core/containers/ContainerFields.h"
#include "core/errors/ErrorReport.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/cycle/PayEntry.h"
#include "stage_kernel/cycle/jackpot/JackpotCounts.h"
#include "stage_kernel/pools/AvgTotalBet.h"
#include "stage_v1/data/StageHubActs.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/generation/hit/Hit.h"

namespace Tarvo::StageScene::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilEnum;
using HS = StageKernel::EnumStageHitState;
using SS = Lib::EnumStageSceneState;

namespace {
std::size_t U(int i) { return static_cast<std::size_t>(i); }
int G(EnumJackpotGrade g) { return static_cast<int>(g); }
EnumJackpotGrade GradeOf(int index) { return static_cast<EnumJackpotGrade>(index + 2); }
std::string N0(std::int64_t v) { return Lib::TextFormat::Format("{0:N0}", v); }

template <class T>
T At(const std::vector<T>& v, int i, T none) {
    return i >= 0 && U(i) < v.size() ? v[U(i)] : none;
}

// Whole coins of a floating amount: truncated, held inside the range, NaN as 0.
std::int64_t Whole(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

const EnumEvent kMissionSignal[] = {EnumEvent::EvMs_Plot1, EnumEvent::EvMs_Plot2, EnumEvent::EvMs_Plot3,
                                    EnumEvent::EvMs_Plot4, EnumEvent::EvMs_Plot5, EnumEvent::EvMs_Plot6};
} // namespace

Jackpot::Jackpot()
    : normalHash(engine::Animator::StringToHash("normal")), bigHash(engine::Animator::StringToHash("big")) {}

int Jackpot::GradeIndexOfCount(int count) { return std::min(count - 5, kGradeCount - 1); }

// ===== Set-up =====

void Jackpot::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (sData) sData->jackpot = engine::Ref<StageKernel::ICommon>(this);
    EventBag::AddListening(EnumEvent::EvJp_CheckFSM, this, &Jackpot::EvJp_CheckFSM);
    EventBag::AddListening(EnumEvent::EvJp_CheckNext, this, &Jackpot::EvJp_CheckNext);
    EventBag::AddListening(EnumEvent::EvJp_CheckGen, this, &Jackpot::EvJp_CheckGen);
    EventBag::AddListening(EnumEvent::EvNgJp_CheckMoney, this, &Jackpot::EvNgJp_CheckMoney);
    EventBag::AddListening(EnumEvent::EvNgJp_PlayJackpotSt, this, &Jackpot::EvNgJp_PlayJackpotSt);
    EventBag::AddListening<Jackpot>(EnumEvent::EvRgJp_PlayHighlightEn, this, &Jackpot::EvRgJp_PlayHighlightEn);
    EventBag::AddListening(EnumEvent::EvJp_SaveJackpot, this, &Jackpot::SaveMoney);
    EventBag::AddListening(EnumEvent::Ev_JackpotRedist, this, &Jackpot::Ev_JackpotRedist);
    EventBag::AddListening(EnumEvent::EvCa_PlayEn, this, &Jackpot::EvCa_PlayEn);
    EventBag::AddListening(EnumEvent::EvPop_LevelUp, this, &Jackpot::LevelUpChange);
    EventBag::AddListening(EnumEvent::Ev_BetChange, this, &Jackpot::BetChange);
    AnswerHub();
}

void Jackpot::AnswerHub() {
    if (!sData) return;
    // The hub's answers to the jackpot replies come here from the moment the jackpot is up: the plot's
    // tuning asks for the grades while the stage info is read, before the start-up inits the parts. The
    // hub keeps the room's step, raises the redistribution and draws again; the jackpot takes the values.
    answered_ = engine::Ref<StageSceneData>(sData);
    auto& seams = sData->seams;
    seams.setRedist = [this](const std::vector<std::int64_t>& v) { ApplyRedist(v); };
    seams.setBigAppear = [this](int n) { SetBigAppear(n); };
    seams.setJackpotCount = [](int count) { Next().jackpotCount = count; };
    seams.getBigAppear = [this] { return bigAppear; };
    seams.getRedist = [this] {
        std::vector<int> values;
        for (int i = 0; i < kGradeCount; ++i)
            if (const JackpotData* d = jackpotData.Find(GradeOf(i))) values.push_back(static_cast<int>(d->value));
        return values;
    };
}

void Jackpot::OnDestroy() {
    // A hub that outlives its jackpot answers its jackpot calls with nothing.
    if (StageSceneData* sd = answered_.get()) {
        auto& seams = sd->seams;
        seams.setRedist = {};
        seams.setBigAppear = {};
        seams.setJackpotCount = {};
        seams.getBigAppear = {};
        seams.getRedist = {};
    }
}

void Jackpot::Init() {
    if (!sData) sData = StageSceneData::Instance();
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) return;
    sdGradeNext = sData->jackpotPay;
    // An action without its own end lets the engine go on one frame after it, so the spin cycle never
    // waits on a jackpot for good.
    auto endOnly = [this] { return EndAction(JackpotActionNone()); };
    switch (sData->jsonRule_Engine.rule.ns.jackpotHit) {
    case EnumJackpotHitType::None:
        CheckJackpotHit = [this] { CheckHitNone(); };
        CheckJackpotPay = [this] { return CheckJackpotPayNone(); };
        JackpotAction = [this] { return JackpotActionNone(); };
        JackpotActionAfter = [this] { return JackpotActionNone(); };
        break;
    case EnumJackpotHitType::Normal:
        CheckJackpotHit = [this] { CheckHitNormal(); };
        CheckJackpotPay = [this] { return CheckJackpotPayNormal(); };
        JackpotAction = [this] { return JackpotActionNormal(); };
        JackpotActionAfter = [this] { return JackpotActionNormalAfter(); };
        break;
    case EnumJackpotHitType::All:
        CheckJackpotHit = [this] { CheckHitSequence(); };
        CheckJackpotPay = [this] { return CheckJackpotPayNormal(); };
        JackpotAction = [this] { return JackpotActionNormal(); };
        JackpotActionAfter = endOnly;
        break;
    case EnumJackpotHitType::Random:
        CheckJackpotHit = [this] { CheckHitNone(); };
        CheckJackpotPay = [this] { return CheckJackpotPayRandom(); };
        JackpotAction = [this] { return EndAction(JackpotActionRandom()); };
        break;
    case EnumJackpotHitType::Count:
        CheckJackpotHit = [this] { CheckHitCount(); };
        CheckJackpotPay = [this] { return CheckJackpotPayNormal(); };
        JackpotAction = [this] { return JackpotActionNormal(); };
        JackpotActionAfter = [this] { return JackpotActionNormalAfter(); };
        break;
    case EnumJackpotHitType::Collect:
        CheckJackpotHit = [this] { CheckHitCount(); };
        CheckJackpotPay = [this] { return CheckJackpotPayCollect(); };
        JackpotAction = [this] { return EndAction(JackpotActionCollect()); };
        break;
    default:
        Lib::ReportError("jackpot: unknown jackpot hit rule " +
                         std::to_string(static_cast<int>(sData->jsonRule_Engine.rule.ns.jackpotHit)));
        break;
    }
    AnswerHub();
}

// ===== Helpers =====

Lib::UserStageClass* Jackpot::Room() const {
    return sData && sData->userStage ? sData->userStage->RoomClass(sData->stageClassLevel) : nullptr;
}

Lib::StageExt* Jackpot::RoomExt() const {
    Lib::UserStageClass* room = Room();
    return room && room->sExt ? &*room->sExt : nullptr;
}

std::int64_t Jackpot::Level() const { return gData ? std::max<std::int64_t>(gData->usr.uInfo.lev, 1) : 1; }

int Jackpot::LevelFactor() const {
    if (!gData) return 1;
    return Lib::UtilNumber::GetLevelFactor(-1, gData->usr.uInfo.lev, gData->common.baseLevel);
}

bool Jackpot::BetBased(int gradeIndex) const { return At(useBase, gradeIndex, 0) != 0; }

int Jackpot::BigSelCnt(int gradeIndex) const {
    // A room without selection counts has none left of any grade.
    const Lib::StageExt* ext = RoomExt();
    return ext && ext->bigSelCnt ? At(*ext->bigSelCnt, gradeIndex, 0) : 0;
}

bool Jackpot::NStepClassZero() const { return sData && sData->nStep >= 0 && sData->stageClassLevel == 0; }

void Jackpot::SendJackpotAct(int ty, int stepA) {
    if (!gData) return;
    gData->ty = ty;
    gData->stepA = stepA;
    Lib::SendAct(gData, Lib::kActJackpot);
}

void Jackpot::CountText(const JackpotData& d, std::int64_t from, std::int64_t to) {
    if (d.jackpotText) StartCoroutine(ChangeNumberTextCor(d.jackpotText, from, to));
}

engine::Routine Jackpot::ChangeNumberTextCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end) {
    return StageKernel::ChangeNumberTextCor(std::move(text), start, end);
}

engine::Routine Jackpot::ChangeNumberTextCor(engine::Ref<engine::Text> text, int start, int end) {
    return StageKernel::ChangeNumberTextCor(std::move(text), start, end);
}

engine::Routine Jackpot::EndAction(engine::Routine action) {
    co_await std::move(action);
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

// ===== Hit checks =====

void Jackpot::CheckHitNone() {
    for (auto& reel : sData->resultJackpot) reel.clear();
}

void Jackpot::CheckHitNormal() {
    const auto& ids = sData->jsonRule_Symbol.jackpotId;
    if (!sData->hit || ids.empty()) {
        CheckHitNone();
        return;
    }
    sData->hit->Trace(sData->resultJackpot, sData->pResultSymbol, ids.front());
}

void Jackpot::CheckHitCount() {
    Hit::CheckHitCount(*sData, sData->resultJackpot, sData->pResultSymbol, sData->jsonRule_Symbol.jackpotId, 0, 0);
}

void Jackpot::CheckHitHorizontal() {
    if (!sData->payRule) return;
    Hit::CheckHitHorizontal(sData->resultJackpot, sData->pResultSymbol, *sData->payRule,
                            sData->jsonRule_Symbol.jackpotId);
}

// ===== Pay checks =====

std::vector<EnumJackpotGrade> Jackpot::CheckJackpotPayNone() {
    sData->jackpotPay = sdGradeNext;
    sdGradeNext.clear();
    return sdGradeNext;
}

std::vector<EnumJackpotGrade> Jackpot::CheckJackpotPayNormal() {
    sData->jackpotPay = sdGradeNext;
    sdGradeNext.clear();
    const int n = Lib::UtilArray::SubCount(sData->resultJackpot);
    // A count past the table pays its last grade, as the scatter and bonus tables do.
    const Grade g = sData->payRule ? StageKernel::EntryFor(sData->payRule->jackpot, n, Grade::None) : Grade::None;
    if (G(g) > G(Grade::None)) {
        sdGradeNext.push_back(g);
        sData->SetHitState(HS::Es_JumboGenHit);
    } else {
        sData->RemoveHitState(HS::Es_JumboGenHit);
    }
    return sdGradeNext;
}

std::vector<EnumJackpotGrade> Jackpot::CheckJackpotPayCollect() {
    sData->jackpotPay = sdGradeNext;
    return sdGradeNext;
}

void Jackpot::EvJp_CheckFSM() {
    if (!sData) return;
    if (CheckJackpotHit) CheckJackpotHit();
    if (CheckJackpotPay) (void)CheckJackpotPay();
}

// ===== Schedule and cancel =====

void Jackpot::EvJp_CheckNext() {
    StageKernel::JackpotNext& next = Next();
    next.isJackpot = next.cancelJackpot = false;
    if (!sData) return;
    if (UtilEnum::HasState(sData->stageState, SS::Es_Respin) || UtilEnum::HasState(sData->hitState, HS::Es_ScatterHit))
        return;
    if (Lib::StageExt* ext = RoomExt(); ext && ext->bigSelCnt) {
        auto& counts = *ext->bigSelCnt;
        if (std::none_of(counts.begin(), counts.end(), [](int c) { return c > 0; }))
            for (std::size_t i = 0; i < counts.size() && i < bigselcntref.size(); ++i) counts[i] = bigselcntref[i];
    }
    if (checkCount >= bigAppear) {
        next.isJackpot = true;
        checkCount = 0;
    } else {
        for (Grade g : sdGradeNext) {
            const int i = G(g) - 2;
            if ((G(g) >= G(Grade::Mini) && !BetBased(i) && BigSelCnt(i) == 0) || NStepClassZero()) {
                next.isJackpot = next.cancelJackpot = true;
                break;
            }
        }
    }
    ExportData();
}

void Jackpot::ExportData() {
    exportjobj["checkCnt"] = checkCount;
    exportjobj["currentAppear"] = bigAppear;
    if (sData) sData->plotString = exportjobj.dump();
}

void Jackpot::EvJp_CheckGen() {
    if (!sData) return;
    const bool fs = UtilEnum::HasState(sData->nextState, SS::Es_FS);
    const auto& reel = fs ? sData->jsonRule_Engine.rule.fs.reel : sData->jsonRule_Engine.rule.ns.reel;
    const auto& ids = sData->jsonRule_Symbol.jackpotId;
    int count = 0;
    for (std::size_t r = 0; r < sData->pReelFirstHit.size(); ++r) {
        const auto& cells = sData->pReelFirstHit[r];
        const int rows = At(reel.stripSlotCnt, static_cast<int>(r), 0);
        for (int j = reel.top; j < reel.top + rows; ++j)
            if (j >= 0 && U(j) < cells.size() && std::find(ids.begin(), ids.end(), cells[U(j)]) != ids.end()) ++count;
    }
    engine::Log::Info("jp cnt " + std::to_string(count));
    if (count < 6) return;
    // Eleven or more symbols are checked as the top grade, never past the tuning arrays.
    const int i = GradeIndexOfCount(count);
    const bool allowed = BetBased(i) || BigSelCnt(i) != 0;
    if (allowed && !NStepClassZero()) return;
    Next().isJackpot = Next().cancelJackpot = true;
}

// ===== Pay check of the spin =====

void Jackpot::EvNgJp_CheckMoney() {
    isRandomHit = false;
    if (!sData) return;
    if (sData->enumGen == StageKernel::EnumGenState::Es_NS || sData->enumGen == StageKernel::EnumGenState::Es_FS)
        ++checkCount;
    float sum = 0;
    for (Grade g : sdGradeNext) {
        if (g == Grade::Base) {
            sum += sData->betMoney;
        } else if (const JackpotData* d = jackpotData.Find(g)) {
            sum += d->value;
        }
        winGrade = g;
    }
    winMoney = sum;
    if (gData) gData->jackpotWinMoney = Whole(static_cast<double>(winMoney));
    if (winMoney > 0) {
        sData->SetHitState(HS::Es_JumboHit);
        isRandomHit = !Next().isJackpot && G(winGrade) > G(Grade::Base);
    } else {
        sData->RemoveHitState(HS::Es_JumboHit);
    }
}

// ===== Pool amounts =====

void Jackpot::SaveMoney() {
    Lib::UserStageClass* room = Room();
    if (!room) return;
    const std::int64_t level = Level();
    std::int64_t& tbm = room->sInfo.tbm;
    const std::int64_t floor = static_cast<std::int64_t>(baseTotal) * level / 10;
    std::int64_t scaled = 0;
    // An unset or overflowing pool counts as below the floor.
    const bool over = tbm < 0 || __builtin_mul_overflow(tbm, level, &scaled);
    std::int64_t base = over ? floor - 1 : scaled / 10;
    if (base < floor) {
        tbm = baseTotal;
        base = floor;
    }
    for (const Grade g : jackpotData.Keys()) {
        if (G(g) < G(Grade::Mini) || BetBased(G(g) - 2)) continue;
        JackpotData& d = *jackpotData.Find(g);
        const auto rate = reDist.find(g);
        const float share = rate == reDist.end() ? 0.0f : rate->second;
        const float amount = std::nearbyint(share * static_cast<float>(base));
        CountText(d, Whole(d.value), Whole(amount));
        d.lastValue = d.value;
        d.value = amount;
    }
}

void Jackpot::Ev_JackpotRedist() {
    const float bet = sData ? std::trunc(sData->betMoney) : 0.0f;
    for (Grade g : {Grade::None, Grade::Base})
        if (JackpotData* d = jackpotData.Find(g)) {
            d->lastValue = d->value;
            d->value = bet;
        }
    for (const Grade g : jackpotData.Keys()) {
        const JackpotData& d = *jackpotData.Find(g);
        CountText(d, Whole(d.lastValue), Whole(d.value));
    }
}

// ===== Presentation =====

void Jackpot::EvNgJp_PlayJackpotSt() {
    const int i = G(winGrade) - 2;
    if (i >= 0 && i < kGradeCount) EventBag::Trigger(kMissionSignal[i]);
    if (JackpotAction) StartCoroutine(JackpotAction());
    else EventBag::Trigger(EnumEvent::EvNg_Action); // a stage without a jackpot rule goes on
}

engine::Routine Jackpot::JackpotActionNormal() {
    sData->currentPlayData = &sData->resultJackpotCurrent;
    sData->selectedIndex = G(winGrade) - 2;
    if (G(winGrade) > G(Grade::Base)) {
        const int i = G(winGrade) - 2;
        if (sData->nStep == -1) {
            sData->bonusGameLevel = G(winGrade) + 3;
            const double level = static_cast<double>(Level());
            const double floorAmount = static_cast<double>(sData->betMoney) * At(baseVal, i, 0.0f) / level;
            sData->udpAnalyticsData.minReward = BetBased(i) ? 0 : (static_cast<double>(winMoney) > floorAmount ? 0 : 1);
            const float avg = StageKernel::AvgTotalBet(sData->stageClassLevel, sData->spinCounts, sData->betLevel,
                                                       sData->lineCount);
            const float perBet = Lib::UtilMath::Divide(winMoney, avg, 0.0f);
            sData->udpAnalyticsData.tbm = std::llround(static_cast<double>(perBet) * sData->lineCount / level * 10.0);
            if (sendStageUdpAnalytics) sendStageUdpAnalytics(1, G(winGrade) + 3);
        } else {
            sData->udpAnalyticsData.ResetPlot();
        }
        if (const JackpotData* d = jackpotData.Find(winGrade))
            StartCoroutine(StageKernel::PlayJackpotHighlight(d->highlight));
    }
    EventBag::Trigger(EnumEvent::EvJpRg_PlayHighlightSt);
    co_return;
}

engine::Routine Jackpot::JackpotActionNormalAfter() {
    engine::Ref<Jackpot> self = this;
    sData->afterSpinState = StageKernel::EnumAfterSpinState::Es_Jackpot;
    const Grade grade = winGrade;
    const bool randomHit = isRandomHit;
    co_await Lib::UtilRoutine::WaitPopup();
    if (!self) co_return;
    if (G(grade) >= G(Grade::Mini)) {
        const int i = G(grade) - 2;
        const auto& table = sData->payRule ? sData->payRule->jackpot : std::vector<Grade>{};
        const auto at = std::find(table.begin(), table.end(), grade);
        if (engine::Text* t = resultText.get())
            t->SetText(std::to_string(at == table.end() ? -1 : static_cast<int>(at - table.begin())));
        if (engine::Animator* a = jackpotPopup.get()) {
            a->gameObject()->SetActive(true);
            a->Play(G(grade) >= G(Grade::Grand) ? bigHash : normalHash);
        }
        co_await engine::NextFrame{};
        if (engine::Animator* a = jackpotPopup.get()) {
            co_await engine::WaitForSeconds(a->GetCurrentAnimatorStateInfo(0).length);
            if (engine::Animator* b = jackpotPopup.get()) b->gameObject()->SetActive(false);
        }
        if (!self) co_return;
        if (!BetBased(i)) {
            for (Grade k : jackpotKeys)
                if (JackpotData* d = jackpotData.Find(k)) d->lastValue = d->value;
            Lib::UserStageClass* room = Room();
            if (room && (sData->nStep == -1 || sData->stageClassLevel > 0)) {
                const JackpotData* d = jackpotData.Find(grade);
                // Whole coins in 64 bits, so a grade past two thousand million coins is taken out whole.
                const std::int64_t paid = d ? Whole(static_cast<double>(d->value)) : 0;
                room->sInfo.tbm -= paid / Level() * 10;
                if (room->sInfo.tbm < baseTotal) room->sInfo.tbm = baseTotal;
            }
        }
        const int ty = randomHit ? 1 : 2;
        if (ty == 2 && NStepClassZero()) {
            sData->nStep = -1;
            if (sData->userStage) sData->userStage->comm.sExt.nStep = -1;
        }
        SendJackpotAct(ty, i);
        if (sendPlotAnalytics) {
            const std::string code = Lib::TextModule::StageCode(sData->gameId);
            sendPlotAnalytics(code, Lib::TextFormat::Format("{0} bonus", code),
                              Lib::TextFormat::Format("{0} hit", G(grade) + 3), 1);
        }
    }
    engine::Log::Warning("win " + std::to_string(G(grade)));
    engine::Log::Info("yy");
    EventBag::Trigger(EnumEvent::EvNg_Action);
}

engine::Routine Jackpot::JackpotActionRandom() {
    std::int64_t total = 0;
    const int base = sData->jackpotBase;
    for (Grade g : sData->jackpotPay) {
        JackpotData* d = jackpotData.Find(g);
        if (!d) continue;
        d->lastValue = d->value;
        total += Whole(static_cast<double>(d->value));
        d->value = static_cast<float>(base);
        if (d->jackpotText)
            StartCoroutine(
                ChangeNumberTextCor(d->jackpotText, static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)), base));
    }
    sData->SetTotalPay(sData->TotalPay() + static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)));
    if (fsResult) fsResult(true, true);
    co_return;
}

void Jackpot::ClosePopup() {
    if (engine::Text* t = resultText.get())
        if (engine::GameObject* p = t->gameObject()->parent()) p->SetActive(false);
    EventBag::Trigger(EnumEvent::EvJpNg_PlayJackpotEn);
}

// ===== The plot's hooks =====

void Jackpot::SetJackpotBaseValue(int tbm, const std::vector<float>& payRate) {
    baseTotal = tbm;
    const std::int64_t scaled = static_cast<std::int64_t>(tbm / 10) * Level();
    for (std::size_t i = 0; i < payRate.size(); ++i) {
        const Grade g = GradeOf(static_cast<int>(i));
        reDist[g] = payRate[i];
        initCoin[g] = Whole(static_cast<double>(payRate[i]) * static_cast<double>(scaled));
    }
    if (Lib::UserStageClass* room = Room(); room && room->sInfo.tbm < baseTotal) room->sInfo.tbm = baseTotal;
}

void Jackpot::SetNstep(int count, int jpCount) {
    bigAppear = count;
    Next().jackpotCount = jpCount;
}

void Jackpot::ImportFirst() {
    if (!sData) return;
    if (!sData->plotString.empty()) {
        const auto doc = Lib::JsonText::ParseOrDiscarded(sData->plotString);
        if (!doc.is_object()) {
            Lib::ReportError("jackpot: the saved schedule is not a JSON object: " + sData->plotString);
        } else {
            if (auto it = doc.find("checkCnt"); it != doc.end() && it->is_number_integer()) checkCount = it->get<int>();
            if (auto it = doc.find("currentAppear"); it != doc.end() && it->is_number_integer())
                bigAppear = it->get<int>();
        }
    }
    if (sData->nStep == -1)
        if (const Lib::StageExt* ext = RoomExt()) Next().jackpotCount = ext->step + 5;
}

std::vector<float>& Jackpot::Export() {
    if (jackpotMoney.size() < jackpotKeys.size()) jackpotMoney.assign(jackpotKeys.size(), 0.0f);
    for (std::size_t i = 0; i < jackpotKeys.size(); ++i)
        if (const JackpotData* d = jackpotData.Find(jackpotKeys[i])) jackpotMoney[i] = d->value;
    return jackpotMoney;
}

void Jackpot::Import() {
    StopAllCoroutines();
    if (jackpotMoney.empty()) jackpotMoney.assign(U(jackpotData.Count()), 0.0f);
    for (std::size_t i = 0; i < jackpotKeys.size() && i < jackpotMoney.size(); ++i)
        if (JackpotData* d = jackpotData.Find(jackpotKeys[i])) d->value = d->lastValue = jackpotMoney[i];
    const int f = LevelFactor();
    for (const Grade g : jackpotData.Keys()) {
        if (G(g) < G(Grade::Mini)) continue;
        const JackpotData& d = *jackpotData.Find(g);
        if (engine::Text* t = d.jackpotText.get()) t->SetText(N0(Whole(static_cast<double>(d.value) * f)));
    }
}

// ===== The hub's jackpot calls =====

void Jackpot::ApplyRedist(const std::vector<std::int64_t>& amounts) {
    for (std::size_t i = 0; i < amounts.size(); ++i)
        if (JackpotData* d = jackpotData.Find(GradeOf(static_cast<int>(i)))) {
            d->lastValue = d->value;
            d->value = static_cast<float>(amounts[i]);
        }
}

void Jackpot::SetRedist(const std::vector<std::int64_t>& amounts) {
    ApplyRedist(amounts);
    EventBag::Trigger(EnumEvent::Ev_JackpotRedist);
}

void Jackpot::SetBigAppear(int count) {
    bigAppear = count;
    checkCount = 0;
}

void Jackpot::SetJackpotCount(int cnt) {
    if (Lib::UserStageClass* room = Room()) {
        if (!room->sExt) room->sExt.emplace();
        room->sExt->step = cnt;
    }
    Next().jackpotCount = cnt + 5;
    EventBag::Invoke(EnumEvent::EvGn_Gen);
}

// ===== Without a caller =====

void Jackpot::JackpotAdd(engine::Ref<engine::Text> text, Grade grade) {
    JackpotData d;
    d.jackpotText = text;
    d.value = static_cast<float>(sData ? sData->jackpotBase : 1000);
    if (engine::Text* t = text.get()) t->SetText(N0(Whole(d.value)));
    if (sData) d.rate = At(sData->jsonRule_Engine.initOption.jackpotOption.saveMoney, G(grade), 0.0f);
    jackpotData.Add(grade, d);
}

void Jackpot::SetJackpotValue(Grade grade, float value) {
    if (JackpotData* d = jackpotData.Find(grade)) d->value = value;
}

void Jackpot::SetJackpotInitValue(const std::vector<int>& values) {
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        initCoin[GradeOf(static_cast<int>(i))] = values[i];
        sum += values[i];
    }
    baseTotal = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT32_MAX));
}

void Jackpot::SetBaseMoney(bool playChange) {
    if (!sData) return;
    const double bet = std::trunc(static_cast<double>(sData->betMoney));
    const double level = static_cast<double>(Level());
    if (JackpotData* d = jackpotData.Find(Grade::Base)) d->value = static_cast<float>(bet);
    for (int g = G(Grade::Mini); g <= G(Grade::Maxi); ++g) {
        JackpotData* d = jackpotData.Find(static_cast<Grade>(g));
        if (!d) continue;
        if (BetBased(g - 2)) d->value = static_cast<float>(bet * At(baseVal, g - 2, 0.0f) / level);
        else if (auto it = initCoin.find(static_cast<Grade>(g)); it != initCoin.end())
            d->value = static_cast<float>(it->second);
    }
    if (!playChange) return;
    const int f = LevelFactor();
    for (const Grade g : jackpotData.Keys()) {
        const JackpotData& d = *jackpotData.Find(g);
        CountText(d, Whole(static_cast<double>(d.lastValue) * f), Whole(static_cast<double>(d.value) * f));
    }
}

void Jackpot::DistributeMoney() {
    if (!sData) return;
    engine::Log::Warning("redistribute bonus money");
    const double bet = std::trunc(static_cast<double>(sData->betMoney));
    const double level = static_cast<double>(Level());
    // The pool in coins.
    const Lib::UserStageClass* room = Room();
    const float saved = room && room->sInfo.tbm > 0
                            ? static_cast<float>(static_cast<double>(room->sInfo.tbm) * level / 10.0)
                            : 0.0f;
    for (int g = G(Grade::Mini); g <= G(Grade::Maxi); ++g) {
        JackpotData* d = jackpotData.Find(static_cast<Grade>(g));
        if (!d) continue;
        float v = static_cast<float>(At(baseVal, g - 2, 0.0f) * bet / level);
        if (!BetBased(g - 2)) {
            const auto rate = reDist.find(static_cast<Grade>(g));
            const float share = rate == reDist.end() ? 0.0f : rate->second;
            const float dist = share * saved;
            if (v > dist) {
                Lib::ReportError(Lib::TextFormat::Format("2 jumbo bonus {0} money too low, {1} < {2}", g + 3, dist, v));
            } else {
                v = dist;
            }
        }
        d->value = v;
        CountText(*d, Whole(d->lastValue), Whole(d->value));
    }
}

// ===== Registration =====

void RegisterJackpot(engine::ComponentRegistry& r) {
    r.Register<Jackpot>("v1:Jackpot", [](engine::ComponentBuilder<Jackpot>& b) {
        b.Field("jackpotData", &Jackpot::jackpotData)
            .Field("jackpotPopup", &Jackpot::jackpotPopup)
            .Field("resultText", &Jackpot::resultText)
            .Method("ClosePopup", &Jackpot::ClosePopup);
    });
}

} // namespace Tarvo::StageScene::Play
