#include "tools/validate/StageFacts.h"

#include <nlohmann/json.hpp>

#include "core/json/JsonText.h"
#include "core/settings/BetSetting.h"
#include "core/settings/BuySetting.h"
#include "core/settings/StageSetting.h"
#include "core/store/GlobalData.h"
#include "engine/assets/Zip.h"
#include "engine/object/Engine.h"
#include "stage_v2/cycle/features/respin/Respin.h"
#include "stage_v2/cycle/features/scatter/Scatter.h"
#include "stage_v2/data/StageSceneData.h"
#include "tools/base/ToolPaths.h"

namespace Tarvo::Tool {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

const Json* At(const Json& j, std::initializer_list<const char*> path) {
    const Json* at = &j;
    for (const char* key : path) {
        if (!at->is_object()) return nullptr;
        auto it = at->find(key);
        if (it == at->end()) return nullptr;
        at = &*it;
    }
    return at;
}

int IntAt(const Json& j, std::initializer_list<const char*> path, int fallback) {
    const Json* v = At(j, path);
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}

// Each scene object's components, depth first.
void WalkComponents(const Json& object, StageFacts& facts) {
    if (auto cs = object.find("components"); cs != object.end() && cs->is_array()) {
        for (const Json& c : *cs) {
            if (!c.is_object()) continue;
            const std::string type = c.value("type", std::string());
            if (type == "Scatter") facts.hasScatter = true;
            if (type == "Respin") facts.respinType = IntAt(c, {"fields", "type"}, 0);
        }
    }
    if (auto ch = object.find("children"); ch != object.end() && ch->is_array())
        for (const Json& child : *ch)
            if (child.is_object()) WalkComponents(child, facts);
}

} // namespace

StageFacts StageFacts::FromScene(const Lib::GlobalData& gd, const StageScene_v2::StageSceneData& sd) {
    StageFacts f;
    f.reelCount = sd.reelCount;
    f.roomClassCount = gd.stage.rClassCnt;
    f.betRate = gd.bet.rate;
    if (gd.sPackBuy.pay && gd.sPackBuy.pay->boCnt)
        f.boosterProducts = static_cast<int>(gd.sPackBuy.pay->boCnt->buy.size());
    if (sd.payRule) f.scatterPayType = static_cast<int>(sd.payRule->scatter.type);
    f.scatterId = sd.jsonRule_Symbol.scatterId;
    f.bonusId = sd.jsonRule_Symbol.bonusId;
    f.wildId = sd.jsonRule_Symbol.wildId;
    if (engine::Engine* e = engine::Engine::Current()) {
        f.hasScatter = e->FindObjectOfType<StageScene_v2::Play::Scatter>() != nullptr;
        if (auto* r = e->FindObjectOfType<StageScene_v2::Play::Respin>()) f.respinType = static_cast<int>(r->type);
    }
    return f;
}

void StageFacts::ReadGameData(const std::string& gameDataText, StageFacts& facts) {
    const Json doc = Lib::JsonText::ParseOrDiscarded(gameDataText);
    if (!doc.is_object()) return;
    // The settings' own default: three room classes.
    facts.roomClassCount = IntAt(doc, {"opt", "stage", "rClassCnt"}, 3);
    facts.betRate.clear();
    if (const Json* rate = At(doc, {"opt", "bet", "rate", "a"}); rate && rate->is_array()) {
        for (const Json& row : *rate) {
            std::vector<int> r;
            if (row.is_array())
                for (const Json& v : row) r.push_back(v.is_number() ? v.get<int>() : 0);
            facts.betRate.push_back(std::move(r));
        }
    }
    const Json* buy = At(doc, {"sPackBuy2", "pay", "boCnt", "buy"});
    facts.boosterProducts = buy && buy->is_array() ? static_cast<int>(buy->size()) : 0;
}

engine::Result<StageFacts> StageFacts::FromShipped(const fs::path& dataDir, int stage) {
    StageFacts f;
    const fs::path rulesPath = dataDir / "stage_v2" / std::to_string(stage) / "rules.json";
    const auto rulesText = ReadWholeFile(rulesPath);
    if (!rulesText) return engine::Error{"cannot read " + rulesPath.string()};
    const Json rules = Lib::JsonText::ParseOrDiscarded(*rulesText);
    if (!rules.is_object()) return engine::Error{rulesPath.string() + " is not a JSON object"};
    if (const Json* strips = At(rules, {"jsonRule_Engine", "rule", "ns", "reel", "stripSlotCnt"});
        strips && strips->is_array())
        f.reelCount = static_cast<int>(strips->size());
    f.scatterPayType = IntAt(rules, {"jsonRule_Pay", "payNS", "scatter", "type"}, 0);
    f.scatterId = IntAt(rules, {"jsonRule_Symbol", "scatterId"}, -1);
    f.bonusId = IntAt(rules, {"jsonRule_Symbol", "bonusId"}, -1);
    if (const Json* w = At(rules, {"jsonRule_Symbol", "wildId"}); w && w->is_array())
        for (const Json& id : *w)
            if (id.is_number_integer()) f.wildId.push_back(id.get<int>());

    const fs::path gameData = dataDir / "game_data.json";
    const auto gameText = ReadWholeFile(gameData);
    if (!gameText) return engine::Error{"cannot read " + gameData.string()};
    ReadGameData(*gameText, f);

    const fs::path bundle = dataDir / "bundles" / ("stage_" + std::to_string(stage) + ".zip");
    auto opened = engine::ZipArchive::OpenFile(bundle.string());
    if (!opened.archive) return engine::Error{opened.error};
    const auto scene = opened.archive->Read("scenes/StageScene_" + std::to_string(stage) + ".json");
    if (!scene.data) return engine::Error{scene.error};
    const Json sceneDoc = Lib::JsonText::ParseOrDiscarded(*scene.data);
    if (const Json* objects = At(sceneDoc, {"objects"}); objects && objects->is_array())
        for (const Json& o : *objects)
            if (o.is_object()) WalkComponents(o, f);
    return f;
}

} // namespace Tarvo::Tool
