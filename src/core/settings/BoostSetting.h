/*
 * Gathers the boost values into one record that can be compared and walked by name. Fields hands
 * every member to the visitor, while GameDataForm names just those the game data holds in another
 * form. A new member has to be added to Fields by hand, but equality picks it up by itself.
 */
#pragma once
// The tuning of bought boost spins.

#include <cstdint>
#include <vector>

#include "core/records/stage/StageInItem.h"
#include "core/settings/BuyItemUIInfo.h"

namespace Tarvo::Lib {

struct BoostSetting {
    std::vector<BuyItemUIInfo> ui;
    std::vector<std::vector<int>> rate;
    std::vector<std::vector<int>> useBoCnt;
    int totalLev = 0;
    int totalLevExt = 0;
    std::vector<int> lowBoPoint;
    std::vector<float> lowBoPointTbm;
    int newBoPoint = 0;
    int newBoMulti = 0;
    int newBolevGap = 0;
    StageInItem stageIn; // created with the record
    std::vector<std::vector<int>> buyStep;
    std::vector<std::vector<int>> buySubStep;
    std::vector<int> boPLev;
    std::vector<float> boPMulti;
    int minBoPopCnt = 0;
    int boFirstSize = 0;

    // S is deduced, so this one list serves a const record as well as one being filled.
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("ui", s.ui), v("rate", s.rate), v("useBoCnt", s.useBoCnt), v("totalLev", s.totalLev);
        v("totalLevExt", s.totalLevExt), v("lowBoPoint", s.lowBoPoint), v("lowBoPointTbm", s.lowBoPointTbm);
        v("newBoPoint", s.newBoPoint), v("newBoMulti", s.newBoMulti), v("newBolevGap", s.newBolevGap);
        v("stageIn", s.stageIn), v("buyStep", s.buyStep), v("buySubStep", s.buySubStep), v("boPLev", s.boPLev);
        v("boPMulti", s.boPMulti), v("minBoPopCnt", s.minBoPopCnt), v("boFirstSize", s.boFirstSize);
    }
    // How the game data holds the boost: the entries under "ui_as", the level gap spelt "newBoLevGap".
    template <class S, class F>
    static void GameDataForm(S& s, F& f) {
        // Only ui and rate are wrapped unchecked; the other lists are checked. Scalars whose form
        // does not differ, such as totalLev, are not mentioned.
        f.Unchecked(s.ui, "ui_as"), f.Unchecked(s.rate), f.Checked(s.useBoCnt), f.Checked(s.lowBoPoint);
        f.Checked(s.lowBoPointTbm), f.Value(s.newBolevGap, "newBoLevGap"), f.Checked(s.buyStep);
        f.Checked(s.buySubStep), f.Checked(s.boPLev), f.Checked(s.boPMulti);
    }
    friend bool operator==(const BoostSetting&, const BoostSetting&) = default;
};

} // namespace Tarvo::Lib
