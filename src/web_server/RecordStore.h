#pragma once
// The records that clients upload, in one SQLite file: the players with their login, their player
// record and push choice, their stage records, the stage jackpots and the gifts kept for them. WAL and
// full sync: a request's transaction is on disk before its reply goes out, so a killed server loses
// nothing it acknowledged. Records are kept as the text they came in and read back as that text.
//
// One connection behind one lock; every request runs its reads and writes in one transaction (Transact).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Result.h"

struct sqlite3;

namespace webserver {

struct PlayerRow {
    int uid = 0;
    std::string pf;
    std::string uuid;
    std::string uniq; // the login stamp of the player's current login
    std::string usr;  // the player record as uploaded; empty before the first upload
};

struct GiftRow {
    std::int64_t gid = 0;
    std::string record; // {"fbId", "type", "amount"} as text
};

class RecordStore {
public:
    // Opens (creating when missing) the database file; an error names the file.
    [[nodiscard]] static engine::Result<std::unique_ptr<RecordStore>> Open(const std::string& path);
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    // Statements inside one transaction. A failed statement marks the transaction failed; its later
    // reads answer empty and the transaction rolls back.
    class Tx {
    public:
        [[nodiscard]] std::optional<PlayerRow> PlayerByLogin(const std::string& pf, const std::string& uuid);
        [[nodiscard]] std::optional<PlayerRow> PlayerById(int uid);
        [[nodiscard]] int CreatePlayer(const std::string& pf, const std::string& uuid); // 0 when it failed
        void SetLogin(int uid, const std::string& uniq);
        // True when `uniq` is the stamp of the player's current login.
        [[nodiscard]] bool LoginHolds(int uid, const std::string& uniq);
        void SetUsr(int uid, const std::string& record);
        void SetPush(int uid, const std::string& regid, int push);
        [[nodiscard]] std::optional<std::string> StageComm(int uid, int sno);
        void SetStageComm(int uid, int sno, const std::string& record);
        [[nodiscard]] std::optional<std::string> StageClass(int uid, int sno, int rc);
        void SetStageClass(int uid, int sno, int rc, const std::string& record);
        [[nodiscard]] std::int64_t Jackpot(int sno, int rc);
        void AddJackpot(int sno, int rc, std::int64_t amount);
        [[nodiscard]] std::int64_t AddGift(int uid, const std::string& record);
        [[nodiscard]] std::vector<GiftRow> GiftsAfter(int uid, std::int64_t gid);
        void RemoveGifts(int uid, const std::vector<std::int64_t>& gids);

        [[nodiscard]] bool failed() const { return !error_.empty(); }
        [[nodiscard]] const std::string& error() const { return error_; }

    private:
        friend class RecordStore;
        Tx(sqlite3* db, const std::map<int, std::string>& deferred) : db_(db), deferred_(deferred) {}
        void Fail();
        sqlite3* db_;
        const std::map<int, std::string>& deferred_;
        std::vector<int> loginsSet_;
        std::string error_;
    };

    // Runs `work` in one transaction: committed when it returns true and no statement failed, rolled
    // back otherwise. The error names what failed; "" with false means `work` chose to roll back.
    struct Outcome {
        bool committed = false;
        std::string error;
    };
    Outcome Transact(const std::function<bool(Tx&)>& work);

    // A login that could not be written (a full disk): it holds from now on, and is written before
    // the next transaction that can write. A later login of the player replaces it.
    void DeferLogin(int uid, const std::string& uniq);

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    RecordStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

    // Writes the deferred logins in a transaction of their own; kept when that fails.
    void WriteDeferred();

    std::string path_;
    sqlite3* db_;
    std::mutex mutex_;
    std::map<int, std::string> deferred_; // uid -> login stamp not yet written
};

} // namespace webserver
