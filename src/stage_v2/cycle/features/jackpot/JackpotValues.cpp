// The grade amounts of the jackpot: set from the bet, grown per paid spin, recomputed on a bet or level
// change, counted up on their texts, and the operations that no live path calls yet.

#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "core/base/FlagWord.h"
#include "core/json/JsonText.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "stage_kernel/cycle/jackpot/JackpotCounts.h"
#include "stage_v2/cycle/features/jackpot/Jackpot.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play {

using Grade = EnumJackpotGrade;

namespace {
constexpr auto U = [](int i) { return static_cast<std::size_t>(i); };
int G(Grade g) { return static_cast<int>(g); }
bool InCoins(Grade g) { return g == Grade::None || g == Grade::Base; }
std::string N0(std::int64_t v) { return Lib::TextFormat::Format("{0:N0}", v); }

float RateOf(const std::map<Grade, float>& rates, Grade g) {
    // A grade without a redistribution rate grows by nothing.
    const auto it = rates.find(g);
    return it == rates.end() ? 0.0f : it->second;
}
} // namespace

int Jackpot::BetCoins() const { return gData ? Lib::UtilNumber::TruncToInt(gData->betMoney) : 0; }

std::int64_t Jackpot::GradeCoins(Grade grade) const {
    const JackpotData* d = jackpotData.Find(grade);
    if (!d) return 0;
    const double factor = InCoins(grade) ? 1.0 : static_cast<double>(LevelFactor());
    // Rounded, so an amount kept divided by the factor comes back as the coins it was made from.
    return std::llround(static_cast<double>(d->value) * factor);
}

void Jackpot::ShowCount(const JackpotData& d, std::int64_t from, std::int64_t to) {
    if (d.jackpotText) StartCoroutine(ChangeNumberTextCor(d.jackpotText, from, to));
}

void Jackpot::SetUpValues() {
    const int b = BetCoins();
    const auto f = static_cast<float>(LevelFactor());
    rnd = engine::SysRandom(random.Millisecond());
    engine::Random& er = random.Engine();
    const engine::Random::State saved = er.GetState();
    er.InitState(random.Millisecond());
    for (Grade g : jackpotData.Keys()) {
        JackpotData* d = jackpotData.Find(g);
        if (InCoins(g)) {
            d->value = static_cast<float>(b);
        } else {
            const float rate = RateOf(reDist, g);
            const int coins = Lib::UtilNumber::TruncToInt(rate * static_cast<float>(b)) + er.Range(0, 10);
            d->value = static_cast<float>(coins) / f;
            d->rate = rate;
        }
        if (engine::Text* t = d->jackpotText.get()) t->SetText(N0(GradeCoins(g)));
    }
    er.SetState(saved);
}

void Jackpot::SaveMoney() {
    if (!sData || Lib::HasFlag(sData->enumStageState, EnumStageSceneState::Es_FS)) return;
    const auto f = static_cast<float>(LevelFactor());
    for (Grade g : jackpotData.Keys()) {
        JackpotData* d = jackpotData.Find(g);
        const std::int64_t add = Lib::UtilNumber::TruncToLong(sData->betMoney * d->rate);
        const std::int64_t from = GradeCoins(g);
        d->lastValue = d->value;
        d->value += static_cast<float>(add) / (InCoins(g) ? 1.0f : f);
        ShowCount(*d, from, GradeCoins(g));
    }
}

void Jackpot::BetChange() {
    const int b = BetCoins();
    const int f = LevelFactor();
    const auto recompute = [&](Grade g, int times) {
        JackpotData* d = jackpotData.Find(g);
        if (!d) {
            engine::Log::Warning(std::string("jackpot grade ") + std::string(EnumMemberName(g)) + " is not shown");
            return;
        }
        d->value = static_cast<float>(times * b / f);
        ShowCount(*d, Lib::UtilNumber::TruncToLong(d->lastValue * static_cast<float>(f)), GradeCoins(g));
        d->lastValue = d->value;
    };
    recompute(Grade::Mini, 2);
    recompute(Grade::Minor, 3);
}

void Jackpot::ExportData() {
    exportjobj["checkCnt"] = checkCount;
    exportjobj["currentAppear"] = currentAppear;
    exportjobj["nextAppearVar"] = nextAppearVar;
    if (sData) sData->plotString = exportjobj.dump();
}

engine::Routine Jackpot::ChangeNumberTextCor(engine::Ref<engine::Text> text, int start, int end) {
    return StageKernel::ChangeNumberTextCor(std::move(text), start, end);
}

engine::Routine Jackpot::ChangeNumberTextCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end) {
    return StageKernel::ChangeNumberTextCor(std::move(text), start, end);
}

// ----- Without a live caller -----

void Jackpot::Ev_JackpotRedist() {
    if (!sData) return;
    const auto f = static_cast<float>(LevelFactor());
    const std::int64_t b = Lib::UtilNumber::TruncToLong(sData->betMoney);
    const auto& saveMoney = sData->jsonRule_Engine.initOption.jackpotOption.saveMoney;
    for (Grade g : jackpotData.Keys()) {
        JackpotData* d = jackpotData.Find(g);
        std::int64_t coins = b;
        if (g == Grade::Mini) coins = 2 * b;
        else if (g == Grade::Minor) coins = 3 * b;
        else if (!InCoins(g)) coins = U(G(g)) < saveMoney.size() ? Lib::UtilNumber::TruncToLong(saveMoney[U(G(g))]) : 0;
        ShowCount(*d, GradeCoins(g), coins);
        d->value = static_cast<float>(coins) / (InCoins(g) ? 1.0f : f);
    }
}

