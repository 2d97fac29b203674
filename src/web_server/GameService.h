#pragma once
// The game web server's endpoints, apart from any transport: the first request, the record uploads,
// the stage info, notices and jackpots, the machine rooms, push, gifts, the Facebook token exchange,
// the weekday missions and the bundle downloads. Each answer is the game's reply form (the JSON text,
// "@KQ@", the lowercase MD5 of the JSON text) but for fbLogin.php and missionDow.php (plain JSON) and
// the bundles (their bytes). A request that fails a check gets the failure reply ("result" false, an
// "act" naming why); one whose login is not the player's current one gets act 50. Answer never throws.
//
// Addresses: "/<package code>/release/<name>.php" and "/bundles/<file>". Data (game data, stage info,
// bundles) come from the data folder, read at each request; the records from the RecordStore.
// Thread-safe: the transport may answer many calls at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/base/Result.h"
#include "web_server/GameReply.h"
#include "web_server/NoticeBoard.h"
#include "web_server/RecordStore.h"
#include "web_server/RoomBoard.h"
#include "web_server/WebCall.h"

namespace webserver {

class FormReader;

struct ServiceOptions {
    std::string dataDir;              // the game's data folder (game_data.json, stage_v2/, bundles/)
    std::string databasePath;         // the SQLite file of the records
    std::string serverId = "a";       // sent as "srv"
    std::string errUrl = "127.0.0.1"; // the UDP error collector the first reply names
    int errPort = 41234;
    // The unix seconds request codes are checked against; empty: the engine's clock.
    std::function<std::int64_t()> codeClock;
};

class GameService {
public:
    // The bodies the transport takes at most; a longer one is answered with the failure reply.
    static constexpr std::size_t kMaxBodyBytes = std::size_t{8} << 20;
    static constexpr int kRoomClasses = 3;

    [[nodiscard]] static engine::Result<std::unique_ptr<GameService>> Open(ServiceOptions options);

    [[nodiscard]] WebAnswer Answer(const WebCall& call);
    // The answer to a body past kMaxBodyBytes.
    [[nodiscard]] WebAnswer TooLarge() const;

    // Where the bundles are fetched from ("https://127.0.0.1:<port>/"): the first reply's relative
    // bundle addresses are made absolute under "<base>bundles/".
    void SetPublicBase(std::string base);

    [[nodiscard]] RecordStore& Records() { return *store_; }
    [[nodiscard]] NoticeBoard& Notices() { return notices_; }
    [[nodiscard]] RoomBoard& Rooms() { return rooms_; }
    [[nodiscard]] const ServiceOptions& Options() const { return options_; }

private:
    GameService(ServiceOptions options, std::unique_ptr<RecordStore> store)
        : options_(std::move(options)), store_(std::move(store)) {}

    WebAnswer Route(const WebCall& call);
    WebAnswer Endpoint(const std::string& name, const WebCall& call);
    WebAnswer Bundle(const std::string& file) const;

    WebAnswer First(FormReader& form);
    WebAnswer Usr(FormReader& form);
    WebAnswer UsrAll(FormReader& form);
    WebAnswer UsrStage(FormReader& form);
    WebAnswer Stage(FormReader& form);
    WebAnswer Noti(FormReader& form);
    WebAnswer Jp(FormReader& form);
    WebAnswer JpCoin(FormReader& form);
    WebAnswer Push(FormReader& form);
    WebAnswer SocialIn(FormReader& form);
    WebAnswer Social(FormReader& form);
    WebAnswer SocialOut(FormReader& form);
    WebAnswer Gift(FormReader& form);
    WebAnswer GiftReceive(FormReader& form);
    WebAnswer FbLogin(FormReader& form);
    WebAnswer MissionDow(FormReader& form);

    // The game's reply of a success (data as JSON text) and of a refusal.
    [[nodiscard]] WebAnswer Success(const std::string& dataText) const;
    [[nodiscard]] WebAnswer Refused(Refusal why) const;
    // The unix seconds the request codes are checked against.
    [[nodiscard]] std::int64_t CodeSeconds() const;
    [[nodiscard]] WebAnswer Refused(const FormReader& form) const;
    [[nodiscard]] WebAnswer NotStored(const std::string& error) const;
    [[nodiscard]] std::string GameDataText() const;
    // The highest bet a player of record `usrText` can place on stage `sno` in room class `rc` (-1:
    // in any): the player's level (1 before a record) x the stage's lines x the room class's highest
    // bet rate, from the game data; nullopt when the game data lists no such stage or rates.
    [[nodiscard]] std::optional<std::int64_t> HighestBet(int sno, int rc, const std::string& usrText) const;
    [[nodiscard]] std::string PublicBase() const;

    ServiceOptions options_;
    std::unique_ptr<RecordStore> store_;
    NoticeBoard notices_;
    RoomBoard rooms_;
    mutable std::mutex baseMutex_;
    std::string publicBase_;
};

} // namespace webserver
