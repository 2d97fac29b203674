#include "platform/storage/Preferences.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Type codes kept in the file beside each value.
enum StoredType { kInt = 0, kLong = 1, kFloat = 2, kBool = 3, kString = 4 };

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
};

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errmsg(db);
    sqlite3_free(msg);
    return false;
}

// The bytes are borrowed, not copied: they stay put under the store's lock until the statement is
// stepped and reset, and every use clears the bindings first.
void BindBytes(sqlite3_stmt* stmt, int index, const std::string& bytes) {
    sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
}

// The same value, bit for bit (a float's -0 is not its 0, a NaN is itself).
template <class V>
bool SameValue(const V& a, const V& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, std::get_if<float>(&b), sizeof(float)) == 0;
    return a == b;
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    const void* data = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
}

std::mutex gCurrentMutex;
std::unique_ptr<Preferences> gCurrent;
std::atomic<void (*)()> gInsideSaveHook{nullptr};

} // namespace

Preferences::Preferences(std::string dbPath) : path_(std::move(dbPath)) { Open(); }

void Preferences::SetInsideSaveHook(void (*hook)()) { gInsideSaveHook.store(hook); }

Preferences::~Preferences() { Close(); }

namespace {
thread_local Preferences* tThreadCurrent = nullptr;
} // namespace

Preferences::ThreadScope::ThreadScope(Preferences& prefs) : previous_(tThreadCurrent) { tThreadCurrent = &prefs; }

Preferences::ThreadScope::~ThreadScope() { tThreadCurrent = previous_; }

Preferences& Preferences::Current() {
    if (tThreadCurrent) return *tThreadCurrent;
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) gCurrent = std::make_unique<Preferences>(engine::Application::PersistentDataPath() + "/prefs.db");
    return *gCurrent;
}

std::unique_ptr<Preferences> Preferences::SetCurrent(std::unique_ptr<Preferences> prefs) {
    std::lock_guard lock(gCurrentMutex);
    std::swap(gCurrent, prefs);
    return prefs;
}

void Preferences::Close() {
    for (const auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

sqlite3_stmt* Preferences::Prepared(const char* sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt);
            return nullptr; // tried again at the next save
        }
        it = statements_.emplace(sql, stmt).first;
    }
    sqlite3_reset(it->second);
    sqlite3_clear_bindings(it->second);
    return it->second;
}

