#include "tools/validate/ValidateStage.h"

#include <algorithm>
#include <chrono>

#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "engine/base/Log.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::Tool {

using Json = nlohmann::ordered_json;
using Lib::TextFormat;

namespace {

const Json* Member(const Json* obj, const char* key) {
    if (!obj || !obj->is_object()) return nullptr;
    auto it = obj->find(key);
    return it == obj->end() ? nullptr : &*it;
}

// The checks of one document, with its reference sizes.
class Checker {
public:
    Checker(const Json& sData, const StageFacts& facts) : s_(sData), f_(facts) {}

    bool Run() {
        Measure();
        Base();
        GenAll();
        Bo();
        PayTable();
        Ns();
        Fs();
        Bonus();
        return ok_;
    }

private:
    using Rows = std::vector<std::size_t>;

    void Fail(const std::string& warning) {
        engine::Log::Warning(warning);
        ok_ = false;
    }

    // The "a" array of a table that ValidArray accepts; null otherwise (absent tables are not handed to
    // ValidArray, so they add no warning).
    const Json* Table(const Json* parent, const char* key, const std::string& name, bool evenAbsent = false) {
        const Json* t = Member(parent, key);
        if (!t && !evenAbsent) return nullptr;
        if (!Lib::UtilJson::ValidArray(t, name)) return nullptr;
        const Json* a = Member(t, "a");
        return a && a->is_array() ? a : nullptr;
    }
    static std::int64_t Size(const Json& j) { return j.is_array() ? static_cast<std::int64_t>(j.size()) : 0; }
    static std::int64_t MaxValue(const Json& j) {
        std::int64_t best = 0;
        if (j.is_number()) return std::max<std::int64_t>(0, j.get<std::int64_t>());
        if (j.is_array())
            for (const Json& e : j) best = std::max(best, MaxValue(e));
        return best;
    }

    void Measure() {
        const Json* ns = Member(&s_, "ns");
        const Json* fs = Member(&s_, "fs");
        // Measured without warnings: the checks below hand each table to ValidArray themselves.
        const auto quiet = [](const Json* t) -> const Json* {
            if (!t || !(t->is_object() || t->is_array()) || t->empty()) return nullptr;
            const auto w = Lib::UtilJson::ReadArrayToken(*t);
            if (!w || !Lib::UtilJson::ValidCheck(w->a, w->v, 0)) return nullptr;
            return Member(t, "a");
        };
        if (const Json* a = quiet(Member(&s_, "gen_all"))) {
            T_ = Size(*a);
            S_ = T_ > 0 && Size((*a)[0]) > 0 ? Size((*a)[0][0]) : 0;
        }
        if (const Json* a = quiet(Member(ns, "gen_baseLookup"))) {
            L_ = Size(*a) > 0 ? Size((*a)[0]) : 0;
            Mb_ = MaxValue(*a);
        }
        if (const Json* a = quiet(Member(ns, "gen_levLookup"))) Ml_ = MaxValue(*a);
        if (const Json* a = quiet(Member(fs, "gen_fs"))) {
            F_ = Size(*a);
            Sf_ = F_ > 0 && Size((*a)[0]) > 0 ? Size((*a)[0][0]) : 0;
        }
        R_ = f_.reelCount;
        C_ = f_.roomClassCount;
        K_ = static_cast<std::int64_t>(f_.betRate.size());
        P_ = f_.boosterProducts;
    }

    void Base() {
        const Json* base = Member(&s_, "base");
        if (!base) return;
        if (const Json* fsCount = Table(base, "fsCount", "base.fsCount")) {
            const std::int64_t n = Size(*fsCount);
            if (f_.respinType && *f_.respinType == 1 && n < 4) Fail(TextFormat::Format("small fscount {0} < 4", n));
            const int t = f_.scatterPayType;
            if (f_.hasScatter && (t == 0 || t == 2 || t == 3) && n == 0) Fail("fscount 0");
        }
        if (const Json* slot = Table(Member(base, "reel"), "slotCnt", "base.reel.slotCnt")) {
            if (Size(*slot) != R_) Fail(TextFormat::Format("slotcnt not match {0} != {1}", Size(*slot), R_));
            for (std::size_t i = 0; i + 1 < slot->size(); ++i) {
                const std::int64_t a = Int((*slot)[i]), b = Int((*slot)[i + 1]);
                if (a >= b) Fail(TextFormat::Format("illegal slotcnt at {0}th : {1} >= {2}", i + 1, a, b));
            }
        }
        if (const Json* exp = Member(base, "lineExp"); exp && Int(*exp) < 1)
            Fail(TextFormat::Format("line exp fail {0}", Int(*exp)));
    }

