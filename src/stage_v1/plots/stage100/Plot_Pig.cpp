#include "stage_v1/plots/stage100/Plot_Pig.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/containers/ContainerFields.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"
#include "core/scene/UtilRoutine.h"
#include "core/settings/TutorialSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Clock.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/render/RenderFields.h"
#include "server_link/socket/SocketClientHooks.h"
#include "stage_kernel/plots/CollectSymbols.h"
#include "stage_kernel/plots/PlotHelpers.h"
#include "stage_kernel/plots/PlotImportError.h"
#include "stage_kernel/plots/PlotListeners.h"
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

using StageKernel::At;
using StageKernel::ObjectOf;
using StageKernel::PopupOpen;
using StageKernel::StateLength;
std::size_t U(int i) { return static_cast<std::size_t>(i); }
const int kMoveHash = engine::Animator::StringToHash("Move");
const int kPigwinHash = engine::Animator::StringToHash("pigwin");
const int kAppearHash = engine::Animator::StringToHash("appear");
float X(const engine::Ref<engine::Animator>& a) { return StageKernel::LocalX(a); }
void Show(const engine::Ref<engine::Animator>& a, bool on) { StageKernel::ShowOf(a, on); }
float HalfExtent(const engine::Component* c) {
    const auto* r = c ? c->gameObject()->GetComponent<engine::SpriteRenderer>() : nullptr;
    return r ? 0.5f * r->bounds().extents.x : 0;
}

using Heard = StageKernel::PlotListener<Plot_Pig>;
constexpr std::array<Heard, 7> kHeard{{
    {EnumEvent::EvNgPl_Check, &Plot_Pig::EvNgPl_Check},
    {EnumEvent::EvNgPl_Bonus, &Plot_Pig::EvNgPl_Bonus},
    {EnumEvent::EvRgPl_Action, &Plot_Pig::EvNgPl_Action},
    {EnumEvent::Ev_ResetPlot, &Plot_Pig::Ev_ResetPlot},
    {EnumEvent::Ev_ImportPlot, &Plot_Pig::Ev_ImportPlot},
    {EnumEvent::Ev_ExportPlot, &Plot_Pig::Ev_ExportPlot},
    {EnumEvent::EvPl_ExternalData, &Plot_Pig::SetExternalData},
}};

} // namespace

// ----- Creation and tear-down -----

void Plot_Pig::Awake() {
    gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    StageKernel::RegisterCollectSymbols(sData.get(), pigCollectSymbol);
    if (catchAnimWolfTo) catchAnimWolfPosition = catchAnimWolfTo->transform()->position();
    if (catchAnimPigTo) catchAnimPigPosition = catchAnimPigTo->transform()->position();
    InitSettings();
    EventRegister();
    // The socket client may call from its own thread: it reaches the records through their lock only.
    Lib::SocketClientHooks::Get().SetSendCheckAction([book = social_] { book->SendAction(); });
    const int c = sData ? sData->stageClassLevel : 0;
    wolfPref = Lib::TextFormat::Format("100_{0}_wolf", c);
    pigPref = Lib::TextFormat::Format("100_{0}_pig", c);
    plotPref = Lib::TextFormat::Format("100_{0}_plot", c);
}

void Plot_Pig::InitSettings() {
    if (StageSceneData* sd = sData.get()) sd->bonusGameLevel = currentPig;
    pigCurrent = At(pigStart, 0);
    wolfWidth = HalfExtent(wolf.get());
    pigWidth = pigSpr ? 0.5f * pigSpr->bounds().extents.x : 0;
    startPosition = X(wolf) + wolfWidth;
    endPosition = X(house) - (houseSpr ? 0.5f * houseSpr->bounds().extents.x : HalfExtent(house.get()));
    maxLength = endPosition - startPosition;
}

void Plot_Pig::OnDestroy() {
    Lib::SocketClientHooks::Get().SetSendCheckAction({});
    if (isquitting) return;
    EventUnRegister();
}

void Plot_Pig::EventRegister() { StageKernel::ListenAll<Plot_Pig>(this, kHeard, listening_); }

void Plot_Pig::EventUnRegister() { StageKernel::UnlistenAll<Plot_Pig>(this, kHeard, listening_); }

std::string Plot_Pig::What() const { return "stage " + std::to_string(sData ? sData->gameId : 100) + " plot"; }

