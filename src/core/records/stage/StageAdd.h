#pragma once
// The per-stage add-ons of a room-class part (stages 200, 500 and 800) and the per-stage counters of the
// feature state (stages 500, 800 and 1100). Neither carries a type name in JSON: a reader picks the kind by
// the keys the object holds, first match wins, and an object that fits no kind (or cannot be filled) reads
// as no add-on while the rest of the record still loads.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/json/RecordJson.h"

namespace Tarvo::Lib {

// One wheel step as the in-app server settled it.
struct DonStepResult {
    int gty = 0;
    std::int64_t bm = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("gty", s.gty), v("bm", s.bm);
    }
    friend bool operator==(const DonStepResult&, const DonStepResult&) = default;
};

struct StageAdd200 {
    std::vector<int> winSelCnt;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("winSelCnt", s.winSelCnt);
    }
    friend bool operator==(const StageAdd200&, const StageAdd200&) = default;
};

struct StageAdd500 {
    std::vector<int> rtSelCnt;
    std::vector<DonStepResult> wResult;
    int wIdx = 0;
    int wStIdx = -1;
    int wBigPos = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("rtSelCnt", s.rtSelCnt), v("wResult", s.wResult), v("wIdx", s.wIdx), v("wStIdx", s.wStIdx);
        v("wBigPos", s.wBigPos);
    }
    friend bool operator==(const StageAdd500&, const StageAdd500&) = default;
};

struct StageAdd800 {
    std::vector<int> aSelCnt;
    std::vector<int> kSelCnt;
    int aSelNum = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("aSelCnt", s.aSelCnt), v("kSelCnt", s.kSelCnt), v("aSelNum", s.aSelNum);
    }
    friend bool operator==(const StageAdd800&, const StageAdd800&) = default;
};

// A copy of an add-on is a full copy, count bags included, so a copied record goes on drawing where the
// original stood.
using StageAdd = std::variant<StageAdd200, StageAdd500, StageAdd800>;

struct EtcStr500 {
    int totalBonusCoin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("totalBonusCoin", s.totalBonusCoin);
    }
    friend bool operator==(const EtcStr500&, const EtcStr500&) = default;
};

struct EtcStr800 {
    int aBanditCnt = 0;
    int kSesame = 0;
    std::int64_t kGCoin = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("aBanditCnt", s.aBanditCnt), v("kSesame", s.kSesame), v("kGCoin", s.kGCoin);
    }
    friend bool operator==(const EtcStr800&, const EtcStr800&) = default;
};

struct EtcStr1100 {
    int collectedPet = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("collectedPet", s.collectedPet);
    }
    friend bool operator==(const EtcStr1100&, const EtcStr1100&) = default;
};

using IEtcStr = std::variant<EtcStr500, EtcStr800, EtcStr1100>;

// The add-on a new record of the stage starts with (200, 500, 800), if any.
[[nodiscard]] std::optional<StageAdd> NewStageAdd(int sNo);
// The counters a new record of the stage starts with (500, 800, 1100), if any.
[[nodiscard]] std::optional<IEtcStr> NewEtcStr(int sNo);

// JSON of the two kinds. These never fail a record: an unfit object leaves the field empty.
template <>
struct JsonCodec<std::optional<StageAdd>> {
    static bool Read(const nlohmann::ordered_json& j, std::optional<StageAdd>& out, std::string& error);
};
template <>
struct JsonCodec<std::optional<IEtcStr>> {
    static bool Read(const nlohmann::ordered_json& j, std::optional<IEtcStr>& out, std::string& error);
};
template <>
struct JsonCodec<StageAdd> {
    static nlohmann::ordered_json Write(const StageAdd& v, JsonNulls nulls);
};
template <>
struct JsonCodec<IEtcStr> {
    static nlohmann::ordered_json Write(const IEtcStr& v, JsonNulls nulls);
};

} // namespace Tarvo::Lib
