#include "stage_v2/plots/stage1800/Plot1800.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/settings/BigwinSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/RenderFields.h"
#include "shared_ui/widgets/AnimationEvent.h"
#include "shared_ui/widgets/SlotMask.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/generation/gen/Gen_Std.h"
#include "stage_v2/plots/framework/PlotImportCheck.h"
#include "stage_v2/plots/framework/Plot_Common.h"

namespace Tarvo::StageScene_v2::Play {

using Lib::EnumEvent;
using Lib::EventBag;
using Lib::UtilJson;
using SS = EnumStageSceneState;

namespace {
constexpr const char* kDocument = "plot";
constexpr const char* kFervoDocument = "plotFervo";
constexpr const char* kBonusDocument = "bonus";
constexpr int kForceAfter = 5;
} // namespace

int Plot1800::Tier(float b, const std::vector<float>& p) {
    const auto n = p.size();
    if (n < 2 || b <= p[0]) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if (b > p[k]) return static_cast<int>(k);
    return static_cast<int>(n) - 1;
}

// ----- Set-up -----

void Plot1800::Awake() {
    gData = Lib::GlobalData::Instance();
    sData = StageSceneData::Instance();
    if (StageSceneData* sd = sData.get()) sd->hitSlots.clear();
    for (int i = 0; i < poolSize; ++i) {
        records_.push_back(std::make_unique<Noble>());
        noblePool.push_back(records_.back().get());
    }
    rnd = engine::SysRandom(Lib::SeedMillisecond());
    Lib::AnimationEvent::param() = 0;
    nobleColors = {noble1Colors, noble2Colors, noble3Colors};
    nobleColorIdx.assign(3, 0);
    nobleColorMax.clear();
    for (const auto& list : nobleColors) nobleColorMax.push_back(static_cast<int>(list.size()));
    SetNobleScale();
    EventBag::AddListening(EnumEvent::EvNgPl_Check, this, &Plot1800::EvNgPl_Check);
    EventBag::AddListening(EnumEvent::Ev_BonusCoinGet, this, &Plot1800::EndBigBonus);
    EventBag::AddListening(EnumEvent::EvCa_PlayEn, this, &Plot1800::EvCa_PlayEn);
    listening_ = true;
    // The result popup on the popup stack: the back key presses its close button.
    if (engine::GameObject* p = resultPopup.get()) {
        arrowResultPopup.emplace();
        arrowResultPopup->popupani = p->GetComponent<engine::Animator>();
        arrowResultPopup->closeButton = p->GetComponentInChildren<engine::Button>(true);
    }
}

void Plot1800::OnDestroy() {
    // The stack keeps a plain pointer to the result popup: it may not outlive the script there.
    if (Lib::GlobalData* gd = gData.get(); gd && arrowResultPopup)
        while (gd->PeekPopup() == &*arrowResultPopup) (void)gd->PopupRemove(false);
    if (isquitting_ || !listening_) return;
    EventBag::RemoveListening(EnumEvent::EvNgPl_Check, this, &Plot1800::EvNgPl_Check);
    EventBag::RemoveListening(EnumEvent::Ev_BonusCoinGet, this, &Plot1800::EndBigBonus);
    EventBag::RemoveListening(EnumEvent::EvCa_PlayEn, this, &Plot1800::EvCa_PlayEn);
    listening_ = false;
}

void Plot1800::InitPlot(Plot_Common& commonplot) {
    if (!gData) gData = Lib::GlobalData::Instance();
    if (!sData) sData = StageSceneData::Instance();
    commonPlot = &commonplot;
    if (PlotData* row = Row(0)) row->selPer = selPer;
}

void Plot1800::Init() {
    if (engine::GameObject* p = parent.get()) maskMaterials = Lib::SlotMask::ApplyMask(p->transform(), 0, nobleMask);
    StageSceneData* sd = sData.get();
    auto* gen = sd ? dynamic_cast<Gen_Std*>(sd->gen.get()) : nullptr;
    if (gen) gen->ForceCheck = [self = engine::Ref<Plot1800>(this)]() { return self ? self->ForceCheck() : -1; };
}

PlotData* Plot1800::Row(int i) const {
    Plot_Common* c = commonPlot.get();
    return c && static_cast<int>(c->plotData.size()) > i ? &c->plotData[static_cast<std::size_t>(i)] : nullptr;
}

// ----- Dry spins -----

void Plot1800::EvNgPl_Check() {
    StageSceneData* sd = sData.get();
    // A bonus hit is saved at once, so a restart before the game begins brings it back.
    if (sd && HasFlag(sd->hitState, EnumStageHitState::Es_BonusHit)) {
        hitBonus = true;
        EventBag::Invoke(EnumEvent::Ev_SaveStateLocal);
    }
    PlotData* row = Row(0);
    if (!sd || !row || row->collectSymbolId.empty()) return;
    const auto it = sd->resultCollectSlots.find(row->collectSymbolId.front());
    if (it != sd->resultCollectSlots.end() && !it->second.empty()) checkCnt = 0;
    else ++checkCnt;
}

int Plot1800::ForceCheck() const {
    PlotData* row = Row(0);
    if (!row || row->collectSymbolId.empty() || checkCnt < kForceAfter) return -1;
    return row->collectSymbolId.front();
}

// ----- Tuning -----

void Plot1800::SetExternal() {
    StageSceneData* sd = sData.get();
    if (!sd || sd->plotExternalString.empty()) return;
    const Json doc = Lib::JsonText::ParseOrDiscarded(sd->plotExternalString);
    if (!doc.is_object()) {
        engine::Log::Warning("stage 1800 plot tuning is not a JSON object");
        return;
    }
    const char* d = kDocument;
    float v = 0;
    if (UtilJson::ReadKey(doc, "arrowAmount", v, d) == Lib::JsonKeyRead::Read)
        arrowAmount = Lib::UtilMath::Divide(100.0f, v, 0.0f);
    UtilJson::ReadKey(doc, "arrowMinTbm", arrowMinTbm, d);
    UtilJson::ReadUnchecked(doc, "coin", coinData, d);
    UtilJson::ReadUnchecked(doc, "time", maxtime, d);
    UtilJson::ReadUnchecked(doc, "point", pointOrig, d);
    if (UtilJson::ReadKey(doc, "pointUp", v, d) == Lib::JsonKeyRead::Read) pointUp = v * 0.01f;
    if (UtilJson::ReadKey(doc, "pointDown", v, d) == Lib::JsonKeyRead::Read) pointDown = v * 0.01f;
    if (UtilJson::ReadKey(doc, "nobleSize", noblescale, d) == Lib::JsonKeyRead::Read) SetNobleScale();
    // A position or speed table with its count bag; a new count table starts an empty bag.
    auto bagged = [&](const char* key, const char* valueKey, std::vector<float>& table, std::vector<int>& org,
                      std::vector<int>& bag) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_object()) return;
        const std::string name = std::string(d) + "." + key;
        UtilJson::ReadChecked(*it, valueKey, table, name);
        if (UtilJson::ReadChecked(*it, "selCnt", org, name) == Lib::JsonKeyRead::Read) bag.assign(org.size(), 0);
    };
    bagged("vPosition", "pos", vPosTable, vPosSelCntOrg, vPosSelCnt);
    bagged("hPositionLeft", "pos", hPosLeft, hPosLeftSelCntOrig, hPosLeftSelCnt);
    bagged("hPositionRight", "pos", hPosRight, hPosRightSelCntOrig, hPosRightSelCnt);
    bagged("speed", "spd", speedTable, speedSelCntOrg, speedSelCnt);
    UtilJson::ReadChecked(doc, "timeAdd", timeAdd, d);
    UtilJson::ReadChecked(doc, "timePer", timeAddPer, d);
    UtilJson::ReadChecked(doc, "fruit_stepA1", fruitPer, d);
    UtilJson::ReadChecked(doc, "fruit_stepA2", fruitTbm, d);
    if (UtilJson::ReadChecked(doc, "fruit_stepB", fruitSelCntOrig, d) == Lib::JsonKeyRead::Read)
        fruitSelCnt.assign(fruitSelCntOrig.size(), 0);
    UtilJson::ReadChecked(doc, "fruit_stepC", fruitCoin, d);
    UtilJson::ReadKey(doc, "nobleMin", nobleMin, d);
    UtilJson::ReadKey(doc, "nobleFree", nobleFreeO, d);
    UtilJson::ReadKey(doc, "nobleFreeMin", nobleFreeMin, d);
    points = pointOrig;

    if (sd->nStep >= 0 && !sd->plotFervoExternalString.empty()) {
        const Json f = Lib::JsonText::ParseOrDiscarded(sd->plotFervoExternalString);
        if (f.is_object()) {
            UtilJson::ReadChecked(f, "nTbm", sd->nTbm, kFervoDocument);
            if (UtilJson::ReadKey(f, "arrowAmount", v, kFervoDocument) == Lib::JsonKeyRead::Read)
                arrowAmountNstep = Lib::UtilMath::Divide(100.0f, v, 0.0f);
            UtilJson::ReadKey(f, "nobleFree", nobleFreeN, kFervoDocument);
            sd->subStep = static_cast<int>(sd->nTbm.size());
            UtilJson::ReadKey(f, "bigCnt", sd->bigCnt, kFervoDocument);
        } else {
            engine::Log::Warning("stage 1800 plotFervo tuning is not a JSON object");
        }
    }
    const bool step = sd->nStep >= 0;
    if (PlotData* row = Row(0)) row->movePerSymbol = step ? arrowAmountNstep : arrowAmount;
    nobleFree = step ? nobleFreeN : nobleFreeO;

    if (sd->bonusExternalString.empty()) return;
    const Json b = Lib::JsonText::ParseOrDiscarded(sd->bonusExternalString);
    if (!b.is_object()) return;
    if (UtilJson::ReadChecked(b, "bigSelPer", selPer, kBonusDocument) == Lib::JsonKeyRead::Read)
        if (PlotData* row = Row(0)) row->selPer = selPer;
    std::vector<std::int64_t> first;
    tbm2first = 0;
    if (UtilJson::ReadUnchecked(b, "tbm2First", first, kBonusDocument) == Lib::JsonKeyRead::Read && gData) {
        const int c = gData->selectRClass;
        if (c >= 0 && static_cast<std::size_t>(c) < first.size()) tbm2first = first[static_cast<std::size_t>(c)];
    }
}

