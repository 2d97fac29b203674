#include "stage_v2/plots/stage200/Plot200.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "core/containers/ContainerFields.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/CommonSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/text/UtilString.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/BaseballGame.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/cycle/pay/Pay.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/reel/Reel.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using SS = EnumStageSceneState;
namespace Ball = StageKernel::Baseball;

const int Plot200::homeHash = engine::Animator::StringToHash("home");
const int Plot200::runnerHash = engine::Animator::StringToHash("Base");
const int Plot200::appearHash = engine::Animator::StringToHash("appear");
const int Plot200::outHash = engine::Animator::StringToHash("out");
const int Plot200::msgHash = engine::Animator::StringToHash("msg");
const int Plot200::congratsHash = engine::Animator::StringToHash("congrats");
const int Plot200::importHash = engine::Animator::StringToHash("import");
const int Plot200::idlestate = engine::Animator::StringToHash("idle");

namespace {
constexpr int kPlotSound = 129; // plays clip GlobalData.plotWav
constexpr int kWinSound = 0, kChangeSound = 1, kConsolationSound = 2, kHomeRunSound = 3;
constexpr int kLoseType = 201, kDrawType = 202;

void PlotSound(Lib::GlobalData* gd, int clip) {
    if (gd) gd->plotWav = clip;
    Lib::SoundManager::PlayCode(static_cast<Lib::PlayType>(kPlotSound));
}

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
template <class C>
void Show(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get()) Show(p->gameObject(), on);
}

void Trigger(engine::Animator* a, int hash) {
    if (a && a->HasParameter(hash)) a->SetTrigger(hash);
}

template <class T>
T* At(std::vector<engine::Ref<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get() : nullptr;
}
int At(const std::vector<int>& list, int i, int fallback) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : fallback;
}
} // namespace

// ----- Set-up -----

void Plot200::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (StageSceneData* sd = sData.get()) {
        imageDic = sd->imageDic;
        lineData = sd->jsonRule_Line.lineNS;
        lastReelIndex = sd->reelCount - 1;
    }
    homeScores.assign(4, 0);
    visitScores.assign(4, 0);
    if (batterAppear) batterAppearTime = batterAppear->length();
    if (baseRun) baseRunTime = baseRun->length();
    bases_.Reset(runner.size());
    ListenTo(true);
}

void Plot200::Start() {
    if (StageSceneData* sd = sData.get()) lineList = sd->allPlayLineData;
}

void Plot200::OnDestroy() {
    if (!isquitting) ListenTo(false);
}

PlotData* Plot200::Row0() const {
    Plot_Common* c = commonPlot.get();
    return c && !c->plotData.empty() ? &c->plotData[0] : nullptr;
}

void Plot200::InitPlot(Plot_Common& commonplot) {
    commonPlot = &commonplot;
    if (engine::Transform* g = gaugeParent.get()) commonplot.maxBonusLevel = static_cast<int>(g->childCount()) - 1;
}

bool Plot200::PopupOpen() const {
    const Lib::GlobalData* gd = gData.get();
    return gd && HasFlag(gd->topState, Lib::EnumTopState::Es_Popup);
}

float Plot200::StateLength(const engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).length : 0; }

int Plot200::Bases(int poolid) const { return bases_.Of(poolid); }

void Plot200::SetBases(int poolid, int bases) { bases_.Set(poolid, bases, At(runnerAni, poolid)); }

Ball::Board Plot200::View() const {
    return {homeScore, visitorScore, homeTotalScore.get(), visitorTotalScore.get(), homeLight.get(), visitorLight.get(),
            outLight,  imageDic};
}

void Plot200::SetMessage(const engine::Sprite& s, int trigger) {
    if (engine::SpriteRenderer* m = messageRenderer.get()) m->SetSprite(s);
    Trigger(messageAni.get(), trigger);
    messageOn = true;
}

void Plot200::SetBanner() {
    if (engine::SpriteRenderer* t = turnRenderer.get()) t->SetSprite(homeOffence ? offense : defense);
    Show(turnAni, true);
    Trigger(turnAni.get(), homeOffence ? homeHash : appearHash);
}

