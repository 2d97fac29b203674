#include "stage_v2/bonus/multi/MultiBonusMath.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "core/base/SharedRandom.h"
#include "core/events/ActId.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/util/UtilArray.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/Engine.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "game_server/stage_acts/StageActHandler.h"
#include "stage_kernel/bonus/MultiWheel.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus {

namespace {
constexpr const char* kDoc = "bonus";
constexpr const char* kPlotDoc = "plot nStep";
} // namespace

void ReadMultiTuning(const std::string& text, MultiBonusTuning& tuning) {
    const nlohmann::ordered_json root = Lib::JsonText::ParseOrDiscarded(text);
    if (root.is_object()) ReadMultiTuning(root, tuning);
}

void ReadMultiTuning(const nlohmann::ordered_json& root, MultiBonusTuning& tuning) {
    (void)Lib::UtilJson::ReadChecked(root, "wCoin", tuning.wCoin, kDoc);
    (void)Lib::UtilJson::ReadChecked(root, "rtSelCnt", tuning.rtSelCnt, kDoc);
    (void)Lib::UtilJson::ReadChecked(root, "wSelCnt", tuning.wSelCnt, kDoc);
    (void)Lib::UtilJson::ReadKey(root, "rtFailCoin", tuning.rtFailCoin, kDoc);
    (void)Lib::UtilJson::ReadChecked(root, "bigSelPer", tuning.bigSelPer, kDoc);
    int bigCnt = 0;
    if (Lib::UtilJson::ReadKey(root, "bigCnt", bigCnt, kDoc) == Lib::JsonKeyRead::Read) tuning.bigCnt = bigCnt;
}

void FillWheelBag(std::vector<std::int32_t>& bag, const std::vector<std::int32_t>& counts) {
    bag.clear();
    for (std::size_t kind = 0; kind < counts.size(); ++kind)
        bag.insert(bag.end(), static_cast<std::size_t>(std::max(counts[kind], 0)), static_cast<std::int32_t>(kind));
}

std::int32_t DrawWheelKind(std::vector<std::int32_t>& bag, const std::vector<std::int32_t>& counts, engine::Random& rnd,
                           const std::function<void()>& refilled) {
    if (bag.empty()) {
        FillWheelBag(bag, counts);
        if (refilled) refilled();
    }
    if (bag.empty()) return -1;
    return bag[static_cast<std::size_t>(rnd.Range(0, static_cast<int>(bag.size())))];
}

void TakeWheelKind(std::vector<std::int32_t>& bag, std::int32_t kind) {
    const auto it = std::find(bag.begin(), bag.end(), kind);
    if (it != bag.end()) bag.erase(it);
}

std::vector<MultiStepResult> DrawMultiPlan(std::deque<std::int32_t>& rtResults,
                                           const std::vector<std::int32_t>& rtCounts,
                                           std::vector<std::int32_t>& wheelBag,
                                           const std::vector<std::int32_t>& wheelCounts, engine::Random& rnd,
                                           std::int32_t base, const std::function<void()>& bagChanged) {
    std::vector<MultiStepResult> plan;
    if (rtResults.empty()) Lib::UtilArray::IndexToQueue(rtCounts, rtResults);
    if (rtResults.empty()) return plan;
    // Outcome i of the retrigger bag: i retriggers won, so i + 1 wheel spins.
    const int spins = rtResults.front() + 1;
    rtResults.pop_front();
    for (int k = 0; k < spins; ++k) {
        const std::int32_t kind = DrawWheelKind(wheelBag, wheelCounts, rnd, bagChanged);
        if (kind < 0) return {};
        plan.push_back(MultiStepResult{kind, base});
        TakeWheelKind(wheelBag, kind);
        if (bagChanged) bagChanged();
    }
    return plan;
}

int MultiTargetSegment(int gNo, engine::Random& rnd) {
    return StageKernel::PickBonus::MultiTargetSegment(gNo, [&rnd](int n) { return rnd.Range(0, n); });
}

void SetWheelCoinAmounts(std::vector<int>& amounts, const std::vector<float>& shares, std::int32_t base) {
    StageKernel::PickBonus::SetWheelCoinAmounts(amounts, shares, static_cast<float>(base));
}

std::int32_t MultiCoinBase(float avgTotalBet, int levelFactor) {
    return static_cast<std::int32_t>(avgTotalBet * static_cast<float>(levelFactor));
}

std::int32_t MultiConsolation(float rtFailCoin, float avgTotalBet, int levelFactor) {
    return static_cast<std::int32_t>(rtFailCoin * avgTotalBet * static_cast<float>(levelFactor));
}

