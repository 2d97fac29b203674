#pragma once
// The records that clients upload, in one SQLite file: the players with their login, their player
// record and push choice, their stage records, the stage jackpots and the gifts kept for them. WAL and
// full sync: a request's transaction is on disk before its reply goes out, so a killed server loses
// nothing it acknowledged. Records are kept as the text they came in and read back as that text.
//
// One connection; every request runs its reads and writes as one unit of work (Transact). The works
// that arrive while a commit is being written wait together and go in the next one, one after
// another, each under a savepoint of its own: one sync serves them all, a failed work rolls back
// alone, and none returns before the commit that holds it is on disk.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Result.h"

struct sqlite3;
struct sqlite3_stmt;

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
        Tx(RecordStore& store, const std::set<int>& loginsWritten)
            : store_(store), db_(store.db_), loginsWritten_(loginsWritten) {}
        void Fail();
        RecordStore& store_;
        sqlite3* db_;
        const std::set<int>& loginsWritten_; // by the works before this one in its commit
        std::vector<int> loginsSet_;
        std::string error_;
    };

    // Runs `work` as one unit: committed when it returns true and no statement failed, rolled back
    // otherwise; returns once its commit is on disk. The error names what failed; "" with false means
    // `work` chose to roll back. `work` may run on the thread of another caller in the same commit;
    // what it throws is thrown here.
    struct Outcome {
        bool committed = false;
        std::string error;
    };
    Outcome Transact(const std::function<bool(Tx&)>& work);

    // The commits written since the store opened, and the works waiting for the next one.
    [[nodiscard]] std::uint64_t Commits() const { return commits_.load(); }
    [[nodiscard]] std::size_t Waiting();

    // A login that could not be written (a full disk): it holds from now on, and is written before
    // the next transaction that can write. A later login of the player replaces it.
    void DeferLogin(int uid, const std::string& uniq);

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    struct Work {
        const std::function<bool(Tx&)>* work;
        Outcome out;
        std::exception_ptr thrown;
        std::vector<int> logins; // set by the work, once it is kept
        bool done = false;
    };

    RecordStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

    // Writes the deferred logins in a transaction of their own; kept when that fails.
    void WriteDeferred();
    // Runs the works of one commit and writes it; under mutex_.
    void Commit(const std::vector<Work*>& group);
    // The statement of `sql` (a literal), prepared at its first use and reset for this one; null when
    // it does not prepare.
    sqlite3_stmt* Prepared(const char* sql);

    std::string path_;
    sqlite3* db_;
    std::mutex mutex_;                    // the connection and deferred_
    std::map<int, std::string> deferred_; // uid -> login stamp not yet written
    std::map<const char*, sqlite3_stmt*> statements_;

    std::mutex queueMutex_;
    std::condition_variable queueDone_;
    std::vector<Work*> queue_; // waiting for the next commit
    bool committing_ = false;
    std::atomic<std::uint64_t> commits_{0};
};

} // namespace webserver
