#pragma once
// The stage info document of both engines: its math model ("sData") parsed into the hub and its common
// stage record ("sInfo"). One reader serves both: each engine names, in a small names type, the hub
// fields it keeps under names of its own and the keys only it reads (`StageInfoKeys`); the rest it
// reads alike. A model that cannot work (reels without cells, weights that cannot be drawn, a missing
// table, pays a win cannot hold) is refused by the same checks for both: the parse stops with an error,
// the stage start-up goes no further, and the player is taken back to the lobby with the stage marked
// under maintenance for the day.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/UtilEnum.h"
#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "core/json/JsonFloat.h"
#include "core/settings/BoostSetting.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "game_server/dispatcher/ILocalHandler10000.h"
#include "stage_kernel/GenTables.h"
#include "stage_kernel/info/ModelCheck.h"
#include "stage_kernel/info/StageInfoSection.h"

namespace Tarvo::StageKernel {

// The keys (and the steps on them) that only one engine's stage info carries.
struct StageInfoKeys {
    // "ns" and "ns2": "hitFlag", "symbolHitLow" and "symbolHitCnt"; "ns2": "gen_cancel".
    bool hitFlagRows = false;
    // "bo": "boForcePer" and "boForceSymbol".
    bool boForceRows = false;
    // "bo": the boost-point thresholds are laid out again before the boost step.
    bool boPointsAgain = false;
    // "gns_forceBaseHit": the cancel-hit setting is taken whenever the block is there, not only with "conf".
    bool cancelHitOnBlock = false;
    // "ns": "hitBase".
    bool nsHitBase = false;
    // "fs": "select", the free-spin choice's multipliers and counts.
    bool fsSelect = false;
    // "bonus": "tbm2First" and "tbmPer", the second pool and the split between the two.
    bool secondPool = false;
    // "bonus": "tbmInitPer" shrinks a negative pool once, here; otherwise it is kept for the pay rules.
    bool initPerShrinksPool = false;
    // "bo": with "minBoCnt" the bet is taken afresh from the bet table even when the level stays.
    bool minBoCntSetsBet = false;
};

template <class Names>
class StageInfoReader {
public:
    using Hub = typename Names::Hub;
    using Json = nlohmann::ordered_json;
    using Section = StageInfoRead::Section;

    explicit StageInfoReader(Hub& hub) : h_(hub) {}

    // Applies a parsed stage info document; the error when its model cannot work.
    std::optional<StageParseError> SetExternal(const Json& root) {
        if (const Json* sData = StageInfoRead::Find(root, "sData"); sData && sData->is_object()) {
            if (auto failed = ParseTuning(*sData)) return failed;
        }
        if (const Json* sInfo = StageInfoRead::Find(root, "sInfo")) {
            auto info = Lib::JsonFields::FromJson<Lib::StageInfoComm>(*sInfo, "sInfo", Lib::kRecordJson);
            if (info && h_.userStage) h_.userStage->comm.sInfo = *info;
        }
        return std::nullopt;
    }

    // The text of a stage info that is not JSON stops the start-up as a bad model does.
    static StageParseError NotJson(const std::string& why) {
        const std::string message = "stage info is not JSON: " + why;
        return Fatal(message, true);
    }

    // The bet level the player's boost spins allow, with its bet.
    void FitBetLevel(int level) {
        h_.betLevel = level;
        h_.gData->betLevel = level;
        auto& last = h_.gData->usr.uLoc.lastBClass;
        if (!last) last.emplace();
        const auto rc = static_cast<std::size_t>(std::max(h_.stageClassLevel, 0));
        if (last->size() <= rc) last->resize(rc + 1, 0);
        (*last)[rc] = level;
        if (Inside(h_.gData->bettingTable, level)) {
            h_.betMoney = h_.gData->bettingTable[static_cast<std::size_t>(level)];
            h_.gData->betMoney = h_.betMoney;
        }
    }

    // The rules' reels (the stage bundle's part of the model).
    [[nodiscard]] std::optional<StageParseError> CheckRules() const {
        const auto& rule = h_.jsonRule_Engine.rule;
        std::optional<std::string> bad = ModelCheck::Reels(rule.ns.reel, "rules: rule.ns.reel");
        if (!bad) bad = ModelCheck::Reels(rule.fs.reel, "rules: rule.fs.reel");
        if (!bad) return std::nullopt;
        return Fatal(*bad, false);
    }