void Plot200::SetLamps() { Ball::LightSide(View(), homeOffence); }

void Plot200::ApplyStep(int step) {
    const Ball::HalfInning half = Ball::Split(step);
    currentInning = half.inning;
    homeOffence = half.homeBats;
}

// ----- Hits of a spin -----

void Plot200::PlotCheck_Custom(PlotData& data) {
    coinPosition.clear();
    data.collectHits.clear();
    // The reels hand the plot its plays before the spin's pays are worked out: the rows are this spin's
    // paying lines', not the last spin's.
    TakePayingRows();
    const StageSceneData* sd = sData.get();
    if (!sd || lastReelIndex < 0 || static_cast<std::size_t>(lastReelIndex) >= sd->pLastResultSymbol.size()) return;
    const auto& reel = sd->pLastResultSymbol[static_cast<std::size_t>(lastReelIndex)];
    for (int row : reelPosition) {
        if (row < 0 || static_cast<std::size_t>(row) >= reel.size()) continue;
        const int symbol = reel[static_cast<std::size_t>(row)];
        auto& into = symbol == kCoin ? coinPosition : data.collectHits;
        const int value = symbol == kCoin ? row : symbol;
        if (std::find(into.begin(), into.end(), value) == into.end()) into.push_back(value);
    }
}

void Plot200::PlotAction_Custom(PlotData& data) {
    if (!isReady) return;
    for (int symbol : data.collectHits) {
        if (const int bases = Ball::BasesOf(symbol); bases == 0) Out();
        else if (bases > 0) Run(bases);
    }
}

// ----- Hits and runners -----

void Plot200::Run(int n) {
    isReady = false;
    runnerState.push_back(0);
    if (n == 1) EventBag::Trigger(EnumEvent::EvMs_Plot6);
    if (n == 2) EventBag::Trigger(EnumEvent::EvMs_Plot7);
    if (n == 3) EventBag::Trigger(EnumEvent::EvMs_Plot8);
    if (n == 4) {
        EventBag::Trigger(EnumEvent::EvMs_Plot2);
        SetMessage(homerun, congratsHash);
        PlotSound(gData.get(), kHomeRunSound);
    }
    int runs = 0;
    const std::vector<int> field = activeRunner; // the scoring runners leave the list later
    for (int r : field) {
        if (plotCompleted) break;
        const int b = Bases(r);
        SetBases(r, b + n);
        if (b + n > 3) {
            StartCoroutine(GetScore(r, 4 - b));
            ++runs;
        }
    }
    // A walk-off: the runs now on their way end the game, so no batter follows.
    if (homeOffence && currentInning == kLastInning && totalHomeScore + runs > totalVisitorScore) return;
    if (!runner.empty()) currentBatter = (currentBatter + 1) % static_cast<int>(runner.size());
    StartCoroutine(NextBatter(n));
}

engine::Routine Plot200::NextBatter(int bases) {
    co_await engine::WaitForSeconds(baseRunTime * static_cast<float>(bases + 1));
    co_await Lib::UtilRoutine::WaitPopup();
    BatterAppear();
}

void Plot200::BatterAppear() {
    engine::Animator* a = At(runnerAni, currentBatter);
    Ball::ShowRunner(a, At(runner, currentBatter), imageDic, homeOffence);
    SetBases(currentBatter, 0);
    Trigger(a, appearHash);
    Lib::AnimationEvent::param() = 0;
    if (std::find(activeRunner.begin(), activeRunner.end(), currentBatter) == activeRunner.end())
        activeRunner.push_back(currentBatter);
    isBatterAppear = true;
}