float Plot_Pig::WolfProgress(float x) const {
    return maxLength != 0 ? (x + wolfWidth - startPosition) / maxLength * maxSize : 0;
}

float Plot_Pig::PigProgress(float x) const {
    return maxLength != 0 ? (x - pigWidth - startPosition) / maxLength * maxSize : 0;
}

bool Plot_Pig::Caught() const { return X(wolf) >= X(pig) - pigWidth - wolfWidth; }

void Plot_Pig::PlaceX(const engine::Ref<engine::Animator>& runner, float x, bool zeroZ) {
    if (!runner) return;
    engine::Vector3 p = runner->transform()->localPosition();
    p.x = x;
    if (zeroZ) p.z = 0;
    runner->transform()->SetLocalPosition(p);
}

// ----- Tuning -----

void Plot_Pig::SetExternalData() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const std::string what = What() + " tuning";
    const std::optional<Json> doc = StageKernel::TuningOf(sd->plotExternalString, what);
    sd->plotExternalString.clear();
    if (!doc) return;
    const auto required = [&](const char* key, auto& field) { StageKernel::ReadRequired(*doc, key, field, what); };
    required("wolfSpeedChangePoint", wolfSpeedChangePoint);
    required("wolfDiff", wolfDiff);
    required("pigStart", pigStart);
    required("wolfSocial", wolfSocial);
    const auto runner = [&](const Json& parent, const char* key, std::vector<float>& move, std::vector<float>& spd) {
        const auto it = parent.find(key);
        if (it == parent.end() || !it->is_object()) return;
        (void)UtilJson::ReadKey(*it, "move", move, what);
        (void)UtilJson::ReadKey(*it, "spd", spd, what);
    };
    runner(*doc, "wolf", wolfMove, wolfSpd);
    runner(*doc, "pig", pigMove, pigSpd);
    const auto step = doc->find("newStep");
    if (step == doc->end() || !step->is_object()) return;
    std::vector<int> tbm;
    if (UtilJson::ReadKey(*step, "tbm", tbm, what) == Lib::JsonKeyRead::Read) {
        sd->nTbm = std::move(tbm);
        sd->bigStep = sd->subStep = static_cast<int>(sd->nTbm.size());
    }
    (void)UtilJson::ReadKey(*step, "bigCnt", sd->bigCnt, what);
    runner(*step, "wolf", stepWolfMove, stepWolfSpd);
    runner(*step, "pig", stepPigMove, stepPigSpd);
}

// ----- A fresh race -----

void Plot_Pig::Init() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    if (UtilPrefs::HasKey(plotPref) && !sd->plotString.empty()) return;
    wolfCurrent = 0;
    SetPig();
    Show(wolf, false);
    PlaceX(pig, endPosition);
    Show(pig, false);
    Lib::GlobalData* gd = gData.get();
    if (gd && gd->isFirst) {
        if (engine::GameObject* t = tutorial.get()) t->SetActive(true);
        StartCoroutine(TutorialScenario());
        gd->isFirst = false;
        UtilPrefs::SetInt("tutorial", 1);
    } else {
        CloseTutorial();
    }
}

void Plot_Pig::SetPig() {
    if (pigBlinkCor_) StopCoroutine(pigBlinkCor_);
    pigBlinkCor_ = {};
    if (engine::SpriteRenderer* p = pigSpr.get()) {
        if (currentPig >= 0 && U(currentPig) < pigs.size()) p->SetSprite(pigs[U(currentPig)]);
        p->SetColor({1, 1, 1, 1});
    }
    if (engine::SpriteRenderer* h = houseSpr.get(); h && currentPig >= 0 && U(currentPig) < houses.size())
        h->SetSprite(houses[U(currentPig)]);
    pigCurrent = At(pigStart, currentPig);
}

void Plot_Pig::Restart() {
    wolfCurrent = 0;
    SetPig();
}

// ----- Saving -----

void Plot_Pig::ExportPlot() {
    Json j = Json::object();
    j["currentPig"] = currentPig;
    j["failcount"] = failcount;
    j["bonusFailcount"] = sData ? sData->bonusFailCount : 0;
    j["isRewind"] = isRewind;
    UtilPrefs::SetString(plotPref, j.dump());
}

void Plot_Pig::WritePosition(int which) {
    if (which == 1) UtilPrefs::SetFloat(pigPref, X(pig));
    else if (which == 0) UtilPrefs::SetFloat(wolfPref, X(wolf));
}