    void GenAll() {
        const Json* all = Table(&s_, "gen_all", "gen_all");
        if (!all) return;
        for (std::size_t t = 0; t < all->size(); ++t) {
            const Json& table = (*all)[t];
            if (Size(table) != R_)
                Fail(TextFormat::Format("table {0} reel count not match. {1}:{2}", t, Size(table), R_));
            if (!table.is_array()) continue;
            for (std::size_t r = 0; r < table.size(); ++r)
                if (Size(table[r]) != S_)
                    Fail(TextFormat::Format("table [{0}][{1}] symbol count not match. {2}:{3}", t, r, Size(table[r]),
                                            S_));
        }
    }

    // Rows of a table: the count against `rows`, then each row against `cols(k)`.
    template <class RowRule>
    void RowsCheck(const Json* a, std::int64_t rows, const std::string& countWarning, RowRule rowRule) {
        if (!a) return;
        if (Size(*a) != rows) Fail(TextFormat::Format(countWarning, Size(*a), rows));
        for (std::size_t k = 0; k < a->size(); ++k) rowRule(k, (*a)[k]);
    }
    // Rows against the bet table's rows: rows past K are not compared.
    void BetRows(const Json* a, const std::string& countWarning, const std::string& rowWarning) {
        RowsCheck(a, K_, countWarning, [&](std::size_t k, const Json& row) {
            if (k >= f_.betRate.size()) return;
            const auto want = static_cast<std::int64_t>(f_.betRate[k].size());
            if (Size(row) != want) Fail(TextFormat::Format(rowWarning, k, Size(row), want));
        });
    }
    void FixedRows(const Json* a, std::int64_t rows, const std::string& countWarning, std::int64_t cols,
                   const std::string& rowWarning) {
        RowsCheck(a, rows, countWarning, [&](std::size_t k, const Json& row) {
            if (Size(row) != cols) Fail(TextFormat::Format(rowWarning, k, Size(row), cols));
        });
    }
    void CountOnly(const Json* a, std::int64_t rows, const std::string& warning) {
        if (a && Size(*a) != rows) Fail(TextFormat::Format(warning, Size(*a), rows));
    }

    void Bo() {
        const Json* bo = Member(&s_, "bo");
        if (!bo) return;
        FixedRows(Table(bo, "boMaxCoin", "bo.boMaxCoin"), 2, "bo max coin count not match {0}:{1}", P_,
                  "bo max coin {0} item count not match {1}:{2}");
        BetRows(Table(bo, "boMulti", "bo.boMulti"), "bo multi rclass count not match {0}:{1}",
                "bo multi rclass {0} bclass count not match {1}:{2}");
        BetRows(Table(bo, "boSpPoint", "bo.boSpPoint"), "bo sp point rclass count not match {0}:{1}",
                "bo sp point rclass {0} bclass count not match {1}:{2}");
        CountOnly(Table(bo, "boWildMax", "bo.boWildMax"), R_, "bo wild max count not match {0}:{1}");
        FixedRows(Table(bo, "gen_boBase", "bo.gen_boBase"), C_, "gen_boBase count not match {0}:{1}", T_,
                  "gen_boBase rclass {0} not match to gen table count {1}:{2}");
        FixedRows(Table(bo, "gen_boLow", "bo.gen_boLow"), C_, "gen_boLow count not match {0}:{1}", T_,
                  "gen_boLow rclass {0} not match to gen table count {1}:{2}");
        FixedRows(Table(bo, "gen_boWild", "bo.gen_boWild"), C_, "gen_boWild count not match {0}:{1}", R_,
                  "gen_boWild rclass {0} not match to reel count {1}:{2}");
        const Json* div = Table(bo, "gen_boWildDiv", "bo.gen_boWildDiv");
        FixedRows(div, C_, "gen_boWildDiv count not match {0}:{1}", R_,
                  "gen_boWildDiv rclass {0} not match to reel count {1}:{2}");
        if (div)
            for (std::size_t k = 0; k < div->size(); ++k) {
                if (!(*div)[k].is_array()) continue;
                for (std::size_t c = 0; c < (*div)[k].size(); ++c)
                    if (const std::int64_t v = Int((*div)[k][c]); v < 1)
                        Fail(TextFormat::Format("gen_boWildDiv [{0}][{1}] value error {2}", k, c, v));
            }
        CountOnly(Table(bo, "hitPer", "bo.hitPer"), C_, "hitPer count not match {0}:{1}");
        CountOnly(Table(bo, "maxRegenCnt", "bo.maxRegenCnt"), C_, "maxRegenCnt count not match {0}:{1}");
        BetRows(Table(bo, "minBoCnt", "bo.minBoCnt"), "minBoCnt rclass count not match {0}:{1}",
                "minBoCnt rclass {0} bclass count not match {1}:{2}");
        BetRows(Table(bo, "minBoPer", "bo.minBoPer"), "minBoPer rclass count not match {0}:{1}",
                "minBoPer rclass {0} bclass count not match {1}:{2}");
    }

