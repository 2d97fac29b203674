// The stage tuning of the stage info document ("plot", "plotFervo", "bonus") and its common info, read
// when the handler attaches, with the few keys only one engine reads, and stage 500's retrigger reset.

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"
#include "core/store/GlobalData.h"
#include "game_server/dispatcher/LocalMath.h"
#include "game_server/stage_acts/StageActHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

// One key of a tuning object. Arrays come wrapped and are read only when the wrapper passes its check;
// a value of the wrong kind fails the parse.
class TuningReader {
public:
    TuningReader(const Json& obj, std::string path) : obj_(obj), path_(std::move(path)) {}

    template <class T>
    bool Array(const char* key, T& field) const {
        const Json* value = Find(key);
        if (!value || !UtilJson::ValidArray(value, path_ + "." + key)) return false;
        Take((*value)["a"], key, field);
        return true;
    }
    template <class T>
    bool Number(const char* key, T& field) const {
        const Json* value = Find(key);
        if (!value) return false;
        Take(*value, key, field);
        return true;
    }
    [[nodiscard]] const Json* Find(const char* key) const {
        if (!obj_.is_object()) return nullptr;
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }

private:
    template <class T>
    void Take(const Json& value, const char* key, T& field) const {
        T read = field;
        if (const engine::Result<void> r = JsonFields::Read(value, read); !r)
            throw std::runtime_error(JsonFields::Path(path_ + "." + key, r.error()));
        field = std::move(read);
    }

    const Json& obj_;
    std::string path_;
};

bool HasValues(const Json* j) { return j && (j->is_object() || j->is_array()) && !j->empty(); }

template <class T>
T ForRoomClass(const std::vector<T>& row, int rc, const char* key) {
    if (rc < 0 || static_cast<std::size_t>(rc) >= row.size())
        throw std::runtime_error(std::string(key) + ": no entry for room class " + std::to_string(rc));
    return row[static_cast<std::size_t>(rc)];
}

} // namespace

void StageActHandler::ReadTuning() {
    GlobalData& gd = gData();
    const bool v1 = engine() == StageEngine::v1;
    if (gd.stageStateString.empty()) throw std::runtime_error("stage info: the document is empty");
    const engine::Result<Json> doc = JsonFields::ParseText(gd.stageStateString);
    if (!doc) throw std::runtime_error("stage info: " + doc.error());
    if (!doc->is_object()) throw std::runtime_error("stage info: the document is not a JSON object");
    const auto sDataAt = doc->find("sData");
    if (sDataAt == doc->end()) throw std::runtime_error("stage info: no sData");
    if (!sDataAt->is_object()) throw std::runtime_error("stage info: sData is not an object");
    const Json* sDataJson = &*sDataAt;
    const TuningReader sd(*sDataJson, "sData");
    // The pools are seeded for the room class the room will be made with.
    const int rc = gd.usr.uLoc.lastRClass;

    const Json* plot = sd.Find("plot");
    if (plot && !plot->is_null()) {
        const TuningReader p(*plot, "sData.plot");
        StageRefPlot& s = sRef.plot;
        // Engine v1 reads none of the plot's own keys, only its fervo tuning beside it.
        if (!v1) {
            p.Array("lineCoinReward", s.lineCoinReward);
            p.Array("lineExpReward", s.lineExpReward);
            p.Number("maxDiaCoin", s.maxDiaCoin);
            p.Number("drawRate", s.drawRate);
            p.Number("loseRate", s.loseRate);
            p.Array("guestReward", s.guestReward);
        }

        const Json* fervo = sd.Find("plotFervo");
        if (HasValues(fervo)) {
            const TuningReader f(*fervo, "sData.plotFervo");
            StageRefPlotFervo& s2 = sRef.plotFervo;
            f.Array("nTbm", s2.nTbm);
            f.Array("nWinSelTable", s2.nWinSelTable);
            f.Number("nRtCnt", s2.nRtCnt);
            f.Array("nWSelCnt", s2.nWSelCnt);
            if (const Json* nBonus = f.Find("nBonus")) {
                if (!s2.nBonus) s2.nBonus = StageRefPlotFervoBonus{};
                TuningReader(*nBonus, "sData.plotFervo.nBonus").Array("aSelCnt", s2.nBonus->aSelCnt);
            }
        }
    }

    const Json* bonus = sd.Find("bonus");
    if (HasValues(bonus)) {
        const TuningReader b(*bonus, "sData.bonus");
        StageRefBonus& s = sRef.bonus;
        const Json* stackRate = b.Find("stackRate");
        if (!stackRate || !stackRate->is_number()) throw std::runtime_error("sData.bonus.stackRate: expected a number");
        b.Number("stackRate", s.stackRate);
        b.Array("minReward", s.minReward);
        b.Array("payRate", s.payRate);
        b.Array("bigSelCnt", s.bigSelCnt);
        if (b.Array("useBase", s.useBase)) StageHub().SetUseBase(s.useBase);
        if (b.Array("tbmFirst", s.tbmFirst)) {
            StageInfo& pool = CopyPool(rc);
            if (pool.tbm == StageInfo::kUnsetPool) pool.tbm = ForRoomClass(s.tbmFirst, rc, "sData.bonus.tbmFirst");
        }
        if (b.Array("tbm2First", s.tbm2First)) {
            StageInfo& pool = CopyPool(rc);
            if (pool.tbm2 == StageInfo::kUnsetPool) pool.tbm2 = ForRoomClass(s.tbm2First, rc, "sData.bonus.tbm2First");
        } else {
            StageInfo& pool = CopyPool(rc);
            if (pool.tbm2 == StageInfo::kUnsetPool) pool.tbm2 = 0;
        }
        b.Array("winSelTable", s.winSelTable);
        if (!v1) b.Array("selMultiple", s.selMultiple);
        b.Number("bigAppear", s.bigAppear);
        b.Number("appearPer", s.appearPer);
        b.Array("baseVal", s.minReward);
        b.Array("rtSelCnt", s.rtSelCnt);
        b.Array("wSelData", s.wSelData);
        if (v1) {
            b.Array("wBigSt", s.wBigSt);
            b.Number("rtFailCoin", s.rtFailCoin);
        } else if (float failCoin = 0; b.Number("rtFailCoin", failCoin)) {
            // Whole coins in engine v2: halves go to the even neighbour.
            s.rtFailCoin = static_cast<float>(LocalMath::RoundToInt(failCoin));
        }
        b.Array("aSelCnt", s.aSelCnt);
    }

    if (doc->contains("sInfo")) {
        StageInfoComm info;
        if (const engine::Result<void> r = JsonFields::Read(doc.value()["sInfo"], info); !r)
            throw std::runtime_error("sInfo" + r.error());
        if (!uStage) throw std::runtime_error("no stage copy for the stage info");
        uStage->comm.sInfo = info;
        gd.userStageData.at(StageHub().gameId()).comm.sInfo = info;
    }
}

void StageActHandler::ResetRetriggerCounts(int rc) {
    if (LiveStage().sNo != 500) return;
    UserStageClass* part = uStage ? uStage->RoomClass(rc) : nullptr;
    StageAdd500* add = part && part->sAdd ? std::get_if<StageAdd500>(&*part->sAdd) : nullptr;
    if (!add) throw std::runtime_error("stage 500 copy has no wheel state in room class " + std::to_string(rc));
    const std::vector<int>& counts = sRef.bonus.rtSelCnt;
    for (std::size_t i = 0; i < counts.size() && i < add->rtSelCnt.size(); ++i) add->rtSelCnt[i] = counts[i];
}

} // namespace Tarvo::Lib
