#include "stage_v1/plots/stage200/Plot_BaseBall.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"
#include "core/scene/UtilRoutine.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_v1/cycle/pay/Pay.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/reel/Reel.h"

namespace Tarvo::StageScene::Play {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using Lib::UtilPrefs;
using SS = Lib::EnumStageSceneState;
namespace Ball = StageKernel::Baseball;

const int Plot_BaseBall::homeHash = engine::Animator::StringToHash("home");
const int Plot_BaseBall::baseHash = engine::Animator::StringToHash("Base");
const int Plot_BaseBall::appearHash = engine::Animator::StringToHash("appear");
const int Plot_BaseBall::outHash = engine::Animator::StringToHash("out");
const int Plot_BaseBall::msgHash = engine::Animator::StringToHash("msg");
const int Plot_BaseBall::congratsHash = engine::Animator::StringToHash("congrats");
const int Plot_BaseBall::importHash = engine::Animator::StringToHash("import");
const int Plot_BaseBall::idleState = engine::Animator::StringToHash("idle");

namespace {

using StageKernel::At;
using StageKernel::ObjectOf;
constexpr float kLoadShare = 0.2f; // the restore's share of the loading gauge

using Heard = StageKernel::PlotListener<Plot_BaseBall>;
constexpr std::array<Heard, 9> kHeard{{
    {EnumEvent::EvNgPl_Check, &Plot_BaseBall::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_BaseBall::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_BaseBall::EvNgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_BaseBall::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_BaseBall::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_BaseBall::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_BaseBall::SetExternalData},
    {EnumEvent::EvPl_HighlightAction, &Plot_BaseBall::EvPl_HighlightAction},
    {EnumEvent::EvNgPa_GetPay, &Plot_BaseBall::EvNgPa_GetPay},
}};

void Trigger(engine::Animator* a, int hash) {
    if (a && a->HasParameter(hash)) a->SetTrigger(hash);
}

// The stage's step table as `bigStep` rows of `subStep` entries; a short row gives the default start.
int StepStart(const std::vector<std::vector<int>>& table, int step, int subStep) {
    if (subStep <= 0 || step < 0) return 2;
    return At(At(table, step / subStep), step % subStep, 2);
}

} // namespace

// ----- Creation and tear-down -----

void Plot_BaseBall::Awake() {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    if (StageSceneData* sd = sData.get()) imageDic = sd->imageDic;
    if (batterAppear) batterAppearTime = batterAppear->length();
    if (baseRun) baseRunTime = baseRun->length();
    bases_.Reset(runner.size());
    if (Pay* p = payModule.get(); p && !payHooked_) {
        engine::Ref<Plot_BaseBall> self = this;
        p->GetPay.push_back([self] {
            if (Plot_BaseBall* s = self.get()) s->MultiPay();
        });
        payHooked_ = true;
    }
    EventRegister();
    plotPref = Lib::TextFormat::Format("200_{0}_plot", sData ? sData->stageClassLevel : 0);
}

void Plot_BaseBall::OnDestroy() {
    if (!isquitting) EventUnRegister();
}

void Plot_BaseBall::EventRegister() { StageKernel::ListenAll<Plot_BaseBall>(this, kHeard, listening_); }

void Plot_BaseBall::EventUnRegister() { StageKernel::UnlistenAll<Plot_BaseBall>(this, kHeard, listening_); }

void Plot_BaseBall::ApplyHalfInning(int h) {
    // A start past the home half of the last inning would play a game that the board cannot show.
    const Ball::HalfInning half = Ball::Split(std::clamp(h, 0, 2 * kLastInning + 1));
    currentInning = half.inning;
    homeOffence = half.homeBats;
}

// ----- Tuning -----

void Plot_BaseBall::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    reel5Orig.clear();
    if (sd->currentGenTable && sd->currentGenTable->size() > static_cast<std::size_t>(kOutReel))
        reel5Orig = (*sd->currentGenTable)[static_cast<std::size_t>(kOutReel)];
    if (sd->arrDivFirstNS && sd->arrDivFirstNS->size() > static_cast<std::size_t>(kOutReel))
        reel5DivOrig = (*sd->arrDivFirstNS)[static_cast<std::size_t>(kOutReel)];
    sd->perOneSymbols = {kHomeRun, kOut, kSingle, kDouble, kTriple};
    if (sd->plotExternalString.empty()) return;
    const std::string what = "stage 200 plot tuning";
    const std::optional<Json> doc = StageKernel::TuningOf(sd->plotExternalString, what);
    if (!doc) return;
    const auto required = [&](const char* key, auto& field) { StageKernel::ReadRequired(*doc, key, field, what); };
    required("loseRate", loseRate);
    required("drawRate", drawRate);
    required("scoreGap", scoreGap);
    required("incOutCnt", incOutCnt);
    required("decOutCnt", decOutCnt);
    required("decOut9", decOut9);
    std::vector<int> starts;
    if (UtilJson::ReadKey(*doc, "stInning", starts, what) == Lib::JsonKeyRead::Missing)
        Lib::JsonFields::Warn(what + ".stInning: missing (kept as it was)");
    else if (starts.empty()) Lib::JsonFields::Warn(what + ".stInning: empty (kept as it was)");
    else stInning = std::move(starts);

