// The stage info document: its math model (`sData`) parsed into the hub and its common stage record
// (`sInfo`). Array values come in the server's wrapping {"a": ..., "v": ...}; a key that fails its check is
// skipped with a warning and its field keeps its value. A mismatch between tables, or a missing table the
// model cannot do without, stops the parse with an error: the stage start-up goes no further, and the
// player is taken back to the lobby with the stage marked under maintenance for the day.

#include <algorithm>
#include <cstddef>
#include <string>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonFloat.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "game_server/dispatcher/ILocalHandler10000.h"
#include "stage_v2/data/ModelCheck.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2 {

using Json = nlohmann::ordered_json;
using Lib::JsonKeyRead;
using Lib::UtilJson;
using Lib::UtilMath;

namespace {

const Json* Find(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <class T>
bool Inside(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

// The keys of one object of the document, named "sData.ns" and so on in warnings.
class Section {
public:
    Section(const Json& obj, std::string name, int roomClass) : obj_(obj), name_(std::move(name)), rc_(roomClass) {}

    [[nodiscard]] bool Has(const char* key) const { return Find(obj_, key) != nullptr; }

    template <class T>
    bool Value(const char* key, T& out) const {
        return UtilJson::ReadKey(obj_, key, out, name_) == JsonKeyRead::Read;
    }
    // A wrapped array that passes the size check.
    template <class T>
    bool Checked(const char* key, std::vector<T>& out) const {
        return UtilJson::ReadChecked(obj_, key, out, name_) == JsonKeyRead::Read;
    }
    // The same, and an absent key is also reported as an empty token.
    template <class T>
    bool CheckedWarnAbsent(const char* key, std::vector<T>& out) const {
        if (!Has(key)) {
            (void)UtilJson::ValidArray(nullptr, name_ + "." + key);
            return false;
        }
        return Checked(key, out);
    }
    // A wrapped array read without the size check.
    template <class T>
    bool Present(const char* key, std::vector<T>& out) const {
        return UtilJson::ReadUnchecked(obj_, key, out, name_) == JsonKeyRead::Read;
    }
    // The row of the stage's room class of a checked array.
    template <class T>
    bool ByClass(const char* key, T& out) const {
        std::vector<T> rows;
        if (!Checked(key, rows)) return false;
        if (!Inside(rows, rc_)) {
            engine::Log::Warning(name_ + "." + key + ": no row for room class " + std::to_string(rc_) +
                                 " (key skipped)");
            return false;
        }
        out = std::move(rows[static_cast<std::size_t>(rc_)]);
        return true;
    }
    template <class T>
    bool ByClassWarnAbsent(const char* key, T& out) const {
        if (!Has(key)) {
            (void)UtilJson::ValidArray(nullptr, name_ + "." + key);
            return false;
        }
        return ByClass(key, out);
    }
    [[nodiscard]] Section Child(const char* key) const { return {*Find(obj_, key), name_ + "." + key, rc_}; }
    [[nodiscard]] const Json& obj() const { return obj_; }
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    const Json& obj_;
    std::string name_;
    int rc_;
};

std::vector<IntRowRef> RowRefs(const std::vector<std::vector<int>>& rows) {
    std::vector<IntRowRef> out;
    for (const auto& r : rows) out.push_back(std::make_shared<IntRow>(r));
    return out;
}

std::vector<float> ToFloats(const std::vector<int>& v) { return {v.begin(), v.end()}; }

} // namespace

void StageSceneData::ReportFatal(const std::string& message) {
    // Raised so the error reaches the engine-error path: reported, the stage under maintenance for the day.
    engine::Log::Error(message);
}

std::optional<StageParseError> StageSceneData::CheckRules() {
    const Rule& rule = jsonRule_Engine.rule;
    std::optional<std::string> bad = ModelCheck::Reels(rule.ns.reel, "rules: rule.ns.reel");
    if (!bad) bad = ModelCheck::Reels(rule.fs.reel, "rules: rule.fs.reel");
    if (!bad) return std::nullopt;
    ReportFatal(*bad);
    return StageParseError{*bad};
}

std::optional<StageParseError> StageSceneData::CheckPays() {
    double largestBet = betMoney;
    if (gData)
        for (float bet : gData->bettingTable) largestBet = std::max<double>(largestBet, bet);
    std::optional<std::string> bad = ModelCheck::Pays(jsonRule_Pay.payNS, largestBet, "payNS");
    if (!bad && jsonRule_Pay.payFS) bad = ModelCheck::Pays(*jsonRule_Pay.payFS, largestBet, "payFS");
    if (!bad) return std::nullopt;
    ReportFatal(*bad);
    return StageParseError{*bad};
}

void StageSceneData::FitBetLevel(int level) {
    betLevel = level;
    gData->betLevel = level;
    auto& last = Usr().uLoc.lastBClass;
    if (!last) last.emplace();
    const auto rc = static_cast<std::size_t>(std::max(stageClassLevel, 0));
    if (last->size() <= rc) last->resize(rc + 1, 0);
    (*last)[rc] = level;
    if (Inside(gData->bettingTable, level)) {
        betMoney = gData->bettingTable[static_cast<std::size_t>(level)];
        gData->betMoney = betMoney;
    }
}

std::optional<StageParseError> StageSceneData::InitExternal() {
    if (stageClassLevel > 0) nStep = -1;
    const std::string betSelectKey = std::to_string(gameId) + "_betselectAct";
    if (Lib::UtilPrefs::HasKey(betSelectKey)) betselectActCount = Lib::UtilPrefs::GetInt(betSelectKey);

    if (Lib::UserStageData* record = gData->GetUserStage(gameId)) userStage = record;
    if (!userStage) userStage = &gData->userStageData[gameId];
    const std::int64_t shown = userStage->sLoc ? userStage->sLoc->lastBetShowDay : 0;
    lastBetShowDay = shown == 0 ? 19700101 : shown;

    if (!currentLevel && !gData->uDataString.empty()) {
        auto parsed = Lib::JsonFields::ParseText(gData->uDataString);
        if (parsed) {
            auto level = Lib::JsonFields::FromJson<StageStateLevel>(*parsed, "uData");
            if (level) currentLevel = std::move(*level);
        } else {
            engine::Log::Warning("uData: " + parsed.error());
        }
        if (currentLevel && stageClassLevel > 0) nStep = currentLevel->nstep;
    }

    if (!gData->stageStateString.empty()) {
        auto root = Lib::JsonFields::ParseText(gData->stageStateString);
        if (!root) {
            const std::string message = "stage info is not JSON: " + root.error();
            Lib::GlobalData::SendError(message);
            Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_ErrorLobby);
            ReportFatal(message);
            return StageParseError{message};
        }
        if (auto failed = SetExternal(*root)) return failed;
    }

    if (betMoney > static_cast<float>(Usr().uInfo.coin)) {
        int level = 0;
        for (int n = betLevel - 1; n >= 0; --n)
            if (Inside(gData->bettingTable, n) &&
                gData->bettingTable[static_cast<std::size_t>(n)] <= static_cast<float>(Usr().uInfo.coin)) {
                level = n;
                break;
            }
        FitBetLevel(level);
    }
    return std::nullopt;
}

std::optional<StageParseError> StageSceneData::SetExternal(const Json& root) {
    if (const Json* sData = Find(root, "sData"); sData && sData->is_object()) {
        if (auto failed = ParseTuning(*sData)) return failed;
    }
    if (const Json* sInfo = Find(root, "sInfo")) {
        auto info = Lib::JsonFields::FromJson<Lib::StageInfoComm>(*sInfo, "sInfo", Lib::kRecordJson);
        if (info && userStage) userStage->comm.sInfo = *info;
    }
    return std::nullopt;
}

std::optional<StageParseError> StageSceneData::ParseTuning(const Json& sDataJson) {
    const Section sData(sDataJson, "sData", stageClassLevel);
    Lib::User& usr = Usr();
    auto fatal = [this](const std::string& message, bool popup) -> std::optional<StageParseError> {
        if (popup) {
            Lib::GlobalData::SendError(message);
            Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_ErrorLobby);
        }
        ReportFatal(message);
        return StageParseError{message};
    };