bool Preferences::Run(const char* sql, std::string& error) {
    sqlite3_stmt* stmt = Prepared(sql);
    const int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
    if (stmt) sqlite3_reset(stmt);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

void Preferences::Open() {
    std::string error;
    if (TryOpen(error)) return;
    // Only a damaged or foreign file is set aside; a file that is merely locked or on a failing disk stays
    // where it is for the next run.
    const int code = db_ ? (sqlite3_errcode(db_) & 0xff) : SQLITE_NOMEM;
    const bool damaged = error.starts_with("integrity check") || code == SQLITE_CORRUPT || code == SQLITE_NOTADB ||
                         code == SQLITE_ERROR || code == SQLITE_CANTOPEN || code == SQLITE_FORMAT;
    Close();
    values_.clear();
    if (!damaged) {
        engine::Log::Error("preferences: " + path_ + " cannot be read now (" + error +
                           "); this run keeps preferences in memory only");
        return;
    }
    SetAside(error);
    if (!TryOpen(error)) {
        Close();
        values_.clear();
        engine::Log::Error("preferences: " + path_ + " cannot be created (" + error +
                           "); this run keeps preferences in memory only");
    }
}

bool Preferences::TryOpen(std::string& error) {
    // SQLite counts every allocation under one process-wide lock unless told not to, and stores on many
    // threads (a simulation's workers) then queue on it. Nothing here reads those counts. The setting
    // only takes before SQLite's first use, so it is made once, before the first store opens.
    static std::once_flag untracked;
    std::call_once(untracked, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db_, 1000);
    {
        // The whole check, indexes against their tables too: the file is small.
        Statement check(db_, "PRAGMA integrity_check");
        if (!check) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        const int rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        const std::string verdict = ColumnBytes(check.stmt, 0);
        if (verdict != "ok") {
            error = "integrity check: " + verdict;
            return false;
        }
    }
    // A save appends to the write-ahead log and syncs only when the log is folded back into the file: a
    // commit is whole or absent either way, and a killed process keeps every commit (a power loss may take
    // the last few). A file system that cannot hold the log keeps the rollback journal, synced on every
    // commit.
    std::string mode;
    {
        Statement wal(db_, "PRAGMA journal_mode=WAL");
        if (!wal || sqlite3_step(wal.stmt) != SQLITE_ROW) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        mode = ColumnBytes(wal.stmt, 0);
    }
    if (!Exec(db_, mode == "wal" ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", error)) return false;
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
              error))
        return false;

    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        std::string key = ColumnBytes(select.stmt, 0);
        const int type = sqlite3_column_int(select.stmt, 1);
        const sqlite3_int64 number = sqlite3_column_int64(select.stmt, 2);
        switch (type) {
        case kInt:
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) break;
            values_[key] = static_cast<int>(number);
            continue;
        case kLong: values_[key] = static_cast<long long>(number); continue;
        case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2)); continue;
        case kBool: values_[key] = number != 0; continue;
        case kString: values_[key] = ColumnBytes(select.stmt, 2); continue;
        default: break;
        }
        engine::Log::Warning("preferences: a stored value of unknown type " + std::to_string(type) +
                             " or out of range is skipped");
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void Preferences::SetAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Only a file of ours is moved; a folder or device in its place is someone else's.
    if (!fs::is_regular_file(path_, ec)) {
        engine::Log::Error("preferences: " + path_ + " cannot be opened: " + reason);
        return;
    }
    std::string aside = path_ + ".corrupt-" + std::to_string(engine::Clock::UnixSeconds());
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + std::to_string(engine::Clock::UnixSeconds()) + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        engine::Log::Error("preferences: " + path_ + " is unreadable (" + reason +
                           ") and cannot be set aside: " + ec.message());
        return;
    }
    // A journal left beside the bad file belongs to it; a new file must not replay it.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
    }
    engine::Log::Error("preferences: " + path_ + " is unreadable (" + reason + "); moved to " + aside +
                       ", starting with empty preferences");
}

bool Preferences::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    MarkDirty(key);
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    ClearDirty();
    clearAll_ = true;
}

void Preferences::Set(const std::string& key, Value v) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(v));
    } else {
        // The value it already has: the file holds it, or a change still pending does.
        if (SameValue(it->second, v)) return;
        it->second = std::move(v);
    }
    MarkDirty(key);
}

void Preferences::MarkDirty(const std::string& key) {
    if (dirty_.count(key)) return;
    if (spareDirty_.empty()) {
        dirty_.insert(key);
        return;
    }
    auto node = std::move(spareDirty_.back());
    spareDirty_.pop_back();
    node.value().assign(key);
    dirty_.insert(std::move(node));
}

void Preferences::ClearDirty() {
    while (!dirty_.empty()) spareDirty_.push_back(dirty_.extract(dirty_.begin()));
}

template <class T>
T Preferences::Get(const std::string& key, T def) const {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return def;
}

int Preferences::GetInt(const std::string& key, int def) const { return Get<int>(key, def); }
void Preferences::SetInt(const std::string& key, int v) { Set(key, v); }
long long Preferences::GetLong(const std::string& key, long long def) const { return Get<long long>(key, def); }
void Preferences::SetLong(const std::string& key, long long v) { Set(key, v); }
float Preferences::GetFloat(const std::string& key, float def) const { return Get<float>(key, def); }
void Preferences::SetFloat(const std::string& key, float v) { Set(key, v); }
bool Preferences::GetBool(const std::string& key, bool def) const { return Get<bool>(key, def); }
void Preferences::SetBool(const std::string& key, bool v) { Set(key, v); }
std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    return Get<std::string>(key, def);
}
void Preferences::SetString(const std::string& key, const std::string& v) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, v);
    } else if (std::string* held = std::get_if<std::string>(&it->second)) {
        // Compared and written over in place: a record saved every spin is not copied to be compared.
        if (*held == v) return;
        held->assign(v);
    } else {
        it->second = v;
    }
    MarkDirty(key);
}