    const auto step = doc->find("newStep");
    if (step != doc->end() && step->is_object()) {
        if (UtilJson::ReadKey(*step, "stInning", stStepInning, what) == Lib::JsonKeyRead::Read) {
            if (!stStepInning.empty()) {
                sd->bigStep = static_cast<int>(stStepInning.size());
                sd->subStep = static_cast<int>(stStepInning[0].size());
                stepInning = sd->nStep >= sd->bigStep * sd->subStep || sd->nStep < 0
                                 ? 2
                                 : StepStart(stStepInning, sd->nStep, sd->subStep);
            }
            ApplyHalfInning(stepInning);
        }
        (void)UtilJson::ReadKey(*step, "scoreGap", nScoreGap, what);
        (void)UtilJson::ReadKey(*step, "incOutCnt", nIncOutCnt, what);
        (void)UtilJson::ReadKey(*step, "decOutCnt", nDecOutCnt, what);
        (void)UtilJson::ReadKey(*step, "decOut9", nDecOut9, what);
        (void)UtilJson::ReadKey(*step, "nTbm", sd->nTbm, what);
        (void)UtilJson::ReadKey(*step, "bigCnt", sd->bigCnt, what);
    } else {
        ApplyHalfInning(At(stInning, 0, 2));
    }
    ChangeOutRate(false);
}

// ----- A fresh game -----

void Plot_BaseBall::Init() {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    StageSceneData* sd = sData.get();
    if (!sd) return;
    lineData = sd->jsonRule_Line.lineNS;
    lastReelIndex = sd->reelCount - 1;
    if (UtilPrefs::HasKey(plotPref) && !sd->plotString.empty()) return;
    StartFreshGame();
}

void Plot_BaseBall::StartFreshGame() {
    homeScores.assign(Ball::kInnings, 0);
    visitScores.assign(Ball::kInnings, 0);
    StartCoroutine(GameStart());
}

// ----- Saving -----

void Plot_BaseBall::ExportPlot() {
    Json j = Json::object();
    j["runner"] = runnerState;
    j["inning"] = currentInning;
    j["homePoints"] = homeScores;
    j["visitPoints"] = visitScores;
    j["homeTurn"] = homeOffence;
    j["outCount"] = outCount;
    j["isBonus"] = isBonus;
    UtilPrefs::SetString(plotPref, j.dump());
}

void Plot_BaseBall::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->plotString.clear();
    Json j = Json::object();
    j["level"] = sd->bonusGameLevel;
    j["runner"] = runnerState;
    j["inning"] = currentInning;
    j["homePoints"] = homeScores;
    j["visitPoints"] = visitScores;
    j["homeTurn"] = homeOffence;
    j["outCnt"] = outCount;
    sd->plotString = j.dump();
}

// ----- Restore -----

void Plot_BaseBall::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    try {
        StartCoroutine(ImportCor());
    } catch (const std::exception& ex) {
        // The routine gives its share on every path it ends by; one that never got going gives it here.
        StageKernel::SendPlotImportError(sd->gameId, ex.what(), sd->plotString);
        if (!importShareGiven_ && sd->seams.progressAdd) sd->seams.progressAdd(kLoadShare);
        importShareGiven_ = true;
    }
}

