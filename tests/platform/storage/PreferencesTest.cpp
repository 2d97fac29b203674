#include "platform/storage/Preferences.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::Preferences;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tarvo-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().starts_with("prefs.db.corrupt-")) out.push_back(e.path().string());
        return out;
    }
    fs::path dir_;
    std::string path_;
};

// A worker thread with a store of its own writes there; the process's store and other threads don't see it.
TEST_F(PreferencesTest, AThreadScopeGivesThatThreadItsOwnCurrentStore) {
    auto previous = Preferences::SetCurrent(std::make_unique<Preferences>(path_));
    Preferences::Current().SetInt("who", 1);
    std::thread worker([] {
        Preferences own(":memory:");
        {
            const Preferences::ThreadScope scope(own);
            EXPECT_EQ(&Preferences::Current(), &own);
            EXPECT_FALSE(Preferences::Current().HasKey("who"));
            Preferences::Current().SetInt("who", 2);
            EXPECT_TRUE(Preferences::Current().Save());
        }
        EXPECT_NE(&Preferences::Current(), &own); // the process's again once the scope ends
        EXPECT_EQ(Preferences::Current().GetInt("who"), 1);
    });
    worker.join();
    EXPECT_EQ(Preferences::Current().GetInt("who"), 1);
    (void)Preferences::SetCurrent(std::move(previous));
}

TEST_F(PreferencesTest, EveryTypeSurvivesReopen) {
    const std::string nulKey("fbtoken\0", 8);
    {
        Preferences p(path_);
        p.SetInt("int", -123456);
        p.SetInt("intMax", std::numeric_limits<int>::max());
        p.SetLong("long", 9'000'000'000'123LL);
        p.SetLong("longMin", std::numeric_limits<long long>::min());
        p.SetFloat("float", 0.1f);
        p.SetBool("yes", true);
        p.SetBool("no", false);
        p.SetString("text", "caf\xc3\xa9 'quoted'; DROP TABLE prefs; --");
        p.SetString("empty", "");
        p.SetString(nulKey, std::string("a\0b", 3));
        p.SetString("key'); DELETE FROM prefs; --", "kept");
        ASSERT_TRUE(p.Save());
    }
    Preferences p(path_);
    EXPECT_EQ(p.GetInt("int"), -123456);
    EXPECT_EQ(p.GetInt("intMax"), std::numeric_limits<int>::max());
    EXPECT_EQ(p.GetLong("long"), 9'000'000'000'123LL);
    EXPECT_EQ(p.GetLong("longMin"), std::numeric_limits<long long>::min());
    EXPECT_EQ(p.GetFloat("float"), 0.1f);
    EXPECT_TRUE(p.GetBool("yes"));
    EXPECT_TRUE(p.HasKey("no"));
    EXPECT_FALSE(p.GetBool("no", true));
    EXPECT_EQ(p.GetString("text"), "caf\xc3\xa9 'quoted'; DROP TABLE prefs; --");
    EXPECT_TRUE(p.HasKey("empty"));
    EXPECT_EQ(p.GetString("empty", "def"), "");
    EXPECT_EQ(p.GetString(nulKey), std::string("a\0b", 3));
    EXPECT_FALSE(p.HasKey("fbtoken"));
    EXPECT_EQ(p.GetString("key'); DELETE FROM prefs; --"), "kept");
}