// ----- Nobles -----

bool Plot1800::Paused() const {
    const StageSceneData* sd = sData.get();
    if (!nobleMove) return true;
    if (sd && (HasFlag(sd->enumStageState, SS::Es_Bigwin) || HasFlag(sd->enumStageState, SS::Es_PlotStop))) return true;
    return gData && HasFlag(gData->topState, Lib::EnumTopState::Es_Popup);
}

float Plot1800::GaugeFill(float fallback) const {
    const PlotData* row = Row(0);
    if (!row) return fallback;
    return Lib::UtilMath::Divide(Plot_Common::GaugeSize(*row), row->gaugeMax, fallback);
}

float Plot1800::Draw(const std::vector<float>& table, std::vector<int>& bag, const std::vector<int>& org,
                     float fallback) {
    if (org.empty()) return fallback;
    const int i = Lib::UtilNumber::SelCntPick(bag, org, &rnd, Lib::UtilNumber::Refill::CopyOverlap);
    return i >= 0 && static_cast<std::size_t>(i) < table.size() ? table[static_cast<std::size_t>(i)] : fallback;
}

float Plot1800::DrawSpeed(bool tiered) {
    const float base = Draw(speedTable, speedSelCnt, speedSelCntOrg, 1);
    if (!tiered) return base;
    std::int64_t sum = 0;
    for (const Noble* n : nobles) sum += n->coin;
    float b = 0;
    if (StageSceneData* sd = sData.get()) {
        const std::int64_t tbm = sd->ClassInfo().tbm;
        // An empty or unset pool puts the strip in the first tier: an ordinary state, no fault to report
        // (a report takes the player out of the stage).
        if (tbm != Lib::StageInfo::kUnsetPool && tbm != 0)
            b = static_cast<float>(sum * 10) / static_cast<float>(tbm) * 100;
    }
    const int tier = Tier(b, timeAddPer);
    const float factor = static_cast<std::size_t>(tier) < timeAdd.size() ? timeAdd[static_cast<std::size_t>(tier)] : 1;
    return factor * base;
}

