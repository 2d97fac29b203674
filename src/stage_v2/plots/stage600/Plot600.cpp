#include "stage_v2/plots/stage600/Plot600.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "core/base/SharedRandom.h"
#include "core/containers/ContainerFields.h"
#include "core/errors/EnumActionState.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/records/user/UserStageData.h"
#include "core/scene/UtilAnimator.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFields.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/TrainPlotParts.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageAnalytics.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/reels/cell/SlotAction.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumActionState;
using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;
using HS = EnumStageHitState;

const int Plot600::readyHash = engine::Animator::StringToHash("ready");
const int Plot600::moveHash = engine::Animator::StringToHash("Move");
const int Plot600::appearHash = engine::Animator::StringToHash("appear");
const int Plot600::disappearHash = engine::Animator::StringToHash("disappear");
const int Plot600::resetHash = engine::Animator::StringToHash("reset");

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";

std::size_t U(int i) { return static_cast<std::size_t>(i); }
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get(); p && p->gameObject()) p->gameObject()->SetActive(on);
}
void ShowOf(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* p = g.get()) p->SetActive(on);
}
template <class T>
T At(const std::vector<T>& v, int i, T fallback = T{}) {
    return i >= 0 && U(i) < v.size() ? v[U(i)] : fallback;
}
void PlayState(engine::Animator* a, int hash) {
    if (a && a->HasState(0, hash)) a->Play(hash);
}
void SetMove(engine::Animator* a, bool on) {
    if (a && Lib::UtilAnimator::HasParameter(a, Plot600::moveHash)) a->SetBool(Plot600::moveHash, on);
}
engine::SpawnPool* Pool() {
    return engine::PoolManager::HasPools() && engine::PoolManager::HasPool(Plot600::effectPoolName)
               ? engine::PoolManager::Get(Plot600::effectPoolName)
               : nullptr;
}
} // namespace

// ----- Set-up -----

void Plot600::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (engine::SpriteRenderer* p = progress.get()) {
        const engine::Vector3 at = p->transform()->position();
        guestStartPosition = guestEndPosition = at;
        guestStartPosition.x = p->bounds().min().x * 1.3888f;
    }
    if (engine::SpriteRenderer* t = train.get()) guestEndPosition.x = t->transform()->localPosition().x;
    if (engine::Animator* a = firstTrainAni.get()) firstTrainPosition = a->transform()->localPosition().x;
    poolStatus.assign(trainObjects.size(), 0);
    if (engine::Text* t = moneyText.get()) t->SetText("0");
    guestGen = engine::SysRandom(Lib::SeedMillisecond());
    StageSceneData* sd = sData.get();
    if (sd) sd->inStageLevel = 0;
    if (engine::Text* t = fsMultiTextUI.get()) t->SetText("");
    plotGuestPref = Lib::TextFormat::Format("600_{0}_guest", sd ? sd->stageClassLevel : 0);
    Listen(true);
}

void Plot600::OnDestroy() {
    if (StageSceneData* sd = sData.get())
        if (auto* gen = dynamic_cast<Gen_Train*>(sd->gen.get()); gen && gen->plot == &genPlot_) gen->plot = nullptr;
    if (isquitting) return;
    Listen(false);
}

void Plot600::Listen(bool on) {
    if (on == listening_) return;
    const auto bind = [this, on](EnumEvent e, void (Plot600::*fn)()) {
        if (on) EventBag::AddListening(e, this, fn);
        else EventBag::RemoveListening(e, this, fn);
    };
    bind(EnumEvent::EvPlay_ChangeFS, &Plot600::EvPlay_ChangeFS);
    bind(EnumEvent::EvPlay_ImportFS, &Plot600::EvPlay_ImportFS);
    bind(EnumEvent::Ev_FreeSpinEn, &Plot600::Ev_FreeSpinEn);
    bind(EnumEvent::EvNgBn_PlayBonusSt, &Plot600::EvNgBn_PlayBonusSt);
    bind(EnumEvent::EvCa_PlayEn, &Plot600::EvCa_PlayEn);
    listening_ = on;
}