TEST_F(PreferencesTest, GetOfAnotherTypeOrMissingKeyGivesTheDefault) {
    Preferences p(path_);
    p.SetInt("i", 5);
    p.SetString("s", "5");
    struct Case {
        const char* key;
        int asInt;
        long long asLong;
        float asFloat;
        bool asBool;
        std::string asString;
    };
    const Case cases[] = {
        {"i", 5, -1, -1.f, true, "d"},
        {"s", -1, -1, -1.f, true, "5"},
        {"missing", -1, -1, -1.f, true, "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(p.GetLong(c.key, -1), c.asLong) << c.key;
        EXPECT_EQ(p.GetFloat(c.key, -1.f), c.asFloat) << c.key;
        EXPECT_EQ(p.GetBool(c.key, true), c.asBool) << c.key;
        EXPECT_EQ(p.GetString(c.key, "d"), c.asString) << c.key;
    }
    p.SetLong("i", 7); // a set with another type replaces the value
    EXPECT_EQ(p.GetInt("i", -1), -1);
    EXPECT_EQ(p.GetLong("i"), 7);
}

TEST_F(PreferencesTest, DeleteAndDeleteAllSurviveASave) {
    {
        Preferences p(path_);
        p.SetInt("a", 1);
        p.SetInt("b", 2);
        p.SetInt("c", 3);
        ASSERT_TRUE(p.Save());
        p.DeleteKey("b");
        ASSERT_TRUE(p.Save());
    }
    {
        Preferences p(path_);
        EXPECT_TRUE(p.HasKey("a"));
        EXPECT_FALSE(p.HasKey("b"));
        EXPECT_TRUE(p.HasKey("c"));
        p.DeleteAll();
        p.SetInt("after", 4); // a set after DeleteAll in the same save is kept
        EXPECT_FALSE(p.HasKey("a"));
        ASSERT_TRUE(p.Save());
    }
    Preferences p(path_);
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_FALSE(p.HasKey("c"));
    EXPECT_EQ(p.GetInt("after"), 4);
}

int gSavesWritten = 0;
void CountWrittenSave() { ++gSavesWritten; }

// A set to the value a key has is no change; a set that differs in type, in a float's sign, or that
// follows a delete of the key is one, and reaches the file.
TEST_F(PreferencesTest, OnlyASetThatChangesTheValueIsWritten) {
    struct Case {
        const char* name;
        void (*before)(Preferences&); // after the first save: "a" is int 1, "f" float 0, "s" string "x"
        void (*set)(Preferences&);
        bool written;
        long long a;       // what "a" reads back as
        bool aIsLong;      // ... and whether as a long
        bool negativeZero; // what "f" reads back as
    };
    const Case cases[] = {
        {"same int", nullptr, [](Preferences& p) { p.SetInt("a", 1); }, false, 1, false, false},
        {"same string", nullptr, [](Preferences& p) { p.SetString("s", "x"); }, false, 1, false, false},
        {"same float", nullptr, [](Preferences& p) { p.SetFloat("f", 0.0f); }, false, 1, false, false},
        {"another int", nullptr, [](Preferences& p) { p.SetInt("a", 2); }, true, 2, false, false},
        {"the same number as a long", nullptr, [](Preferences& p) { p.SetLong("a", 1); }, true, 1, true, false},
        {"a float's other zero", nullptr, [](Preferences& p) { p.SetFloat("f", -0.0f); }, true, 1, false, true},
        {"after a delete of the key", [](Preferences& p) { p.DeleteKey("a"); },
         [](Preferences& p) { p.SetInt("a", 1); }, true, 1, false, false},
        {"after a delete of all", [](Preferences& p) { p.DeleteAll(); },
         [](Preferences& p) {
             p.SetInt("a", 1);
             p.SetFloat("f", 0.0f);
         },
         true, 1, false, false},
    };
    Preferences::SetInsideSaveHook(&CountWrittenSave);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_);
        {
            Preferences p(path_);
            p.SetInt("a", 1);
            p.SetFloat("f", 0.0f);
            p.SetString("s", "x");
            ASSERT_TRUE(p.Save());
            if (c.before) c.before(p);
            c.set(p);
            gSavesWritten = 0;
            ASSERT_TRUE(p.Save());
            EXPECT_EQ(gSavesWritten, c.written ? 1 : 0);
        }
        // The file holds what was last set, whichever way the save went.
        Preferences back(path_);
        if (c.aIsLong) EXPECT_EQ(back.GetLong("a"), c.a);
        else EXPECT_EQ(back.GetInt("a"), c.a);
        EXPECT_EQ(std::signbit(back.GetFloat("f", 1.0f)), c.negativeZero);
    }
    Preferences::SetInsideSaveHook(nullptr);
}