void Jackpot::DistributeMoney() {
    engine::Log::Info("redistribute bonus money");
    const auto f = static_cast<float>(LevelFactor());
    float sum = 0;
    for (Grade g : jackpotKeys)
        if (const JackpotData* d = jackpotData.Find(g); d && G(g) > G(Grade::Minor)) sum += d->value;
    for (Grade g : jackpotKeys) {
        JackpotData* d = jackpotData.Find(g);
        if (!d || G(g) < G(Grade::Major)) continue;
        d->value = sum * RateOf(reDist, g);
        ShowCount(*d, Lib::UtilNumber::TruncToLong(d->lastValue * f), GradeCoins(g));
    }
}

void Jackpot::SetBaseMoney(bool playChange) {
    const auto b = static_cast<float>(BetCoins());
    const auto f = static_cast<float>(LevelFactor());
    for (Grade g : jackpotData.Keys()) {
        JackpotData* d = jackpotData.Find(g);
        if (g == Grade::Base) d->value = b;
        else if (g == Grade::Mini) d->value = 2 * b / f;
        else if (g == Grade::Minor) d->value = 3 * b / f;
        else if (!InCoins(g)) {
            const auto it = initCoin.find(g);
            d->value = static_cast<float>(
                Lib::UtilNumber::TruncToLong(f * static_cast<float>(it == initCoin.end() ? 0 : it->second)));
        }
        if (playChange) ShowCount(*d, Lib::UtilNumber::TruncToLong(d->lastValue * f), GradeCoins(g));
    }
}

void Jackpot::SetJackpotValue(Grade grade, std::int64_t value) {
    if (JackpotData* d = jackpotData.Find(grade)) d->value = static_cast<float>(value);
}

void Jackpot::SetJackpotInitValue(const std::vector<int>& source) {
    baseTotal = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        initCoin[static_cast<Grade>(static_cast<int>(i) + 2)] = source[i];
        baseTotal += source[i];
    }
}

void Jackpot::SetJackpotBaseValue(int tbm, const std::vector<float>& source) {
    baseTotal = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto g = static_cast<Grade>(static_cast<int>(i) + 2);
        reDist[g] = source[i];
        const std::int64_t coins = Lib::UtilNumber::TruncToLong(source[i] * static_cast<float>(tbm));
        initCoin[g] = coins;
        baseTotal += coins;
    }
}

std::vector<float>& Jackpot::Export() {
    if (jackpotMoney.size() < jackpotKeys.size()) jackpotMoney.resize(jackpotKeys.size(), 0.0f);
    for (std::size_t i = 0; i < jackpotKeys.size(); ++i) {
        const JackpotData* d = jackpotData.Find(jackpotKeys[i]);
        jackpotMoney[i] = d ? d->value : 0.0f;
    }
    return jackpotMoney;
}

void Jackpot::Import() {
    StopAllCoroutines();
    if (jackpotMoney.empty()) jackpotMoney.assign(jackpotKeys.size(), 0.0f);
    for (std::size_t i = 0; i < jackpotKeys.size() && i < jackpotMoney.size(); ++i) {
        JackpotData* d = jackpotData.Find(jackpotKeys[i]);
        if (!d) continue;
        d->value = jackpotMoney[i];
        d->lastValue = jackpotMoney[i];
        if (engine::Text* t = d->jackpotText.get()) t->SetText(N0(GradeCoins(jackpotKeys[i])));
    }
}

void Jackpot::ImportFirst() {
    const std::string text = Lib::UtilPrefs::GetString(plotPref, "");
    if (!text.empty()) {
        const auto j = Lib::JsonText::ParseOrDiscarded(text);
        const auto readInt = [&](const char* key, int& out) {
            if (j.is_object() && j.contains(key) && j[key].is_number_integer()) out = j[key].get<int>();
        };
        if (!j.is_object()) {
            engine::Log::Warning("saved jackpot counters under " + plotPref + " are not a JSON object");
        } else {
            readInt("currentAppear", currentAppear);
            readInt("nextAppearVar", nextAppearVar);
            if (j.contains("resultList") && j["resultList"].is_array()) {
                std::vector<int> list;
                for (const auto& e : j["resultList"])
                    if (e.is_number_integer()) list.push_back(e.get<int>());
                resultList = std::move(list);
            }
        }
    }
    if (resultList.empty()) SetResultList();
}

void Jackpot::SetNstep(int count, const std::vector<int>& resultlist) {
    resultList = resultlist;
    currentAppear = count;
}

void Jackpot::JackpotAdd(engine::Ref<engine::Text> text, Grade grade) {
    if (!sData) return;
    const auto& saveMoney = sData->jsonRule_Engine.initOption.jackpotOption.saveMoney;
    JackpotData d;
    d.jackpotText = text;
    d.value = static_cast<float>(sData->optJackpotBase) / (InCoins(grade) ? 1.0f : static_cast<float>(LevelFactor()));
    d.rate = U(G(grade)) < saveMoney.size() ? saveMoney[U(G(grade))] : 0.0f;
    jackpotData.SetItem(grade, d);
    if (engine::Text* t = text.get()) t->SetText(N0(GradeCoins(grade)));
}

// ----- The hub's jackpot access -----

int Jackpot::GradeCount() const {
    int n = 0;
    for (Grade g : jackpotKeys)
        if (jackpotData.ContainsKey(g)) ++n;
    return n;
}

float Jackpot::GradeValue(Grade grade) const {
    const JackpotData* d = jackpotData.Find(grade);
    return d ? d->value : 0.0f;
}

void Jackpot::SetGradeValue(Grade grade, float value) {
    if (JackpotData* d = jackpotData.Find(grade)) d->value = value;
}

} // namespace Tarvo::StageScene_v2::Play