void Plot_Pig::Ev_ExportPlot() {
    StageSceneData* sd = sData.get();
    if (!sd) return;
    sd->plotString.clear();
    Json j = Json::object();
    j["level"] = currentPig;
    j["failCnt"] = failcount;
    j["bonusFailCnt"] = sd->bonusFailCount;
    j["wolf"] = X(wolf);
    j["pig"] = X(pig);
    j["spincount"] = spinCount;
    sd->plotString = j.dump();
}

// ----- Restore -----

void Plot_Pig::Ev_ImportPlot() { StartCoroutine(ImportCor()); }

engine::Routine Plot_Pig::ImportCor() {
    StageSceneData* sd = sData.get();
    if (!sd) co_return;
    const auto progress = [this](float share) {
        if (StageSceneData* s = sData.get(); s && s->seams.progressAdd) s->seams.progressAdd(share);
    };
    if (!UtilPrefs::HasKey(plotPref) || sd->plotString.empty()) {
        progress(0.2f);
        co_return;
    }
    const std::optional<Json> record = ObjectOf(UtilPrefs::GetString(plotPref, ""));
    const std::optional<Json> saved = ObjectOf(sd->plotString);
    const std::string what = What() + " record";
    std::string problem;
    if (!record || !record->contains("currentPig") || !record->contains("failcount"))
        problem = "the plot record does not read";
    else if (!saved || !saved->contains("spincount")) problem = "the plot string has no spin count";
    if (!problem.empty()) {
        StageKernel::SendPlotImportError(sd->gameId, problem, sd->plotString);
        progress(0.2f);
        co_return;
    }
    (void)UtilJson::ReadKey(*record, "currentPig", currentPig, what);
    (void)UtilJson::ReadKey(*record, "failcount", failcount, what);
    (void)UtilJson::ReadKey(*record, "isRewind", isRewind, what);
    (void)UtilJson::ReadKey(*record, "bonusFailcount", sd->bonusFailCount, what);
    // A level the tables do not hold is held at the last one.
    if (Levels() > 0) currentPig = std::clamp(currentPig, 0, Levels() - 1);
    if (sd->bonusSaveState && currentPig >= 0 && U(currentPig) < sd->selPer.size())
        sd->currentSelPer = sd->selPer[U(currentPig)];
    if (isRewind) {
        isRewind = false;
        wolfCurrent = maxLength != 0 ? wolfWidth / maxLength * maxSize : 0;
        pigCurrent = At(pigStart, currentPig);
        PlaceX(wolf, startPosition, true);
        PlaceX(pig, startPosition + pigCurrent * maxInv * maxLength + pigWidth, true);
        ExportPlot();
    } else {
        constexpr float kMissing = std::numeric_limits<float>::lowest();
        const float wx = UtilPrefs::GetFloat(wolfPref, kMissing);
        const float px = UtilPrefs::GetFloat(pigPref, kMissing);
        const float wolfX = wx == kMissing ? startPosition - wolfWidth : wx;
        const float pigX = px == kMissing ? PigX(At(pigStart, currentPig)) : px;
        PlaceX(wolf, wolfX, true);
        PlaceX(pig, pigX, true);
        wolfCurrent = WolfProgress(wolfX);
        pigCurrent = PigProgress(pigX);
    }
    if (currentPig >= Levels() - 1) SetBigbonusHouse();
    (void)UtilJson::ReadKey(*saved, "spincount", spinCount, what);
    sd->bonusGameLevel = currentPig;
    if (engine::SpriteRenderer* p = pigSpr.get()) {
        if (currentPig >= 0 && U(currentPig) < pigs.size()) p->SetSprite(pigs[U(currentPig)]);
        p->SetColor({1, 1, 1, 1});
    }
    if (engine::SpriteRenderer* h = houseSpr.get(); h && currentPig >= 0 && U(currentPig) < houses.size())
        h->SetSprite(houses[U(currentPig)]);
    progress(0.1f);
    if (!sd->bonusSaveState) {
        Show(wolf, true);
        Show(pig, true);
        co_await engine::NextFrame{};
        if (engine::Animator* p = pig.get()) p->SetTrigger(kAppearHash);
        co_await engine::NextFrame{};
        co_await engine::WaitForSeconds(StateLength(pig));
    } else {
        Show(pig, false);
    }
    progress(0.1f);
    sd = sData.get();
    if (!sd || !Caught() || HasFlag(sd->stageSceneState, SS::Es_BonusGame)) co_return;
    isBonus = true;
    sd->RemoveHitState(HS::Es_BonusHit);
    sd->stageSceneState &= ~(SS::Es_BonusNext | SS::Es_Play);
    co_await engine::WaitForSeconds(1);
    if (StageSceneData* s = sData.get()) s->stageSceneState &= ~SS::Es_BonusReady;
    EventBag::Trigger(EnumEvent::EvNg_ActionBonus);
}