    // The pays as the stage info left them, at the largest bet the stage offers.
    [[nodiscard]] std::optional<StageParseError> CheckPays() const {
        double largestBet = h_.betMoney;
        if (h_.gData)
            for (float bet : h_.gData->bettingTable) largestBet = std::max<double>(largestBet, bet);
        std::optional<std::string> bad = ModelCheck::Pays(h_.jsonRule_Pay.payNS, largestBet, "payNS");
        if (!bad && h_.jsonRule_Pay.payFS) bad = ModelCheck::Pays(*h_.jsonRule_Pay.payFS, largestBet, "payFS");
        if (!bad) return std::nullopt;
        return Fatal(*bad, false);
    }

    // The "base" block of the model: the free-spin counts, the reels' speeds and cells, the line experience.
    void ParseBase(const Section& base) {
        std::vector<int> fsCount;
        if (base.Checked("fsCount", fsCount)) {
            h_.jsonRule_Pay.payNS.scatter.pay = fsCount;
            h_.jsonRule_Pay.PayFS().scatter.pay = fsCount;
        }
        if (base.Has("reel")) {
            const Section reel = base.Child("reel");
            auto& rule = h_.jsonRule_Engine.rule;
            int speed = 0;
            if (reel.Value("normalSpeed", speed)) rule.ns.reel.normalSpeed = rule.fs.reel.normalSpeed = speed;
            if (reel.Value("fastSpeed", speed)) rule.ns.reel.fastSpeed = rule.fs.reel.fastSpeed = speed;
            std::vector<int> slotCnt;
            if (reel.Checked("slotCnt", slotCnt)) rule.ns.reel.slotCnt = rule.fs.reel.slotCnt = slotCnt;
            int flag = 0;
            if (reel.Value("fastSymbolOff", flag) && flag != 0) Names::FastSpin(h_) = false;
            (void)reel.Value("fastInterval", Names::FastInterval(h_));
        }
        if (base.Value("lineExp", h_.lineExp) && h_.localHandler10000) h_.localHandler10000->SetExpRate();
    }

    // The cancel-hit block ("gns_forceBaseHit").
    void ParseBaseHit(const Json& gnsJson) {
        const Section gns(gnsJson, "sData.gns_forceBaseHit", h_.stageClassLevel);
        const bool conf = gns.Checked("conf", h_.baseHits);
        if (conf || Names::kKeys.cancelHitOnBlock) h_.SetCancelHit();
        (void)gns.Checked("exLev", h_.baseHitExLev);
        (void)gns.Checked("exLevConf", h_.baseHitEx);
        if (gns.CheckedWarnAbsent("cancelGenTable", h_.cancelGenTable)) BuildCancelBag();
    }

    // The bag the cancelled hits draw from, one per reel of the cancel table.
    void BuildCancelBag() {
        const std::size_t reels = h_.jsonRule_Engine.rule.ns.reel.slotCnt.size();
        h_.arrDivCancelHit.assign(reels, 0);
        h_.arrCancelSymbolListFirst.assign(reels, {});
        for (std::size_t r = 0; r < reels && r < h_.cancelGenTable.size(); ++r) {
            h_.arrDivCancelHit[r] = GenTables::Total(h_.cancelGenTable[r]);
            h_.arrCancelSymbolListFirst[r] = GenTables::Expand(h_.cancelGenTable[r]);
        }
    }

private:
    template <class T>
    static bool Inside(const std::vector<T>& list, int i) {
        return StageInfoRead::Inside(list, i);
    }

    // Raised so the error reaches the engine-error path: reported, the stage under maintenance for the day;
    // with `popup` also sent as an error report with the back-to-lobby popup.
    static StageParseError Fatal(const std::string& message, bool popup) {
        if (popup) {
            Lib::GlobalData::SendError(message);
            Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_ErrorLobby);
        }
        engine::Log::Error(message);
        return StageParseError{message};
    }

    Lib::User& Usr() const { return h_.gData->usr; }