void Plot600::Init() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const engine::Ref<Plot600> self(this);
    auto check = [self](bool isAppear, int reelid) { return self ? self->AppearCheck(isAppear, reelid) : false; };
    if (auto* gen = dynamic_cast<Gen_Std*>(sd->gen.get())) {
        gen->wildSymbolId = symbolId;
        gen->AppearCheck = check;
    }
    if (auto* gen = dynamic_cast<Gen_Train*>(sd->gen.get())) {
        genPlot_.symbolId = symbolId;
        genPlot_.AppearCheck = check;
        gen->plot = &genPlot_;
    }
}

void Plot600::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
    commonplot.maxBonusLevel = static_cast<int>(maxGuestCount.size());
    if (PlotData* r = Row0()) r->mb1 = true;
}

PlotData* Plot600::Row0() const {
    Plot_Common* c = commonPlot.get();
    return c && !c->plotData.empty() ? &c->plotData[0] : nullptr;
}

int Plot600::Level() const {
    const StageSceneData* sd = sData.get();
    return sd ? sd->inStageLevel : 0;
}

int Plot600::RoomClassIndex() const {
    const StageSceneData* sd = sData.get();
    return sd ? std::max(sd->stageClassLevel, 0) : 0;
}

bool Plot600::StepMode() const {
    const StageSceneData* sd = sData.get();
    return sd && sd->nStep >= 0 && sd->stageClassLevel == 0;
}

Lib::UserStageClass* Plot600::RoomClass() {
    StageSceneData* sd = sData.get();
    if (!sd || !sd->userStage) return nullptr;
    auto& classes = sd->userStage->rClass;
    const auto rc = U(RoomClassIndex());
    if (classes.size() <= rc) classes.resize(rc + 1);
    if (!classes[rc]) classes[rc].emplace();
    if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
    return &*classes[rc];
}

void Plot600::SetStep() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->bonusGameLevel = Level();
    if (Lib::UserStageClass* rc = RoomClass()) rc->sExt->step = Level();
}

void Plot600::SetLevel(int level) {
    if (StageSceneData* sd = sData.get()) sd->inStageLevel = level;
    if (Plot_Common* c = commonPlot.get()) c->bonusLevel = level;
}

void Plot600::SetLevelValues(bool nstep, int index) {
    if (nstep) {
        currentMaxGuestCount = At(guestCnt, index, currentMaxGuestCount);
        currentGuestRange = At(stepGuestRanges, index, currentGuestRange);
    } else {
        currentMaxGuestCount = At(maxGuestCount, index, currentMaxGuestCount);
        currentGuestRange = At(guestRanges, index, currentGuestRange);
    }
    if (PlotData* r = Row0()) r->gaugeMax = static_cast<float>(currentMaxGuestCount);
}

void Plot600::EndStepMode() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->nStep = -1;
    if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
}

void Plot600::ResetMissCounter() {
    currentGuestAppear = 0;
    currentGuestNoAppear = 0;
    currentGuestNoAppearMax = 3;
}

void Plot600::SetBonusHit() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->SetHitState(HS::Es_BonusHit);
    sd->enumStageState |= SS::Es_BonusNext;
}

void Plot600::ClearBonusHit() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->RemoveHitState(HS::Es_BonusHit);
    sd->RemoveHitState(HS::Es_BonusCurrent);
}

void Plot600::ShowCount() {
    if (engine::Text* t = guestCountText.get())
        t->SetText(Lib::TextFormat::Format("{0}/{1}", currentGuestCount, currentMaxGuestCount));
}

void Plot600::ShowReady() {
    std::string lang = gData ? gData->language : std::string();
    std::transform(lang.begin(), lang.end(), lang.begin(), [](unsigned char c) { return std::tolower(c); });
    if (engine::Text* t = guestCountText.get()) t->SetText(lang == "ja" ? "出発準備" : "READY!!");
    PlayState(readyAni.get(), readyHash);
}