Plot1800::Noble* Plot1800::TakeRecord() {
    if (noblePool.empty()) {
        records_.push_back(std::make_unique<Noble>());
        return records_.back().get();
    }
    Noble* n = noblePool.back();
    noblePool.pop_back();
    return n;
}

engine::GameObject* Plot1800::SpawnNoble(Noble* n, const std::string& name, bool treasureChild) {
    engine::SpawnPool* pool = engine::PoolManager::Get(poolname);
    engine::GameObject* go = pool ? pool->Spawn(name, parent.get()) : nullptr;
    if (!go) {
        engine::Log::Warning("stage 1800: no noble " + name + " in pool " + poolname);
        return nullptr;
    }
    n->nobletrans = go;
    n->anim = go->GetComponent<engine::Animator>();
    n->layer = go->GetComponent<engine::SortingGroup>();
    engine::GameObject* t = treasureChild ? go->FindChild("treasure") : nullptr;
    n->treasuretrans = t ? t : go;
    go->transform()->SetLocalScale(noblescaleVec);
    return go;
}

void Plot1800::ReleaseNoble(Noble* n) {
    if (engine::GameObject* go = n->nobletrans.get()) {
        engine::SpawnPool* pool = engine::PoolManager::Get(poolname);
        if (!pool || !pool->Despawn(go)) go->SetActive(false);
    }
    n->anim = nullptr;
    n->nobletrans = nullptr;
    n->treasuretrans = nullptr;
    n->layer = nullptr;
    n->time = 0;
    n->coin = 0;
    n->speed = 1;
    nobles.erase(std::remove(nobles.begin(), nobles.end(), n), nobles.end());
    noblePool.push_back(n);
}

std::string Plot1800::NextColor(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= nobleColors.size() || nobleColors[static_cast<std::size_t>(k)].empty())
        return {};
    const auto& list = nobleColors[static_cast<std::size_t>(k)];
    int& idx = nobleColorIdx[static_cast<std::size_t>(k)];
    const std::string c = list[static_cast<std::size_t>(idx) % list.size()];
    idx = (idx + 1) % static_cast<int>(list.size());
    return c;
}