void Plot200::RunnerPosition(int poolid) {
    auto it = std::find(activeRunner.begin(), activeRunner.end(), poolid);
    if (it == activeRunner.end()) return;
    const auto pos = static_cast<std::size_t>(it - activeRunner.begin());
    if (pos < runnerState.size()) ++runnerState[pos];
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine Plot200::GetScore(int poolid, int bases) {
    co_await engine::WaitForSeconds(baseRunTime * static_cast<float>(bases));
    if (plotCompleted) co_return;
    if (!getScore.empty()) {
        currentGetScoreIndex %= static_cast<int>(getScore.size());
        engine::Animator* fx = getScore[static_cast<std::size_t>(currentGetScoreIndex)].get();
        Show(fx ? fx->gameObject() : nullptr, true);
        Trigger(fx, appearHash);
        currentGetScoreIndex = (currentGetScoreIndex + 1) % static_cast<int>(getScore.size());
    }
    ++inningScore;
    if (auto it = std::find(activeRunner.begin(), activeRunner.end(), poolid); it != activeRunner.end()) {
        const auto pos = static_cast<std::size_t>(it - activeRunner.begin());
        activeRunner.erase(it);
        if (pos < runnerState.size()) runnerState.erase(runnerState.begin() + static_cast<std::ptrdiff_t>(pos));
    }
    const auto inning = static_cast<std::size_t>(std::clamp(currentInning, 0, 3));
    if (homeOffence) {
        ++totalHomeScore;
        ++homeScores[inning];
        SetScoreBoard(At(homeScore, currentInning), inningScore, imageDic);
        SetScoreBoard(homeTotalScore.get(), totalHomeScore, imageDic);
        if (!plotCompleted) {
            if (PlotData* row = Row0(); row && commonPlot) commonPlot->CheckCondition(*row);
        }
    } else {
        ++totalVisitorScore;
        ++visitScores[inning];
        SetScoreBoard(At(visitorScore, currentInning), inningScore, imageDic);
        SetScoreBoard(visitorTotalScore.get(), totalVisitorScore, imageDic);
    }
    if (!isBonus) ChangeOutRate(false);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    co_await engine::WaitForSeconds(batterAppearTime);
    if (engine::Animator* a = At(runnerAni, poolid);
        a && std::find(activeRunner.begin(), activeRunner.end(), poolid) == activeRunner.end())
        Show(a->gameObject(), false);
}

// ----- Outs and the side change -----

void Plot200::Out() {
    EventBag::Trigger(EnumEvent::EvMs_Plot1);
    isReady = false;
    ++outCount;
    SetMessage(outCount == 1 ? out1 : outCount == 2 ? out2 : out3, msgHash);
    if (outCount < 3) {
        Show(outCount - 1 < static_cast<int>(outLight.size()) ? At(outLight, outCount - 1) : nullptr, true);
        StartCoroutine(BatterOut());
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        return;
    }
    if (PlotData* row = Row0(); row && commonPlot && commonPlot->CheckCondition(*row)) return;
    if (homeOffence) ++currentInning;
    outCount = 0;
    homeOffence = !homeOffence;
    StartCoroutine(Change());
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

engine::Routine Plot200::BatterOut() {
    engine::Ref<engine::Animator> a = currentBatter >= 0 && static_cast<std::size_t>(currentBatter) < runnerAni.size()
                                          ? runnerAni[static_cast<std::size_t>(currentBatter)]
                                          : engine::Ref<engine::Animator>{};
    Trigger(a.get(), outHash);
    co_await engine::WaitForSeconds(batterAppearTime);
    co_await Lib::UtilRoutine::WaitPopup();
    Trigger(a.get(), appearHash);
    co_await engine::WaitForSeconds(batterAppearTime);
}

engine::Routine Plot200::Change() {
    runnerState.clear();
    for (int r : activeRunner) Trigger(At(runnerAni, r), outHash);
    co_await engine::WaitForSeconds(baseRunTime);
    for (int r : activeRunner) {
        SetBases(r, 0);
        if (engine::Animator* a = At(runnerAni, r)) Show(a->gameObject(), false);
    }
    activeRunner.clear();
    co_await engine::WaitForSeconds(StateLength(messageAni.get()));
    SetLamps();
    co_await Lib::UtilRoutine::WaitPopup();
    PlotSound(gData.get(), kChangeSound);
    if (engine::SpriteRenderer* next = Ball::TurnCells(View(), currentInning, homeOffence))
        StartCoroutine(ScoreFadein(next, true));
    SetBanner();
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(turnAni.get()));
    co_await Lib::UtilRoutine::WaitPopup();
    inningScore = 0;
    if (!runner.empty()) currentBatter = (currentBatter + 1) % static_cast<int>(runner.size());
    BatterAppear();
}

// ----- The end of a game -----

bool Plot200::PlotCondition_Custom() {
    bool over = false;
    if (currentInning >= kLastInning) {
        if (!homeOffence) over = outCount >= 3 && totalHomeScore > totalVisitorScore;
        else over = totalHomeScore > totalVisitorScore || outCount >= 3;
    }
    if (over && totalHomeScore > totalVisitorScore) {
        if (PlotData* row = Row0()) row->isBonus = true;
    }
    plotCompleted = over;
    return over;
}

engine::Routine Plot200::MoveComplete(PlotData& data) {
    if (totalHomeScore > totalVisitorScore) {
        data.isBonus = true;
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
        co_await Win();
    } else {
        co_await LoseOrDraw(totalHomeScore == totalVisitorScore);
    }
}

engine::Routine Plot200::Win() {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    while (sd && (HasFlag(sd->enumStageState, SS::Es_Bigwin) || PopupOpen())) co_await engine::WaitForSeconds(waithalf);
    EventBag::Trigger(EnumEvent::EvMs_Plot3);
    if (sd) sd->bonusPay = winBonusCount;
    const int top = commonPlot ? commonPlot->maxBonusLevel : 0;
    Lib::SendAct(gData.get(), sd && sd->bonusGameLevel < top ? Lib::kActPlotDraw : Lib::kActBigBonusSelect, {.ty = 0});
    isBonus = true;
    while (engine::Animator* m = messageAni.get()) {
        if (m->GetCurrentAnimatorStateInfo(0).shortNameHash == idlestate || !m->gameObject()->activeInHierarchy())
            break;
        co_await engine::NextFrame{};
    }
    SetMessage(winSprite, congratsHash);
    PlotSound(gd, kWinSound);
    EventBag::Trigger(EnumEvent::EvSpinBar_ButtonOff);
    if (sd && sd->nStep == -1) SendPlotAnalytics("win");
}

int Plot200::Consolation(bool draw) const {
    const StageSceneData* sd = sData.get();
    const Lib::GlobalData* gd = gData.get();
    if (!sd || !gd) return 0;
    const int factor = Lib::UtilNumber::GetLevelFactor(-1, gd->usr.uInfo.lev, gd->common.baseLevel);
    const float money = (draw ? drawRate : loseRate) * sd->AvgTotalBet() * static_cast<float>(factor);
    return Lib::UtilNumber::TruncToInt(money);
}

engine::Routine Plot200::LoseOrDraw(bool draw) {
    StageSceneData* sd = sData.get();
    Lib::GlobalData* gd = gData.get();
    if (sd && sd->nStep != -1) sd->udpAnalyticsData.ResetPlot();
    co_await engine::NextFrame{};
    isReady = false;
    EventBag::Trigger(draw ? EnumEvent::EvMs_Plot4 : EnumEvent::EvMs_Plot5);
    const int money = Consolation(draw);
    if (sd) sd->coin11500 = money;
    Lib::SendAct(gData.get(), Lib::kActPlotCoin, {.ty = draw ? kDrawType : kLoseType});
    StartCoroutine(GetMoney(money));
    SetMessage(draw ? drawSprite : loseSprite, msgHash);
    PlotSound(gd, kConsolationSound);
    runnerState.clear();
    co_await ResetCor();
    exportReset = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    if (sd && sd->nStep == -1) SendPlotAnalytics(draw ? "draw" : "lose");
    StartCoroutine(PlotStart());
}

engine::Routine Plot200::GetMoney(int money) {
    if (engine::Text* t = plotCoinText.get()) t->SetText(Lib::UtilString::BigMoneyFormat(money, 1));
    Show(coinAnim, true);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(coinAnim.get()));
    Show(coinAnim, false);
    if (Lib::GlobalData* gd = gData.get()) {
        gd->usr.uInfo.coin += money;
        gd->evTop_CoinChange = static_cast<float>(money);
    }
    EventBag::Invoke(EnumEvent::EvTop_CoinChange);
}