    std::optional<StageParseError> ParseTuning(const Json& sDataJson) {
        const Section sData(sDataJson, "sData", h_.stageClassLevel);
        Lib::User& usr = Usr();

        // 1. base
        if (sData.Has("base")) ParseBase(sData.Child("base"));
        if (Names::FastSpin(h_)) h_.opState |= decltype(h_.opState)::Eo_FastSpin;

        // 2. payTable: entry j of symbol i's row pays j + 3 symbols in a line.
        std::vector<std::vector<int>> payTable;
        if (sData.Checked("payTable", payTable)) {
            auto& symbols = h_.jsonRule_Pay.payNS.symbol;
            if (symbols.size() < payTable.size()) symbols.resize(payTable.size());
            for (std::size_t i = 0; i < payTable.size(); ++i)
                for (std::size_t j = 0; j < payTable[i].size(); ++j)
                    symbols[i].SetItem(static_cast<std::int32_t>(j + 3), payTable[i][j]);
            if (h_.jsonRule_Pay.payFS) h_.jsonRule_Pay.payFS->symbol = symbols;
        }

        // 3. gen_all: checked before its bags are built, since a bag holds a reel's whole weight. A table
        // that fails the wrapper check leaves the tables the stage had.
        if (sData.Has("gen_all")) {
            std::vector<std::vector<std::vector<int>>> tables;
            if (sData.Checked("gen_all", tables)) {
                auto refs = GenTables::FromNested(tables);
                const int reels = static_cast<int>(h_.jsonRule_Engine.rule.ns.reel.stripSlotCnt.size());
                if (auto bad = ModelCheck::Tables(refs, reels, "stage info: sData.gen_all")) return Fatal(*bad, false);
                h_.RebuildNsTables(refs);
            } else {
                h_.RebuildNsTables(h_.genTable);
            }
        }

        // 4. ns2, or ns when there is no ns2
        const bool isNs2 = sData.Has("ns2");
        if (isNs2 || sData.Has("ns")) {
            if (auto failed = ParseNs(sData.Child(isNs2 ? "ns2" : "ns").obj(), isNs2)) return failed;
            for (const auto& label : h_.nsVerText)
                if (engine::Text* t = label.get()) t->SetText(isNs2 ? "ns2" : "ns");
        }

        // 5. fs
        if (sData.Has("fs"))
            if (auto bad = ParseFs(sData.Child("fs").obj())) return Fatal(*bad, false);

        // 6. bo
        if (sData.Has("bo")) ParseBo(sData.Child("bo").obj());

        // The tables each mode draws from: none missing, none that cannot be drawn.
        if (auto bad = CheckTables()) return Fatal(*bad, false);

        // 7. the first gaps of the forced wins and free spins
        const int L = h_.LevelRow();
        if (!Inside(h_.forceHit, L))
            return Fatal("stage info: forceHit has no entry for level row " + std::to_string(L), false);
        h_.maxSerialNoHit = h_.forceHit[static_cast<std::size_t>(L)];
        if (sData.Has("fs") || !h_.forceFs.empty()) {
            if (!Inside(h_.forceFs, L))
                return Fatal("stage info: forceFs has no entry for level row " + std::to_string(L), false);
            if (!Inside(h_.forceFsRange, L))
                return Fatal("stage info: forceFsRange has no entry for level row " + std::to_string(L), false);
            h_.maxSerialNoFS = h_.forceFs[static_cast<std::size_t>(L)];
        } else {
            // A stage without a free-spin model has no free-spin gap to set.
            engine::Log::Warning("stage info: no free-spin model, the forced free-spin gap stays " +
                                 std::to_string(h_.maxSerialNoFS));
        }

        // 8. gns_forceBaseHit
        if (sData.Has("gns_forceBaseHit")) ParseBaseHit(sData.Child("gns_forceBaseHit").obj());

        // 9. the room class's per-table analytics counters
        auto& levGen = Names::LevGen(h_);
        if (levGen.empty()) return Fatal("stage info: gen_lev is missing", false);
        if (!h_.uLocClass) {
            auto& classes = h_.userStage->sLocClass;
            if (!classes) classes.emplace();
            const auto rc = static_cast<std::size_t>(std::max(h_.stageClassLevel, 0));
            if (classes->size() <= rc) classes->resize(rc + 1);
            if (!(*classes)[rc]) (*classes)[rc].emplace();
            h_.uLocClass = &*(*classes)[rc];
        }
        const std::size_t tableCount = levGen[0].size();
        auto& analytics = h_.uLocClass->analyticsData;
        for (auto* counts : {&analytics.gCnt, &analytics.gOut, &analytics.gPay})
            if (!*counts || (*counts)->size() < tableCount) *counts = std::vector<int>(tableCount, 0);

        // 10. the first tables
        if (!Inside(levGen, L)) return Fatal("stage info: gen_lev has no level row " + std::to_string(L), false);
        using Gen = decltype(h_.enumGen);
        const Gen saved = h_.enumGen;
        h_.enumGen = Gen::Es_NS;
        h_.ChangeLevGen(levGen[static_cast<std::size_t>(L)], Names::LevGenIdx(h_));
        h_.enumGen = saved;
        if (isNs2) h_.SetBoost();
        else (void)h_.SetBoostLev();
        const int row = h_.LevelRow();
        if (Lib::UtilEnum::HasState(h_.stageState, decltype(h_.stageState)::Es_FS)) {
            h_.enumGen = usr.uExt.boCnt > 0 ? Gen::Es_BoFS : Gen::Es_FS;
        } else if (h_.enumGen == Gen::Es_NS) {
            if (Inside(levGen, row)) h_.ChangeLevGen(levGen[static_cast<std::size_t>(row)], Names::LevGenIdx(h_));
        } else if (h_.enumGen == Gen::Es_BoNS) {
            h_.SelectBoostGenTable();
        }
        if (h_.enumGen == Gen::Es_FS || h_.enumGen == Gen::Es_BoFS)
            h_.ChangeLevGen(Names::FsLevGen(h_), Names::FsLevGenIdx(h_));

        // 11. the tuning texts of the plot and bonus features
        if (auto failed = ParseTuningTexts(sDataJson)) return failed;

        // 12.
        Lib::EventBag::Invoke(Lib::EnumEvent::EvPl_ExternalData);
        Lib::EventBag::Invoke(Lib::EnumEvent::Ev_ExternalBonus);
        return std::nullopt;
    }