    // 1. base
    if (sData.Has("base")) {
        const Section base = sData.Child("base");
        std::vector<int> fsCount;
        if (base.Checked("fsCount", fsCount)) {
            jsonRule_Pay.payNS.scatter.pay = fsCount;
            jsonRule_Pay.PayFS().scatter.pay = fsCount;
        }
        if (base.Has("reel")) {
            const Section reel = base.Child("reel");
            int speed = 0;
            if (reel.Value("normalSpeed", speed))
                jsonRule_Engine.rule.ns.reel.normalSpeed = jsonRule_Engine.rule.fs.reel.normalSpeed = speed;
            if (reel.Value("fastSpeed", speed))
                jsonRule_Engine.rule.ns.reel.fastSpeed = jsonRule_Engine.rule.fs.reel.fastSpeed = speed;
            std::vector<int> slotCnt;
            if (reel.Checked("slotCnt", slotCnt))
                jsonRule_Engine.rule.ns.reel.slotCnt = jsonRule_Engine.rule.fs.reel.slotCnt = slotCnt;
            int flag = 0;
            if (reel.Value("fastSymbolOff", flag) && flag != 0) optFastSpin = false;
            (void)reel.Value("fastInterval", optFastSymbolInterval);
        }
        if (base.Value("lineExp", lineExp) && localHandler10000) localHandler10000->SetExpRate();
    }
    if (optFastSpin) opState |= EnumStageOption::Eo_FastSpin;

