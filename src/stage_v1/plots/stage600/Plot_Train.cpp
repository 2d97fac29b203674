#include "stage_v1/plots/stage600/Plot_Train.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/base/SharedRandom.h"
#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "server_link/socket/SocketClientHooks.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotListeners.h"
#include "stage_v1/bonus/BonusGame.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::Play {

using Json = nlohmann::ordered_json;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using Lib::UtilPrefs;
using SS = Lib::EnumStageSceneState;
using HS = StageKernel::EnumStageHitState;

namespace {

using StageKernel::Has;
using StageKernel::ObjectOf;
std::size_t U(int i) { return static_cast<std::size_t>(i); }
void Show(engine::GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
const int kResetHash = engine::Animator::StringToHash("reset");
const int kReadyHash = engine::Animator::StringToHash("ready");

} // namespace

// ----- Creation and tear-down -----

void Plot_Train::Awake() {
    gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    if (engine::SpriteRenderer* p = progress.get()) {
        guestStartPosition = guestEndPosition = p->transform()->position();
        guestStartPosition.x = p->bounds().min().x * 1.3888f;
    }
    if (engine::SpriteRenderer* t = train.get()) guestEndPosition.x = t->transform()->localPosition().x;
    if (engine::Animator* a = firstTrainAni.get()) firstTrainPosition = a->transform()->localPosition().x;
    EventRegister();
    poolStatus.assign(trainObjects.size(), 0);
    if (engine::Text* t = moneyText.get()) t->SetText("0");
    guestGen = engine::SysRandom(Lib::SeedMillisecond());
    upgradeLevel = 0;
    BindGenerator();
    if (engine::Text* t = fsMultiTextUI.get()) t->SetText("");
    // The socket client may call from its own thread: it reaches the records through their lock only.
    Lib::SocketClientHooks::Get().SetSendCheckAction([book = social_] { book->SendAction(); });
    const int c = sData ? sData->stageClassLevel : 0;
    plotPref = Lib::TextFormat::Format("600_{0}_plot", c);
    plotGuestPref = Lib::TextFormat::Format("600_{0}_guest", c);
}

void Plot_Train::OnDestroy() {
    Lib::SocketClientHooks::Get().SetSendCheckAction({});
    if (StageSceneData* sd = sData.get())
        if (auto* gen = dynamic_cast<Gen_Train*>(sd->gen.get()); gen && gen->plot == &genPlot_) gen->plot = nullptr;
    if (isquitting) return;
    EventUnRegister();
}

namespace {

using Heard = StageKernel::PlotListener<Plot_Train>;
constexpr std::array<Heard, 12> kHeard{{
    {EnumEvent::EvNgPl_Check, &Plot_Train::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Train::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Train::EvNgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_Train::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Train::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Train::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Train::SetExternalData},
    {EnumEvent::EvPlay_ChangeFS, &Plot_Train::SetFsParam},
    {EnumEvent::Ev_FreeSpinEn, &Plot_Train::Ev_FreeSpinEn},
    {EnumEvent::EvPlay_ImportFS, &Plot_Train::ImportFreeSpin},
    {EnumEvent::EvNgBn_PlayBonusSt, &Plot_Train::EvNgBn_PlayBonusSt},
    {EnumEvent::EvCa_PlayEn, &Plot_Train::EvCa_PlayEn},
}};

} // namespace

void Plot_Train::EventRegister() { StageKernel::ListenAll<Plot_Train>(this, kHeard, listening_); }

void Plot_Train::EventUnRegister() { StageKernel::UnlistenAll<Plot_Train>(this, kHeard, listening_); }

void Plot_Train::BindGenerator() {
    StageSceneData* sd = sData.get();
    auto* gen = sd ? dynamic_cast<Gen_Train*>(sd->gen.get()) : nullptr;
    if (!gen) return;
    const engine::Ref<Plot_Train> self(this);
    genPlot_.symbolId = symbolId;
    genPlot_.AppearCheck = [self](bool isAppear, int reelid) {
        return self ? self->AppearCheck(isAppear, reelid) : false;
    };
    gen->plot = &genPlot_;
    gen->inStageLevel = upgradeLevel;
}

std::string Plot_Train::What() const { return "stage " + std::to_string(sData ? sData->gameId : 600) + " plot"; }

// ----- Tuning -----

void Plot_Train::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const std::string what = What() + " tuning";
    const std::optional<Json> doc = StageKernel::TuningOf(sd->plotExternalString, what);
    if (!doc) return;
    const auto required = [&](const char* key, auto& field) { StageKernel::ReadRequired(*doc, key, field, what); };
    required("guestRange", guestRanges);
    required("guestCnt", maxGuestCount);
    required("numTrain", numTrain);
    required("maxPer", maxPer);
    required("diffPer", diffPer);
    const auto step = doc->find("newStep");
    if (step == doc->end() || !step->is_object()) return;
    std::vector<std::vector<int>> rows;
    if (UtilJson::ReadKey(*step, "guestCnt", rows, what) == Lib::JsonKeyRead::Read) {
        guestCnt = std::move(rows);
        if (!guestCnt.empty()) sd->bigStep = static_cast<int>(guestCnt.size());
    }
    std::vector<int> tbm;
    if (UtilJson::ReadKey(*step, "tbm", tbm, what) == Lib::JsonKeyRead::Read) {
        sd->nTbm = std::move(tbm);
        sd->subStep = static_cast<int>(sd->nTbm.size());
    }
    (void)UtilJson::ReadKey(*step, "bigCnt", sd->bigCnt, what);
    (void)UtilJson::ReadKey(*step, "guestRange", stepGuestRanges, what);
}

