/*
 * Chooses which variant a stage's add-on and counters take: by stage number for a new record, by a
 * marker key when read from JSON. Each Read tests its keys in turn and lets Fill decode the kind;
 * Write emits whichever kind is held.
 */
#include "core/records/stage/StageAdd.h"

namespace Tarvo::Lib {

namespace {

using nlohmann::ordered_json;

bool Has(const ordered_json& j, const char* key) { return j.find(key) != j.end(); }

// Fills a kind from the object; an unfit object gives no add-on rather than failing the stage record.
template <class Kind, class Variant>
void Fill(const ordered_json& j, std::optional<Variant>& out) {
    Kind kind{};
    // Decoding goes into a local first, so a read that fails halfway leaves no partly filled kind
    // in out.
    if (RecordRead(j, kind)) {
        out = std::move(kind);
    } else {
        out.reset();
    }
}

} // namespace

std::optional<StageAdd> NewStageAdd(int sNo) {
    switch (sNo) {
    case 200: return StageAdd200{};
    case 500: return StageAdd500{};
    case 800: return StageAdd800{};
    default: return std::nullopt;
    }
}

// Covers other stages than NewStageAdd: 200 gives nothing here, while 1100 gives counters but has
// no add-on.
std::optional<IEtcStr> NewEtcStr(int sNo) {
    switch (sNo) {
    case 500: return EtcStr500{};
    case 800: return EtcStr800{};
    case 1100: return EtcStr1100{};
    default: return std::nullopt;
    }
}

bool JsonCodec<std::optional<StageAdd>>::Read(const ordered_json& j, std::optional<StageAdd>& out, std::string&) {
    out.reset();
    // A null or other non-object counts as a good read with an empty field.
    if (!j.is_object()) return true;
    if (Has(j, "winSelCnt")) {
        Fill<StageAdd200>(j, out);
    } else if (Has(j, "rtSelCnt")) {
        Fill<StageAdd500>(j, out);
    } else if (Has(j, "aSelCnt")) {
        Fill<StageAdd800>(j, out);
    }
    return true;
}

bool JsonCodec<std::optional<IEtcStr>>::Read(const ordered_json& j, std::optional<IEtcStr>& out, std::string&) {
    out.reset();
    if (!j.is_object()) return true;
    // The order decides when several keys are present: an object with both aBanditCnt and
    // totalBonusCoin becomes EtcStr800.
    if (Has(j, "aBanditCnt")) {
        Fill<EtcStr800>(j, out);
    } else if (Has(j, "totalBonusCoin")) {
        Fill<EtcStr500>(j, out);
    } else if (Has(j, "collectedPet")) {
        Fill<EtcStr1100>(j, out);
    }
    return true;
}

ordered_json JsonCodec<StageAdd>::Write(const StageAdd& v, JsonNulls nulls) {
    return std::visit([&](const auto& kind) { return RecordToJson(kind, nulls); }, v);
}

ordered_json JsonCodec<IEtcStr>::Write(const IEtcStr& v, JsonNulls nulls) {
    return std::visit([&](const auto& kind) { return RecordToJson(kind, nulls); }, v);
}

} // namespace Tarvo::Lib
