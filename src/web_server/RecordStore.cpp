/*
 * Keeps players, stage records, jackpots and gifts in one SQLite database and shares commits
 * between callers. Transact queues a work; a caller that finds no commit running takes the whole
 * queue through Commit, while the others wait for their outcome. Each work gets a Tx and its own
 * savepoint, so a failed one can be undone without the rest. queueMutex_ guards the queue, mutex_
 * the connection, the prepared statements and the deferred logins. A work must bear being run
 * twice and must not call Transact itself, which would wait for its own commit to end.
 */
#include "web_server/RecordStore.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <utility>

namespace webserver {
namespace {

// Run at every open, hence IF NOT EXISTS. AUTOINCREMENT keeps SQLite from giving a deleted row's
// id out again: were gift 9 collected and its id reused, a client asking for gifts past 9 would
// never see the new one.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS player(
  uid INTEGER PRIMARY KEY AUTOINCREMENT,
  pf TEXT NOT NULL,
  uuid TEXT NOT NULL,
  uniq TEXT NOT NULL DEFAULT '',
  usr TEXT NOT NULL DEFAULT '',
  regid TEXT NOT NULL DEFAULT '',
  push INTEGER NOT NULL DEFAULT 1,
  UNIQUE(pf, uuid));
CREATE TABLE IF NOT EXISTS stage_comm(
  uid INTEGER NOT NULL, sno INTEGER NOT NULL, record TEXT NOT NULL,
  PRIMARY KEY(uid, sno));
CREATE TABLE IF NOT EXISTS stage_class(
  uid INTEGER NOT NULL, sno INTEGER NOT NULL, rc INTEGER NOT NULL, record TEXT NOT NULL,
  PRIMARY KEY(uid, sno, rc));
CREATE TABLE IF NOT EXISTS jackpot(
  sno INTEGER NOT NULL, rc INTEGER NOT NULL, amount INTEGER NOT NULL,
  PRIMARY KEY(sno, rc));
CREATE TABLE IF NOT EXISTS gift(
  gid INTEGER PRIMARY KEY AUTOINCREMENT, uid INTEGER NOT NULL, record TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS gift_uid ON gift(uid, gid);
)";

// One prepared statement; every value is bound, never spliced into the text. Made for one use, or
// borrowed from the store's prepared ones and left reset with nothing bound.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : owned_(true) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
    }
    // A null statement, as Prepared returns on failure, is allowed: ok_ stays false and Step
    // reports an error without touching SQLite.
    explicit Stmt(sqlite3_stmt* borrowed) : stmt_(borrowed), ok_(borrowed != nullptr), owned_(false) {}
    ~Stmt() {
        if (owned_) {
            sqlite3_finalize(stmt_);
        } else if (stmt_) {
            // Reset ends a read left open after its first row, and clearing drops the bound
            // values. The next borrower gets the same statement, so two Stmt objects must not hold
            // one SQL text at the same time.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Bind(int i, std::int64_t v) {
        // Once a bind has failed ok_ stays false, so a chain of binds needs no check before Step.
        // Parameters count from 1, columns from 0.
        ok_ = ok_ && sqlite3_bind_int64(stmt_, i, v) == SQLITE_OK;
        return *this;
    }
    Stmt& Bind(int i, const std::string& v) {
        ok_ = ok_ && sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE, or an error (also for a statement that never prepared).
    int Step() { return ok_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    [[nodiscard]] std::int64_t Int(int c) const { return sqlite3_column_int64(stmt_, c); }
    [[nodiscard]] std::string Text(int c) const {
        // The text is fetched before its length because the fetch may convert the value, and the
        // length has to be that of the converted text. NULL reads as an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, c))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
    bool owned_ = true;
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// One write committed that changes nothing: a log or shared-memory file left write-protected beside
// the database fails it now rather than at the first upload.
bool WriteProbe(sqlite3* db, std::string& error) {
    std::int64_t version = 0;
    {
        Stmt read(db, "PRAGMA user_version");
        if (read.Step() != SQLITE_ROW) {
            error = sqlite3_errmsg(db);
            return false;
        }
        version = read.Int(0);
    }
    const std::string write = "PRAGMA user_version = " + std::to_string(version);
    return Exec(db, write.c_str(), error);
}

} // namespace

engine::Result<std::unique_ptr<RecordStore>> RecordStore::Open(const std::string& path) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        // SQLite may hand back a connection even when the open fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close_v2(db);
        return engine::Error{"web server database " + path + ": " + why};
    }
    // A file this process may not write opens read-only: refused before anything is read, so no
    // log or shared-memory file is made beside it (they would take its write-protection).
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3_close_v2(db);
        return engine::Error{"web server database " + path + ": the file cannot be written"};
    }
    sqlite3_busy_timeout(db, 5000);
    std::string error;
    // WAL keeps readers off the writer's way; FULL syncs the log at every commit, so a commit that
    // returned survives the process and the machine.
    const bool ready = Exec(db, "PRAGMA journal_mode=WAL", error) && Exec(db, "PRAGMA synchronous=FULL", error) &&
                       Exec(db, "PRAGMA foreign_keys=ON", error) && Exec(db, kSchema, error) && WriteProbe(db, error);
    if (!ready) {
        sqlite3_close_v2(db);
        return engine::Error{"web server database " + path + ": " + error};
    }
    return std::unique_ptr<RecordStore>(new RecordStore(path, db));
}