    // 2. payTable: entry j of symbol i's row pays j + 3 symbols in a line.
    std::vector<std::vector<int>> payTable;
    if (sData.Checked("payTable", payTable)) {
        auto& symbols = jsonRule_Pay.payNS.symbol;
        if (symbols.size() < payTable.size()) symbols.resize(payTable.size());
        for (std::size_t i = 0; i < payTable.size(); ++i)
            for (std::size_t j = 0; j < payTable[i].size(); ++j)
                symbols[i].SetItem(static_cast<std::int32_t>(j + 3), payTable[i][j]);
        if (jsonRule_Pay.payFS) jsonRule_Pay.payFS->symbol = symbols;
    }

    // 3. gen_all: the derived structures are rebuilt even when the tables fail their check.
    if (sData.Has("gen_all")) {
        std::vector<std::vector<std::vector<int>>> tables;
        if (sData.Checked("gen_all", tables)) {
            // Checked before their bags are built: a bag holds a reel's whole weight.
            auto refs = GenTables::FromNested(tables);
            const int reels = static_cast<int>(jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
            if (auto bad = ModelCheck::Tables(refs, reels, "stage info: sData.gen_all")) return fatal(*bad, false);
            RebuildNsTables(refs);
        } else {
            RebuildNsTables(genTable);
        }
    }

    // 4. ns2, or ns when there is no ns2
    const bool isNs2 = sData.Has("ns2");
    if (isNs2 || sData.Has("ns")) {
        if (auto failed = ParseNs(sData.Child(isNs2 ? "ns2" : "ns").obj(), isNs2)) return failed;
        for (const auto& label : nsVerText)
            if (engine::Text* t = label.get()) t->SetText(isNs2 ? "ns2" : "ns");
    }

    // 5. fs
    if (sData.Has("fs"))
        if (auto bad = ParseFs(sData.Child("fs").obj())) return fatal(*bad, false);

    // 6. bo
    if (sData.Has("bo")) ParseBo(sData.Child("bo").obj());

    // The tables each mode draws from: none missing, none that cannot be drawn.
    if (auto bad = CheckTables()) return fatal(*bad, false);

    // 7. the first gaps of the forced wins and free spins
    const int L = LevelRow();
    if (!Inside(forceHit, L))
        return fatal("stage info: forceHit has no entry for level row " + std::to_string(L), false);
    maxSerialNoHit = forceHit[static_cast<std::size_t>(L)];
    if (sData.Has("fs") || !forceFs.empty()) {
        if (!Inside(forceFs, L))
            return fatal("stage info: forceFs has no entry for level row " + std::to_string(L), false);
        if (!Inside(forceFsRange, L))
            return fatal("stage info: forceFsRange has no entry for level row " + std::to_string(L), false);
        maxSerialNoFS = forceFs[static_cast<std::size_t>(L)];
    } else {
        // A stage without a free-spin model has no free-spin gap to set.
        engine::Log::Warning("stage info: no free-spin model, the forced free-spin gap stays " +
                             std::to_string(maxSerialNoFS));
    }

    // 8. gns_forceBaseHit
    if (sData.Has("gns_forceBaseHit")) ParseBaseHit(sData.Child("gns_forceBaseHit").obj());

    // 9. the room class's per-table analytics counters
    if (gen_lev.empty()) return fatal("stage info: gen_lev is missing", false);
    if (!uLocClass) {
        auto& classes = userStage->sLocClass;
        if (!classes) classes.emplace();
        const auto rc = static_cast<std::size_t>(std::max(stageClassLevel, 0));
        if (classes->size() <= rc) classes->resize(rc + 1);
        if (!(*classes)[rc]) (*classes)[rc].emplace();
        uLocClass = &*(*classes)[rc];
    }
    const std::size_t tableCount = gen_lev[0].size();
    for (auto* counts :
         {&uLocClass->analyticsData.gCnt, &uLocClass->analyticsData.gOut, &uLocClass->analyticsData.gPay})
        if (!*counts || (*counts)->size() < tableCount) *counts = std::vector<int>(tableCount, 0);

    // 10. the first tables
    if (!Inside(gen_lev, L)) return fatal("stage info: gen_lev has no level row " + std::to_string(L), false);
    const EnumGenState saved = enumGen;
    enumGen = EnumGenState::Es_NS;
    ChangeLevGen(gen_lev[static_cast<std::size_t>(L)], genLevIdx);
    enumGen = saved;
    if (isNs2) SetBoost();
    else (void)SetBoostLev();
    const int row = LevelRow();
    if (Lib::UtilEnum::HasState(enumStageState, EnumStageSceneState::Es_FS)) {
        enumGen = usr.uExt.boCnt > 0 ? EnumGenState::Es_BoFS : EnumGenState::Es_FS;
    } else if (enumGen == EnumGenState::Es_NS) {
        if (Inside(gen_lev, row)) ChangeLevGen(gen_lev[static_cast<std::size_t>(row)], genLevIdx);
    } else if (enumGen == EnumGenState::Es_BoNS) {
        SelectBoostGenTable();
    }
    if (enumGen == EnumGenState::Es_FS || enumGen == EnumGenState::Es_BoFS) ChangeLevGen(gen_fslev, fsGenLevIdx);

    // 11. the tuning texts of the plot and bonus features
    if (auto failed = ParseTuningTexts(sDataJson)) return failed;

    // 12.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPl_ExternalData);
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_ExternalBonus);
    return std::nullopt;
}

