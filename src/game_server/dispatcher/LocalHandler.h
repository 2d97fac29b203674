#pragma once
// The in-app game server's front: one component on the global store's object for the whole run, the only
// listener of EvNet_Send. It keeps its own copy of the player and of the stage records, settles each lobby
// act against that copy with the act's request handler and applies the reply to the live player with the
// act's result handler; every other act goes to the attached stage act handler. An act, with every act it
// chains, is settled and applied inside the raise of EvNet_Send.
//
// Failures: a request handler marks the reply failed with its message and throws; the dispatcher catches
// whatever comes out, reports the message (but for act 11200), and still hands the reply on, whose
// application reports "local msg false : {0}, actid {1}" and applies nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/reward/RewardData.h"
#include "core/records/user/User.h"
#include "core/store/INetworkHandler.h"
#include "engine/base/Result.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "game_server/dispatcher/CSData.h"
#include "game_server/dispatcher/ILocalHandler10000.h"
#include "game_server/dispatcher/IPurchaseStage.h"
#include "game_server/records/NetReturn.h"
#include "game_server/records/RoomRecords.h"
#include "platform/services/PurchaseService.h"

namespace Tarvo::Lib {

class GlobalData;
struct BuyItemSetting;

class LocalHandler : public engine::Component, public INetworkHandler {
public:
    // One entry of the lobby act table: the request handler reads its arguments from the store and fills
    // `msg`; the result handler applies a successful reply. An entry without a request handler settles
    // nothing: its reply stays failed and is reported as such.
    struct LobbyAct {
        std::function<void(LocalHandler&)> request;
        std::function<void(LocalHandler&)> apply;
    };
    // The acts the lobby table holds; every other act number goes to the stage act handler.
    static const std::vector<int>& LobbyActNumbers();

    // The wheel pick bags that the copy may share with the live record.
    enum class SelBag { dw, bw, gw };

    LocalHandler() = default;

    std::string errStr; // the message of the last failed lobby act
    NetReturn msg;      // the reply of the lobby act being settled, reused for every act
    std::shared_ptr<ILocalHandler10000> handler10000;
    User usr;                                        // the server's copy of the player
    std::map<int, std::shared_ptr<CSData>> usrStage; // the server's copies of the stage records
    std::shared_ptr<CSData> uStage;                  // the copy of the stage being entered
    // The running stage's data hub as purchase crediting sees it; the hub sets it when it comes up.
    engine::Ref<IPurchaseStage> purchaseStage;

    // The dispatcher, heard on EvNet_Send; also run directly for an act chained by a result handler.
    void EvNet_Send();
    // Makes this the only listener of EvNet_Send.
    void EventRegister();

    // Attaches the stage act handler of a stage that comes up and initialises it; `sno` is not used. A
    // tuning that does not parse throws to the caller, the handler attached all the same.
    void StageIn(std::shared_ptr<ILocalHandler10000> handler, int sno);
    void StageOut();
    // Builds the copy of the live record of `sno` and stores it, replacing an older copy; throws
    // std::out_of_range when the store holds no such record (usrStage then unchanged).
    std::shared_ptr<CSData> SetUsrStage(int sno);
    // The copy of the stage being entered, rebuilt from its live record (as the stage info reply left it),
    // made the running stage's copy. It shares its parts with that record as a copy made on entry does:
    // what the stage's acts keep in it (a wheel's settled coins, a plot's draw bags) reaches the saved
    // record, and a game killed and started again finds it there.
    void SetNewUStage(int sno);

    // The whole game data document into the settings, the stage list, the shop, the missions, the bundles
    // and the stage copies, key by key in the document's order. A checked array that fails its check is
    // skipped with a warning; any other bad value stops the parse there with an error naming the key, what
    // was read before it staying applied.
    engine::Result<void> SetGameData(const nlohmann::ordered_json& token);
    // The shop's price texts from the purchase service, once it is ready; nothing before.
    void SetPriceStr();
    // Opens the shop once the store is ready: a store not ready yet is handed `listener` (which starts its
    // initialisation) and waited for frame by frame, and the price texts are then refreshed; EvPop_Buy
    // follows next frame. Run on this component, so it ends with it.
    engine::Routine InitPopup(platform::PurchaseListener listener);
    void SetPriceStr(std::optional<BuyItemSetting>& settings);

    // The pick bag of a wheel as the copy sees it: the live record's own array while the two share it.
    [[nodiscard]] std::optional<std::vector<int>>& SelCnt(SelBag bag);
    // The copy takes the live record's bag as its own (a bag the game data made for both), or a bag of its
    // own from now on.
    void ShareSelCnt(SelBag bag) { sharedBag_[static_cast<std::size_t>(bag)] = true; }
    void UnshareSelCnt(SelBag bag) { sharedBag_[static_cast<std::size_t>(bag)] = false; }
    // The purchase days: always the live record's rows.
    [[nodiscard]] std::vector<std::optional<std::vector<std::int64_t>>>& FirBuyDay();

    // Replaces the request and result handlers of a lobby act of the table (the lobby acts plug in here).
    void SetLobbyAct(int act, LobbyAct entry);

    // The shared helpers of the lobby acts: `cs` true writes the copy, false the live record; a value is
    // written only when it differs.
    void GetCoin(std::int64_t coin, bool cs);
    void GetBoost(int cnt, bool cs);
    void GetChip(int chip, bool cs);
    // Writes the experience; true when it then reaches the level's need, which levels the record up once
    // (the need is taken off, the level rises, the need itself stays). The same threshold as act 11200.
    bool GetExp(std::int64_t exp, bool cs);
    void GetExp(int lev, std::int64_t exp);
    // Pays one reward by its kind (0 coins times the level factor, doubled when `isfirst`; 1 experience;
    // 3 chips; 4 boost spins; others nothing), reading the current value from the copy.
    void GetReward(const RewardData& reward, bool cs, bool isfirst);
    // The larger of the live record's level and the game's base level: lobby coin rewards grow with it.
    [[nodiscard]] int LevelFactor() const;
    [[nodiscard]] RoomData GetRoomData() const;
    void AddVExp(int& vLev, int& vExp, int addvexp, int vNext) const;
    // Row `step` of `table` drawn as a whole bag without replacement (DrawWholeBag) from the store's
    // generator.
    [[nodiscard]] std::vector<int> GetResult(const std::vector<std::vector<int>>& table, int step) const;

    // Marks the lobby reply failed with `message` (kept in errStr) and leaves the act.
    [[noreturn]] void Fail(const std::string& message);

    // The global store this server was added to; throws when it is gone.
    [[nodiscard]] GlobalData& gData() const;

protected:
    void Awake() override;

private:
    void OnMessage();
    void BuildServerCopy();
    void MeetSharedStages();

    engine::Ref<GlobalData> gData_;
    std::map<int, LobbyAct> lobbyActs_;
    std::array<bool, 3> sharedBag_{}; // dw, bw, gw: the copy refers to the live record's array
};

} // namespace Tarvo::Lib