RecordStore::~RecordStore() {
    // Statements go first; close_v2 would otherwise keep the connection alive until the last one
    // is finalized.
    for (const auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

// Compiles each SQL text once and keeps it for the store's life. Callers must hold mutex_, since a
// shared statement cannot serve two threads.
sqlite3_stmt* RecordStore::Prepared(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr; // tried again at the next use
        }
        it = statements_.emplace(sql, stmt).first;
    }
    return it->second;
}

void RecordStore::DeferLogin(int uid, const std::string& uniq) {
    // Commit runs under this mutex, so a login is never added while a commit is looking at the
    // list. A second one for the same player replaces the first.
    std::lock_guard lock(mutex_);
    deferred_[uid] = uniq;
}

std::size_t RecordStore::Waiting() {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

// Tries to write the logins an earlier failure left behind, all in one transaction before any
// waiting work begins. On failure they stay in deferred_ for the next commit, and LoginHolds goes
// on honouring them.
void RecordStore::WriteDeferred() {
    std::string ignored;
    if (!Exec(db_, "BEGIN IMMEDIATE", ignored)) return;
    bool ok = true;
    for (const auto& [uid, uniq] : deferred_) {
        Stmt s(Prepared("UPDATE player SET uniq = ?2 WHERE uid = ?1"));
        s.Bind(1, uid).Bind(2, uniq);
        ok = ok && s.Step() == SQLITE_DONE;
    }
    if (ok && Exec(db_, "COMMIT", ignored)) {
        commits_.fetch_add(1);
        deferred_.clear();
        return;
    }
    // Some errors make SQLite roll back by itself; autocommit being on means that no transaction
    // is open any more.
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
}

RecordStore::Outcome RecordStore::Transact(const std::function<bool(Tx&)>& work) {
    Work me{&work, {}, {}, {}, false};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&me);
    // A caller wakes either with its work done by another or with no commit running, in which case
    // it leads the next one. Works that arrive during a commit gather here: if A commits while B,
    // C and D wait, one of them commits all three.
    queueDone_.wait(lock, [&] { return me.done || !committing_; });
    if (!me.done) {
        // This caller writes the next commit: every work waiting now, its own among them.
        committing_ = true;
        std::vector<Work*> group;
        group.swap(queue_);
        lock.unlock();
        // Runs even if Commit throws; otherwise committing_ would stay set and the waiting callers
        // would sleep for good. It is declared before the lock on mutex_, so that lock is released
        // first.
        struct Release {
            RecordStore& store;
            std::unique_lock<std::mutex>& lock;
            const std::vector<Work*>& group;
            ~Release() {
                if (!lock.owns_lock()) lock.lock();
                for (Work* w : group) w->done = true;
                store.committing_ = false;
                store.queueDone_.notify_all();
            }
        } release{*this, lock, group};
        std::lock_guard db(mutex_);
        Commit(group);
    }
    if (me.thrown) std::rethrow_exception(me.thrown);
    return me.out;
}