void Plot1800::SortNobles() {
    auto foot = [](const Noble* n) {
        return (n->nobletrans ? n->nobletrans->transform()->localPosition().y : 0) + n->footpos;
    };
    std::stable_sort(nobles.begin(), nobles.end(), [&](const Noble* a, const Noble* b) { return foot(a) > foot(b); });
    for (std::size_t i = 0; i < nobles.size(); ++i)
        if (engine::SortingGroup* g = nobles[i]->layer.get()) g->sortingOrder = static_cast<int>(i);
}

void Plot1800::PlotAction_Custom(PlotData& data) {
    std::vector<int> collect = data.collectSymbolId;
    StartCoroutine(Entry(data.collectHits, std::move(collect)));
    StageSceneData* sd = sData.get();
    if (!sd) return;
    const bool hit = HasFlag(sd->hitState, EnumStageHitState::Es_BonusHit) ||
                     HasFlag(sd->hitState, EnumStageHitState::Es_ScatterHit);
    if (hit || HasFlag(sd->enumStageState, SS::Es_PlotStop) || static_cast<int>(nobles.size()) >= nobleFreeMin) return;
    if (++noNobleCnt >= nobleFree) {
        noNobleCnt = 0;
        StartCoroutine(FreeNoble());
    }
}

engine::Routine Plot1800::Entry(std::vector<int> hits, std::vector<int> collect) {
    const float f = GaugeFill(1);
    for (int symbol : hits) {
        const auto it = std::find(collect.begin(), collect.end(), symbol);
        if (it == collect.end()) continue;
        const int k = static_cast<int>(it - collect.begin());
        Noble* n = TakeRecord();
        n->id = k;
        n->coin = static_cast<std::size_t>(k) < coinData.size() ? coinData[static_cast<std::size_t>(k)] : 0;
        n->time = (static_cast<std::size_t>(k) < maxtime.size() ? maxtime[static_cast<std::size_t>(k)] : 0) * (1 + f);
        n->speed = DrawSpeed(true);
        engine::GameObject* go = SpawnNoble(n, "noble" + std::to_string(k + 1), true);
        if (go) {
            if (static_cast<std::size_t>(k) < noblepos.size()) n->footpos = noblepos[static_cast<std::size_t>(k)];
            const float y = bottommax + (topmax - bottommax) * Draw(vPosTable, vPosSelCnt, vPosSelCntOrg, 50) * 0.01f +
                            (R() - 0.5f) * 0.1f;
            go->transform()->SetLocalPosition({startPosition, y, 0});
            DressNoble(go, k);
            nobles.push_back(n);
            SortNobles();
            go->SetActive(true);
            StartCoroutine(Walk(n));
        } else {
            noblePool.push_back(n);
        }
        co_await engine::WaitForSeconds(0.5f);
    }
}

engine::Routine Plot1800::FreeNoble() {
    int k = nobleFreeIdx + 1;
    if (k >= 3) k = 0;
    nobleFreeIdx = k;
    Noble* n = TakeRecord();
    n->id = k;
    n->coin = static_cast<std::size_t>(k) < coinData.size() ? coinData[static_cast<std::size_t>(k)] : 0;
    n->time = (static_cast<std::size_t>(k) < maxtime.size() ? maxtime[static_cast<std::size_t>(k)] : 0) *
              (1 + GaugeFill(1));
    n->speed = DrawSpeed(true);
    engine::GameObject* go = SpawnNoble(n, "noble" + std::to_string(k + 1), true);
    if (!go) {
        noblePool.push_back(n);
        co_return;
    }
    if (static_cast<std::size_t>(k) < noblepos.size()) n->footpos = noblepos[static_cast<std::size_t>(k)];
    go->transform()->SetLocalPosition({0, 3, 0});
    DressNoble(go, k);
    nobles.push_back(n);
    const float y = bottommax + (topmax - bottommax) * Draw(vPosTable, vPosSelCnt, vPosSelCntOrg, 50) * 0.01f +
                    (R() - 0.5f) * 0.1f;
    // Sorted as if it already stood where it lands.
    go->transform()->SetLocalPosition({0, y, 0});
    SortNobles();
    go->transform()->SetLocalPosition({0, 3, 0});
    go->SetActive(true);
    float h = 3;
    while (h > y) {
        if (!n->nobletrans) co_return;
        if (!Paused()) {
            n->nobletrans->transform()->SetLocalPosition({0, h, 0});
            h -= 4 * engine::Time::smoothDeltaTime();
        }
        co_await engine::NextFrame{};
    }
    if (!n->nobletrans) co_return;
    n->nobletrans->transform()->SetLocalPosition({0, y, 0});
    if (plotAni) plotAni->Play("drop");
    StartCoroutine(Walk(n));
}