void Plot200::SendPlotAnalytics(const char* result) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    StageAnalytics analytics(*sd);
    const std::string stage = Lib::TextModule::StageCode(sd->gameId);
    analytics.SendPlotAnalytics(stage, "plot", "bonusStart", commonPlot ? commonPlot->SpinCount() : 0);
    analytics.SendPlotAnalytics(stage, "plot", result, totalHomeScore - totalVisitorScore);
}

// ----- Game start -----

engine::Routine Plot200::PlotStart() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const int level = sd->bonusGameLevel;
    const bool step = sd->nStep >= 0 && sd->stageClassLevel == 0;
    ApplyStep(step ? At(stStepInning, level, 2) : At(stInning, level, 2));
    while (!sd->loadCompleted) co_await engine::NextFrame{};
    while (messageOn) co_await engine::WaitForSeconds(waithalf);
    if (PlotData* row = Row0()) row->selPer = sd->bigSelPer;
    isReady = isBatterAppear = plotCompleted = false;
    SetLamps();
    for (auto& b : homeScore) Show(b, false);
    for (auto& b : visitorScore) Show(b, false);
    for (int i = 0; i <= currentInning; ++i) {
        const auto n = static_cast<std::size_t>(i);
        if (n < visitorScore.size()) StartCoroutine(ScoreFadein(visitorScore[n], i == currentInning && !homeOffence));
        co_await engine::NextFrame{};
        if ((homeOffence || i < currentInning) && n < homeScore.size()) {
            StartCoroutine(ScoreFadein(homeScore[n], i == currentInning && homeOffence));
            co_await engine::NextFrame{};
        }
    }
    co_await Ball::OpenGame(
        messageAni, turnAni, [this] { SetMessage(playBall, msgHash); }, [this] { SetBanner(); });
    BatterAppear();
}