// Runs the group in one transaction with a savepoint for each work. When a failure takes the whole
// transaction down, the others start again without the one that failed, so the list shrinks with
// each pass and the loop ends.
void RecordStore::Commit(const std::vector<Work*>& group) {
    if (!deferred_.empty()) WriteDeferred();
    std::vector<Work*> left = group;
    while (!left.empty()) {
        std::string error;
        if (!Exec(db_, "BEGIN IMMEDIATE", error)) {
            for (Work* w : left) w->out.error = error;
            return;
        }
        std::set<int> written; // logins set by the works kept so far
        std::vector<Work*> kept;
        std::vector<Work*> after;
        bool ended = false; // SQLite rolled the whole transaction back under a failed statement
        for (Work* w : left) {
            if (ended) {
                after.push_back(w);
                continue;
            }
            w->out = {};
            w->logins.clear();
            w->thrown = nullptr;
            if (!Exec(db_, "SAVEPOINT work", w->out.error)) {
                ended = sqlite3_get_autocommit(db_) != 0;
                continue;
            }
            Tx tx(*this, written);
            bool keep = false;
            try {
                keep = (*w->work)(tx);
            } catch (...) {
                w->thrown = std::current_exception();
            }
            // Four things must hold to keep a work: it agreed, threw nothing, had no failed
            // statement and its savepoint was released. Later works in this commit then see its
            // logins as written.
            if (keep && !w->thrown && !tx.failed() && Exec(db_, "RELEASE work", w->out.error)) {
                written.insert(tx.loginsSet_.begin(), tx.loginsSet_.end());
                w->logins = std::move(tx.loginsSet_);
                kept.push_back(w);
                continue;
            }
            // A work that merely returned false has no error, and its outcome keeps an empty one.
            if (w->out.error.empty()) w->out.error = tx.error();
            if (sqlite3_get_autocommit(db_)) {
                ended = true;
                continue;
            }
            std::string ignored;
            // ROLLBACK TO undoes the work but leaves the savepoint on the stack; RELEASE takes it
            // off.
            Exec(db_, "ROLLBACK TO work", ignored);
            Exec(db_, "RELEASE work", ignored);
        }
        if (ended) {
            // The works kept before the failure went with it: they run again in a commit of their own
            // with those after it; the failed one keeps its outcome.
            left = std::move(kept);
            // With A kept, B bringing the transaction down and C not yet run, the next pass is A,
            // C.
            left.insert(left.end(), after.begin(), after.end());
            continue;
        }
        if (Exec(db_, "COMMIT", error)) {
            commits_.fetch_add(1);
            for (Work* w : kept) {
                w->out.committed = true;
                // A login written now is newer than one deferred before it.
                for (const int uid : w->logins) deferred_.erase(uid);
            }
        } else {
            for (Work* w : kept) w->out.error = error;
            std::string ignored;
            if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
        }
        return;
    }
}

void RecordStore::Tx::Fail() {
    // The first error stays. The text is never left empty, for GiftReceive takes an empty error to
    // mean a refusal.
    if (error_.empty()) error_ = sqlite3_errmsg(db_);
    if (error_.empty()) error_ = "statement failed";
}

namespace {

// Reads one row: nullopt alone means no such row, nullopt with `failed` set means the lookup
// itself failed.
template <class Read>
auto One(Stmt& s, Read read, bool& failed) -> std::optional<decltype(read(s))> {
    const int rc = s.Step();
    if (rc == SQLITE_ROW) return read(s);
    if (rc != SQLITE_DONE) failed = true;
    return std::nullopt;
}

PlayerRow ReadPlayer(const Stmt& s) { return {static_cast<int>(s.Int(0)), s.Text(1), s.Text(2), s.Text(3), s.Text(4)}; }

} // namespace

