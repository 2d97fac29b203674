#pragma once
// The stage kinds that shape a reel group's after-spin lists, with what the standard group lists for
// each: the normal-spin and free-spin lists and spin-end chains, in play order.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Play::testing {

using Names = std::vector<std::string>;

struct StageKind {
    const char* kind;
    std::function<void(JsonRule_Engine&)> rules;
    Names ns, fs, chainNS, chainFS;
};

inline std::vector<StageKind> StageKinds() {
    return {
        {"plain", [](JsonRule_Engine&) {}, {}, {}, {}, {}},
        {"lock in free spins",
         [](JsonRule_Engine& r) {
             r.rule.bonusFS.type = EnumBonusFSType::Lock;
             r.rule.fs.symbol.flag.locking = 1;
         },
         {},
         {"PlayLocking"},
         {},
         {"Locking"}},
        {"expand in free spins",
         [](JsonRule_Engine& r) { r.rule.bonusFS.type = EnumBonusFSType::Expand; },
         {},
         {"PlayExpand"},
         {},
         {"Expand"}},
        {"three-spin respin",
         [](JsonRule_Engine& r) {
             r.rule.ns.symbol.flag.respin = 1;
             r.rule.fs.symbol.flag.respin = 1;
         },
         {"PlayRespin"},
         {"PlayRespin"},
         {"Respin"},
         {"Respin"}},
        {"everything",
         [](JsonRule_Engine& r) {
             for (RuleItem* item : {&r.rule.ns, &r.rule.fs}) {
                 item->symbol.flag.nudging = 1;
                 item->symbol.flag.locking = 1;
                 item->symbol.flag.respin = 1;
             }
             r.rule.bonusFS.type = EnumBonusFSType::Expand;
             r.initOption.flagOption = EnumInitFlag::Plot;
         },
         {"PlayNudging", "PlayChange", "PlayLocking", "PlayCollect", "PlayPlot", "PlayRespin"},
         {"PlayNudging", "PlayChange", "PlayLocking", "PlayExpand", "PlayCollect", "PlayPlot", "PlayRespin"},
         {"Respin", "Locking"},
         {"Respin", "Locking", "Expand"}},
    };
}

// Puts the kind's rules on the stage; the everything stage also changes symbols and collects coins.
inline void ApplyStageKind(StageSceneData& sd, const StageKind& c) {
    sd.jsonRule_Engine = {};
    c.rules(sd.jsonRule_Engine);
    const bool all = std::string(c.kind) == "everything";
    sd.opState = all ? EnumStageOption::Eo_ChangeSymbol : EnumStageOption{};
    sd.jsonRule_Symbol.collectId = all ? std::vector<int>{8} : std::vector<int>{};
}

inline Names Of(const std::vector<const char*>& names) { return Names(names.begin(), names.end()); }

inline Names Without(Names names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
    return names;
}

} // namespace Tarvo::StageScene_v2::Play::testing