// ----- Guest target -----

bool Plot_Train::StepInForce(int step) const {
    const StageSceneData* sd = sData.get();
    return sd && step >= 0 && step < sd->bigStep * sd->subStep && !guestCnt.empty();
}

void Plot_Train::LevelTarget() {
    if (Has(maxGuestCount, upgradeLevel)) currentMaxGuestCount = maxGuestCount[U(upgradeLevel)];
    if (Has(guestRanges, upgradeLevel)) currentGuestRange = guestRanges[U(upgradeLevel)];
}

void Plot_Train::StepTarget(int step) {
    const StageSceneData* sd = sData.get();
    const int sub = sd ? sd->subStep : 0;
    const int row = sub > 0 ? step / sub : -1;
    // A step whose row or entry the table lacks takes the level's target.
    if (!Has(guestCnt, row) || !Has(guestCnt[U(row)], step % sub)) {
        LevelTarget();
        return;
    }
    currentMaxGuestCount = guestCnt[U(row)][U(step % sub)];
    if (Has(stepGuestRanges, upgradeLevel)) currentGuestRange = stepGuestRanges[U(upgradeLevel)];
}

void Plot_Train::StoreStep() const {
    if (const StageSceneData* sd = sData.get()) UtilPrefs::SetInt("600_nstep", sd->nStep);
}

void Plot_Train::ChooseTarget(TargetAt where) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    int& nStep = sd->nStep;
    switch (where) {
    case TargetAt::Init: {
        const int column = sd->subStep == 0 ? nStep : nStep % sd->subStep;
        if (column >= static_cast<int>(maxGuestCount.size())) return;
        LevelTarget();
        if (StepInForce(nStep) && nStep != -1) StepTarget(nStep);
        else nStep = -1;
        StoreStep();
        return;
    }
    case TargetAt::Import:
        if (StepInForce(nStep) && nStep != -1) StepTarget(nStep);
        else LevelTarget();
        return;
    case TargetAt::Reset:
    case TargetAt::LevelUp: {
        if (nStep < 0) {
            LevelTarget();
            return;
        }
        ++nStep;
        const bool inForce = StepInForce(nStep);
        if (!inForce) nStep = -1;
        if (where == TargetAt::LevelUp && isBigBonus) return;
        if (inForce) StepTarget(nStep);
        else LevelTarget();
        return;
    }
    case TargetAt::BigBonusEnd: {
        const int next = nStep + 1;
        if (StepInForce(next) && nStep != -1) StepTarget(next);
        else LevelTarget();
        return;
    }
    }
}

// ----- Initialisation -----

