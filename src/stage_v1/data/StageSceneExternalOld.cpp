// The two older readers of an engine-v1 stage info document, from before its model moved under "sData":
// the model sits under "opt" (the first with the generation keys as they are named today, wrapped arrays;
// the second with plain arrays under "table", "boost" and "cheat"), the plot and bonus tuning beside it.
// No stage sends that form any more; the readers stay for documents kept from then. They are the only
// readers of the locked symbols, the boost table bag and the distribution and per-one tables.

#include <string>
#include <vector>

#include "core/events/EventBag.h"
#include "core/json/JsonFields.h"
#include "engine/base/Log.h"
#include "stage_kernel/GenTables.h"
#include "stage_v1/data/StageModelNames.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene {

using Json = nlohmann::ordered_json;
using StageKernel::StageInfoRead::Find;
using StageKernel::StageInfoRead::Section;

namespace {

// The keys both older forms read in "base" beside today's: the stage options, mostly plain values.
void ReadOldBase(StageSceneData& sd, const Section& base) {
    StageInfoReader(sd).ParseBase(base);
    int fast = 0;
    if (base.Value("isFastSpin", fast)) sd.isFastSpin = fast != 0;
    if (base.Value("changeSymbolList", sd.changeSymbolList)) sd.ChangeSymbol = !sd.changeSymbolList.empty();
    (void)base.Value("expandSymbolId", sd.expandSymbolId);
    (void)base.Value("lockSymbolList", sd.lockSymbolList);
    (void)base.Value("betPerLine", sd.betPerLine);
}

// A hit-rate block: its bands and their redraw limits.
void ReadHitRate(const Section& opt, const char* key, std::vector<float>& per, std::vector<int>& regen) {
    if (!opt.Has(key)) return;
    const Section block = opt.Child(key);
    (void)block.Checked("hitPer", per);
    (void)block.Checked("maxRegenCnt", regen);
}

// The plot's tuning text (and its first cycle's), then the plot hears it.
void ReadPlotText(StageSceneData& sd, const Json& root, bool withFervo) {
    const Json* plot = Find(root, "plot");
    if (!plot || plot->is_null()) return;
    sd.plotExternalString = Lib::JsonFields::Text(*plot);
    if (const Json* fervo = withFervo ? Find(root, "plotFervo") : nullptr; fervo && fervo->is_object())
        sd.plotFervoExternalString = Lib::JsonFields::Text(*fervo);
}

// The bonus tuning: its text, the pool share and the reward and pay rates (wrapped, or plain arrays).
void ReadBonus(StageSceneData& sd, const Json& root, const std::string& where, bool plain) {
    const Json* bonus = Find(root, "bonus");
    if (!bonus || !bonus->is_object()) return;
    sd.bonusExternalString = Lib::JsonFields::Text(*bonus);
    const Section part(*bonus, where + ".bonus", sd.stageClassLevel);
    (void)part.Value("stackRate", sd.stackRate);
    if (plain) {
        (void)part.Value("minReward", sd._minReward);
        (void)part.Value("payRate", sd.payRate);
    } else {
        (void)part.Checked("minReward", sd._minReward);
        (void)part.Checked("payRate", sd.payRate);
    }
}

// The boost tables' first-draw bags, a bag and its weight per reel of each table.
void BuildBoostBags(StageSceneData& sd) {
    sd.arrSymbolListFirstBoost.clear();
    sd.arrDivFirstBoost.clear();
    for (const IntGridRef& table : sd.boostGenTable) {
        auto bag = std::make_shared<std::vector<IntRow>>();
        auto div = std::make_shared<IntRow>();
        if (table)
            for (const IntRow& reel : *table) {
                bag->push_back(StageKernel::GenTables::Expand(reel));
                div->push_back(StageKernel::GenTables::Total(reel));
            }
        sd.arrSymbolListFirstBoost.push_back(std::move(bag));
        sd.arrDivFirstBoost.push_back(std::move(div));
    }
}

const Json* OldModel(const Json& root, const char* reader) {
    const Json* opt = Find(root, "opt");
    if (!opt || !opt->is_object()) {
        engine::Log::Warning(std::string(reader) + ": the document has no \"opt\" object; nothing read");
        return nullptr;
    }
    (void)Find(root, "uData"); // looked up by the old form, never used
    return opt;
}

} // namespace