// A same-value set while an earlier change is still pending (its save failed) keeps that change pending.
TEST_F(PreferencesTest, ASameValueSetKeepsAPendingChangeForTheNextSave) {
    {
        Preferences p(path_);
        p.SetInt("a", 1);
        ASSERT_TRUE(p.Save());
        p.SetInt("a", 2);
        p.FailSavesForTest("disk full");
        engine::LogCapture capture;
        EXPECT_FALSE(p.Save());
        p.SetInt("a", 2);
        p.FailSavesForTest("");
        ASSERT_TRUE(p.Save());
    }
    Preferences back(path_);
    EXPECT_EQ(back.GetInt("a"), 2);
}

TEST_F(PreferencesTest, UnsavedChangesAreNotOnDisk) {
    Preferences writer(path_);
    writer.SetInt("saved", 1);
    writer.SetString("gone", "x");
    ASSERT_TRUE(writer.Save());
    writer.SetInt("unsaved", 2);
    writer.SetInt("saved", 10);
    writer.DeleteKey("gone");

    Preferences reader(path_);
    EXPECT_EQ(reader.GetInt("saved"), 1);
    EXPECT_FALSE(reader.HasKey("unsaved"));
    EXPECT_EQ(reader.GetString("gone"), "x");
    // the writer still sees its own pending changes
    EXPECT_EQ(writer.GetInt("saved"), 10);
    EXPECT_FALSE(writer.HasKey("gone"));
}

// A save lands in the write-ahead log beside the file, where another store on the file reads it at once;
// the last store to close folds the log back into the file.
TEST_F(PreferencesTest, ASaveGoesToTheWriteAheadLogAndIsFoldedBackOnClose) {
    std::error_code ec;
    {
        Preferences writer(path_);
        writer.SetInt("saved", 7);
        ASSERT_TRUE(writer.Save());
        EXPECT_TRUE(fs::exists(path_ + "-wal", ec));
        EXPECT_GT(fs::file_size(path_ + "-wal", ec), 0u);
        EXPECT_FALSE(fs::exists(path_ + "-journal", ec));
        Preferences reader(path_);
        EXPECT_EQ(reader.GetInt("saved"), 7);
    }
    EXPECT_FALSE(fs::exists(path_ + "-wal", ec));
    Preferences reopened(path_);
    EXPECT_EQ(reopened.GetInt("saved"), 7);
}

TEST_F(PreferencesTest, CorruptFileIsSetAsideAndTheGameStartsEmpty) {
    {
        Preferences p(path_);
        p.SetInt("coins", 100);
        ASSERT_TRUE(p.Save());
    }
    // garble the middle of the file, past the header, and also try a file that is not a database at all
    const std::string garbage(4096, '\x5a');
    for (bool wholeFile : {false, true}) {
        if (wholeFile) {
            std::ofstream(path_, std::ios::binary | std::ios::trunc) << "this is not a database file at all" << garbage;
        } else {
            std::fstream f(path_, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(100);
            f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
        engine::LogCapture capture;
        {
            Preferences p(path_);
            EXPECT_FALSE(p.HasKey("coins"));
            EXPECT_TRUE(capture.Contains(engine::LogType::Error, "moved to"));
            p.SetInt("fresh", 1);
            EXPECT_TRUE(p.Save());
        }
        Preferences again(path_);
        EXPECT_EQ(again.GetInt("fresh"), 1);
    }
    EXPECT_EQ(AsideFiles().size(), 2u);
}

// Runs statements on the file as another program would.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
}

// An index that no longer matches its table passes the quick check; the whole check finds it.
TEST_F(PreferencesTest, DamageOnlyTheWholeCheckFindsIsSetAside) {
    {
        Preferences p(path_);
        for (int i = 0; i < 20; ++i) p.SetInt("k" + std::to_string(i), i);
        ASSERT_TRUE(p.Save());
    }
    Sql(path_, "CREATE INDEX by_type ON prefs(type)");
    Sql(path_, "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql='CREATE INDEX by_type ON prefs(value)' "
               "WHERE name='by_type'");
    engine::LogCapture capture;
    Preferences p(path_);
    EXPECT_FALSE(p.HasKey("k3"));
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "integrity check"));
    EXPECT_EQ(AsideFiles().size(), 1u);
}