    void PayTable() {
        const Json* pay = Table(&s_, "payTable", "payTable");
        if (!pay) return;
        for (std::size_t i = 0; i < pay->size(); ++i) {
            const int id = static_cast<int>(i);
            const bool free = id == f_.scatterId || id == f_.bonusId ||
                              std::find(f_.wildId.begin(), f_.wildId.end(), id) != f_.wildId.end();
            if (free) continue;
            const std::int64_t n = Size((*pay)[i]);
            if (n != R_ - 2) Fail(TextFormat::Format("paytable symbol {0} count not match {1}:{2}", i, n + 2, R_));
        }
    }

    void Ns() {
        const Json* ns = Member(&s_, "ns");
        if (!ns) return;
        const std::int64_t levels = T_ - 2;
        CountOnly(Table(ns, "forceHit", "ns.forceHit"), levels, "force hit count not match {0}:{1}");
        CountOnly(Table(ns, "forceHitRange", "ns.forceHitRange"), levels, "force hit range count not match {0}:{1}");
        const auto lookup = [&](const char* key, const std::string& name, const std::string& countWarning,
                                const std::string& rowWarning) {
            RowsCheck(Table(ns, key, name), K_, countWarning, [&](std::size_t, const Json& row) {
                if (Size(row) != L_) Fail(TextFormat::Format(rowWarning, Size(row), L_));
            });
        };
        const auto gen = [&](const char* key, const std::string& name, std::int64_t rows, const std::string& w) {
            RowsCheck(Table(ns, key, name), rows, w, [&](std::size_t, const Json& row) {
                if (Size(row) != levels) Fail(TextFormat::Format(w, Size(row), levels));
            });
        };
        lookup("gen_baseLookup", "ns.gen_baseLookup", "gen_baseLookup rclass count not match {0}:{1}",
               "gen_baseLookup lookup count not match {0}:{1}");
        gen("gen_base", "ns.gen_base", Mb_ + 1, "gen_base count not match {0}:{1}");
        lookup("gen_levLookup", "ns.gen_levLookup", "gen_levLookup rclass count not match {0}:{1}",
               "gen_levLookup lookup count not match {0}:{1}");
        gen("gen_lev", "ns.gen_lev", Ml_ + 1, "gen_lev count not match {0}:{1}");
        CountOnly(Table(ns, "hitPer", "ns.hitPer"), C_, "hitPer count not match {0}:{1}");
        // Handed over even when absent: its absence is worth the empty-table warning.
        CountOnly(Table(ns, "maxRegenCnt", "ns.maxRegenCnt", true), C_, "maxRegenCnt count not match {0}:{1}");
        FixedRows(Table(ns, "tbmLookup", "ns.tbmLookup"), C_, "tbmLookup count not match {0}:{1}", levels,
                  "tbmLookup[{0}] count not match {1}:{2}");
    }

    void Fs() {
        const Json* fs = Member(&s_, "fs");
        if (!fs) return;
        const std::int64_t levels = T_ - 2;
        CountOnly(Table(fs, "forceFsRange", "fs.forceFsRange"), levels, "forceFsRange size not match {0}:{1}");
        if (const Json* per = Table(fs, "forceFs2HitPer", "fs.forceFs2HitPer")) {
            const Json* rangeJ = Member(fs, "forceFs2HitPerRange");
            const std::int64_t range = rangeJ ? Int(*rangeJ) : 0;
            for (const Json& v : *per)
                if (Int(v) <= range) Fail(TextFormat::Format("force fs 2hit per {0} too small, > {1}", Int(v), range));
        }
        if (const Json* gfs = Table(fs, "gen_fs", "fs.gen_fs")) {
            for (std::size_t t = 0; t < gfs->size(); ++t) {
                const Json& table = (*gfs)[t];
                if (Size(table) != R_)
                    Fail(TextFormat::Format("gen_fs[{0}] count not match to reel size {1}:{2}", t, Size(table), R_));
                if (!table.is_array()) continue;
                for (std::size_t r = 0; r < table.size(); ++r)
                    if (Size(table[r]) != Sf_)
                        Fail(TextFormat::Format("gen_fs[{0}][{1}] symbol count not match {2}:{3}", t, r, Size(table[r]),
                                                Sf_));
            }
        }
        CountOnly(Table(fs, "gen_fsLev", "fs.gen_fsLev"), F_, "gen_fsLev count not match {0}:{1}");
        CountOnly(Table(fs, "hitPer", "fs.hitPer"), C_, "hitPer count not match {0}:{1}");
        CountOnly(Table(fs, "maxFsPer", "fs.maxFsPer"), levels, "maxFsPer count not match {0}:{1}");
        CountOnly(Table(fs, "maxRegenCnt", "fs.maxRegenCnt"), C_, "maxRegenCnt count not match {0}:{1}");
    }