void Plot600::SetFsPopup() {
    const int level = Level();
    if (engine::Image* img = fsStartTrain.get(); img && level >= 0 && U(level) < fsResultTrainSpr.size())
        img->SetSprite(fsResultTrainSpr[U(level)]);
    const std::vector<float> row = At(fsMultiplier, RoomClassIndex());
    if (engine::Text* t = fsStartMultiText.get()) t->SetText(Lib::TextFormat::Format("x{0}", At(row, level, 1.0f)));
}

void Plot600::PlaySound(int clip, bool loop) {
    if (Lib::GlobalData* gd = gData.get()) gd->plotWav = clip;
    if (loop) Lib::SoundManager::loop() = true;
    Lib::SoundManager::PlayCode(Lib::PlayType::Sound_Plot);
}

// ----- Guest appearance -----

bool Plot600::AppearCheck(bool, int reelid) {
    if (reelid > 0) return false;
    if (forcedGuest) {
        forcedGuest = false;
        return guestAppear;
    }
    if (guestGen.Next(0, 100) < currentGuestRange) {
        currentGuestNoAppear = 0;
        return true;
    }
    if (currentGuestNoAppear >= currentGuestNoAppearMax) {
        currentGuestNoAppear = 0;
        return true;
    }
    ++currentGuestNoAppear;
    return false;
}

// ----- Guests -----

void Plot600::PlotAction_Custom(PlotData& data) {
    if (isComplete) return;
    Lib::GlobalData* gd = gData.get();
    const bool none = data.slots.empty() || !data.slots[0] || data.slots[0]->empty();
    if (none) {
        if (gd) gd->ActionFinish(EnumActionState::PlotAction);
        return;
    }
    std::vector<engine::Ref<engine::GameObject>> cells;
    for (const auto& slot : *data.slots[0])
        if (SlotAction* s = slot.get()) cells.emplace_back(s->gameObject());
    StartCoroutine(Collect(std::move(cells)));
}

engine::Routine Plot600::Collect(std::vector<engine::Ref<engine::GameObject>> cells) {
    for (const auto& cell : cells) {
        EventBag::Invoke(EnumEvent::EvRg_CollectSlot);
        if (engine::GameObject* c = cell.get()) StartCoroutine(Fly(c->transform()->position()));
    }
    if (Lib::GlobalData* gd = gData.get()) gd->ActionExtend(EnumActionState::PlotAction, collectTime);
    co_await engine::WaitForSeconds(collectTime);
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
    // One figure a spin, however many guests landed.
    engine::Ref<engine::Animator> guest = SpawnGuest(guestStartPosition.x);
    if (!guest) co_return;
    if (engine::Transform* t = guest->transform()) {
        t->SetPosition(guestStartPosition);
        t->SetLocalScale({0, 0, 0});
    }
    WritePosition(guest);
    co_await StartWalk(guest);
}

engine::Animator* Plot600::SpawnGuest(float x) {
    const engine::Ref<Plot600> self(this);
    engine::Animator* guest = StageKernel::SpawnWalker(
        effectPoolName, guestName, progress ? progress->gameObject() : nullptr,
        Level() >= 0 && U(Level()) < guestHeadSprite.size() ? &guestHeadSprite[U(Level())] : nullptr,
        [self](engine::Ref<engine::Animator> g) {
            if (self) self->WritePosition(g);
        });
    if (!guest) return nullptr;
    engine::Vector3 p = guest->transform()->localPosition();
    p.x = x;
    guest->transform()->SetLocalPosition(p);
    guest->transform()->SetLocalScale({1, 1, 1});
    spawnedGuests.emplace_back(guest);
    return guest;
}

engine::Routine Plot600::Fly(engine::Vector3 from) {
    PlaySound(2);
    co_await StageKernel::FlyCollect(
        guestCollect, Level() >= 0 && U(Level()) < guestSprite.size() ? &guestSprite[U(Level())] : nullptr, from,
        guestStartPosition, collectTime);
}