void Plot1800::PlotAction_MidAction(PlotData&) {
    Noble* n = TakeRecord();
    n->id = 3;
    n->coin = coinData.size() > 3 ? coinData[3] : 0;
    n->time = (maxtime.size() > 3 ? maxtime[3] : 0) * (1 + GaugeFill(0));
    n->speed = DrawSpeed(false);
    engine::GameObject* go = SpawnNoble(n, richname, false);
    if (!go) {
        noblePool.push_back(n);
        return;
    }
    const float y = bottommax + (topmax - bottommax) * Draw(vPosTable, vPosSelCnt, vPosSelCntOrg, 50) * 0.01f +
                    (R() - 0.5f) * 0.1f;
    go->transform()->SetLocalPosition({startPosition, y, 0});
    DressNoble(go, 3);
    nobles.push_back(n);
    SortNobles();
    go->SetActive(true);
    StartCoroutine(Walk(n));
}

engine::Routine Plot1800::Walk(Noble* n) {
    engine::GameObject* go = n->nobletrans.get();
    if (!go) co_return;
    engine::Transform* t = go->transform();
    engine::Vector3 p = t->localPosition();
    float walked = 0;
    auto turn = [&](float, bool right) { t->SetLocalScale(right ? noblescalerev : noblescaleVec); };
    auto pick = [&](const std::vector<float>& table, std::vector<int>& bag, const std::vector<int>& org) {
        return areaWidth * 2 * Draw(table, bag, org, 50) * 0.01f - areaWidth + (R() - 0.5f) * 0.1f;
    };
    for (;;) {
        turn(0, false);
        if (walked >= n->time) break;
        const float xl = pick(hPosLeft, hPosLeftSelCnt, hPosLeftSelCntOrig);
        while (p.x > xl && walked < n->time) {
            t->SetLocalPosition(p);
            co_await engine::NextFrame{};
            if (n->nobletrans.get() != go) co_return;
            if (Paused()) continue;
            const float dt = engine::Time::smoothDeltaTime();
            walked += dt;
            p.x -= dt * n->speed;
            if (static_cast<int>(nobles.size()) <= nobleMin) n->time += 1;
        }
        if (walked >= n->time) break;
        if (n->anim) n->anim->speed = 0;
        co_await engine::WaitForSeconds(0.2f);
        if (n->nobletrans.get() != go) co_return;
        if (n->anim) n->anim->speed = 1;
        turn(0, true);
        const float xr = pick(hPosRight, hPosRightSelCnt, hPosRightSelCntOrig);
        while (p.x < xr && walked < n->time) {
            t->SetLocalPosition(p);
            co_await engine::NextFrame{};
            if (n->nobletrans.get() != go) co_return;
            if (Paused()) continue;
            const float dt = engine::Time::smoothDeltaTime();
            walked += dt;
            p.x += dt * n->speed;
            if (static_cast<int>(nobles.size()) <= nobleMin) n->time += 1;
        }
        if (walked >= n->time) break;
        if (n->anim) n->anim->speed = 0;
        co_await engine::WaitForSeconds(0.2f);
        if (n->nobletrans.get() != go) co_return;
        if (n->anim) n->anim->speed = 1;
    }
    // Time is up: it walks off to the left, faster and faster, whatever else is going on.
    turn(0, false);
    float v = 0;
    while (p.x > lastPosition) {
        v -= 2 * engine::Time::smoothDeltaTime();
        p.x += v;
        t->SetLocalPosition(p);
        co_await engine::NextFrame{};
        if (n->nobletrans.get() != go) co_return;
    }
    co_await engine::NextFrame{};
    if (n->nobletrans.get() == go) ReleaseNoble(n);
}

engine::Routine Plot1800::PlotStart() { co_return; }
engine::Routine Plot1800::MoveAction(PlotData&, int) { co_return; }

// ----- Completion, fruit and the meter -----

namespace {
// An amount cut to its leading digits as the meter shows it.
int Short(float x) {
    const auto n = static_cast<int>(x);
    return Lib::UtilNumber::FormattedNumber(n, Lib::UtilNumber::FindCutGrade(static_cast<float>(n), -1));
}
} // namespace