void Plot_Train::Init() {
    BindGenerator();
    StageSceneData* sd = sData.get();
    if (!sd) return;
    std::optional<Json> record;
    if (UtilPrefs::HasKey(plotPref) && !sd->plotString.empty()) {
        record = ObjectOf(UtilPrefs::GetString(plotPref, ""));
        const bool whole = record && record->contains("upgradelevel") && record->contains("guestcount") &&
                           record->contains("totalMoney") && record->contains("isBigBonus");
        // A record that does not read is reported, and the train starts afresh.
        if (!whole) {
            StageKernel::SendPlotImportError(sd->gameId, "the plot record does not read", sd->plotString);
            record.reset();
        }
    }
    if (record) {
        const std::string what = What() + " record";
        (void)UtilJson::ReadKey(*record, "upgradelevel", upgradeLevel, what);
        (void)UtilJson::ReadKey(*record, "guestcount", currentGuestCount, what);
        (void)UtilJson::ReadKey(*record, "isBonusEnd", isBonusEnd, what);
        (void)UtilJson::ReadKey(*record, "totalMoney", resultMoney, what);
        (void)UtilJson::ReadKey(*record, "isBigBonus", isBigBonus, what);
        // The walking guests travel in the plot string, where the save writes them; an older save may
        // still hold them in their own preference.
        const std::optional<Json> saved = ObjectOf(sd->plotString);
        movingGuestPos.clear();
        if (!saved || UtilJson::ReadKey(*saved, "guest", movingGuestPos, What()) != Lib::JsonKeyRead::Read)
            if (const std::optional<Json> old = [&]() -> std::optional<Json> {
                    const std::string text = UtilPrefs::GetString(plotGuestPref, "");
                    if (text.empty()) return std::nullopt;
                    auto parsed = Lib::JsonFields::ParseText(text);
                    if (parsed && parsed->is_array()) return std::move(*parsed);
                    return std::nullopt;
                }())
                (void)UtilJson::ReadKey(Json{{"guest", *old}}, "guest", movingGuestPos, What());
        if (saved) (void)UtilJson::ReadKey(*saved, "spincount", spinCount, What());
        if (engine::Text* t = fsStartMultiText.get(); t && Has(fsMultiplier, upgradeLevel))
            t->SetText(Lib::TextFormat::Format("x{0}", fsMultiplier[U(upgradeLevel)]));
        sd->bonusGameLevel = upgradeLevel;
        BindGenerator();
        if (engine::Text* t = fsMultiTextUI.get()) t->SetText("");
        if (engine::Image* img = fsStartTrain.get(); img && Has(fsResultTrainSpr, upgradeLevel))
            img->SetSprite(fsResultTrainSpr[U(upgradeLevel)]);
        return;
    }
    ChooseTarget(TargetAt::Init);
    ShowFsStart();
    ShowCount();
    StartCoroutine(InitView());
    ExportPlot(true);
}

void Plot_Train::ShowFsStart() {
    if (engine::Image* img = fsStartTrain.get(); img && Has(fsResultTrainSpr, upgradeLevel))
        img->SetSprite(fsResultTrainSpr[U(upgradeLevel)]);
    if (engine::Text* t = fsStartMultiText.get(); t && Has(fsMultiplier, upgradeLevel))
        t->SetText(Lib::TextFormat::Format("x{0}", fsMultiplier[U(upgradeLevel)]));
}

void Plot_Train::ShowCount() {
    if (engine::Text* t = guestCountText.get())
        t->SetText(Lib::TextFormat::Format("{0}/{1}", currentGuestCount, currentMaxGuestCount));
}

// ----- Saving -----

void Plot_Train::ExportPlot(bool bisbonuscheck) {
    Json j = Json::object();
    j["upgradelevel"] = upgradeLevel;
    j["guestcount"] = currentGuestCount;
    j["isBonusEnd"] = isBonusEnd;
    j["totalMoney"] = resultMoney;
    j["isBigBonus"] = bisbonuscheck ? isBigBonus : false;
    UtilPrefs::SetString(plotPref, j.dump());
}

void Plot_Train::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!isBigBonus) sd->bonusSaveState.reset();
    sd->plotString.clear();
    Json j = Json::object();
    j["level"] = upgradeLevel;
    j["guestCnt"] = currentGuestCount;
    j["guest"] = movingGuestPos;
    j["spincount"] = spinCount;
    sd->plotString = j.dump();
}

// ----- Restore -----

void Plot_Train::ShowLevels() {
    for (int k = 0; k < maxUpgradeLevel; ++k) {
        if (Has(upgradeTrain, k)) Show(upgradeTrain[U(k)].get(), k < upgradeLevel);
        if (Has(currentLevel, k) && k < upgradeLevel) Show(currentLevel[U(k)].get(), false);
    }
    if (Has(currentLevel, upgradeLevel)) Show(currentLevel[U(upgradeLevel)].get(), true);
    if (Has(upgradeTrain, upgradeLevel)) Show(upgradeTrain[U(upgradeLevel)].get(), true);
}