engine::Routine Plot600::StartWalk(engine::Ref<engine::Animator> guest) {
    co_await engine::NextFrame{};
    if (engine::Animator* g = guest.get()) co_await engine::WaitForSeconds(g->GetCurrentAnimatorStateInfo(0).length);
    co_await Walk(guest);
}

engine::Routine Plot600::Walk(engine::Ref<engine::Animator> guest) {
    SetMove(guest.get(), true);
    const float target = guestEndPosition.x;
    for (;;) {
        engine::Animator* g = guest.get();
        if (!g) co_return;
        StageSceneData* sd = sData.get();
        Lib::GlobalData* gd = gData.get();
        if (!sd || !gd || isComplete) co_return;
        if (HasFlag(sd->enumStageState, SS::Es_Pause) || HasFlag(gd->topState, Lib::EnumTopState::Es_Popup) ||
            !sd->SpinbarActive()) {
            gd->ActionExtendAll(0.5f);
            co_await engine::WaitForSeconds(waithalf);
            continue;
        }
        engine::Vector3 p = g->transform()->localPosition();
        if (p.x >= target) break;
        p.x = std::min(p.x + engine::Time::smoothDeltaTime() * movePerSecond, target);
        g->transform()->SetLocalPosition(p);
        if (p.x >= target) break;
        co_await engine::NextFrame{};
    }
    if (engine::Animator* g = guest.get()) {
        if (g->gameObject()->activeInHierarchy()) SetMove(g, false);
        static constexpr EnumEvent kArrive[] = {EnumEvent::EvMs_Plot1, EnumEvent::EvMs_Plot6, EnumEvent::EvMs_Plot7,
                                                EnumEvent::EvMs_Plot8};
        if (Level() >= 0 && Level() < 4) EventBag::Trigger(kArrive[Level()]);
        engine::Vector3 p = g->transform()->localPosition();
        p.x = target;
        g->transform()->SetLocalPosition(p);
    }
    co_await engine::WaitForSeconds(0.7f);
    const auto it = std::find(spawnedGuests.begin(), spawnedGuests.end(), guest);
    if (it == spawnedGuests.end()) co_return; // the bonus already took it
    spawnedGuests.erase(it);
    if (engine::Animator* g = guest.get())
        if (engine::SpawnPool* pool = Pool()) pool->Despawn(g->gameObject());
    WritePosition({});
    if (currentGuestCount >= currentMaxGuestCount) co_return;
    ++currentGuestCount;
    PlotData* r = Row0();
    if (r) r->gaugeCurrent = currentGuestCount;
    ShowCount();
    if (r && commonPlot) commonPlot->CheckCondition(*r);
    EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
}

void Plot600::WritePosition(engine::Ref<engine::Animator> guest) {
    if (guest && (spawnedGuests.empty() || spawnedGuests.back() != guest)) return;
    movingGuestPos.clear();
    Json list = Json::array();
    for (const auto& g : spawnedGuests) {
        if (!g) continue;
        const float x = g->transform()->localPosition().x;
        movingGuestPos.push_back(x);
        list.push_back(x);
    }
    Lib::UtilPrefs::SetString(plotGuestPref, list.dump());
}

void Plot600::ReturnGuests() {
    engine::SpawnPool* pool = Pool();
    for (const auto& g : spawnedGuests)
        if (engine::Animator* a = g.get(); a && pool) pool->Despawn(a->gameObject());
    spawnedGuests.clear();
    WritePosition({});
}

// ----- Completion and levels -----