// Keys another writer stored as text read back like ours; deleting or setting one leaves no other row
// of that key behind to come back on the next open.
TEST_F(PreferencesTest, DeletedKeyStaysDeletedWhateverItsStoredKind) {
    {
        Preferences p(path_);
        p.SetInt("mine", 1);
        ASSERT_TRUE(p.Save());
    }
    Sql(path_, "INSERT INTO prefs (key, type, value) VALUES ('coins', 0, 5), ('level', 0, 7), ('', 0, 9)");
    {
        Preferences p(path_);
        EXPECT_EQ(p.GetInt("coins"), 5);
        EXPECT_EQ(p.GetInt(""), 9);
        p.DeleteKey("coins");
        p.DeleteKey("");
        p.SetInt("level", 8);
        ASSERT_TRUE(p.Save());
    }
    Preferences p(path_);
    EXPECT_FALSE(p.HasKey("coins"));
    EXPECT_FALSE(p.HasKey(""));
    EXPECT_EQ(p.GetInt("level"), 8);
    EXPECT_EQ(p.GetInt("mine"), 1);
}

TEST_F(PreferencesTest, UnusablePathKeepsPreferencesInMemoryAndSaveReportsFailure) {
    fs::create_directory(path_); // a folder where the file should be
    engine::LogCapture capture;
    Preferences p(path_);
    p.SetInt("a", 1);
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "cannot save"));
    EXPECT_TRUE(fs::is_directory(path_));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PreferencesTest, ALockedFileIsLeftInPlace) {
    {
        Preferences p(path_);
        p.SetInt("coins", 7);
        ASSERT_TRUE(p.Save());
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &holder), SQLITE_OK);
    // Readers of a write-ahead log pass a writer: only a holder in exclusive locking mode keeps them out.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture capture;
        Preferences locked(path_);
        EXPECT_FALSE(locked.HasKey("coins"));
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, "cannot be read now"));
        locked.SetInt("coins", 1);
        EXPECT_FALSE(locked.Save()); // never over the file it could not read
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(AsideFiles().empty());
    Preferences p(path_);
    EXPECT_EQ(p.GetInt("coins"), 7);
}

TEST_F(PreferencesTest, CurrentIsReplaceableByTests) {
    Preferences::SetCurrent(std::make_unique<Preferences>(path_));
    Preferences::Current().SetInt("x", 3);
    EXPECT_EQ(Preferences::Current().GetInt("x"), 3);
    EXPECT_EQ(Preferences::Current().Path(), path_);
}

// Save hooks of the child below: raise the flag (one byte down a pipe) inside the chosen save, and in
// some rounds hold there so that the kill lands inside the transaction.
int gFlagFd = -1;
int gFlagAtSave = 0;
int gSaveNumber = 0;
bool gHoldAfterFlag = false;
void RaiseFlagInsideSave() {
    if (++gSaveNumber != gFlagAtSave) return;
    const char flag = 1;
    if (write(gFlagFd, &flag, 1) != 1) _exit(4);
    if (gHoldAfterFlag) usleep(50 * 1000);
}

bool ReadWithin(int fd, void* out, size_t n, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1 && read(fd, out, n) == static_cast<ssize_t>(n);
}