    [[nodiscard]] std::optional<std::string> CheckTables() const {
        const auto& rule = h_.jsonRule_Engine.rule;
        const int nsReels = static_cast<int>(rule.ns.reel.stripSlotCnt.size());
        const int fsReels = static_cast<int>(rule.fs.reel.stripSlotCnt.size());
        if (h_.genTable.empty()) return "stage info: sData.gen_all has no generation table; normal spins draw from it";
        if (auto bad = ModelCheck::Tables(h_.genTable, nsReels, "stage info: sData.gen_all")) return bad;
        if (h_.jsonRule_Symbol.scatterId >= 0 && h_.genTableFS.empty())
            return "stage info: sData.fs.gen_fs has no free-spin table; the stage's scatters start free spins";
        if (auto bad = ModelCheck::Tables(Names::FsTablesToCheck(h_), fsReels, "stage info: sData.fs.gen_fs"))
            return bad;
        return std::nullopt;
    }

    // The rows of the hit-flag steering that only some engines read.
    void ReadHitFlagRows(const Section& ns) {
        if constexpr (Names::kKeys.hitFlagRows) {
            (void)ns.Checked("hitFlag", h_.hitBase);
            (void)ns.Checked("symbolHitLow", h_.symbolHitLow);
            if (ns.Checked("symbolHitCnt", h_.symbolHitCntRef)) h_.symbolHitCnt = h_.symbolHitCntRef;
        }
    }