void Plot_Train::HideTrainRoot() {
    if (engine::Transform* root = trainRoot.get())
        for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(false);
}

void Plot_Train::ResetCounters() {
    currentGuestAppear = 0;
    currentGuestNoAppear = 0;
    currentGuestNoAppearMax = 3;
}

void Plot_Train::ShowTrain() {
    StageSceneData* sd = sData.get();
    if (engine::SpriteRenderer* t = train.get(); t && sd) {
        const std::string name = Lib::TextFormat::Format("plot_train{0}", upgradeLevel);
        if (sd->imageDic.ContainsKey(name)) t->SetSprite(sd->imageDic[name]);
    }
    if (engine::Animator* a = trainAni.get(); a && a->HasState(0, kResetHash)) a->Play(kResetHash);
}

void Plot_Train::Ev_ImportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (Has(guestSprite, upgradeLevel)) sd->symbolImageDic[guestSymbolId].sprite = guestSprite[U(upgradeLevel)].name;
    HideTrainRoot();
    ShowLevels();
    if (isBonusEnd) {
        StartCoroutine(ImportBonus());
        return;
    }
    if (sd->bonusSaveState) {
        isBigBonus = true;
        sd->currentSelPer = sd->bigSelPer;
    } else if (isBigBonus) {
        StartCoroutine(StartBigBonus());
    } else {
        ChooseTarget(TargetAt::Import);
        ShowCount();
        const bool inFs = HasFlag(sd->stageSceneState, SS::Es_FS);
        if (currentGuestCount == 0 && movingGuestPos.empty() && !inFs) {
            HideTrainRoot();
            if (sd->seams.progressAdd) sd->seams.progressAdd(0.2f);
            StartCoroutine(InitView());
            return;
        }
        // A saved level the tables do not hold cannot be shown: the level starts again, at its start.
        const bool shown = upgradeLevel >= 0 && upgradeLevel < maxUpgradeLevel && Has(trainBodySprite, upgradeLevel) &&
                           trainBodySprite[U(upgradeLevel)].size() > 1 && trainObjects.size() > 1;
        if (!shown) {
            const std::string reason = "level " + std::to_string(upgradeLevel) + " has no train";
            upgradeLevel = std::clamp(upgradeLevel, 0, std::max(maxUpgradeLevel - 1, 0));
            ResetPlot();
            BindGenerator();
            StartCoroutine(InitView());
            StageKernel::SendPlotImportError(sd->gameId, reason, sd->plotString);
        } else {
            currentTrains.clear();
            usingTrain.clear();
            if (engine::SpriteRenderer* loco = firstTrainSpr.get()) {
                loco->SetSprite(trainBodySprite[U(upgradeLevel)][0]);
                engine::Transform* t = firstTrainAni ? firstTrainAni->transform() : loco->transform();
                currentTrains.emplace_back(t);
                t->gameObject()->SetActive(true);
                usingTrain.push_back(0);
            }
            if (Train* car = trainObjects[1].Item(0).get()) {
                car->ChangeColor(trainBodySprite[U(upgradeLevel)][1]);
                currentTrains.emplace_back(car->transform());
                car->gameObject()->SetActive(true);
                usingTrain.push_back(1);
                lastTrain = car;
            }
            ResetCounters();
            ShowTrain();
            totalMoney = 0;
            std::fill(poolStatus.begin(), poolStatus.end(), 0);
            if (currentGuestCount < currentMaxGuestCount) {
                for (float x : std::vector<float>(movingGuestPos)) SpawnGuest(x, true);
            } else if (inFs) {
                isBonus = true;
                SetBonusHit();
                if (engine::Text* t = guestCountText.get()) t->SetText("READY!!");
                if (engine::Animator* a = readyAni.get(); a && a->HasState(0, kReadyHash)) a->Play(kReadyHash);
            } else {
                sd->stageSceneState &= ~(SS::Es_Play | SS::Es_Pause);
                EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
            }
        }
    }
    if (sd->seams.progressAdd) sd->seams.progressAdd(0.2f);
}