engine::Routine Plot600::MoveComplete(PlotData& data) {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    isComplete = true;
    data.isBonus = true;
    sd->enumStageState |= SS::Es_PlotStop;
    sd->nextState |= SS::Es_PlotStop;
    if (sd->nStep == -1)
        StageAnalytics(*sd).SendPlotAnalytics(Lib::TextModule::StageCode(sd->gameId), "plot",
                                              Lib::TextFormat::Format("train level {0}", Level() + 1),
                                              commonPlot ? commonPlot->SpinCount() : 0);
    SetBonusHit();
    if (HasFlag(sd->enumStageState, SS::Es_FS) || HasFlag(sd->enumStageState, SS::Es_Auto) ||
        HasFlag(sd->enumStageState, SS::Es_Spin))
        ShowReady();
    // The walks stop where they are (they see isComplete); the bonus takes the figures away.
    if (Lib::GlobalData* gd = gData.get()) gd->ActionFinish(EnumActionState::PlotAction);
    for (const auto& g : spawnedGuests) SetMove(g.get(), false);
    // The last arrival's walk is still on the call stack: the rest stop once it has returned.
    co_await engine::NextFrame{};
    StopAllCoroutines();
    rideRunning_ = false;
}

void Plot600::Upgrade() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    int level = Level() + 1;
    if (level >= maxUpgradeLevel) {
        level = 0;
        for (const auto& b : upgradeTrain) ShowOf(b, false);
    }
    SetLevel(level);
    if (sd->nStep < 0 || sd->stageClassLevel != 0) {
        SetLevelValues(false, level);
    } else {
        ++sd->nStep;
        if (sd->nStep > sd->subStep || guestCnt.empty()) {
            EndStepMode();
            SetLevelValues(false, level);
        } else if (sd->nStep < sd->subStep && !isBigBonus) {
            SetLevelValues(true, level);
        }
    }
    if (PlotData* r = Row0()) r->gaugeMax = static_cast<float>(currentMaxGuestCount);
    SetFsPopup();
    SetStep();
    currentGuestNoAppearMax = 3;
    if (level >= 0 && U(level) < guestSprite.size())
        sd->symbolImageDic[guestSymbolId].sprite = guestSprite[U(level)].name;
}

engine::Routine Plot600::PlotStart() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    SetFsPopup();
    SetStep();
    engine::Log::Info(Lib::TextFormat::Format("{0}, {1}", sd->nStep, sd->bonusGameLevel));
    SetLevelValues(StepMode(), Level());
    co_await NewTrain();
}

bool Plot600::ResetPlot() {
    StageSceneData* sd = sData.get();
    if (sd) {
        ClearBonusHit();
        sd->enumStageState &= ~SS::Es_PlotStop;
        sd->nextState &= ~SS::Es_PlotStop;
    }
    if (isBigBonus) {
        isBigBonus = false;
        bigStarted_ = false;
        Upgrade();
    }
    if (engine::Text* t = guestCountText.get()) t->SetText(Lib::TextFormat::Format("0/{0}", currentMaxGuestCount));
    return true;
}

bool Plot600::IsInitState() {
    const StageSceneData* sd = sData.get();
    return currentGuestCount == 0 && spawnedGuests.empty() && movingGuestPos.empty() && !isComplete &&
           !(sd && HasFlag(sd->enumStageState, SS::Es_FS));
}

// ----- Tuning -----

void Plot600::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (!sd->plotExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
        if (!doc.is_object()) {
            engine::Log::Warning("stage 600 plot tuning is not a JSON object");
        } else {
            UtilJson::ReadChecked(doc, "guestRange", guestRanges, kDocument);
            UtilJson::ReadChecked(doc, "guestCnt", maxGuestCount, kDocument);
            UtilJson::ReadChecked(doc, "numTrain", numTrain, kDocument);
            // A missing share keeps the one in force rather than a zero spread.
            if (UtilJson::ReadKey(doc, "maxPer", maxPer, kDocument) != Lib::JsonKeyRead::Read)
                engine::Log::Warning("stage 600 plot tuning has no maxPer");
            if (UtilJson::ReadKey(doc, "diffPer", diffPer, kDocument) != Lib::JsonKeyRead::Read)
                engine::Log::Warning("stage 600 plot tuning has no diffPer");
            UtilJson::ReadChecked(doc, "fsMulti", fsMultiplier, kDocument);
            int bigCnt = 0;
            if (UtilJson::ReadKey(doc, "bigCnt", bigCnt, kDocument) == Lib::JsonKeyRead::Read)
                if (Bonus::BigBonusLevel* b = bigBonus.get()) b->baseBigBonusCount = bigCnt;
        }
    }
    if (StepMode() && !sd->plotFervoExternalString.empty()) {
        const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (!doc.is_object()) {
            engine::Log::Warning("stage 600 plotFervo tuning is not a JSON object");
        } else {
            UtilJson::ReadChecked(doc, "guestCnt", guestCnt, kFervoDocument);
            if (doc.contains("nTbm")) {
                UtilJson::ReadChecked(doc, "nTbm", sd->nTbm, kFervoDocument);
                sd->subStep = static_cast<int>(sd->nTbm.size());
            }
            UtilJson::ReadKey(doc, "bigCnt", sd->bigCnt, kFervoDocument);
            UtilJson::ReadChecked(doc, "guestRange", stepGuestRanges, kFervoDocument);
        }
    }
    if (sd->nStep != -1 && !guestCnt.empty()) {
        SetLevelValues(true, Level());
    } else {
        EndStepMode();
        SetLevelValues(false, Level());
    }
}