bool Preferences::Save() {
    std::string failure;
    bool ok = false;
    bool recovered = false;
    bool news = false;
    {
        std::lock_guard lock(mutex_);
        ok = SaveLocked(failure);
        recovered = ok && !saveFailure_.empty();
        news = !ok && failure != saveFailure_;
        saveFailure_ = ok ? std::string() : failure;
    }
    // Logged once the lock is free: a log listener may itself write preferences.
    if (news) engine::Log::Warning(failure + "; the changes stay pending for the next save");
    if (recovered) engine::Log::Info("preferences: " + path_ + " saved again");
    return ok;
}

std::string Preferences::SaveFailure() const {
    std::lock_guard lock(mutex_);
    return saveFailure_;
}

void Preferences::FailSavesForTest(std::string reason) {
    std::lock_guard lock(mutex_);
    saveFault_ = std::move(reason);
}

bool Preferences::SaveLocked(std::string& failure) {
    if (dirty_.empty() && !clearAll_) return true;
    if (!db_) {
        failure = "preferences: cannot save, " + path_ + " is not open";
        return false;
    }
    std::string error;
    auto fail = [&](const std::string& what) {
        if (error.empty()) error = sqlite3_errmsg(db_);
        std::string ignored;
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK", ignored);
        failure = "preferences: saving " + path_ + " failed at " + what + ": " + error;
        return false;
    };
    // The log keeps taking commits for a file deleted or moved under it, which would lose them at close.
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        error = "the file was deleted or moved";
        return fail("begin");
    }
    if (!Run("BEGIN IMMEDIATE", error)) return fail("begin");
    if (clearAll_ && !Run("DELETE FROM prefs", error)) return fail("delete all");
    if (!saveFault_.empty()) {
        error = saveFault_;
        return fail("write");
    }

    // A key is matched by the bytes it is read back as, whatever its stored kind (a file written
    // elsewhere may hold it as text), so every row that reads as the key goes before its new value.
    sqlite3_stmt* del = Prepared("DELETE FROM prefs WHERE CAST(IFNULL(key, x'') AS BLOB) = ?1");
    sqlite3_stmt* put = Prepared("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    if (!put || !del) return fail("prepare");
    for (const auto& key : dirty_) {
        sqlite3_reset(del);
        sqlite3_clear_bindings(del);
        BindBytes(del, 1, key);
        if (sqlite3_step(del) != SQLITE_DONE) return fail("delete");
        const auto it = values_.find(key);
        if (it == values_.end()) continue;
        sqlite3_stmt* stmt = put;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        BindBytes(stmt, 1, key);
        {
            const Value& v = it->second;
            if (const int* i = std::get_if<int>(&v)) {
                sqlite3_bind_int(stmt, 2, kInt);
                sqlite3_bind_int64(stmt, 3, *i);
            } else if (const long long* l = std::get_if<long long>(&v)) {
                sqlite3_bind_int(stmt, 2, kLong);
                sqlite3_bind_int64(stmt, 3, *l);
            } else if (const float* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(stmt, 2, kFloat);
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else if (const bool* b = std::get_if<bool>(&v)) {
                sqlite3_bind_int(stmt, 2, kBool);
                sqlite3_bind_int64(stmt, 3, *b ? 1 : 0);
            } else {
                sqlite3_bind_int(stmt, 2, kString);
                BindBytes(stmt, 3, std::get<std::string>(v));
            }
        }
        if (sqlite3_step(stmt) != SQLITE_DONE) return fail("write");
    }
    if (auto hook = gInsideSaveHook.load()) hook();
    sqlite3_reset(del);
    sqlite3_reset(put);
    if (!Run("COMMIT", error)) return fail("commit");
    ClearDirty();
    clearAll_ = false;
    return true;
}

} // namespace platform