std::optional<PlayerRow> RecordStore::Tx::PlayerByLogin(const std::string& pf, const std::string& uuid) {
    if (failed()) return std::nullopt;
    Stmt s(store_.Prepared("SELECT uid, pf, uuid, uniq, usr FROM player WHERE pf = ?1 AND uuid = ?2"));
    s.Bind(1, pf).Bind(2, uuid);
    bool bad = false;
    auto row = One(s, ReadPlayer, bad);
    if (bad) Fail();
    return row;
}

std::optional<PlayerRow> RecordStore::Tx::PlayerById(int uid) {
    if (failed()) return std::nullopt;
    Stmt s(store_.Prepared("SELECT uid, pf, uuid, uniq, usr FROM player WHERE uid = ?1"));
    s.Bind(1, uid);
    bool bad = false;
    auto row = One(s, ReadPlayer, bad);
    if (bad) Fail();
    return row;
}

int RecordStore::Tx::CreatePlayer(const std::string& pf, const std::string& uuid) {
    if (failed()) return 0;
    Stmt s(store_.Prepared("INSERT INTO player(pf, uuid) VALUES(?1, ?2)"));
    s.Bind(1, pf).Bind(2, uuid);
    if (s.Step() != SQLITE_DONE) {
        Fail();
        return 0;
    }
    const sqlite3_int64 uid = sqlite3_last_insert_rowid(db_);
    // The game keeps the player id in 32 bits.
    if (uid <= 0 || uid > std::numeric_limits<int>::max()) {
        // Setting the error makes Commit undo the row just inserted, since its id would not fit.
        error_ = "player ids are used up";
        return 0;
    }
    return static_cast<int>(uid);
}

void RecordStore::Tx::SetLogin(int uid, const std::string& uniq) {
    if (failed()) return;
    Stmt s(store_.Prepared("UPDATE player SET uniq = ?2 WHERE uid = ?1"));
    s.Bind(1, uid).Bind(2, uniq);
    if (s.Step() != SQLITE_DONE) Fail();
    // Commit needs the uid to drop an older deferred login once this one is on disk, and to tell
    // later works that it is newer.
    loginsSet_.push_back(uid);
}

bool RecordStore::Tx::LoginHolds(int uid, const std::string& uniq) {
    const auto player = PlayerById(uid);
    if (!player) return false;
    // A login an earlier work of this commit wrote is newer than one deferred before it.
    const auto deferred = store_.deferred_.find(uid);
    const bool newer = deferred == store_.deferred_.end() || loginsWritten_.contains(uid);
    const std::string& current = newer ? player->uniq : deferred->second;
    // If the table holds "a" while "b" is deferred, "b" passes and "a" does not. A player who
    // never signed in has an empty login, which matches nothing, not even an empty `uniq`.
    return !current.empty() && current == uniq;
}

void RecordStore::Tx::SetUsr(int uid, const std::string& record) {
    if (failed()) return;
    Stmt s(store_.Prepared("UPDATE player SET usr = ?2 WHERE uid = ?1"));
    s.Bind(1, uid).Bind(2, record);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so an unknown uid is no failure
    // here.
    if (s.Step() != SQLITE_DONE) Fail();
}

void RecordStore::Tx::SetPush(int uid, const std::string& regid, int push) {
    if (failed()) return;
    Stmt s(store_.Prepared("UPDATE player SET regid = ?2, push = ?3 WHERE uid = ?1"));
    s.Bind(1, uid).Bind(2, regid).Bind(3, push);
    if (s.Step() != SQLITE_DONE) Fail();
}

std::optional<std::string> RecordStore::Tx::StageComm(int uid, int sno) {
    if (failed()) return std::nullopt;
    Stmt s(store_.Prepared("SELECT record FROM stage_comm WHERE uid = ?1 AND sno = ?2"));
    s.Bind(1, uid).Bind(2, sno);
    bool bad = false;
    auto row = One(
        s, [](const Stmt& r) { return r.Text(0); }, bad);
    if (bad) Fail();
    return row;
}

void RecordStore::Tx::SetStageComm(int uid, int sno, const std::string& record) {
    if (failed()) return;
    Stmt s(store_.Prepared("INSERT INTO stage_comm(uid, sno, record) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(uid, sno) DO UPDATE SET record = excluded.record"));
    s.Bind(1, uid).Bind(2, sno).Bind(3, record);
    if (s.Step() != SQLITE_DONE) Fail();
}