Plot1800::FruitDrop Plot1800::DropFruit() {
    FruitDrop out;
    StageSceneData* sd = sData.get();
    if (!sd || !gData) return out;
    const int lev = gData->usr.uInfo.lev;
    std::int64_t tbm = sd->ClassInfo().tbm;
    if (tbm == Lib::StageInfo::kUnsetPool) tbm = 0;
    double budget = sd->nStep == -1 ? static_cast<double>(tbm)
                                    : (sd->nTbm.empty() ? 0.0 : static_cast<double>(sd->nTbm[0]));
    std::int64_t coins = 0;
    for (const Noble* n : nobles) coins += n->coin;
    const std::int64_t a = coins * 10;
    // An empty pool puts the completion in the first tier, with no fault reported (as for the speed).
    const float share = budget != 0 ? static_cast<float>(a) / static_cast<float>(budget) : 0.0f;
    const int t = Tier(share * 100, fruitPer);
    const Plot_Common* c = commonPlot.get();
    const bool last = c && c->bonusLevel >= static_cast<int>(c->bonusLetters.size()) - 1;
    if (!last)
        budget *= static_cast<double>(
                      static_cast<std::size_t>(t) < fruitTbm.size() ? fruitTbm[static_cast<std::size_t>(t)] : 0) *
                  0.01;
    budget -= static_cast<double>(a);
    auto coinShare = [&](int k) {
        return static_cast<std::size_t>(k) < fruitCoin.size() ? fruitCoin[static_cast<std::size_t>(k)] : 0.0f;
    };
    if (t == 0) {
        // An overdrawn pool (the nobles are paid from it too) gives the big fruit nothing, never less.
        const auto held = static_cast<float>(std::max<std::int64_t>(tbm, 0));
        const int m = Short(coinShare(3) / 100 * held * static_cast<float>(lev) / 10);
        out.money = m;
        if (last) budget -= Lib::UtilMath::Divide(m * 10, lev, 0);
        out.kinds.push_back(3);
    }
    // A fruit worth nothing would never use up the budget: the drop stops there.
    constexpr int kMaxFruit = 100;
    while (budget > 0 && static_cast<int>(out.kinds.size()) < kMaxFruit && !fruitSelCntOrig.empty()) {
        const int k = Lib::UtilNumber::SelCntPick(fruitSelCnt, fruitSelCntOrig, &rnd,
                                                  Lib::UtilNumber::Refill::CopyOverlap);
        if (k < 0) break;
        const float d = coinShare(k) / 100 * static_cast<float>(tbm);
        if (d <= 0 || budget < static_cast<double>(d)) break;
        out.kinds.push_back(k);
        out.money += Short(d * static_cast<float>(lev) / 10);
        budget -= static_cast<double>(d);
    }
    if (sd->nStep == -1) sd->TakeMoney(static_cast<float>(out.money));
    coinAdd += out.money;
    sbm += out.money;
    return out;
}

int Plot1800::PayNobles() {
    const int lev = gData ? gData->usr.uInfo.lev : 0;
    int total = 0;
    for (Noble* n : nobles) {
        if (engine::Animator* a = n->anim.get()) {
            a->speed = 1;
            a->SetTrigger("next");
        }
        const int w = n->coin * lev;
        coinAdd += w;
        total += w;
        StartCoroutine(TreasureFlight(n, w));
        StartCoroutine(Disappear(n));
    }
    nobles.clear();
    return total;
}

engine::Routine Plot1800::MoveComplete(PlotData& data) {
    engine::Log::Info("move complete");
    StageSceneData* sd = sData.get();
    if (sd) {
        sd->enumStageState = sd->enumStageState | SS::Es_PlotStop;
        sd->nextState = sd->nextState | SS::Es_PlotStop;
    }
    Plot_Common* common = commonPlot.get();
    const int level = common ? common->bonusLevel : 0;
    coinAdd = 0;
    if (engine::Animator* b = bow.get()) {
        b->SetInteger("level", level + 1);
        b->SetTrigger("next");
        co_await engine::WaitForSeconds(b->GetCurrentAnimatorStateInfo(0).length);
    }
    if (level >= 0 && static_cast<std::size_t>(level) < trees.size())
        if (engine::Animator* t = trees[static_cast<std::size_t>(level)].get()) t->SetTrigger("next");
    if (plotAni) plotAni->Play("shoot");
    auto busy = [&] {
        return (sd && (HasFlag(sd->enumStageState, SS::Es_Bigwin) || HasFlag(sd->enumStageState, SS::Es_BonusGame))) ||
               (gData && HasFlag(gData->topState, Lib::EnumTopState::Es_Popup));
    };
    while (busy()) co_await engine::WaitForSeconds(0.5f);
    // The walks and entries end here; the nobles hand over their coins instead.
    StopAllCoroutines();
    textchangeCor = {};
    moveTargetCor = {};
    for (int kind : DropFruit().kinds) StartCoroutine(FruitShow(kind));
    PayNobles();
    StartCoroutine(ShowCoinAdd(coinAdd));
    if (Plot_Common* c = commonPlot.get()) c->BonusOn(data, 2);
    co_await engine::WaitForSeconds(2);
}

engine::Routine Plot1800::MoveBonus(PlotData& data) {
    Lib::SendAct(gData.get(), Lib::kActBigBonusSelect);
    if (data.isBonus) isbonus = true;
    if (engine::GameObject* g = scatterBonus.get()) g->SetActive(false);
    if (StageSceneData* sd = sData.get()) {
        sd->bonusState = sd->bonusState & ~EnumBonusState::Es_CustomResult;
        if (sd->userStage) {
            const auto rc = static_cast<std::size_t>(std::max(sd->stageClassLevel, 0));
            auto& classes = sd->userStage->rClass;
            if (rc < classes.size() && classes[rc]) {
                if (!classes[rc]->sExt) classes[rc]->sExt.emplace();
                classes[rc]->sExt->bm = sbm;
            }
        }
    }
    co_return;
}