void SetRetriggerSelects(std::vector<float>& selects, std::int32_t consolation) {
    if (selects.size() < 2) selects.resize(2, 0);
    selects[1] = static_cast<float>(consolation);
}

int RetriggerSteeredSlot(const std::vector<float>& grades) {
    for (std::size_t s = 0; s < grades.size(); ++s)
        if (grades[s] <= 0) return static_cast<int>(s);
    return -1;
}

std::int32_t RetriggerSlotCoin(const std::vector<float>& selects, int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= selects.size()) return 0;
    return Lib::UtilNumber::CutNumberHead(selects[static_cast<std::size_t>(slot)], 3);
}

void ApplyMultiStepPlan(const std::string& plotText, StageSceneData& sd, std::vector<std::int32_t>& rtCnt,
                        std::vector<std::vector<std::int32_t>>& wResult, std::vector<std::int32_t>& rForceFs,
                        const std::function<void(const std::vector<std::int32_t>&)>& rebuild) {
    if (plotText.empty()) return;
    const nlohmann::ordered_json plot = Lib::JsonText::ParseOrDiscarded(plotText);
    const nlohmann::ordered_json* step = plot.is_object() && plot.contains("nStep") ? &plot["nStep"] : nullptr;
    if (!step || !step->is_object()) return;
    if (Lib::UtilJson::ReadChecked(*step, "rtCnt", rtCnt, kPlotDoc) == Lib::JsonKeyRead::Read && !rtCnt.empty())
        sd.subStep = static_cast<int>(rtCnt.size());
    if (Lib::UtilJson::ReadChecked(*step, "wResult", wResult, kPlotDoc) == Lib::JsonKeyRead::Read && 0 <= sd.nStep &&
        sd.nStep < sd.subStep && static_cast<std::size_t>(sd.nStep) < wResult.size() && rebuild)
        rebuild(wResult[static_cast<std::size_t>(sd.nStep)]);
    if (Lib::UtilJson::ReadChecked(*step, "rForceFs", rForceFs, kPlotDoc) == Lib::JsonKeyRead::Read && 0 <= sd.nStep &&
        static_cast<std::size_t>(sd.nStep) < rForceFs.size()) {
        // Drawn without disturbing the engine's shared generator.
        engine::Random& rnd = engine::Engine::Get().random();
        const engine::Random::State saved = rnd.GetState();
        rnd.InitState(Lib::SeedMillisecond());
        const int low = rForceFs.front(), high = rForceFs.back();
        sd.maxSerialNoFS = high > low ? rnd.Range(low, high) : low;
        rnd.SetState(saved);
    }
    (void)Lib::UtilJson::ReadChecked(*step, "tbm", sd.nTbm, kPlotDoc);
    (void)Lib::UtilJson::ReadKey(*step, "bigCnt", sd.bigCnt, kPlotDoc);
}

void AdvanceMultiStep(StageSceneData& sd, const std::vector<std::vector<std::int32_t>>& wResult,
                      const std::vector<std::int32_t>& rForceFs,
                      const std::function<void(const std::vector<std::int32_t>&)>& rebuild) {
    if (sd.nStep < 0) return;
    sd.nStep += 1;
    if (sd.nStep >= sd.subStep && !rForceFs.empty()) {
        sd.nStep = -1;
        // The stored step follows only when the mode ends, so a mode that goes on keeps its place.
        if (sd.userStage) sd.userStage->comm.sExt.nStep = -1;
        return;
    }
    if (sd.nStep < sd.subStep) {
        const auto n = static_cast<std::size_t>(sd.nStep);
        if (n < rForceFs.size()) sd.maxSerialNoFS = rForceFs[n];
        if (n < wResult.size() && rebuild) rebuild(wResult[n]);
    }
}

bool SettleRetriggerCoin(Lib::GlobalData& gd) {
    // The act is given its kind and amount with it; the device keeps its own count and credits the
    // consolation coin once the server has settled it, so coins it credited itself are not lost.
    gd.lastWin = gd.changeCoin;
    const std::int64_t before = gd.usr.uInfo.coin;
    auto* server = dynamic_cast<Lib::LocalHandler*>(gd.networkHandler.get());
    auto* stage = server ? dynamic_cast<Lib::StageActHandler*>(server->handler10000.get()) : nullptr;
    if (!stage) {
        engine::Log::Warning("the retrigger coin has no in-app server to settle it");
        return false;
    }
    stage->SendWith(Lib::kActBonusWheel, Lib::StageActArgs{2, 0, 0});
    if (stage->msg.result) gd.usr.uInfo.coin = before + gd.changeCoin;
    else gd.usr.uInfo.coin = before;
    return true;
}

} // namespace Tarvo::StageScene_v2::Bonus