std::optional<std::string> StageSceneData::CheckTables() const {
    const int nsReels = static_cast<int>(jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
    const int fsReels = static_cast<int>(jsonRule_Engine.rule.fs.reel.stripSlotCnt.size());
    if (genTable.empty()) return "stage info: sData.gen_all has no generation table; normal spins draw from it";
    if (auto bad = ModelCheck::Tables(genTable, nsReels, "stage info: sData.gen_all")) return bad;
    if (jsonRule_Symbol.scatterId >= 0 && genTableFS.empty())
        return "stage info: sData.fs.gen_fs has no free-spin table; the stage's scatters start free spins";
    // Under a free-spin choice the tables are the options'.
    const bool select = jsonRule_Pay.payNS.scatter.type == EnumScatterType::Select;
    if (auto bad = ModelCheck::Tables(select ? genTableFSSelect : genTableFS, fsReels, "stage info: sData.fs.gen_fs"))
        return bad;
    return std::nullopt;
}

std::optional<StageParseError> StageSceneData::ParseNs(const Json& nsJson, bool isNs2) {
    const Section ns(nsJson, isNs2 ? "sData.ns2" : "sData.ns", stageClassLevel);
    Lib::User& usr = Usr();
    auto fatal = [this](const std::string& message, bool popup = true) -> std::optional<StageParseError> {
        if (popup) {
            Lib::GlobalData::SendError(message);
            Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_ErrorLobby);
        }
        ReportFatal(message);
        return StageParseError{message};
    };
    // Where two keys are named, the later name wins when both are there.
    auto either = [&](const char* first, const char* second, auto&& read) {
        const bool a = read(first);
        const bool b = read(second);
        return a || b;
    };
    auto readBase = [&]() -> bool {
        std::vector<std::vector<int>> base;
        if (!ns.Checked("gen_base", base)) return false;
        nsHitBaseNor = RowRefs(base);
        if (nsHitBaseCntNor.size() != base.size()) {
            nsHitBaseCntNor.clear();
            for (const auto& r : base) nsHitBaseCntNor.push_back(std::make_shared<IntRow>(r.size(), 0));
        }
        return true;
    };

    (void)ns.Checked("gen_lev", gen_lev);

    if (!isNs2) {
        bool haveLookup = false;
        std::vector<int> lookup;
        if (ns.ByClass("gen_levLookup", lookup)) {
            haveLookup = true;
            genLookUp = lookup;
            const int n = static_cast<int>(genLookUp.size());
            gData->boost.totalLevExt = n;
            usr.uExt.boLevGap = UtilMath::Divide(usr.uLoc.boMaxPoint, n, 0);
            auto& points = gData->boostPoint;
            if (points.size() != genLookUp.size()) points.assign(genLookUp.size(), 0);
            for (int i = 0; i < n; ++i) points[static_cast<std::size_t>(n - 1 - i)] = i * usr.uExt.boLevGap;
            lookupIdx = SetLookUp();
        }
        std::vector<int> baseRows;
        if (ns.ByClass("gen_baseLookup", baseRows)) {
            if (!haveLookup) return fatal("stage info: sData.ns.gen_baseLookup needs gen_levLookup", false);
            baseLookup = baseRows;
            if (baseLookup.size() != genLookUp.size())
                return fatal(Lib::TextFormat::Format("lookup table length not match, base {0}, gen {1}",
                                                     static_cast<int>(baseLookup.size()),
                                                     static_cast<int>(genLookUp.size())));
        }
        if (ns.Has("gen_base")) {
            if (!haveLookup) return fatal("stage info: sData.ns.gen_base needs gen_levLookup", false);
            if (readBase()) {
                const int largest = baseLookup.empty() ? 0 : *std::max_element(baseLookup.begin(), baseLookup.end());
                const int rows = static_cast<int>(nsHitBaseNor.size());
                if (largest >= rows || !Inside(baseLookup, lookupIdx))
                    return fatal(
                        Lib::TextFormat::Format("gen_base table length not match, base {0}, gen {1}", rows, largest));
                const int baseRow = baseLookup[static_cast<std::size_t>(lookupIdx)];
                gen_base = nsHitBaseNor[static_cast<std::size_t>(std::max(baseRow, 0))];
                nsHitBaseCnt = nsHitBaseCntNor[static_cast<std::size_t>(std::max(baseRow, 0))];
            }
        }
        (void)ns.ByClass("tbmLookup", tbmLookup);
        std::vector<int> bands;
        if (ns.ByClass("hitPer", bands)) hitPer = ToFloats(bands);
        (void)ns.ByClassWarnAbsent("maxRegenCnt", maxRegenCnt);
        int flag = 0;
        if (ns.Value("hitBase", flag)) isBaseHit = flag == 1;
        (void)ns.Checked("forceHit", forceHit);
        (void)ns.Checked("forceHitRange", forceHitRange);
        (void)ns.Checked("forceHitSymbols", forceHitSymbols);
        return std::nullopt;
    }

    int flag = 0;
    if (ns.ByClass("THDropUp", flag)) thDropUp = flag == 1;
    if (ns.ByClass("THDropDown", flag)) thDropDown = flag == 1;
    if (either("htbm_step1", "htbm_step1_r", [&](const char* k) { return ns.ByClass(k, htbmtable); })) sdataVer |= 1;
    (void)either("htbm_step2", "htbm_step2_r", [&](const char* k) { return ns.ByClass(k, gen_canceltable); });
    (void)either("htbm_step3_base", "htbm_step3_base_r", [&](const char* k) { return ns.ByClass(k, tbmhtmRate_base); });
    (void)either("htbm_step3_cancel", "htbm_step3_cancel_r",
                 [&](const char* k) { return ns.ByClass(k, tbmhtmRate_cancel); });
    (void)either("zeroCancel", "maxpay_genlev0_r", [&](const char* k) {
        int percent = 0;
        if (!ns.ByClass(k, percent)) return false;
        zeroCancelPer = static_cast<float>(percent) / 100.0f;
        return true;
    });
    (void)either("downSpCnt", "genlev_down_spCnt", [&](const char* k) { return ns.Value(k, downSpCnt); });
    (void)either("bagSize", "genlev_bagsize_r", [&](const char* k) { return ns.ByClass(k, bagSize); });
    (void)ns.Checked("forceUmb", forceUmbRef);
    (void)ns.ByClass("hbmRate", hbmRate);
    (void)ns.ByClass("tbmRate", tbmRate);
    auto present = [&](const char* first, const char* second, std::optional<std::vector<int>>& out) {
        (void)either(first, second, [&](const char* k) {
            std::vector<int> v;
            if (!ns.Present(k, v)) return false;
            out = std::move(v);
            return true;
        });
    };
    present("levFirst", "genlev_step1_first", levFirst);
    present("levUp", "genlev_step1_up", levUp);
    present("levDown", "genlev_step1_down", levDown);
    (void)either("selFirst", "genlev_step2_first", [&](const char* k) { return ns.Present(k, selFirstOrg); });
    (void)either("selUp", "genlev_step2_up", [&](const char* k) { return ns.Present(k, selUpOrg); });
    (void)either("selDown", "genlev_step2_down", [&](const char* k) { return ns.Present(k, selDownOrg); });
    (void)either("sameLevFirst", "genlev_step3_first", [&](const char* k) { return ns.Checked(k, sameLevFirst); });
    (void)either("sameLevUp", "genlev_step3_up", [&](const char* k) { return ns.Checked(k, sameLevUp); });
    (void)either("sameLevDown", "genlev_step3_down", [&](const char* k) { return ns.Checked(k, sameLevDown); });
    (void)either("noLevSelStop", "genlev_step4", [&](const char* k) { return ns.Checked(k, noLevSelStop); });
    std::vector<int> bands;
    if (ns.ByClass("hitPer", bands)) hitPer = ToFloats(bands);
    if (either("hitperFUD", "hitper_FUD_r", [&](const char* k) { return ns.ByClass(k, hitperFUD); }) &&
        Inside(hitperFUD, firstUpDown))
        hitPer = hitperFUD[static_cast<std::size_t>(firstUpDown)];
    (void)ns.ByClass("maxRegenCnt", maxRegenCnt);
    (void)ns.ByClassWarnAbsent("hitPer_regenCnt_r", maxRegenCnt);

    SetBoUnit();
    SetBoost();

    if (readBase()) {
        gen_base = Inside(nsHitBaseNor, boostIdx) ? nsHitBaseNor[static_cast<std::size_t>(boostIdx)] : nullptr;
        nsHitBaseCnt = Inside(nsHitBaseCntNor, boostIdx) ? nsHitBaseCntNor[static_cast<std::size_t>(boostIdx)]
                                                         : nullptr;
    }
    (void)either("tbmLookup", "stackRate_rg", [&](const char* k) { return ns.ByClass(k, tbmLookup); });
    if (ns.Value("hitBase", flag)) isBaseHit = flag == 1;
    (void)either("forceHit", "forceHit_g", [&](const char* k) { return ns.Checked(k, forceHit); });
    (void)either("forceHitRange", "forceHitRange_g", [&](const char* k) { return ns.Checked(k, forceHitRange); });
    (void)ns.Checked("forceHitSymbols", forceHitSymbols);
    return std::nullopt;
}