bool Plot1800::ResetPlot() {
    StageSceneData* sd = sData.get();
    if (sd) {
        sd->enumStageState = sd->enumStageState & ~SS::Es_PlotStop;
        sd->nextState = sd->nextState & ~SS::Es_PlotStop;
    }
    if (engine::GameObject* g = scatterBonus.get()) g->SetActive(true);
    if (isbonus) {
        isbonus = false;
        if (sd && sd->nStep >= 0 && sd->stageClassLevel == 0) {
            sd->nStep = -1;
            if (sd->userStage) sd->userStage->comm.sExt.nStep = -1;
        }
        if (PlotData* row = Row(0)) row->movePerSymbol = arrowAmount;
        nobleFree = nobleFreeO;
    }
    return true;
}

void Plot1800::EndBigBonus() {
    const std::int64_t won = gData ? gData->lastWin : 0;
    sbm = static_cast<int>(std::max<std::int64_t>(0, static_cast<std::int64_t>(sbm) - won));
    if (cointext) cointext->SetText(Lib::UtilString::MoneyFormat(sbm));
}

// ----- Archery scoring -----

int Plot1800::Ring(float d) {
    if (d < 13) return 4;
    if (d < 37) return 3;
    if (d < 57) return 2;
    if (d < 69) return 1;
    return 0;
}

int Plot1800::ScoreHit(int ring) {
    StageSceneData* sd = sData.get();
    if (!sd || !gData || ring < 0 || static_cast<std::size_t>(ring) >= points.size()) return 0;
    const std::int64_t lev = gData->usr.uInfo.lev;
    std::int64_t tbm2 = sd->ClassInfo().tbm2;
    if (tbm2 == Lib::StageInfo::kUnsetPool) tbm2 = 0;
    // The pool is read in 64 bits: a large pool must not wrap to a negative base.
    const std::int64_t pool = lev * (tbm2 / 10);
    const auto floor = static_cast<std::int64_t>(sd->AvgTotalBet() * static_cast<float>(arrowMinTbm) *
                                                 static_cast<float>(lev));
    const std::int64_t base = std::max(pool, floor);
    const auto amount = static_cast<std::int64_t>(points[static_cast<std::size_t>(ring)] * static_cast<float>(base));
    const auto clamped = static_cast<int>(std::clamp<std::int64_t>(amount, 0, std::numeric_limits<int>::max()));
    bonusState.co = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(bonusState.co) + clamped, std::numeric_limits<int>::max()));
    engine::Log::Info("point " + std::to_string(points[static_cast<std::size_t>(ring)]));
    return clamped;
}

void Plot1800::SetBonusEndData() {
    bonusState.end = true;
    StageSceneData* sd = sData.get();
    if (!sd || !gData) return;
    const int lev = gData->usr.uInfo.lev;
    Lib::StageInfo& info = sd->ClassInfo();
    if (info.tbm2 == Lib::StageInfo::kUnsetPool) info.tbm2 = 0;
    info.tbm2 -= static_cast<std::int64_t>(Lib::UtilMath::Divide(bonusState.co, lev, 0)) * 10;
    if (info.tbm2 < tbm2first) info.tbm2 = tbm2first;
    const auto& rates = gData->bigWin.rate;
    const float mega = sd->betMoney * static_cast<float>(rates.size() > 1 ? rates[1] : 0);
    const float f = mega < static_cast<float>(bonusState.co) ? -pointDown : pointUp;
    if (points.size() < pointOrig.size()) points.resize(pointOrig.size(), 0);
    // Repeated lowering stops at 0: a hit never takes coins away.
    for (std::size_t i = 0; i < pointOrig.size(); ++i) points[i] = std::max(0.0f, points[i] + f * pointOrig[i]);
}

// ----- Save and restore -----

Plot_Base::Json Plot1800::Export() {
    Saved saved;
    for (const Noble* n : nobles) {
        engine::Vector3 p{};
        int order = 0;
        if (n->nobletrans) p = n->nobletrans->transform()->localPosition();
        if (n->layer) order = n->layer->sortingOrder;
        saved.nobles.push_back({n->id, n->coin, {n->time}, WidePosition(p), order});
    }
    saved.hitBonus = hitBonus;
    saved.coin = sbm;
    saved.noblefree = nobleFreeIdx;
    for (float p : points) saved.point.push_back({p});
    Json o = PlotSaved::Write(saved);
    ExportGame(o);
    return o;
}

std::string Plot1800::ImportProblem(const Json& token) const {
    namespace C = ImportCheck;
    if (std::string bad = C::ObjectOrNull(token); !bad.empty() || token.is_null()) return bad;
    const int kinds = static_cast<int>(coinData.size());
    if (std::string bad = C::Array(token, "nobles", kMostNobles); !bad.empty()) return bad;
    if (const auto it = token.find("nobles"); it != token.end())
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            const std::string where = "\"nobles\" [" + std::to_string(i) + "]";
            if (!e.is_object()) return where + " is not an object";
            const Json pos = e.value("pos", Json::object());
            if (std::string bad = C::In(
                    where,
                    C::First({C::Int(e, "index", 0, kinds - 1), C::Int(e, "coin", 0, std::numeric_limits<int>::max()),
                              C::Number(e, "time"), C::Int(e, "order", -100000, 100000),
                              pos.is_object() ? std::string() : "\"pos\" is not an object", C::Number(pos, "x"),
                              C::Number(pos, "y"), C::Number(pos, "z")}));
                !bad.empty())
                return bad;
        }
    return C::First({C::Int(token, "noblefree", 0, kinds - 1),
                     C::Int(token, "coin", 0, std::numeric_limits<int>::max()),
                     C::Numbers(token, "point", pointOrig.size()), C::Bool(token, "hitBonus"),
                     C::Array(token, "hitpos", kMostNobles)});
}

