#pragma once
// Where the player left a stage in one room class: the saved stage level state, its free-spin run and the
// pick-bonus game's state. Kept as one JSON text in the room-class part of the stage record. Every stage
// keeps these keys in this order; an engine whose state says more adds its keys in its own record (its
// free-spin run's extra counts after these, its level's extra keys where its form places them).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/store/EnumStageSceneState.h"

namespace Tarvo::Lib {
// Per-reel flags as a JSON array of true/false.
template <>
struct JsonCodec<std::vector<bool>> {
    static bool Read(const nlohmann::ordered_json& j, std::vector<bool>& out, std::string& error) {
        if (!j.is_array()) return JsonFields::TypeError("an array", j, error);
        std::vector<bool> items;
        for (const auto& e : j) {
            if (!e.is_boolean()) return JsonFields::TypeError("a bool", e, error);
            items.push_back(e.get<bool>());
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::ordered_json Write(const std::vector<bool>& v, JsonNulls) {
        nlohmann::ordered_json arr = nlohmann::ordered_json::array();
        for (bool b : v) arr.push_back(b);
        return arr;
    }
    static void AppendText(std::string& out, const std::vector<bool>& v, JsonNulls) {
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            JsonFields::AppendBool(out, v[i]);
        }
        out += ']';
    }
};
} // namespace Tarvo::Lib

namespace Tarvo::StageKernel {

// The free-spin run of a saved state: spins left, spins of the run, coins won in it.
struct FreeSpinState {
    int cnt = 0, max = 0, co = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("cnt", s.cnt), v("max", s.max), v("co", s.co);
    }
    friend bool operator==(const FreeSpinState&, const FreeSpinState&) = default;
};

// Written and read by the pick-bonus game.
struct BonusState {
    int id = 0, lv = 0, pay = 0, max = 0;
    bool end = false;
    std::vector<std::vector<int>> sel;
    // One row per level: the hidden positions of the levels played, null from `lv` on (an empty row
    // of an older record reads as null too).
    std::vector<std::optional<std::vector<int>>> lp;
    std::vector<int> cp;
    int co = 0, oco = 0;
    float mu = 0;
    bool bb = false;
    std::vector<int> lco;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("lv", s.lv), v("pay", s.pay), v("max", s.max), v("end", s.end), v("sel", s.sel);
        v("lp", s.lp), v("cp", s.cp), v("co", s.co), v("oco", s.oco), v("mu", s.mu), v("bb", s.bb), v("lco", s.lco);
    }
    friend bool operator==(const BonusState&, const BonusState&) = default;
};

// The saved stage level state; `Fs` is the stage's free-spin run record. The keys come in two runs, the
// save's head (`tm` to `tbm`) and the rest (`gtlv` to `gaugestr`), so a state that keeps a key between
// them writes it there.
template <class Fs>
struct StageStateLevel {
    std::string tm; // UTC time of the save
    int uid = 0;
    int nstep = 0;
    int tbm = 0;
    int gtlv = 0;
    int hcnt = 0, scnt = 0;
    std::optional<std::vector<int>> spcnt;
    std::optional<std::vector<std::vector<int>>> ls, lc;
    std::optional<std::vector<bool>> lr;
    int bonusPay = 0, ga = 0, fc = 0;
    std::uint64_t zcw = 0, zcu = 0;
    std::string ps;
    Lib::EnumStageSceneState pre = Lib::EnumStageSceneState::Es_None;
    Lib::EnumStageSceneState cur = Lib::EnumStageSceneState::Es_None;
    std::optional<Fs> fs;
    std::optional<BonusState> bs;
    std::string gaugestr;

    template <class S, class V>
    static void HeadFields(S& s, V& v) {
        v("tm", s.tm), v("uid", s.uid), v("nstep", s.nstep), v("tbm", s.tbm);
    }
    template <class S, class V>
    static void TailFields(S& s, V& v) {
        v("gtlv", s.gtlv), v("hcnt", s.hcnt), v("scnt", s.scnt), v("spcnt", s.spcnt), v("ls", s.ls), v("lc", s.lc);
        v("lr", s.lr), v("bonusPay", s.bonusPay), v("ga", s.ga), v("fc", s.fc), v("zcw", s.zcw), v("zcu", s.zcu);
        v("ps", s.ps), v("pre", s.pre), v("cur", s.cur), v("fs", s.fs), v("bs", s.bs), v("gaugestr", s.gaugestr);
    }
    template <class S, class V>
    static void Fields(S& s, V& v) {
        HeadFields(s, v);
        TailFields(s, v);
    }
    friend bool operator==(const StageStateLevel&, const StageStateLevel&) = default;
};

} // namespace Tarvo::StageKernel