std::optional<std::string> StageSceneData::ParseFs(const Json& fsJson) {
    const Section fs(fsJson, "sData.fs", stageClassLevel);
    std::vector<std::vector<std::vector<int>>> tables;
    if (fs.Checked("gen_fs", tables)) {
        auto refs = GenTables::FromNested(tables);
        const int reels = static_cast<int>(jsonRule_Engine.rule.fs.reel.stripSlotCnt.size());
        if (auto bad = ModelCheck::Tables(refs, reels, "stage info: sData.fs.gen_fs")) return bad;
        RebuildFsTables(refs);
    }
    (void)fs.Checked("forceFs", forceFs);
    (void)fs.Checked("forceFsRange", forceFsRange);
    (void)fs.Checked("maxFsPer", maxFSPer);
    if (fs.Checked("forceFs2HitPer", forceFs2HitPer)) forceFs2Max = static_cast<int>(forceFs2HitPer.size());
    (void)fs.Value("forceFs2HitPerRange", forceFs2HitPerRange);
    std::vector<int> bands;
    if (fs.ByClass("hitPer", bands)) fsHitPer = ToFloats(bands);
    (void)fs.ByClass("maxRegenCnt", fsMaxRegenCnt);
    (void)fs.Checked("gen_fsLev", gen_fslev);
    std::vector<std::vector<float>> select;
    if (!fs.Checked("select", select)) return std::nullopt;
    if (select.size() != optFsSelect.size()) {
        Lib::GlobalData::SendError(Lib::TextFormat::Format("select count not match, local {0}, server {1}",
                                                           static_cast<int>(optFsSelect.size()),
                                                           static_cast<int>(select.size())));
        return std::nullopt;
    }
    for (std::size_t i = 0; i < select.size(); ++i) {
        if (select[i].size() < 2) {
            engine::Log::Warning("sData.fs.select[" + std::to_string(i) + "]: expected a multiplier and a count");
            continue;
        }
        optFsSelect[i].var = select[i][0];
        optFsSelect[i].fsCnt = Lib::UtilNumber::TruncToInt(select[i][1]);
        if (i < fsSelectCnt.size())
            if (engine::Text* t = fsSelectCnt[i].get()) t->SetText(std::to_string(optFsSelect[i].fsCnt) + "s");
        if (i < fsSelectMulti.size())
            if (engine::Text* t = fsSelectMulti[i].get()) t->SetText("x" + Lib::FloatText(optFsSelect[i].var));
    }
    return std::nullopt;
}