std::optional<std::string> RecordStore::Tx::StageClass(int uid, int sno, int rc) {
    if (failed()) return std::nullopt;
    Stmt s(store_.Prepared("SELECT record FROM stage_class WHERE uid = ?1 AND sno = ?2 AND rc = ?3"));
    s.Bind(1, uid).Bind(2, sno).Bind(3, rc);
    bool bad = false;
    auto row = One(
        s, [](const Stmt& r) { return r.Text(0); }, bad);
    if (bad) Fail();
    return row;
}

void RecordStore::Tx::SetStageClass(int uid, int sno, int rc, const std::string& record) {
    if (failed()) return;
    Stmt s(store_.Prepared("INSERT INTO stage_class(uid, sno, rc, record) VALUES(?1, ?2, ?3, ?4) "
                           "ON CONFLICT(uid, sno, rc) DO UPDATE SET record = excluded.record"));
    s.Bind(1, uid).Bind(2, sno).Bind(3, rc).Bind(4, record);
    if (s.Step() != SQLITE_DONE) Fail();
}

std::int64_t RecordStore::Tx::Jackpot(int sno, int rc) {
    if (failed()) return 0;
    Stmt s(store_.Prepared("SELECT amount FROM jackpot WHERE sno = ?1 AND rc = ?2"));
    s.Bind(1, sno).Bind(2, rc);
    bool bad = false;
    auto row = One(
        s, [](const Stmt& r) { return r.Int(0); }, bad);
    if (bad) Fail();
    // A jackpot with no row yet is 0. A failed read gives 0 too, but the Tx is then marked failed
    // and Commit drops the work.
    return row.value_or(0);
}

// Adds to the stored sum inside SQLite, with no read beforehand: 500 kept and 20 added leaves 520,
// and the first call for a pair creates its row.
void RecordStore::Tx::AddJackpot(int sno, int rc, std::int64_t amount) {
    if (failed()) return;
    Stmt s(store_.Prepared("INSERT INTO jackpot(sno, rc, amount) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(sno, rc) DO UPDATE SET amount = amount + excluded.amount"));
    s.Bind(1, sno).Bind(2, rc).Bind(3, amount);
    if (s.Step() != SQLITE_DONE) Fail();
}

std::int64_t RecordStore::Tx::AddGift(int uid, const std::string& record) {
    if (failed()) return 0;
    Stmt s(store_.Prepared("INSERT INTO gift(uid, record) VALUES(?1, ?2)"));
    s.Bind(1, uid).Bind(2, record);
    if (s.Step() != SQLITE_DONE) {
        Fail();
        return 0;
    }
    return sqlite3_last_insert_rowid(db_);
}

std::vector<GiftRow> RecordStore::Tx::GiftsAfter(int uid, std::int64_t gid) {
    std::vector<GiftRow> out;
    if (failed()) return out;
    Stmt s(store_.Prepared("SELECT gid, record FROM gift WHERE uid = ?1 AND gid > ?2 ORDER BY gid"));
    s.Bind(1, uid).Bind(2, gid);
    int rc;
    while ((rc = s.Step()) == SQLITE_ROW) out.push_back({s.Int(0), s.Text(1)});
    // An error midway leaves a partial list in `out`; Fail keeps such a work from counting as
    // committed.
    if (rc != SQLITE_DONE) Fail();
    return out;
}

void RecordStore::Tx::RemoveGifts(int uid, const std::vector<std::int64_t>& gids) {
    for (const std::int64_t gid : gids) {
        if (failed()) return;
        // Matching uid too means a player can only remove gifts from their own box; an unknown or
        // repeated id deletes nothing and is no error. The Stmt lives for one turn, so the
        // statement is reset before the next binds.
        Stmt s(store_.Prepared("DELETE FROM gift WHERE uid = ?1 AND gid = ?2"));
        s.Bind(1, uid).Bind(2, gid);
        if (s.Step() != SQLITE_DONE) Fail();
    }
}

} // namespace webserver