// A child saves a counter, its shadows and a load of filler together, over and over, and is killed a
// few milliseconds after it raised a flag inside one of its saves. Every reopen must read the last
// save that completed (or the one the kill interrupted, if its commit had landed), and some rounds must
// have left a journal for the reopen to roll back.
TEST_F(PreferencesTest, KillInsideASaveLeavesTheLastSavedStateReadable) {
    int journals = 0;
    for (int round = 0; round < 8; ++round) {
        int flagPipe[2], tickPipe[2];
        ASSERT_EQ(pipe(flagPipe), 0);
        ASSERT_EQ(pipe(tickPipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(flagPipe[0]);
            close(tickPipe[0]);
            gFlagFd = flagPipe[1];
            gFlagAtSave = 3 + round * 2;
            gHoldAfterFlag = round % 2 == 0;
            Preferences p(path_);
            Preferences::SetInsideSaveHook(&RaiseFlagInsideSave);
            const int start = p.GetInt("counter");
            const std::string filler(2048, 'f');
            for (int i = start + 1; i < start + 100000; ++i) {
                p.SetInt("counter", i);
                p.SetString("shadow", std::to_string(i));
                p.SetLong("shadowLong", i * 1000LL);
                if (i % 2) p.DeleteKey("odd");
                else p.SetBool("odd", false);
                for (int k = 0; k < 40; ++k) p.SetString("filler" + std::to_string(k), std::to_string(i) + filler);
                if (!p.Save()) _exit(2);
                if (write(tickPipe[1], &i, sizeof i) != sizeof i) _exit(3);
            }
            _exit(0);
        }
        close(flagPipe[1]);
        close(tickPipe[1]);
        char flag = 0;
        const bool raised = ReadWithin(flagPipe[0], &flag, 1, 10000);
        usleep(static_cast<useconds_t>(round % 2 == 0 ? 2000 : 1000 * (round % 4)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(flagPipe[0]);
        ASSERT_TRUE(raised) << "round " << round;
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        int last = 0;
        for (int i = 0; ReadWithin(tickPipe[0], &i, sizeof i, 0);) last = i;
        close(tickPipe[0]);

        std::error_code ec;
        // The journal the reopen rolls back, or the write-ahead log whose uncommitted frames it drops.
        for (const char* journal : {"-journal", "-wal"})
            if (fs::exists(path_ + journal, ec) && fs::file_size(path_ + journal, ec) > 0) {
                ++journals;
                break;
            }
        engine::LogCapture capture;
        Preferences p(path_);
        EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
        const int counter = p.GetInt("counter");
        if (round % 2 == 0) EXPECT_EQ(counter, last) << "round " << round; // killed before its commit
        else
            EXPECT_TRUE(counter == last || counter == last + 1)
                << "round " << round << ": " << counter << " after " << last;
        EXPECT_EQ(p.GetString("shadow"), std::to_string(counter));
        EXPECT_EQ(p.GetLong("shadowLong"), counter * 1000LL);
        EXPECT_EQ(p.HasKey("odd"), counter % 2 == 0);
        EXPECT_EQ(p.GetString("filler39").substr(0, std::to_string(counter).size() + 1), std::to_string(counter) + "f");
    }
    EXPECT_GE(journals, 4); // every round that held inside its save
    EXPECT_TRUE(AsideFiles().empty());
}

} // namespace

namespace {

// A log listener may itself write preferences (the error channel's maintenance mark): a failed save must
// not hold the lock while it logs.
TEST_F(PreferencesTest, AFailedSaveReportsWithTheLockFree) {
    Preferences prefs(path_);
    prefs.SetString("a", "1");
    ASSERT_TRUE(prefs.Save());
    std::error_code ec;
    fs::remove_all(dir_, ec); // the file goes: the next write fails
    prefs.SetString("b", "2");
    int heard = 0;
    const auto hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type != engine::LogType::Warning || text.find("preferences") == std::string::npos) return;
        ++heard;
        prefs.SetString("maintenance", "1");
    });
    engine::LogCapture quiet;
    EXPECT_FALSE(prefs.Save());
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(prefs.GetString("maintenance", ""), "1");
    fs::create_directories(dir_);
}

} // namespace