    std::optional<StageParseError> ParseNs(const Json& nsJson, bool isNs2) {
        const Section ns(nsJson, isNs2 ? "sData.ns2" : "sData.ns", h_.stageClassLevel);
        Lib::User& usr = Usr();
        // Where two keys are named, the later name wins when both are there.
        auto either = [&](const char* first, const char* second, auto&& read) {
            const bool a = read(first);
            const bool b = read(second);
            return a || b;
        };
        auto readBase = [&]() -> bool {
            std::vector<std::vector<int>> base;
            if (!ns.Checked("gen_base", base)) return false;
            h_.nsHitBaseNor = StageInfoRead::RowRefs(base);
            if (h_.nsHitBaseCntNor.size() != base.size()) {
                h_.nsHitBaseCntNor.clear();
                for (const auto& r : base) h_.nsHitBaseCntNor.push_back(std::make_shared<IntRow>(r.size(), 0));
            }
            return true;
        };

        (void)ns.Checked("gen_lev", Names::LevGen(h_));

        if (!isNs2) {
            bool haveLookup = false;
            std::vector<int> lookup;
            if (ns.ByClass("gen_levLookup", lookup)) {
                haveLookup = true;
                h_.genLookUp = lookup;
                const int n = static_cast<int>(h_.genLookUp.size());
                h_.gData->boost.totalLevExt = n;
                LayBoostPoints();
                h_.lookupIdx = h_.SetLookUp();
            }
            std::vector<int> baseRows;
            if (ns.ByClass("gen_baseLookup", baseRows)) {
                if (!haveLookup) return Fatal("stage info: sData.ns.gen_baseLookup needs gen_levLookup", false);
                h_.baseLookup = baseRows;
                if (h_.baseLookup.size() != h_.genLookUp.size())
                    return Fatal(Lib::TextFormat::Format("lookup table length not match, base {0}, gen {1}",
                                                         static_cast<int>(h_.baseLookup.size()),
                                                         static_cast<int>(h_.genLookUp.size())),
                                 true);
            }
            if (ns.Has("gen_base")) {
                if (!haveLookup) return Fatal("stage info: sData.ns.gen_base needs gen_levLookup", false);
                if (readBase()) {
                    const auto& bl = h_.baseLookup;
                    const int largest = bl.empty() ? 0 : *std::max_element(bl.begin(), bl.end());
                    const int rows = static_cast<int>(h_.nsHitBaseNor.size());
                    if (largest >= rows || !Inside(bl, h_.lookupIdx))
                        return Fatal(Lib::TextFormat::Format("gen_base table length not match, base {0}, gen {1}", rows,
                                                             largest),
                                     true);
                    const int baseRow = bl[static_cast<std::size_t>(h_.lookupIdx)];
                    Names::HitBaseRow(h_) = h_.nsHitBaseNor[static_cast<std::size_t>(std::max(baseRow, 0))];
                    h_.nsHitBaseCnt = h_.nsHitBaseCntNor[static_cast<std::size_t>(std::max(baseRow, 0))];
                }
            }
            (void)ns.ByClass("tbmLookup", h_.tbmLookup);
            std::vector<int> bands;
            if (ns.ByClass("hitPer", bands)) h_.hitPer = StageInfoRead::ToFloats(bands);
            (void)ns.ByClassWarnAbsent("maxRegenCnt", h_.maxRegenCnt);
            if constexpr (Names::kKeys.nsHitBase) {
                int flag = 0;
                if (ns.Value("hitBase", flag)) h_.isBaseHit = flag == 1;
            }
            ReadHitFlagRows(ns);
            (void)ns.Checked("forceHit", h_.forceHit);
            (void)ns.Checked("forceHitRange", h_.forceHitRange);
            (void)ns.Checked("forceHitSymbols", h_.forceHitSymbols);
            return std::nullopt;
        }

        int flag = 0;
        if (ns.ByClass("THDropUp", flag)) h_.thDropUp = flag == 1;
        if (ns.ByClass("THDropDown", flag)) h_.thDropDown = flag == 1;
        if (either("htbm_step1", "htbm_step1_r", [&](const char* k) { return ns.ByClass(k, h_.htbmtable); }))
            h_.sdataVer |= 1;
        (void)either("htbm_step2", "htbm_step2_r", [&](const char* k) { return ns.ByClass(k, h_.gen_canceltable); });
        (void)either("htbm_step3_base", "htbm_step3_base_r",
                     [&](const char* k) { return ns.ByClass(k, h_.tbmhtmRate_base); });
        (void)either("htbm_step3_cancel", "htbm_step3_cancel_r",
                     [&](const char* k) { return ns.ByClass(k, h_.tbmhtmRate_cancel); });
        (void)either("zeroCancel", "maxpay_genlev0_r", [&](const char* k) {
            int percent = 0;
            if (!ns.ByClass(k, percent)) return false;
            h_.zeroCancelPer = static_cast<float>(percent) / 100.0f;
            return true;
        });
        (void)either("downSpCnt", "genlev_down_spCnt", [&](const char* k) { return ns.Value(k, h_.downSpCnt); });
        (void)either("bagSize", "genlev_bagsize_r", [&](const char* k) { return ns.ByClass(k, h_.bagSize); });
        (void)ns.Checked("forceUmb", h_.forceUmbRef);
        (void)ns.ByClass("hbmRate", h_.hbmRate);
        (void)ns.ByClass("tbmRate", h_.tbmRate);
        auto present = [&](const char* first, const char* second, std::optional<std::vector<int>>& out) {
            (void)either(first, second, [&](const char* k) {
                std::vector<int> v;
                if (!ns.Present(k, v)) return false;
                out = std::move(v);
                return true;
            });
        };
        present("levFirst", "genlev_step1_first", h_.levFirst);
        present("levUp", "genlev_step1_up", h_.levUp);
        present("levDown", "genlev_step1_down", h_.levDown);
        (void)either("selFirst", "genlev_step2_first", [&](const char* k) { return ns.Present(k, h_.selFirstOrg); });
        (void)either("selUp", "genlev_step2_up", [&](const char* k) { return ns.Present(k, h_.selUpOrg); });
        (void)either("selDown", "genlev_step2_down", [&](const char* k) { return ns.Present(k, h_.selDownOrg); });
        (void)either("sameLevFirst", "genlev_step3_first",
                     [&](const char* k) { return ns.Checked(k, h_.sameLevFirst); });
        (void)either("sameLevUp", "genlev_step3_up", [&](const char* k) { return ns.Checked(k, h_.sameLevUp); });
        (void)either("sameLevDown", "genlev_step3_down", [&](const char* k) { return ns.Checked(k, h_.sameLevDown); });
        (void)either("noLevSelStop", "genlev_step4", [&](const char* k) { return ns.Checked(k, h_.noLevSelStop); });
        std::vector<int> bands;
        if (ns.ByClass("hitPer", bands)) h_.hitPer = StageInfoRead::ToFloats(bands);
        if (either("hitperFUD", "hitper_FUD_r", [&](const char* k) { return ns.ByClass(k, h_.hitperFUD); }) &&
            Inside(h_.hitperFUD, h_.firstUpDown))
            h_.hitPer = h_.hitperFUD[static_cast<std::size_t>(h_.firstUpDown)];
        (void)ns.ByClass("maxRegenCnt", h_.maxRegenCnt);
        (void)ns.ByClassWarnAbsent("hitPer_regenCnt_r", h_.maxRegenCnt);

        h_.SetBoUnit();
        h_.SetBoost();

        if (readBase()) {
            const int b = h_.boostIdx;
            Names::HitBaseRow(h_) = Inside(h_.nsHitBaseNor, b) ? h_.nsHitBaseNor[static_cast<std::size_t>(b)] : nullptr;
            h_.nsHitBaseCnt = Inside(h_.nsHitBaseCntNor, b) ? h_.nsHitBaseCntNor[static_cast<std::size_t>(b)] : nullptr;
        }
        if constexpr (Names::kKeys.hitFlagRows) (void)ns.Checked("gen_cancel", h_.gen_cancel);
        (void)either("tbmLookup", "stackRate_rg", [&](const char* k) { return ns.ByClass(k, h_.tbmLookup); });
        if (ns.Value("hitBase", flag)) h_.isBaseHit = flag == 1;
        ReadHitFlagRows(ns);
        (void)either("forceHit", "forceHit_g", [&](const char* k) { return ns.Checked(k, h_.forceHit); });
        (void)either("forceHitRange", "forceHitRange_g",
                     [&](const char* k) { return ns.Checked(k, h_.forceHitRange); });
        (void)ns.Checked("forceHitSymbols", h_.forceHitSymbols);
        (void)usr;
        return std::nullopt;
    }