engine::Routine Plot_BaseBall::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    importShareGiven_ = false;
    const auto share = [this] {
        if (importShareGiven_) return;
        importShareGiven_ = true;
        if (StageSceneData* s = sData.get(); s && s->seams.progressAdd) s->seams.progressAdd(kLoadShare);
    };
    const std::optional<std::string> text = UtilPrefs::GetString(plotPref);
    if (sd->bonusSaveState && !sd->selPer.empty()) {
        const int lv = std::clamp(sd->bonusSaveState->lv, 0, static_cast<int>(sd->selPer.size()) - 1);
        sd->currentSelPer = sd->selPer[static_cast<std::size_t>(lv)];
    }
    if (!text || sd->plotString.empty()) {
        share();
        co_return;
    }
    const std::optional<Json> record = ObjectOf(*text);
    if (!record) {
        // Nothing of the game reads: the stage goes on with a new game, which "Init" left to us.
        StageKernel::SendPlotImportError(sd->gameId, "the plot record does not read (a new game starts)",
                                         sd->plotString);
        UtilPrefs::RemoveKey(plotPref);
        StartFreshGame();
        share();
        co_return;
    }
    const std::string what = "stage 200 plot record";
    std::vector<std::string> unread;
    const auto read = [&](const char* key, auto& field) {
        if (UtilJson::ReadKey(*record, key, field, what) != Lib::JsonKeyRead::Read) unread.emplace_back(key);
    };
    std::vector<int> saved;
    read("runner", saved);
    read("inning", currentInning);
    read("homePoints", homeScores);
    read("visitPoints", visitScores);
    read("homeTurn", homeOffence);
    read("outCount", outCount);
    read("isBonus", isBonus);
    // A saved value the game cannot stand on is held inside the game's bounds.
    currentInning = std::clamp(currentInning, 0, kLastInning);
    for (std::vector<int>* runs : {&homeScores, &visitScores}) {
        runs->resize(Ball::kInnings, 0);
        for (int& r : *runs) r = std::max(r, 0);
    }
    outCount = std::clamp(outCount, 0, static_cast<int>(outLight.size()));
    // A runner of 0 bases had not reached first: its figure comes up again as the batter. At most three
    // stand on base, and one figure is kept for the batter.
    runnerState.clear();
    const std::size_t onBase = std::min<std::size_t>(3, runner.empty() ? 0 : runner.size() - 1);
    for (int b : saved)
        if (b > 0 && runnerState.size() < onBase) runnerState.push_back(std::min(b, 3));
    if (std::cmp_not_equal(runnerState.size(), std::count_if(saved.begin(), saved.end(), [](int b) { return b != 0; })))
        unread.emplace_back("the runners past the field");
    if (!unread.empty()) {
        std::string keys;
        for (const std::string& k : unread) keys += (keys.empty() ? "" : ", ") + k;
        Lib::JsonFields::Warn(what + ": restored without " + keys);
    }
    const auto inning = static_cast<std::size_t>(currentInning);
    inningScore = homeOffence ? homeScores[inning] : visitScores[inning];
    spinCount = 0;
    if (const std::optional<Json> plot = ObjectOf(sd->plotString))
        (void)UtilJson::ReadKey(*plot, "spinCount", spinCount, what);

    co_await RestoreRunners();
    if (!(sd = sData.get())) co_return;
    totalHomeScore = Ball::Runs(homeScores, homeOffence ? currentInning : currentInning - 1);
    totalVisitorScore = Ball::Runs(visitScores, currentInning);
    Ball::ShowRestoredBoard(View(), homeScores, visitScores, currentInning, homeOffence, totalHomeScore,
                            totalVisitorScore, outCount);
    SetBanner();
    ChangeOutRate(false);
    BatterAppear();
    if (isBonus && !HasFlag(sd->stageSceneState, SS::Es_BonusGame)) ResumeBonus();
    else if (sd->bonusSaveState) isBonus = false;
    share();
}

