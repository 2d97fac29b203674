#pragma once
// The boost analytics record (GlobalData::udpBoData): one boost run, from a boost purchase to the end of
// its boosted spins, and its steps. Kept as JSON text in the player record (usr.uLoc.udpBoData); its
// fields in this order are that text's form, maps keyed by the number in decimal. The link to the store
// that holds it is not stored and is no part of the record's value.

#include <cstdint>
#include <string>

#include "core/json/RecordMap.h"
#include "engine/object/Object.h"

namespace Tarvo::Lib {

class GlobalData;

struct BoAnalyticsData {
    std::string item;          // the boost product of the run
    int stBoCnt = 0;           // the player's boost spins left when the current step line began
    int tco = 0;               // coins won by boosted spins since the last step line
    int step = 0;              // the number of the next step line; 99 stops step lines
    int oldSno = -1;           // the stage whose data hub came up last; -1 unset
    int oldrc = -1;            // that stage's room class; -1 unset
    RecordMap<int, int> bet;   // boosted spins by bet unit
    std::int64_t bocnttco = 0; // coins won by boosted spins in the whole run
    int totalBoCnt = 0;        // boost spins bought in the run
    std::int64_t gtco = 0;     // the sum of the coin goals of the run's purchases

    // Links the record to the store that holds it. Both defined with the store (store/GlobalDataRecords.cpp),
    // which sits above the records.
    void Init(GlobalData& store);
    // The linked store; nullptr before Init or once the store is gone.
    [[nodiscard]] GlobalData* store() const;

    // The spin cycle's bookings: one boost spin used at a boost rate (counted by no field of the record),
    // and coins won on a boosted spin, into the step's and the run's totals.
    void UseBoCnt(int rate) { (void)rate; }
    void AddTco(int coins) { tco += coins, bocnttco += coins; }
    // A boost purchase starts the run's next part: `spins` bought towards the coin goal `goal`.
    void BuyBoost(const std::string& product, int spins, std::int64_t goal) {
        item = product;
        tco = 0;
        step = 0;
        stBoCnt = spins;
        totalBoCnt += spins;
        gtco += goal;
    }

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("item", s.item), v("stBoCnt", s.stBoCnt), v("tco", s.tco), v("step", s.step), v("oldSno", s.oldSno);
        v("oldrc", s.oldrc), v("bet", s.bet), v("bocnttco", s.bocnttco), v("totalBoCnt", s.totalBoCnt);
        v("gtco", s.gtco);
    }
    friend bool operator==(const BoAnalyticsData& a, const BoAnalyticsData& b) {
        return a.item == b.item && a.stBoCnt == b.stBoCnt && a.tco == b.tco && a.step == b.step &&
               a.oldSno == b.oldSno && a.oldrc == b.oldrc && a.bet == b.bet && a.bocnttco == b.bocnttco &&
               a.totalBoCnt == b.totalBoCnt && a.gtco == b.gtco;
    }

private:
    engine::ObjectId store_{};
};

} // namespace Tarvo::Lib