void StageSceneData::ParseBo(const Json& boJson) {
    const Section bo(boJson, "sData.bo", stageClassLevel);
    Lib::User& usr = Usr();
    std::vector<int> bands;
    if (bo.ByClass("hitPer", bands)) boHitPer = ToFloats(bands);
    (void)bo.ByClass("maxRegenCnt", boMaxRegenCnt);
    if (bo.Checked("gen_boLow", boSelCntRef)) boGenSel.clear();
    if (bo.Checked("gen_boBase", nBoSelCntRef) && Inside(nBoSelCntRef, stageClassLevel)) {
        const auto& row = nBoSelCntRef[static_cast<std::size_t>(stageClassLevel)];
        for (std::size_t t = 0; t < row.size(); ++t) {
            if (row[t] <= 0 || t >= genTable.size() || genTable_boRef.count(static_cast<int>(t))) continue;
            const int ti = static_cast<int>(t);
            genTable_boRef[ti] = GenTables::DeepCopy(genTable[t]);
            if (t < arrDivFirstbyBLev.size()) arrDivFirstbyBLev_boRef[ti] = GenTables::DeepCopy(arrDivFirstbyBLev[t]);
            if (t < arrSymbolListFirstbyBLev.size())
                arrSymbolListFirstbyBLev_boRef[ti] = GenTables::DeepCopy(arrSymbolListFirstbyBLev[t]);
        }
    }
    (void)bo.Checked("boMaxCoin", gData->boMaxCoin);
    if (bo.Checked("boMulti", boMultiTbl) && usr.uExt.boCnt > 0 && Inside(boMultiTbl, stageClassLevel)) {
        const auto& row = boMultiTbl[static_cast<std::size_t>(stageClassLevel)];
        if (Inside(row, gData->betLevel)) boMulti = row[static_cast<std::size_t>(gData->betLevel)];
    }
    (void)bo.ByClass("gen_boWild", boWild);
    (void)bo.ByClass("gen_boWildDiv", boWildDiv);
    (void)bo.Checked("boWildMax", boWildMax);
    if (bo.ByClass("minBoCnt", minBoCnt)) {
        const int left = usr.uExt.boCnt;
        if (left > 0 && Inside(minBoCnt, betLevel) && left < minBoCnt[static_cast<std::size_t>(betLevel)]) {
            const auto& useBoCnt = gData->boost.useBoCnt;
            const int levels = Inside(useBoCnt, stageClassLevel)
                                   ? static_cast<int>(useBoCnt[static_cast<std::size_t>(stageClassLevel)].size())
                                   : 0;
            for (int n = levels - 1; n >= 0; --n)
                if (Inside(minBoCnt, n) && minBoCnt[static_cast<std::size_t>(n)] <= left) {
                    FitBetLevel(n);
                    break;
                }
        }
        const bool freeSpins = Lib::UtilEnum::HasState(enumStageState, EnumStageSceneState::Es_FS) && currentLevel &&
                               currentLevel->fs.has_value();
        if (freeSpins) enumGen = left > 0 ? EnumGenState::Es_BoFS : EnumGenState::Es_FS;
        else enumGen = left > 0 ? EnumGenState::Es_BoNS : EnumGenState::Es_NS;
    }
    (void)bo.ByClass("minBoPer", minBoPer);
    (void)bo.ByClass("boSpPoint", boSpPoint);
    SetupBoost();
}