    // The boost-point thresholds, one per lookup position in descending order; the last is 0.
    void LayBoostPoints() {
        Lib::User& usr = Usr();
        const int n = h_.gData->boost.totalLevExt;
        usr.uExt.boLevGap = Lib::UtilMath::Divide(usr.uLoc.boMaxPoint, n, 0);
        auto& points = h_.gData->boostPoint;
        const auto size = static_cast<std::size_t>(std::max(n, 0));
        if (points.size() != size) points.assign(size, 0);
        for (int i = 0; i < n; ++i) points[static_cast<std::size_t>(n - 1 - i)] = i * usr.uExt.boLevGap;
    }

    std::optional<std::string> ParseFs(const Json& fsJson) {
        const Section fs(fsJson, "sData.fs", h_.stageClassLevel);
        std::vector<std::vector<std::vector<int>>> tables;
        if (fs.Checked("gen_fs", tables)) {
            auto refs = GenTables::FromNested(tables);
            const int reels = static_cast<int>(h_.jsonRule_Engine.rule.fs.reel.stripSlotCnt.size());
            if (auto bad = ModelCheck::Tables(refs, reels, "stage info: sData.fs.gen_fs")) return bad;
            h_.RebuildFsTables(refs);
        }
        (void)fs.Checked("forceFs", h_.forceFs);
        (void)fs.Checked("forceFsRange", h_.forceFsRange);
        (void)fs.Checked("maxFsPer", h_.maxFSPer);
        if (fs.Checked("forceFs2HitPer", h_.forceFs2HitPer))
            h_.forceFs2Max = static_cast<int>(h_.forceFs2HitPer.size());
        (void)fs.Value("forceFs2HitPerRange", h_.forceFs2HitPerRange);
        std::vector<int> bands;
        if (fs.ByClass("hitPer", bands)) h_.fsHitPer = StageInfoRead::ToFloats(bands);
        (void)fs.ByClass("maxRegenCnt", h_.fsMaxRegenCnt);
        (void)fs.Checked("gen_fsLev", Names::FsLevGen(h_));
        if constexpr (Names::kKeys.fsSelect) ReadFsSelect(fs);
        return std::nullopt;
    }