void Plot1800::Import(const Json& token) {
    if (!token.is_object()) return;
    Saved saved;
    saved.hitBonus = hitBonus;
    saved.noblefree = nobleFreeIdx;
    for (float p : points) saved.point.push_back({p});
    PlotSaved::Read(token, saved, 1800);
    {
        for (const SavedNoble& e : saved.nobles) {
            const int k = e.index;
            Noble* n = TakeRecord();
            n->id = k;
            n->coin = e.coin;
            n->time = e.time.value;
            n->speed = DrawSpeed(false);
            engine::GameObject* go = SpawnNoble(n, k == 3 ? richname : "noble" + std::to_string(k + 1), true);
            if (!go) {
                noblePool.push_back(n);
                continue;
            }
            if (n->layer) n->layer->sortingOrder = e.order;
            if (k >= 0 && static_cast<std::size_t>(k) < noblepos.size())
                n->footpos = noblepos[static_cast<std::size_t>(k)];
            if (e.pos) go->transform()->SetLocalPosition(e.pos->Vector());
            DressNoble(go, k);
            nobles.push_back(n);
            go->SetActive(true);
            StartCoroutine(Walk(n));
        }
    }
    nobleFreeIdx = saved.noblefree;
    if (saved.coin) {
        sbm = *saved.coin;
        currentval = static_cast<float>(sbm);
        if (cointext) cointext->SetText(Lib::UtilString::MoneyFormat(sbm));
    }
    points.clear();
    for (WideFloat p : saved.point) points.push_back(p.value);
    ImportGame(token);
}

// ----- Registration -----

void RegisterPlot1800(engine::ComponentRegistry& r) {
    using C = Plot1800;
    r.Register<C>("Plot1800", [](engine::ComponentBuilder<C>& b) {
        b.Field("startPosition", &C::startPosition)
            .Field("lastPosition", &C::lastPosition)
            .Field("topmax", &C::topmax)
            .Field("bottommax", &C::bottommax)
            .Field("areaWidth", &C::areaWidth)
            .Field("noblepos", &C::noblepos)
            .Field("noblescale", &C::noblescale)
            .Field("poolSize", &C::poolSize)
            .Field("parent", &C::parent)
            .Field("plotAni", &C::plotAni)
            .Field("cointext", &C::cointext)
            .Field("coinAddText", &C::coinAddText)
            .Field("poolname", &C::poolname)
            .Field("richname", &C::richname)
            .Field("scatterBonus", &C::scatterBonus)
            .Field("noble1Colors", &C::noble1Colors)
            .Field("noble2Colors", &C::noble2Colors)
            .Field("noble3Colors", &C::noble3Colors)
            .Field("winpool", &C::winpool)
            .Field("effectPoolName", &C::effectPoolName)
            .Field("fruitParent", &C::fruitParent)
            .Field("trees", &C::trees)
            .Field("bow", &C::bow)
            .Field("Robin", &C::Robin)
            .Field("robinArrow", &C::robinArrow)
            .Field("arrows", &C::arrows)
            .Field("arrowPos", &C::arrowPos)
            .Field("arrowX", &C::arrowX)
            .Field("arrowMoveEnd", &C::arrowMoveEnd)
            .Field("arrowStart", &C::arrowStart)
            .Field("arrowEnd", &C::arrowEnd)
            .Field("arrowSpd", &C::arrowSpd)
            .Field("target", &C::target)
            .Field("targetStart", &C::targetStart)
            .Field("targetEnd", &C::targetEnd)
            .Field("resultCenter", &C::resultCenter)
            .Field("hitRange", &C::hitRange)
            .Field("hitMarks", &C::hitMarks)
            .Field("hitRed", &C::hitRed)
            .Field("hitBlack", &C::hitBlack)
            .Field("shoot", &C::shoot)
            .Field("pointText", &C::pointText)
            .Field("hitText", &C::hitText)
            .Field("perfectMent", &C::perfectMent)
            .Field("resultPopup", &C::resultPopup)
            .Field("resultText", &C::resultText)
            .Method("Init", &C::Init)
            .Method("InitBonus", &C::InitBonus)
            .Method("BonusAppear", &C::BonusAppear)
            .Method("Shoot", &C::Shoot)
            .Method("CloseArrowResult", &C::CloseArrowResult);
    });
}

} // namespace Tarvo::StageScene_v2::Play
