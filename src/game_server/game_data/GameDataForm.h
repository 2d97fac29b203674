#pragma once
// The one reader of the game data document. Both of its readers, the in-app server and the dormant socket
// act client, read the same document kinds (the settings group, the stage list, the shop, the week's
// missions, the bundles); what differs between them is the form: the shop's key, the day the missions go
// by, where the stage order stands against the bundle list, and the parts only one of them reads (the
// player record the socket server sends along, the server's stage copies). Parts are read in the
// document's order: opt, the player, the stage list, the shop, the missions, the bundles, the tail.

#include <functional>

#include "game_server/game_data/GameDataReader.h"

namespace Tarvo::Lib {

class GlobalData;
struct PaySetting;

struct GameDataForm {
    enum class MissionDay { Local, Utc };
    enum class StageOrder {
        // After the bundle list: each listed stage takes its state and the level that opens it.
        AfterBundles,
        // Before the bundle list, the state only: a stage that only the bundle list brings gets none.
        BeforeBundlesStateOnly,
    };

    const char* shopKey = "sPackBuy2";
    // A shop group without a pay table stops the parse.
    bool shopNeedsPay = true;
    MissionDay missionDay = MissionDay::Local;
    StageOrder stageOrder = StageOrder::AfterBundles;

    // The reader's own settings groups ("opt"), when the document has them.
    std::function<void(const GameDataReader& opt)> readOpt;
    // The parts after opt and before the stage list (the socket client's player record).
    std::function<void(const GameDataReader& doc)> readPlayer;
    // The shop's pay table as read, before its links.
    std::function<void(const PaySetting& pay)> onShopPay;
    // After the shop, before the missions (the in-app server's price texts).
    std::function<void()> afterShop;
    // After the bundles: the last parts of the document.
    std::function<void(const GameDataReader& doc)> readTail;
};

// Reads `token` ("gData") into the store by `form`; throws GameDataStop at the first bad value, and what
// was read before stays applied.
void ReadGameDataDocument(const nlohmann::ordered_json& token, GlobalData& gd, const GameDataForm& form);

} // namespace Tarvo::Lib