    void ReadFsSelect(const Section& fs) {
        std::vector<std::vector<float>> select;
        if (!fs.Checked("select", select)) return;
        auto& options = h_.optFsSelect;
        if (select.size() != options.size()) {
            Lib::GlobalData::SendError(Lib::TextFormat::Format("select count not match, local {0}, server {1}",
                                                               static_cast<int>(options.size()),
                                                               static_cast<int>(select.size())));
            return;
        }
        for (std::size_t i = 0; i < select.size(); ++i) {
            if (select[i].size() < 2) {
                engine::Log::Warning("sData.fs.select[" + std::to_string(i) + "]: expected a multiplier and a count");
                continue;
            }
            options[i].var = select[i][0];
            options[i].fsCnt = Lib::UtilNumber::TruncToInt(select[i][1]);
            if (i < h_.fsSelectCnt.size())
                if (engine::Text* t = h_.fsSelectCnt[i].get()) t->SetText(std::to_string(options[i].fsCnt) + "s");
            if (i < h_.fsSelectMulti.size())
                if (engine::Text* t = h_.fsSelectMulti[i].get()) t->SetText("x" + Lib::FloatText(options[i].var));
        }
    }

    void ParseBo(const Json& boJson) {
        const Section bo(boJson, "sData.bo", h_.stageClassLevel);
        Lib::User& usr = Usr();
        const int rc = h_.stageClassLevel;
        std::vector<int> bands;
        if (bo.ByClass("hitPer", bands)) h_.boHitPer = StageInfoRead::ToFloats(bands);
        (void)bo.ByClass("maxRegenCnt", h_.boMaxRegenCnt);
        if (bo.Checked("gen_boLow", h_.boSelCntRef)) h_.boGenSel.clear();
        if (bo.Checked("gen_boBase", h_.nBoSelCntRef) && Inside(h_.nBoSelCntRef, rc)) {
            const auto& row = h_.nBoSelCntRef[static_cast<std::size_t>(rc)];
            for (std::size_t t = 0; t < row.size(); ++t) {
                if (row[t] <= 0 || t >= h_.genTable.size() || h_.genTable_boRef.count(static_cast<int>(t))) continue;
                const int ti = static_cast<int>(t);
                h_.genTable_boRef[ti] = GenTables::DeepCopy(h_.genTable[t]);
                if (t < h_.arrDivFirstbyBLev.size())
                    h_.arrDivFirstbyBLev_boRef[ti] = GenTables::DeepCopy(h_.arrDivFirstbyBLev[t]);
                if (t < h_.arrSymbolListFirstbyBLev.size())
                    h_.arrSymbolListFirstbyBLev_boRef[ti] = GenTables::DeepCopy(h_.arrSymbolListFirstbyBLev[t]);
            }
        }
        (void)bo.Checked("boMaxCoin", h_.gData->boMaxCoin);
        if (bo.Checked("boMulti", h_.boMultiTbl) && usr.uExt.boCnt > 0 && Inside(h_.boMultiTbl, rc)) {
            const auto& row = h_.boMultiTbl[static_cast<std::size_t>(rc)];
            if (Inside(row, h_.gData->betLevel)) h_.boMulti = row[static_cast<std::size_t>(h_.gData->betLevel)];
        }
        if constexpr (Names::kKeys.boForceRows) {
            (void)bo.ByClass("boForcePer", h_.boForcePer);
            (void)bo.ByClass("boForceSymbol", h_.boForceSymbol);
        }
        (void)bo.ByClass("gen_boWild", h_.boWild);
        (void)bo.ByClass("gen_boWildDiv", h_.boWildDiv);
        (void)bo.Checked("boWildMax", h_.boWildMax);
        if (bo.ByClass("minBoCnt", h_.minBoCnt)) {
            const int left = usr.uExt.boCnt;
            const auto& minBo = h_.minBoCnt;
            int b = h_.betLevel;
            bool moved = false;
            if (left > 0 && Inside(minBo, b) && left < minBo[static_cast<std::size_t>(b)]) {
                const auto& useBoCnt = h_.gData->boost.useBoCnt;
                const int levels = Inside(useBoCnt, rc)
                                       ? static_cast<int>(useBoCnt[static_cast<std::size_t>(rc)].size())
                                       : 0;
                for (int n = levels - 1; n >= 0 && !moved; --n)
                    if (Inside(minBo, n) && minBo[static_cast<std::size_t>(n)] <= left) {
                        b = n;
                        moved = true;
                    }
            }
            if (moved || Names::kKeys.minBoCntSetsBet) FitBetLevel(b);
            using Gen = decltype(h_.enumGen);
            const bool freeSpins = Lib::UtilEnum::HasState(h_.stageState, decltype(h_.stageState)::Es_FS) &&
                                   h_.currentLevel && h_.currentLevel->fs.has_value();
            if (freeSpins) h_.enumGen = left > 0 ? Gen::Es_BoFS : Gen::Es_FS;
            else h_.enumGen = left > 0 ? Gen::Es_BoNS : Gen::Es_NS;
        }
        (void)bo.ByClass("minBoPer", h_.minBoPer);
        (void)bo.ByClass("boSpPoint", h_.boSpPoint);
        if constexpr (Names::kKeys.boPointsAgain) LayBoostPoints();
        h_.SetupBoost();
    }