// ----- Tutorial -----

engine::Routine Plot_Pig::TutorialScenario() {
    while (sData && !sData->loadCompleted) co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(gData ? gData->tutorial.startAppearTi : 0);
    if (engine::GameObject* b = tutorialButton.get()) b->SetActive(true);
}

void Plot_Pig::ChangeBet() {
    if (changebettype == 0) {
        StartCoroutine(TutorialBetCor(0, 100));
        changebettype = 1;
    } else {
        StartCoroutine(TutorialBetCor(100, 200));
    }
}

engine::Routine Plot_Pig::TutorialBetCor(int start, int end) {
    float value = static_cast<float>(start);
    const float to = static_cast<float>(end);
    const float span = to - value;
    while (span != 0 && (span > 0 ? value < to : value > to)) {
        if (engine::Text* t = tutorialBetText.get()) t->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(value)));
        co_await engine::NextFrame{};
        value += span * engine::Time::deltaTime();
    }
    if (engine::Text* t = tutorialBetText.get()) t->SetText(Lib::UtilString::MoneyFormat(end));
}

void Plot_Pig::CloseTutorial() {
    if (engine::GameObject* t = tutorial.get()) t->SetActive(false);
    StartWalk();
}

void Plot_Pig::StartWalk() {
    if (currentPig == Levels() - 1) StartCoroutine(BigBonusStartCor());
    else StartCoroutine(StartCor());
}

// ----- Walks -----

namespace {

// One frame's walk to the left, or half a second's wait while a popup is open.
engine::Routine StepLeft(engine::Ref<Lib::GlobalData> gd, std::vector<engine::Ref<engine::Animator>> runners) {
    if (PopupOpen(gd.get())) {
        co_await engine::WaitForSeconds(0.5f);
        co_return;
    }
    const float dx = engine::Time::smoothDeltaTime();
    for (const auto& r : runners)
        if (engine::Animator* a = r.get()) {
            engine::Vector3 p = a->transform()->localPosition();
            p.x -= dx;
            a->transform()->SetLocalPosition(p);
        }
    co_await engine::NextFrame{};
}

} // namespace

engine::Routine Plot_Pig::StartCor() {
    PlaceX(wolf, startPosition - wolfWidth);
    pigWidth = pigSpr ? 0.5f * pigSpr->bounds().extents.x : pigWidth;
    const float start = startPosition + pigCurrent * maxInv * maxLength + pigWidth;
    UtilPrefs::SetFloat(wolfPref, startPosition - wolfWidth);
    UtilPrefs::SetFloat(pigPref, start);
    isRewind = true;
    ExportPlot();
    Show(pig, false);
    co_await engine::WaitForSeconds(1);
    Show(pig, true);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pig));
    if (engine::Animator* p = pig.get()) p->SetBool(kMoveHash, true);
    while (pig && X(pig) - start >= std::numeric_limits<float>::min()) co_await StepLeft(gData, {pig});
    PlaceX(pig, start);
    if (engine::Animator* p = pig.get()) p->SetBool(kMoveHash, false);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(pig));
    Show(wolf, true);
    isRewind = false;
    ExportPlot();
}