// ----- Save and restore -----

Plot_Base::Json Plot600::Export() {
    if (StageSceneData* sd = sData.get()) {
        if (!isBigBonus) sd->bonusSaveState.reset();
        sd->plotString.clear();
    }
    exportjobj = PlotSaved::Write(Saved{currentGuestCount, resultMoney, isBigBonus, isComplete});
    return exportjobj;
}

std::string Plot600::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    // No level, and no step of the step mode, holds more guests than the most any of them holds.
    int most = currentMaxGuestCount;
    for (int n : maxGuestCount) most = std::max(most, n);
    for (int n : guestCnt) most = std::max(most, n);
    return C::First({C::Int(token, "guestcount", 0, most),
                     C::Int(token, "totalMoney", 0, std::numeric_limits<int>::max()), C::Bool(token, "isBigBonus"),
                     C::Bool(token, "isComplete")});
}

void Plot600::Import(const Json& token) {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (const auto saved = Lib::UtilPrefs::GetString(plotGuestPref)) {
        const Json list = Lib::JsonText::ParseOrDiscarded(*saved);
        movingGuestPos.clear();
        if (list.is_array())
            for (const Json& x : list)
                if (x.is_number()) movingGuestPos.push_back(x.get<float>());
    }
    const int level = commonPlot ? std::clamp(commonPlot->bonusLevel, 0, std::max(maxUpgradeLevel - 1, 0)) : 0;
    SetLevel(level);
    if (token.is_object()) {
        Saved saved{currentGuestCount, resultMoney, isBigBonus, isComplete};
        PlotSaved::Read(token, saved, 600);
        currentGuestCount = std::max(saved.guestcount, 0);
        resultMoney = saved.totalMoney;
        isBigBonus = saved.isBigBonus;
        isComplete = saved.isComplete;
    }
    totalMoney = resultMoney;
    EventBag::Invoke(EnumEvent::EvGn_Gen);
    if (level >= 0 && U(level) < guestSprite.size())
        sd->symbolImageDic[guestSymbolId].sprite = guestSprite[U(level)].name;
    if (engine::Transform* root = trainRoot.get())
        for (int i = 0; i < root->childCount(); ++i) root->GetChild(i)->gameObject()->SetActive(false);
    for (int i = 0; i < static_cast<int>(upgradeTrain.size()); ++i) ShowOf(upgradeTrain[U(i)], i <= level);
    for (int i = 0; i < static_cast<int>(currentLevel.size()); ++i) ShowOf(currentLevel[U(i)], i == level);

    PlotData* r0 = Row0();
    const bool inFs = HasFlag(sd->enumStageState, SS::Es_FS);
    if (isComplete && !inFs) {
        StationTrain();
        totalMoney = 0;
        ResetPool();
        if (r0) r0->isBonus = true;
        SetBonusHit();
        ShowReady();
        return;
    }
    if (sd->bonusSaveState) {
        isBigBonus = true;
        if (r0) r0->selPer = sd->bigSelPer;
        return;
    }
    if (isBigBonus) {
        StartCoroutine(BigBonusStart());
        return;
    }
    if (r0 && r0->isBonus && !isComplete) {
        PayRestored();
        return;
    }
    try {
        const bool nstep = sd->nStep != -1 && sd->nStep < sd->subStep && !guestCnt.empty();
        SetLevelValues(nstep, nstep ? std::clamp(sd->nStep, 0, static_cast<int>(guestCnt.size()) - 1) : level);
        ShowCount();
        if (IsInitState()) return;
        StationTrain();
        totalMoney = 0;
        ResetPool();
        if (currentGuestCount < currentMaxGuestCount) {
            const std::vector<float> saved = movingGuestPos;
            spawnedGuests.clear();
            for (float x : saved) {
                engine::Ref<engine::Animator> g = SpawnGuest(x);
                if (!g) throw std::runtime_error("no guest figure in pool \"collectPool\"");
                StartCoroutine(StartWalk(g));
            }
            WritePosition({});
        } else {
            isComplete = true;
            if (inFs) {
                if (r0) r0->isBonus = true;
                SetBonusHit();
                ShowReady();
            } else {
                ShowReady();
                sd->enumStageState &= ~(SS::Es_Play | SS::Es_Pause);
                if (r0) r0->isBonus = true;
            }
        }
    } catch (const std::exception& e) {
        const std::string text = sd->plotString;
        ResetPlot();
        PayoutEnd();
        StageKernel::SendPlotImportError(600, e.what(), text);
    }
}