    std::optional<StageParseError> ParseTuningTexts(const Json& sData) {
        const Json* plot = StageInfoRead::Find(sData, "plot");
        if (plot && !plot->is_null()) {
            h_.plotExternalString = Lib::JsonFields::Text(*plot);
            if (const Json* fervo = StageInfoRead::Find(sData, "plotFervo");
                fervo && fervo->is_object() && !fervo->empty())
                h_.plotFervoExternalString = Lib::JsonFields::Text(*fervo);
        }
        const Json* bonusJson = StageInfoRead::Find(sData, "bonus");
        if (!bonusJson || !bonusJson->is_object() || bonusJson->empty()) return std::nullopt;
        h_.bonusExternalString = Lib::JsonFields::Text(*bonusJson);
        const Section bonusPart(*bonusJson, "sData.bonus", h_.stageClassLevel);
        if (!bonusPart.Value("stackRate", h_.stackRate))
            return Fatal("stage info: sData.bonus.stackRate is missing", false);
        (void)bonusPart.Checked("minReward", h_._minReward);
        (void)bonusPart.Checked("payRate", h_.payRate);
        std::vector<std::int64_t> first;
        if (bonusPart.Checked("tbmFirst", first)) {
            (void)ClassInfo(); // the entered room class always has its part
            for (std::size_t i = 0; i < first.size() && i < h_.userStage->rClass.size(); ++i) {
                auto& part = h_.userStage->rClass[i];
                if (!part) part.emplace(); // a part not made yet has its pools unset
                if (part->sInfo.tbm == Lib::StageInfo::kUnsetPool) part->sInfo.tbm = first[i];
            }
        }
        Lib::StageInfo& info = ClassInfo();
        if constexpr (Names::kKeys.secondPool) {
            std::vector<std::int64_t> first2;
            if (bonusPart.Checked("tbm2First", first2)) {
                if (info.tbm2 == Lib::StageInfo::kUnsetPool && Inside(first2, h_.stageClassLevel))
                    info.tbm2 = first2[static_cast<std::size_t>(h_.stageClassLevel)];
            } else if (info.tbm2 == Lib::StageInfo::kUnsetPool) {
                info.tbm2 = 0;
            }
        }
        if (h_.sdataVer == 0) (void)bonusPart.ByClass("htbm", h_.htbm);
        if constexpr (Names::kKeys.secondPool) {
            std::vector<float> per;
            if (bonusPart.Checked("tbmPer", per) && !per.empty()) {
                float sum = 0;
                for (float p : per) sum += p;
                h_.tbmPer = Lib::UtilMath::Divide(per[0], sum, 0.0f);
            }
        }
        float initPer = 0;
        if (bonusPart.ByClass("tbmInitPer", initPer)) {
            if constexpr (Names::kKeys.initPerShrinksPool) {
                // A negative pool shrinks toward 0 by the share, worked out in single precision.
                if (info.tbm < 0 && info.tbm != Lib::StageInfo::kUnsetPool)
                    info.tbm -= Lib::UtilNumber::TruncToLong(initPer / 100.0f * static_cast<float>(info.tbm));
            } else {
                h_.tbmInitPer = initPer / 100.0f;
            }
        }
        return std::nullopt;
    }

    Lib::StageInfo& ClassInfo() const { return StageInfoRead::ClassPart(*h_.userStage, h_.stageClassLevel); }

    Hub& h_;
};

} // namespace Tarvo::StageKernel
