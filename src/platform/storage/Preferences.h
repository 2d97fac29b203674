#pragma once
// The game's key-value preferences, stored in SQLite. Reads come from memory; Save writes every change made
// since the last save (sets and deletes) in one transaction, so a killed process finds either the state before
// or after a save, never half of one, and keeps every save that returned. The file keeps a write-ahead log
// beside it ("<file>-wal", "<file>-shm"). A corrupt or unreadable file is logged and set aside
// ("<file>.corrupt-<unix seconds>") and the game starts with empty preferences instead of failing; the
// whole file is checked on opening.
// Thread-safe; the app calls Save at quit.

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Preferences {
public:
    explicit Preferences(std::string dbPath); // opens or creates; a corrupt file is renamed aside, starts empty
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Process-wide; opens <PersistentDataPath>/prefs.db on first use.
    static Preferences& Current();
    // Tests install their own (nullptr resets, so the next Current() opens the default file again);
    // returns the one replaced.
    static std::unique_ptr<Preferences> SetCurrent(std::unique_ptr<Preferences> prefs);
    // While it lives, Current() on the thread that made it is `prefs`, which it borrows: a worker that
    // plays a game of its own keeps its records apart from the process's.
    class ThreadScope {
    public:
        explicit ThreadScope(Preferences& prefs);
        ~ThreadScope();
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;

    private:
        Preferences* previous_;
    };

    [[nodiscard]] bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // A get of a key stored with another type returns the default. A set to the value the key already
    // has (the same type, bit for bit) is no change: the next save writes nothing for it.
    [[nodiscard]] int GetInt(const std::string& key, int def = 0) const;
    void SetInt(const std::string& key, int v);
    [[nodiscard]] long long GetLong(const std::string& key, long long def = 0) const;
    void SetLong(const std::string& key, long long v);
    [[nodiscard]] float GetFloat(const std::string& key, float def = 0) const;
    void SetFloat(const std::string& key, float v);
    [[nodiscard]] bool GetBool(const std::string& key, bool def = false) const;
    void SetBool(const std::string& key, bool v);
    [[nodiscard]] std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& v);

    // Writes every change in one transaction; false when the write fails (a full disk, a folder gone).
    // Changes that failed to write stay pending and go with the next Save. A failed save is something to
    // tell the player, not a fault of the game: it is logged as a warning, once per reason, and the
    // next save that works is logged too.
    bool Save();
    // Why the last save failed; empty when it worked or none was made.
    [[nodiscard]] std::string SaveFailure() const;

    [[nodiscard]] const std::string& Path() const { return path_; }

    // Tests only: called inside every save, between the writes and the commit (the kill-during-save test).
    static void SetInsideSaveHook(void (*hook)());
    // Tests only: while `reason` is not empty every save of this store fails with it, as on a full disk.
    void FailSavesForTest(std::string reason);

private:
    // Save under the held lock; on failure `failure` tells what went wrong.
    bool SaveLocked(std::string& failure);
    using Value = std::variant<int, long long, float, bool, std::string>;

    void Open();
    bool TryOpen(std::string& error);
    void SetAside(const std::string& reason);
    void Close();
    void Set(const std::string& key, Value v);
    // The dirty list's nodes are kept across saves, so the keys a game saves again and again cost no
    // allocation once they have been seen.
    void MarkDirty(const std::string& key);
    void ClearDirty();
    template <class T>
    T Get(const std::string& key, T def) const;

    // The statement of `sql`, prepared at its first use and kept while the file is open; reset and
    // with nothing bound. Null when it does not prepare.
    sqlite3_stmt* Prepared(const char* sql);
    // Runs a statement that answers no rows, prepared once; false with the error when it fails.
    bool Run(const char* sql, std::string& error);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_; // by their literal
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
    std::set<std::string> dirty_; // keys set or deleted since the last save
    std::vector<std::set<std::string>::node_type> spareDirty_;
    bool clearAll_ = false;   // DeleteAll since the last save
    std::string saveFailure_; // why the last save failed
    std::string saveFault_;   // FailSavesForTest
};

} // namespace platform