// ----- Registration -----

void RegisterPlot600(engine::ComponentRegistry& r) {
    using C = Plot600;
    r.Register<C>("Plot600", [](engine::ComponentBuilder<C>& b) {
        b.Field("guestCollect", &C::guestCollect)
            .Field("trainAni", &C::trainAni)
            .Field("train", &C::train)
            .Field("progress", &C::progress)
            .Field("upgradeTrain", &C::upgradeTrain)
            .Field("currentLevel", &C::currentLevel)
            .Field("guestCountText", &C::guestCountText)
            .Field("guestSprite", &C::guestSprite)
            .Field("guestHeadSprite", &C::guestHeadSprite)
            .Field("trainRoot", &C::trainRoot)
            .Field("firstTrainAni", &C::firstTrainAni)
            .Field("firstTrainSpr", &C::firstTrainSpr)
            .Field("trainObjects", &C::trainObjects)
            .Field("trainBodySprite", &C::trainBodySprite)
            .Field("coinParticle", &C::coinParticle)
            .Field("moneyText", &C::moneyText)
            .Field("fsMultiText", &C::fsMultiText)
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
            .Field("bigbonusGame", &C::bigbonusGame)
            .Field("bigResultPopup", &C::bigResultPopup)
            .Field("guestSymbolId", &C::guestSymbolId)
            .Field("forcedGuest", &C::forcedGuest)
            .Field("guestAppear", &C::guestAppear)
            .Field("maxUpgradeLevel", &C::maxUpgradeLevel)
            .Field("maxGuestCount", &C::maxGuestCount)
            .Field("numTrain", &C::numTrain)
            .Field("symbolId", &C::symbolId)
            .Field("fsMultiplier", &C::fsMultiplier)
            .Field("collectTime", &C::collectTime)
            .Field("movePerSecond", &C::movePerSecond)
            .Field("trainSpeed", &C::trainSpeed)
            .Field("bonusSpinInterval", &C::bonusSpinInterval)
            .Field("bigBonus", &C::bigBonus)
            .Method("Init", &C::Init)
            .Method("Ev_FreeSpin", &C::Ev_FreeSpin)
            .Method("FSMultiAppear", &C::FSMultiAppear)
            .Method("FSResultAnim", &C::FSResultAnim)
            .Method("FreeSpinEn", &C::FreeSpinEn)
            .Method("CloseJackpot", &C::CloseJackpot);
    });
}

} // namespace Tarvo::StageScene_v2::Play