engine::Routine Plot_BaseBall::RestoreRunners() {
    currentBatter = 0;
    activeRunner.clear();
    for (int bases : std::vector<int>(runnerState)) {
        const int id = currentBatter;
        engine::Animator* a = At(runnerAni, id).get();
        Ball::ShowRunner(a, At(runner, id).get(), imageDic, homeOffence);
        Trigger(a, importHash);
        if (std::find(activeRunner.begin(), activeRunner.end(), id) == activeRunner.end()) activeRunner.push_back(id);
        ++currentBatter;
        co_await engine::NextFrame{};
        SetBases(id, bases);
    }
}

// ----- Reset and restart -----

int Plot_BaseBall::StartHalfInning() const {
    const StageSceneData* sd = sData.get();
    return stepInning < 0 ? At(stInning, sd ? sd->bonusGameLevel : 0, 2) : stepInning;
}

void Plot_BaseBall::Ev_ResetPlot() {
    runnerState.clear();
    UtilPrefs::RemoveKey(plotPref);
    isReady = false;
    stepInning = 2;
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if ((sd->bonusGameLevel < 1 || sd->winBonusGame) && sd->nStep >= 0) {
        ++sd->nStep;
        if (sd->nStep < sd->bigStep * sd->subStep && !stStepInning.empty()) {
            stepInning = StepStart(stStepInning, sd->nStep, sd->subStep);
        } else {
            sd->nStep = -1;
            sd->winTable.clear();
        }
        UtilPrefs::SetInt(stepPref, sd->nStep);
    }
    sd->spinCounts.clear();
    StartCoroutine(ResetCor());
}

void Plot_BaseBall::ClearGame() {
    activeRunner.clear();
    inningScore = totalHomeScore = totalVisitorScore = outCount = 0;
    ApplyHalfInning(StartHalfInning());
    currentBatter = 0;
    ChangeOutRate(false);
    homeScores.assign(Ball::kInnings, 0);
    visitScores.assign(Ball::kInnings, 0);
}

engine::Routine Plot_BaseBall::RestartCor() {
    runnerState.clear();
    UtilPrefs::RemoveKey(plotPref);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StageKernel::StateLength(messageAni));
    co_await Lib::UtilRoutine::WaitPopup();
    co_await ResetCor();
}

// ----- Registration -----

void RegisterPlot_BaseBall(engine::ComponentRegistry& r) {
    using C = Plot_BaseBall;
    r.Register<C>("v1:Plot_BaseBall", [](engine::ComponentBuilder<C>& b) {
        b.Field("sData", &C::sData)
            .Field("payModule", &C::payModule)
            .Field("lastReel", &C::lastReel)
            .Field("winBonusCount", &C::winBonusCount)
            .Field("batterAppearTime", &C::batterAppearTime)
            .Field("baseRunTime", &C::baseRunTime)
            .Field("homeScore", &C::homeScore)
            .Field("visitorScore", &C::visitorScore)
            .Field("homeTotalScore", &C::homeTotalScore)
            .Field("visitorTotalScore", &C::visitorTotalScore)
            .Field("homeLight", &C::homeLight)
            .Field("visitorLight", &C::visitorLight)
            .Field("outLight", &C::outLight)
            .Field("messageRenderer", &C::messageRenderer)
            .Field("messageAni", &C::messageAni)
            .Field("out1", &C::out1)
            .Field("out2", &C::out2)
            .Field("out3", &C::out3)
            .Field("homerun", &C::homerun)
            .Field("winSprite", &C::winSprite)
            .Field("loseSprite", &C::loseSprite)
            .Field("drawSprite", &C::drawSprite)
            .Field("playBall", &C::playBall)
            .Field("offense", &C::offense)
            .Field("defense", &C::defense)
            .Field("turnRenderer", &C::turnRenderer)
            .Field("turnAni", &C::turnAni)
            .Field("runner", &C::runner)
            .Field("runnerAni", &C::runnerAni)
            .Field("getScore", &C::getScore)
            .Field("coinAnim", &C::coinAnim)
            .Field("plotCoinText", &C::plotCoinText)
            .Field("gaugeParent", &C::gaugeParent)
            .Method("Init", &C::Init)
            .Method("SetIsReady", &C::SetIsReady)
            .Method("RunnerPosition", &C::RunnerPosition)
            .Method("Coin", &C::Coin);
    });
}

} // namespace Tarvo::StageScene::Play