namespace {

// A full disk: the save fails with a warning (no error line for the game to stop on), keeps what it could
// not write, and the next save once there is room writes all of it.
TEST_F(PreferencesTest, AFailedSaveIsAWarningAndTheNextSaveThatWorksWritesEverything) {
    Preferences prefs(path_);
    prefs.SetString("coins", "100");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(prefs.SaveFailure(), "");

    prefs.FailSavesForTest("database or disk is full");
    prefs.SetString("coins", "90");
    prefs.SetInt("spins", 1);
    {
        engine::LogCapture capture;
        EXPECT_FALSE(prefs.Save());
        EXPECT_FALSE(prefs.Save()); // the same reason is logged once
        EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
        EXPECT_EQ(capture.Count(engine::LogType::Warning), 1);
        EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "database or disk is full"));
    }
    EXPECT_NE(prefs.SaveFailure().find("database or disk is full"), std::string::npos);
    {
        Preferences onDisk(path_);
        EXPECT_EQ(onDisk.GetString("coins"), "100"); // the last save that worked, whole
        EXPECT_FALSE(onDisk.HasKey("spins"));
    }

    prefs.FailSavesForTest("");
    {
        engine::LogCapture capture;
        EXPECT_TRUE(prefs.Save());
        EXPECT_TRUE(capture.Contains(engine::LogType::Log, "saved again"));
    }
    EXPECT_EQ(prefs.SaveFailure(), "");
    Preferences onDisk(path_);
    EXPECT_EQ(onDisk.GetString("coins"), "90");
    EXPECT_EQ(onDisk.GetInt("spins"), 1);
}

// Strings are written over in place and the dirty list's nodes are kept across saves: each save still
// writes exactly the keys changed since the last one that worked, with their whole new values.
TEST_F(PreferencesTest, SavesAfterLongerShorterAndFailedOnesKeepEveryKeyWhole) {
    const std::string longText(300, 'L');
    struct Step {
        const char* name;
        std::vector<std::pair<std::string, std::string>> sets; // value "#n": SetInt(n)
        bool fails;
    };
    const std::vector<Step> steps = {
        {"first", {{"usr", longText}, {"stage", "s1"}, {"list", "[1300]"}}, false},
        {"a shorter text over a longer one", {{"usr", "short"}}, false},
        {"a longer one again, another key's node reused", {{"usr", longText + "!"}, {"new", "n"}}, false},
        {"a failed save", {{"stage", "s2"}, {"list", "[1300,100]"}}, true},
        {"the next save writes the pending ones too", {{"usr", "u3"}}, false},
        {"an int over a string, a string over an int", {{"stage", "#7"}, {"list", "back"}}, false},
        {"a failed save, then a same-value set", {{"new", "m"}}, true},
        {"the pending one kept", {{"new", "m"}}, false},
    };
    std::map<std::string, std::string> saved; // what the file must hold
    std::map<std::string, std::string> pending;
    Preferences prefs(path_);
    engine::LogCapture capture;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (const auto& [key, value] : step.sets) {
            if (value.starts_with("#")) prefs.SetInt(key, std::stoi(value.substr(1)));
            else prefs.SetString(key, value);
            pending[key] = value;
        }
        prefs.FailSavesForTest(step.fails ? "disk full" : "");
        EXPECT_EQ(prefs.Save(), !step.fails);
        if (!step.fails) saved = pending;
        Preferences onDisk(path_);
        for (const auto& [key, value] : saved) {
            if (value.starts_with("#")) EXPECT_EQ(onDisk.GetInt(key, -1), std::stoi(value.substr(1))) << key;
            else EXPECT_EQ(onDisk.GetString(key, "?"), value) << key;
        }
        for (const auto& [key, value] : pending) {
            if (value.starts_with("#")) EXPECT_EQ(prefs.GetInt(key, -1), std::stoi(value.substr(1))) << key;
            else EXPECT_EQ(prefs.GetString(key, "?"), value) << key;
        }
    }
}

} // namespace