void StageSceneData::ParseBaseHit(const Json& gnsJson) {
    const Section gns(gnsJson, "sData.gns_forceBaseHit", stageClassLevel);
    if (gns.Checked("conf", baseHits)) SetCancelHit();
    (void)gns.Checked("exLev", baseHitExLev);
    (void)gns.Checked("exLevConf", baseHitEx);
    if (gns.CheckedWarnAbsent("cancelGenTable", cancelGenTable)) BuildCancelBag();
}

void StageSceneData::BuildCancelBag() {
    const std::size_t reels = jsonRule_Engine.rule.ns.reel.slotCnt.size();
    arrDivCancelHit.assign(reels, 0);
    arrCancelSymbolListFirst.assign(reels, {});
    for (std::size_t r = 0; r < reels && r < cancelGenTable.size(); ++r) {
        arrDivCancelHit[r] = GenTables::Total(cancelGenTable[r]);
        arrCancelSymbolListFirst[r] = GenTables::Expand(cancelGenTable[r]);
    }
}

std::optional<StageParseError> StageSceneData::ParseTuningTexts(const Json& sData) {
    const Json* plot = Find(sData, "plot");
    const bool plotUsed = plot && !plot->is_null();
    if (plotUsed) {
        plotExternalString = Lib::JsonFields::Text(*plot);
        if (const Json* fervo = Find(sData, "plotFervo"); fervo && fervo->is_object() && !fervo->empty())
            plotFervoExternalString = Lib::JsonFields::Text(*fervo);
    }
    const Json* bonusJson = Find(sData, "bonus");
    if (!bonusJson || !bonusJson->is_object() || bonusJson->empty()) return std::nullopt;
    bonusExternalString = Lib::JsonFields::Text(*bonusJson);
    const Section bonusPart(*bonusJson, "sData.bonus", stageClassLevel);
    if (!bonusPart.Value("stackRate", stackRate)) {
        const std::string message = "stage info: sData.bonus.stackRate is missing";
        ReportFatal(message);
        return StageParseError{message};
    }
    (void)bonusPart.Checked("minReward", _minReward);
    (void)bonusPart.Checked("payRate", payRate);
    std::vector<std::int64_t> first;
    if (bonusPart.Checked("tbmFirst", first)) {
        (void)ClassInfo(); // the entered room class always has its part
        for (std::size_t i = 0; i < first.size() && i < userStage->rClass.size(); ++i) {
            auto& part = userStage->rClass[i];
            if (!part) part.emplace(); // a part not made yet has its pools unset
            if (part->sInfo.tbm == Lib::StageInfo::kUnsetPool) part->sInfo.tbm = first[i];
        }
    }
    Lib::StageInfo& info = ClassInfo();
    std::vector<std::int64_t> first2;
    if (bonusPart.Checked("tbm2First", first2)) {
        if (info.tbm2 == Lib::StageInfo::kUnsetPool && Inside(first2, stageClassLevel))
            info.tbm2 = first2[static_cast<std::size_t>(stageClassLevel)];
    } else if (info.tbm2 == Lib::StageInfo::kUnsetPool) {
        info.tbm2 = 0;
    }
    if (sdataVer == 0) (void)bonusPart.ByClass("htbm", htbm);
    std::vector<float> per;
    if (bonusPart.Checked("tbmPer", per) && !per.empty()) {
        float sum = 0;
        for (float p : per) sum += p;
        tbmPer = UtilMath::Divide(per[0], sum, 0.0f);
    }
    float initPer = 0;
    if (bonusPart.ByClass("tbmInitPer", initPer)) tbmInitPer = initPer / 100.0f;
    return std::nullopt;
}

} // namespace Tarvo::StageScene_v2