engine::Routine Plot_Pig::BigBonusStartCor() {
    PlaceX(wolf, endPosition - 3 * wolfWidth);
    Show(wolf, true);
    if (engine::Animator* w = wolf.get()) w->SetTrigger(kAppearHash);
    PlaceX(pig, endPosition);
    Show(pig, false);
    const float start = startPosition + pigCurrent * maxInv * maxLength + pigWidth;
    UtilPrefs::SetFloat(wolfPref, startPosition - wolfWidth);
    UtilPrefs::SetFloat(pigPref, start);
    isRewind = true;
    ExportPlot();
    co_await engine::WaitForSeconds(1);
    Show(pig, true);
    Show(rope, true);
    if (engine::Animator* w = wolf.get()) w->SetTrigger(kPigwinHash);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(wolf));
    for (const auto& r : {wolf, pig})
        if (engine::Animator* a = r.get()) a->SetBool(kMoveHash, true);
    while (pig && X(pig) - start >= std::numeric_limits<float>::min()) co_await StepLeft(gData, {wolf, pig});
    if (engine::Animator* r = rope.get(); r && r->HasState(0, kAppearHash)) r->Play(kAppearHash);
    const float wolfStart = startPosition - wolfWidth;
    while (wolf && X(wolf) > wolfStart) co_await StepLeft(gData, {wolf});
    PlaceX(wolf, wolfStart);
    if (engine::Animator* w = wolf.get()) w->SetBool(kMoveHash, false);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(wolf));
    if (engine::Animator* w = wolf.get()) w->SetTrigger(kAppearHash);
    co_await engine::NextFrame{};
    co_await engine::WaitForSeconds(StateLength(wolf));
    if (engine::Animator* p = pig.get()) p->SetBool(kMoveHash, false);
    Show(rope, false);
    isRewind = false;
    ExportPlot();
    SetBigbonusHouse();
}

void Plot_Pig::SetBigbonusHouse() {
    Lib::UtilArray::Shuffle(bigbonusimage, 0, -1);
    for (std::size_t i = 0; i < bigBonusHouse.size() && i < bigbonusimage.size(); ++i)
        if (engine::Image* img = bigBonusHouse[i].get(); img && U(bigbonusimage[i]) < houseImage.size())
            img->SetSprite(houseImage[U(bigbonusimage[i])]);
    for (std::size_t i = 0; i < bigBonusHouseGlow.size() && i < bigbonusimage.size(); ++i)
        if (engine::Image* img = bigBonusHouseGlow[i].get(); img && U(bigbonusimage[i]) < glowImage.size())
            img->SetSprite(glowImage[U(bigbonusimage[i])]);
}

// ----- Registration -----

void RegisterPlot_Pig(engine::ComponentRegistry& r) {
    using C = Plot_Pig;
    r.Register<C>("v1:Plot_Pig", [](engine::ComponentBuilder<C>& b) {
        b.Field("sData", &C::sData)
            .Field("wolf", &C::wolf)
            .Field("pig", &C::pig)
            .Field("house", &C::house)
            .Field("pigSpr", &C::pigSpr)
            .Field("houseSpr", &C::houseSpr)
            .Field("pigs", &C::pigs)
            .Field("houses", &C::houses)
            .Field("catchAnim", &C::catchAnim)
            .Field("catchAnimWolfTo", &C::catchAnimWolfTo)
            .Field("catchAnimPigTo", &C::catchAnimPigTo)
            .Field("catchAnimWolfFrom", &C::catchAnimWolfFrom)
            .Field("catchAnimPigFrom", &C::catchAnimPigFrom)
            .Field("rope", &C::rope)
            .Field("tutorial", &C::tutorial)
            .Field("tutorialButton", &C::tutorialButton)
            .Field("tutorialBetText", &C::tutorialBetText)
            .Field("spinButton", &C::spinButton)
            .Field("bigBonusHouse", &C::bigBonusHouse)
            .Field("bigBonusHouseGlow", &C::bigBonusHouseGlow)
            .Field("houseImage", &C::houseImage)
            .Field("glowImage", &C::glowImage)
            .Field("wolfMove", &C::wolfMove)
            .Field("pigMove", &C::pigMove)
            .Field("pigStart", &C::pigStart)
            .Field("wolfCollectSymbolNS", &C::wolfCollectSymbolNS)
            .Field("wolfCollectSymbolFS", &C::wolfCollectSymbolFS)
            .Field("pigCollectSymbol", &C::pigCollectSymbol)
            .Field("movePerSecond", &C::movePerSecond)
            .Field("pigwinDisappearTime", &C::pigwinDisappearTime)
            .Field("catchMoveTime", &C::catchMoveTime)
            .Field("currentPig", &C::currentPig)
            .Method("Init", &C::Init)
            .Method("CloseTutorial", &C::CloseTutorial)
            .Method("ChangeBet", &C::ChangeBet)
            .Method("SetWolf", &C::SetWolf)
            .Method("Restart", &C::Restart);
    });
}

} // namespace Tarvo::StageScene::Play