    void Bonus() {
        const Json* bonus = Member(&s_, "bonus");
        if (!bonus || !bonus->is_object() || bonus->empty()) return;
        CountOnly(Table(bonus, "tbmFirst", "bonus.tbmFirst"), C_, "tbmFirst count not match {0}:{1}");
        CountOnly(Table(bonus, "htbm", "bonus.htbm"), C_, "htbm count not match {0}:{1}");
    }

    static std::int64_t Int(const Json& j) {
        if (j.is_number_integer()) return j.get<std::int64_t>();
        if (j.is_number()) return static_cast<std::int64_t>(j.get<double>());
        return 0;
    }

    const Json& s_;
    const StageFacts& f_;
    bool ok_ = true;
    std::int64_t R_ = 0, C_ = 0, K_ = 0, P_ = 0, T_ = 0, S_ = 0, L_ = 0, Mb_ = 0, Ml_ = 0, F_ = 0, Sf_ = 0;
};

} // namespace

bool CheckStageInfo(const Json& document, const StageFacts& facts) {
    const Json* sData = Member(&document, "sData");
    if (!sData) {
        engine::Log::Warning("stage info has no sData");
        return false;
    }
    return Checker(*sData, facts).Run();
}

bool CheckStageInfo_v1(const Json& document, const StageFacts& facts) {
    const Json* sData = Member(&document, "sData");
    if (!sData) {
        engine::Log::Warning("stage info has no sData");
        return false;
    }
    bool ok = true;
    const auto fail = [&](const std::string& w) {
        engine::Log::Warning(w);
        ok = false;
    };
    const Json* plot = Member(sData, "plot");
    const bool hasPlot = plot && !plot->is_null();
    if (hasPlot && !plot->is_object()) fail("plot is not an object");
    // The N-step tuning is taken only beside a plot tuning, and only when it has values.
    if (const Json* fervo = Member(sData, "plotFervo"); fervo && !fervo->is_null()) {
        if (!fervo->is_object()) fail("plotFervo is not an object");
        else if (!fervo->empty() && !hasPlot) fail("plotFervo without plot is not read");
        else if (!fervo->empty() && !Member(fervo, "nWinResult")) fail("plotFervo has no nWinResult");
    }
    if (const Json* bonus = Member(sData, "bonus"); bonus && !bonus->is_null()) {
        if (!bonus->is_object()) {
            fail("bonus is not an object");
        } else {
            const Json* sel = Member(Member(bonus, "bigSelCnt"), "a");
            if (!sel || !sel->is_array()) fail("bonus has no bigSelCnt");
            // The room-class tables the plots read by room class.
            Json only = Json::object();
            only["bonus"] = *bonus;
            if (!Checker(only, facts).Run()) ok = false;
        }
    }
    return ok;
}

Lib::GlobalData* ValidateStage::Gd() { return gData ? gData : Lib::GlobalData::Instance(); }

engine::Routine ValidateStage::ValidateCor() {
    engine::Ref<ValidateStage> self(this);
    finished_ = false;
    lastResult_ = false;
    Lib::GlobalData* gd = Gd();
    if (!gd) co_return;
    gd->stageStateString.clear();
    gd->selectSNo = stageNo;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_StageInfo);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<std::int64_t>(fetchTimeoutSeconds * 1000));
    while (gd->stageStateString.empty()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            engine::Log::Warning(TextFormat::Format("stage {0} info not fetched in time", stageNo));
            engine::Log::Warning(TextFormat::Format("stage {0} validation failed.", stageNo));
            finished_ = true;
            co_return;
        }
        co_await engine::NextFrame{};
        if (!self) co_return;
        gd = Gd();
        if (!gd) co_return;
    }
    lastResult_ = StageValid(stageNo);
    if (!lastResult_) engine::Log::Warning(TextFormat::Format("stage {0} validation failed.", stageNo));
    finished_ = true;
}

bool ValidateStage::StageValid(int) {
    Lib::GlobalData* gd = Gd();
    auto* sd = StageScene_v2::StageSceneData::Instance();
    if (!gd || !sd) return false;
    const Json doc = Lib::JsonText::ParseOrDiscarded(gd->stageStateString);
    if (!doc.is_object()) {
        engine::Log::Warning("stage info is not a JSON object");
        return false;
    }
    return CheckStageInfo(doc, StageFacts::FromScene(*gd, *sd));
}

} // namespace Tarvo::Tool