void Plot_Train::SetBonusHit() {
    if (StageSceneData* sd = sData.get()) {
        sd->SetHitState(HS::Es_BonusHit);
        sd->stageSceneState |= SS::Es_BonusNext;
    }
}

// ----- Reset -----

void Plot_Train::ResetPlot() {
    isBonus = false;
    if (StageSceneData* sd = sData.get()) sd->RemoveHitState(HS::Es_BonusHit);
    currentGuestCount = 0;
    if (engine::Text* t = guestCountText.get()) t->SetText(Lib::TextFormat::Format("0/{0}", currentMaxGuestCount));
}

void Plot_Train::Ev_ResetPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    isBonus = false;
    sd->RemoveHitState(HS::Es_BonusHit);
    currentGuestCount = 0;
    if (isBigBonus) {
        ChooseTarget(TargetAt::Reset);
        isBigBonus = false;
    }
    sd->spinCounts.clear();
    StoreStep();
    if (engine::Text* t = guestCountText.get()) t->SetText(Lib::TextFormat::Format("0/{0}", currentMaxGuestCount));
}

// ----- Registration -----

void RegisterPlot_Train(engine::ComponentRegistry& r) {
    using C = Plot_Train;
    r.Register<C>("v1:Plot_Train", [](engine::ComponentBuilder<C>& b) {
        b.Field("sData", &C::sData)
            .Field("progress", &C::progress)
            .Field("train", &C::train)
            .Field("trainAni", &C::trainAni)
            .Field("guestCollect", &C::guestCollect)
            .Field("guestSprite", &C::guestSprite)
            .Field("guestHeadSprite", &C::guestHeadSprite)
            .Field("guestCountText", &C::guestCountText)
            .Field("upgradeTrain", &C::upgradeTrain)
            .Field("currentLevel", &C::currentLevel)
            .Field("trainRoot", &C::trainRoot)
            .Field("firstTrainAni", &C::firstTrainAni)
            .Field("firstTrainSpr", &C::firstTrainSpr)
            .Field("trainObjects", &C::trainObjects)
            .Field("trainBodySprite", &C::trainBodySprite)
            .Field("coinParticle", &C::coinParticle)
            .Field("moneyText", &C::moneyText)
            .Field("fsMultiTextUI", &C::fsMultiTextUI)
            .Field("fsMultiObj", &C::fsMultiObj)
            .Field("fsStartMultiText", &C::fsStartMultiText)
            .Field("fsResultMoney", &C::fsResultMoney)
            .Field("fsResultFormulaText", &C::fsResultFormulaText)
            .Field("fsResultMultiText", &C::fsResultMultiText)
            .Field("fsResultTrain", &C::fsResultTrain)
            .Field("fsStartTrain", &C::fsStartTrain)
            .Field("fsResultTrainSpr", &C::fsResultTrainSpr)
            .Field("fsAmountResultText", &C::fsAmountResultText)
            .Field("bonusStartAni", &C::bonusStartAni)
            .Field("readyAni", &C::readyAni)
            .Field("bonusUI", &C::bonusUI)
            .Field("miniJackpot", &C::miniJackpot)
            .Field("miniResultPopup", &C::miniResultPopup)
            .Field("maxUpgradeLevel", &C::maxUpgradeLevel)
            .Field("maxSerialGuestAppear", &C::maxSerialGuestAppear)
            .Field("fsMultiplier", &C::fsMultiplier)
            .Field("guestSymbolId", &C::guestSymbolId)
            .Field("symbolId", &C::symbolId)
            .Field("collectTime", &C::collectTime)
            .Field("movePerSecond", &C::movePerSecond)
            .Field("trainSpeed", &C::trainSpeed)
            .Field("bonusSpinInterval", &C::bonusSpinInterval)
            .Field("forcedGuest", &C::forcedGuest)
            .Field("guestAppear", &C::guestAppear)
            .Method("Init", &C::Init)
            .Method("Restart", &C::Restart)
            .Method("Ev_FreeSpin", &C::Ev_FreeSpin)
            .Method("FSMultiAppear", &C::FSMultiAppear)
            .Method("FSResultAnim", &C::FSResultAnim)
            .Method("FreeSpinEn", &C::FreeSpinEn)
            .Method("CloseJackpot", &C::CloseJackpot);
    });
}

} // namespace Tarvo::StageScene::Play