engine::Routine Plot200::ScoreFadein(engine::Ref<engine::SpriteRenderer> board, bool blink) {
    co_await Ball::FadeInCell(board);
    if (blink && board) co_await BlinkScore();
}

engine::Routine Plot200::BlinkScore() {
    auto& boards = homeOffence ? homeScore : visitorScore;
    if (currentInning < 0 || static_cast<std::size_t>(currentInning) >= boards.size()) co_return;
    engine::Ref<Plot200> self = this;
    co_await Ball::BlinkCell(
        boards[static_cast<std::size_t>(currentInning)], [self] { return !self || self->isBatterAppear; }, gData);
}

// ----- Resets -----

void Plot200::SetStepRoomClass(int level) {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->userStage) return;
    auto& classes = sd->userStage->rClass;
    const auto rc = static_cast<std::size_t>(std::max(sd->stageClassLevel, 0));
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    classes[rc]->sExt->step = level;
}

void Plot200::EndStepMode() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->nStep = -1;
    if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
    sd->winTableRef.clear();
}

void Plot200::ClearField() {
    for (int r : activeRunner) {
        SetBases(r, 0);
        if (engine::Animator* a = At(runnerAni, r)) {
            a->Rebind();
            Show(a->gameObject(), false);
        }
    }
    Show(turnAni, false);
    activeRunner.clear();
    inningScore = totalHomeScore = totalVisitorScore = outCount = 0;
    const StageSceneData* sd = sData.get();
    ApplyStep(stepInning >= 0 ? stepInning : At(stInning, sd ? sd->bonusGameLevel : 0, 2));
    currentBatter = 0;
    ChangeOutRate(false);
    Ball::ClearBoard(View());
    homeScores.assign(4, 0);
    visitScores.assign(4, 0);
    if (PlotData* row = Row0(); row && sd) row->selPer = sd->bigSelPer;
}

