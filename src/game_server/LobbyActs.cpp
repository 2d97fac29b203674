#include "game_server/dispatcher/LobbyActs.h"

#include "game_server/lobby_acts/DailyActs.h"
#include "game_server/lobby_acts/GiftActs.h"
#include "game_server/lobby_acts/LevelActs.h"
#include "game_server/lobby_acts/MissionActs.h"
#include "game_server/lobby_acts/PurchaseActs.h"
#include "game_server/lobby_acts/RewardActs.h"
#include "game_server/lobby_acts/ShopActs.h"
#include "game_server/lobby_acts/StageEntryActs.h"
#include "game_server/lobby_acts/WheelActs.h"

namespace Tarvo::Lib {

void SetLobbyActs(LocalHandler& handler) {
    SetLevelActs(handler);
    SetRewardActs(handler);
    SetDailyActs(handler);
    SetMissionActs(handler);
    SetGiftActs(handler);
    SetWheelActs(handler);
    SetStageEntryActs(handler);
    SetShopActs(handler);
    SetPurchaseActs(handler);
}

} // namespace Tarvo::Lib