void StageSceneData::SetExternal_old(const Json& root) {
    const Json* optJson = OldModel(root, "SetExternal_old");
    if (!optJson) return;
    const Section opt(*optJson, "opt", stageClassLevel);
    if (opt.Has("base")) ReadOldBase(*this, opt.Child("base"));
    std::vector<std::vector<std::vector<int>>> tables;
    if (opt.Checked("gen_all", tables)) RebuildNsTables(StageKernel::GenTables::FromNested(tables));
    (void)opt.Checked("gen_nsLev", boostLevGen);
    (void)opt.Checked("gen_fsLev", fsLevGen);
    ReadHitRate(opt, "gen_nsHitRe", hitPer, maxRegenCnt);
    ReadHitRate(opt, "gen_fsHitRe", fsHitPer, fsMaxRegenCnt);
    ReadHitRate(opt, "gen_boHitRe", boHitPer, boMaxRegenCnt);
    if (opt.Has("gns_forceBaseHit")) StageInfoReader(*this).ParseBaseHit(opt.Child("gns_forceBaseHit").obj());
    if (opt.Has("gen_nsCheat")) (void)opt.Child("gen_nsCheat").Checked("forceHitSymbols", forceHitSymbols);
    if (opt.Has("gen_fsCheat")) {
        const Section cheat = opt.Child("gen_fsCheat");
        (void)cheat.Checked("forceFs2HitPer", forceFs2HitPer);
        (void)cheat.Value("forceFs2HitPerRange", forceFs2HitPerRange);
    }
    ReadPlotText(*this, *optJson, true);
    ReadBonus(*this, *optJson, "opt", false);
}

void StageSceneData::SetExternal_old1(const Json& root) {
    const Json* optJson = OldModel(root, "SetExternal_old1");
    if (!optJson) return;
    const Section opt(*optJson, "opt", stageClassLevel);
    if (opt.Has("base")) ReadOldBase(*this, opt.Child("base"));
    std::vector<std::vector<std::vector<int>>> tables;
    if (opt.Value("table", tables)) RebuildNsTables(StageKernel::GenTables::FromNested(tables));
    if (opt.Has("boost")) {
        const Section boost = opt.Child("boost");
        std::vector<std::vector<std::vector<int>>> boostTables;
        if (boost.Value("genTbl", boostTables)) {
            boostGenTable = StageKernel::GenTables::FromNested(boostTables);
            BuildBoostBags(*this);
        }
        (void)boost.Value("cHit", baseHits);
        (void)boost.Value("exLev", baseHitExLev);
        (void)boost.Value("genNextCnt", boostGenNextCnt);
    }
    SetGenData();
    if (opt.Has("cheat")) {
        const Section cheat = opt.Child("cheat");
        (void)cheat.Value("forceHitSymbols", forceHitSymbols);
        (void)cheat.Value("forceFs2HitPer", forceFs2HitPer);
        (void)cheat.Value("forceFs2HitPerRange", forceFs2HitPerRange);
        (void)cheat.Value("fsForceHitRange", fsForceHitRange);
        (void)cheat.Value("fsForceHitLine", fsForceHitLine);
        (void)cheat.Value("fsForceHitSymbol", fsForceHitSymbol);
        if (cheat.Value("cancelGenTable", cancelGenTable)) StageInfoReader(*this).BuildCancelBag();
        if (cheat.Value("distFS", distFSRef)) distTableFS = distFSRef;
        if (cheat.Value("distNS", distNSRef)) distTableNS = distNSRef;
        if (cheat.Value("perOne", perOneTableRef)) perOneTable = perOneTableRef;
    }
    // Each tuning is heard as soon as its block is read.
    ReadPlotText(*this, root, false);
    if (Find(root, "plot")) Lib::EventBag::Invoke(Lib::EnumEvent::EvPl_ExternalData);
    ReadBonus(*this, root, "root", true);
    if (Find(root, "bonus")) Lib::EventBag::Invoke(Lib::EnumEvent::Ev_ExternalBonus);
}

} // namespace Tarvo::StageScene