bool Plot200::ResetPlot() {
    runnerState.clear();
    exportReset = true;
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    isReady = false;
    stepInning = 2;
    StageSceneData* sd = sData.get();
    if (sd) {
        const int level = sd->bonusGameLevel;
        const bool won = HasFlag(sd->bonusState, EnumBonusState::Es_WinBonusGame);
        StageAnalytics analytics(*sd);
        const bool stepClass = sd->nStep >= 0 && sd->stageClassLevel == 0;
        if (level < 1) {
            if (sd->nStep == -1)
                analytics.SendStageUdpAnalytics(HasFlag(sd->bonusState, EnumBonusState::Es_BigbonusWin) ? 1 : 0, 9,
                                                false);
            else sd->udpAnalyticsData.ResetPlot();
            if (stepClass) EndStepMode();
            stepInning = At(stInning, 0, 2);
        } else if (won) {
            if (sd->nStep == -1) analytics.SendStageUdpAnalytics(1, level - 1, false);
            else sd->udpAnalyticsData.ResetPlot();
            if (!stepClass) {
                stepInning = At(stInning, level, 2);
            } else {
                ++sd->nStep;
                if (sd->nStep < sd->subStep && !stStepInning.empty()) stepInning = At(stStepInning, level, 2);
                else EndStepMode();
            }
        } else {
            if (sd->nStep == -1) analytics.SendStageUdpAnalytics(0, level - 1, false);
            else sd->udpAnalyticsData.ResetPlot();
        }
        SetStepRoomClass(level);
    }
    isBonus = false;
    ClearField();
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    return true;
}

engine::Routine Plot200::ResetCor() {
    for (int r : activeRunner) Trigger(At(runnerAni, r), outHash);
    co_await engine::WaitForSeconds(baseRunTime);
    ClearField();
    co_await engine::WaitForSeconds(baseRunTime);
    SetScoreBoard(homeTotalScore.get(), 0, imageDic);
    SetScoreBoard(visitorTotalScore.get(), 0, imageDic);
    co_await Lib::UtilRoutine::WaitPopup();
}

// ----- Save and restore -----

Plot_Base::Json Plot200::Export() {
    if (exportReset) {
        exportReset = false;
        return nullptr;
    }
    return PlotSaved::Write(Saved{runnerState, currentInning, homeScores, visitScores, homeOffence, outCount, isBonus});
}

std::string Plot200::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr std::size_t kInnings = kLastInning + 1;
    return C::First({C::Ints(token, "runner", kBases, 0, kMost), C::Int(token, "inning", 0, kLastInning),
                     C::Ints(token, "homePoints", kInnings, 0, kMost),
                     C::Ints(token, "visitPoints", kInnings, 0, kMost), C::Bool(token, "homeTurn"),
                     C::Int(token, "outCount", 0, static_cast<int>(outLight.size())), C::Bool(token, "isBonus")});
}

void Plot200::Import(const Json& token) {
    StageSceneData* sd = sData.get();
    PlotData* row = Row0();
    if (row && sd) row->selPer = sd->bigSelPer;
    if (sd && sd->bonusSaveState) SetStepRoomClass(sd->bonusGameLevel);
    if (token.is_object()) {
        Saved saved{runnerState, currentInning, homeScores, visitScores, homeOffence, outCount, isBonus};
        PlotSaved::Read(token, saved, 200);
        runnerState = std::move(saved.runner);
        currentInning = std::clamp(saved.inning, 0, kLastInning);
        homeScores = std::move(saved.homePoints);
        visitScores = std::move(saved.visitPoints);
        homeScores.resize(4, 0);
        visitScores.resize(4, 0);
        homeOffence = saved.homeTurn;
        outCount = saved.outCount;
        isBonus = saved.isBonus;
    }
    outCount = std::clamp(outCount, 0, static_cast<int>(outLight.size()));
    const auto inning = static_cast<std::size_t>(currentInning);
    inningScore = homeOffence ? homeScores[inning] : visitScores[inning];
    if (row && row->isBonus && sd) sd->bonusPay = winBonusCount;
    totalHomeScore = Ball::Runs(homeScores, homeOffence ? currentInning : currentInning - 1);
    totalVisitorScore = Ball::Runs(visitScores, currentInning);
}

bool Plot200::IsInitState() {
    return runnerState.empty() && outCount == 0 && totalHomeScore == 0 && totalVisitorScore == 0 &&
           currentInning == 0 && !homeOffence;
}

