#include "top_bar/missions/MissionCounters.h"

#include <algorithm>
#include <array>

namespace Tarvo::Top {

namespace {

using Lib::EnumEvent;
using E = EnumEvent;
using C = MissionCounter;

struct OwnCounter {
    int mid;
    C counter;
    std::vector<EnumEvent> events;
};

// Stage missions with a counter of their own; every other stage id counts by its kind.
const std::vector<OwnCounter>& Own() {
    static const std::vector<OwnCounter> table = {
        OwnCounter{100310, C::StageIncrease, {E::EvMs_Plot1, E::EvMs_Plot2, E::EvMs_Plot3}},
        OwnCounter{100320, C::StageIncrease, {E::EvMs_Plot4}},
        OwnCounter{100510, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{100520, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{100530, C::StageIncrease, {E::EvMs_Plot3}},
        OwnCounter{200310, C::StageIncrease, {E::EvMs_Plot6}},
        OwnCounter{200320, C::StageIncrease, {E::EvMs_Plot7}},
        OwnCounter{200330, C::StageIncrease, {E::EvMs_Plot8}},
        OwnCounter{200340, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{200350, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{200510, C::StageIncrease, {E::EvMs_Plot3}},
        OwnCounter{200520, C::StageIncrease, {E::EvMs_Plot4}},
        OwnCounter{200530, C::StageIncrease, {E::EvMs_Plot5}},
        OwnCounter{300310, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{300320, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{300510, C::StageIncrease, {E::EvMs_Plot7}},
        OwnCounter{300520, C::StageIncrease, {E::EvMs_Plot6}},
        OwnCounter{300530, C::StageIncrease, {E::EvMs_Plot5}},
        OwnCounter{300540, C::StageIncrease, {E::EvMs_Plot4}},
        OwnCounter{300550, C::StageIncrease, {E::EvMs_Plot3}},
        OwnCounter{400310, C::Ev_JumboRespin, {E::EvNgRs_PlayRespinSt}},
        OwnCounter{400510, C::Ev_JumboBonus, {E::EvMs_Plot1}},
        OwnCounter{400520, C::Ev_JumboBonus, {E::EvMs_Plot2}},
        OwnCounter{400530, C::Ev_JumboBonus, {E::EvMs_Plot3}},
        OwnCounter{400540, C::Ev_JumboBonus, {E::EvMs_Plot4}},
        OwnCounter{400550, C::Ev_JumboBonus, {E::EvMs_Plot5}},
        OwnCounter{400560, C::Ev_JumboBonus, {E::EvMs_Plot6}},
        OwnCounter{500310, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{500510, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{500710, C::StageIncrease, {E::EvMs_Plot3}},
        // Missions of stage 500 that no feature of the stage moves.
        OwnCounter{500520, C::StageIncrease, {}},
        OwnCounter{500530, C::StageIncrease, {}},
        OwnCounter{500540, C::StageIncrease, {}},
        OwnCounter{500720, C::StageIncrease, {}},
        OwnCounter{500730, C::StageIncrease, {}},
        OwnCounter{500740, C::StageIncrease, {}},
        OwnCounter{500750, C::StageIncrease, {}},
        OwnCounter{600310, C::StageIncrease, {E::EvMs_Plot1, E::EvMs_Plot6, E::EvMs_Plot7, E::EvMs_Plot8}},
        OwnCounter{600320, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{600330, C::StageIncrease, {E::EvMs_Plot6}},
        OwnCounter{600340, C::StageIncrease, {E::EvMs_Plot7}},
        OwnCounter{600350, C::StageIncrease, {E::EvMs_Plot8}},
        OwnCounter{600510, C::StageIncrease, {E::EvMs_Plot2, E::EvMs_Plot3, E::EvMs_Plot4, E::EvMs_Plot5}},
        OwnCounter{600520, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{600530, C::StageIncrease, {E::EvMs_Plot3}},
        OwnCounter{600540, C::StageIncrease, {E::EvMs_Plot4}},
        OwnCounter{600550, C::StageIncrease, {E::EvMs_Plot5}},
        OwnCounter{700310, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{700320, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{700330, C::StageIncrease, {E::EvMs_Plot3}},
        OwnCounter{700510, C::StageIncrease, {E::EvMs_Plot4}},
        OwnCounter{700520, C::StageIncrease, {E::EvMs_Plot5}},
        OwnCounter{700530, C::StageIncrease, {E::EvMs_Plot6}},
        OwnCounter{800310, C::StageIncrease, {E::EvMs_BonusWinTotal}},
        OwnCounter{800510, C::IncreaseAmount, {E::EvMs_Plot1}},
        OwnCounter{800520, C::StageIncrease, {E::EvMs_BigBonusWin}},
        OwnCounter{1100310, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{1100510, C::StageIncrease, {E::EvMs_Plot2}},
        OwnCounter{1100520, C::StageIncrease, {E::EvMs_Plot3}},
        OwnCounter{1100530, C::StageIncrease, {E::EvMs_Plot4}},
        OwnCounter{1100540, C::StageIncrease, {E::EvMs_Plot5}},
        OwnCounter{1500310, C::StageIncrease, {E::EvMs_Plot1}},
        OwnCounter{1500320, C::StageIncrease, {E::EvMs_Plot2}},
    };
    return table;
}

struct LobbyCounter {
    int mid;
    EnumEvent event;
};

const std::array kLobby = {
    LobbyCounter{100, E::EvMs_Collect},   LobbyCounter{200, E::Ev_EndLotto},       LobbyCounter{300, E::EvMs_Shop},
    LobbyCounter{400, E::EvBuy_AdReward}, LobbyCounter{500, E::EvMs_ChipExchange}, LobbyCounter{1100, E::EvMs_BuyCoin},
    LobbyCounter{1200, E::EvMs_BuyBoost}, LobbyCounter{1300, E::EvMs_BuyBox},      LobbyCounter{1400, E::Ev_GoldWheel},
    LobbyCounter{1500, E::Ev_GoldLotto},
};

std::vector<MissionListener> ByKind(int kind, int rClass) {
    switch (kind) {
    case 10: return {{E::Ev_Spin, C::StageIncrease}};
    case 20: return {{E::EvNgEp_PlayTotalHighlightSt, C::StageIncrease}};
    case 30: return {{E::EvNgCa_PlaySt, C::BigWinCheck}, {E::EvCa_PlaySt, C::BigWinCheck}};
    case 31: return {{E::EvNgCa_PlaySt, C::MegaWinCheck}, {E::EvCa_PlaySt, C::MegaWinCheck}};
    case 32: return {{E::EvNgCa_PlaySt, C::UltraWinCheck}, {E::EvCa_PlaySt, C::UltraWinCheck}};
    case 40: return {{E::EvPlay_ChangeFS, C::Ev_FreeSpin}};
    case 50: return {{E::EvMs_BonusStart, C::StageIncrease}};
    case 60: return {{E::EvMs_BigBonusWin, C::StageIncrease}};
    case 70: return {{E::EvPop_5ofKindNotice, C::StageIncrease}};
    case 80:
        if (rClass == 2) return {{E::Ev_Spin, C::StageIncrease}};
        return {};
    default: return {};
    }
}

} // namespace

std::vector<MissionListener> MissionListeners(int mid, int rClass) {
    if (mid <= kStageMissionMin) {
        const auto* it = std::find_if(kLobby.begin(), kLobby.end(),
                                      [&](const LobbyCounter& l) { return l.mid == mid; });
        if (it == kLobby.end()) return {};
        return {{it->event, C::LobbyIncrease}};
    }
    const std::vector<OwnCounter>& table = Own();
    const auto own = std::find_if(table.begin(), table.end(), [&](const OwnCounter& o) { return o.mid == mid; });
    if (own != table.end()) {
        std::vector<MissionListener> out;
        for (EnumEvent e : own->events) out.push_back({e, own->counter});
        return out;
    }
    return ByKind(mid % 1000, rClass);
}

} // namespace Tarvo::Top