engine::Routine Plot200::ImportCor() {
    StageSceneData* sd = sData.get();
    currentBatter = 0;
    activeRunner.clear(); // the restored field replaces whatever stood on it
    for (int bases : runnerState) {
        if (bases == 0) continue;
        engine::Animator* a = At(runnerAni, currentBatter);
        Ball::ShowRunner(a, At(runner, currentBatter), imageDic, homeOffence);
        Trigger(a, importHash);
        const int id = currentBatter;
        co_await engine::NextFrame{};
        SetBases(id, bases);
        activeRunner.push_back(id);
        ++currentBatter;
    }
    // A runner entry of 0 was the batter, whose figure comes up again below.
    std::erase(runnerState, 0);
    Ball::ShowRestoredBoard(View(), homeScores, visitScores, currentInning, homeOffence, totalHomeScore,
                            totalVisitorScore, outCount);
    SetBanner();
    PlotData* row = Row0();
    if (sd && !sd->bonusSaveState && row && !row->isBonus && commonPlot) commonPlot->CheckCondition(*row);
    ChangeOutRate(false);
    BatterAppear();
}

// ----- Registration -----

void RegisterPlot200(engine::ComponentRegistry& r) {
    using C = Plot200;
    r.Register<C>("Plot200", [](engine::ComponentBuilder<C>& b) {
        b.Field("winBonusCount", &C::winBonusCount)
            .Field("loseRate", &C::loseRate)
            .Field("drawRate", &C::drawRate)
            .Field("homeLight", &C::homeLight)
            .Field("visitorLight", &C::visitorLight)
            .Field("outLight", &C::outLight)
            .Field("homeScore", &C::homeScore)
            .Field("visitorScore", &C::visitorScore)
            .Field("homeTotalScore", &C::homeTotalScore)
            .Field("visitorTotalScore", &C::visitorTotalScore)
            .Field("messageRenderer", &C::messageRenderer)
            .Field("messageAni", &C::messageAni)
            .Field("turnRenderer", &C::turnRenderer)
            .Field("turnAni", &C::turnAni)
            .Field("runner", &C::runner)
            .Field("runnerAni", &C::runnerAni)
            .Field("getScore", &C::getScore)
            .Field("gaugeParent", &C::gaugeParent)
            .Field("scoreGap", &C::scoreGap)
            .Field("incOutCnt", &C::incOutCnt)
            .Field("decOutCnt", &C::decOutCnt)
            .Field("decOut9", &C::decOut9)
            .Field("nScoreGap", &C::nScoreGap)
            .Field("nIncOutCnt", &C::nIncOutCnt)
            .Field("nDecOutCnt", &C::nDecOutCnt)
            .Field("nDecOut9", &C::nDecOut9)
            .Field("stInning", &C::stInning)
            .Field("batterAppearTime", &C::batterAppearTime)
            .Field("baseRunTime", &C::baseRunTime)
            .Field("out1", &C::out1)
            .Field("out2", &C::out2)
            .Field("out3", &C::out3)
            .Field("homerun", &C::homerun)
            .Field("defense", &C::defense)
            .Field("offense", &C::offense)
            .Field("winSprite", &C::winSprite)
            .Field("loseSprite", &C::loseSprite)
            .Field("drawSprite", &C::drawSprite)
            .Field("playBall", &C::playBall)
            .Field("multiSpr", &C::multiSpr)
            .Field("fsMulti", &C::fsMulti)
            .Field("winResult", &C::winResult)
            .Field("loseResult", &C::loseResult)
            .Field("drawResult", &C::drawResult)
            .Field("payModule", &C::payModule)
            .Field("lastReel", &C::lastReel)
            .Field("coinAnim", &C::coinAnim)
            .Field("plotCoinText", &C::plotCoinText)
            .Field("bigBonus", &C::bigBonus)
            .Method("SetIsReady", &C::SetIsReady)
            .Method("MessageDisappear", &C::MessageDisappear)
            .Method("RunnerPosition", &C::RunnerPosition)
            .Method("Coin", &C::Coin);
    });
}

} // namespace Tarvo::StageScene_v2::Play
