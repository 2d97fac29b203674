#include "platform/Preferences.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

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
    struct Case { const char* key; int asInt; long long asLong; float asFloat; bool asBool; std::string asString; };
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

TEST_F(PreferencesTest, UnusablePathKeepsPreferencesInMemoryAndSaveReportsFailure) {
    fs::create_directory(path_); // a folder where the file should be
    engine::LogCapture capture;
    Preferences p(path_);
    p.SetInt("a", 1);
    EXPECT_EQ(p.GetInt("a"), 1);
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "cannot save"));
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

// A child saves a counter and its shadow together, over and over; killed at any point, the file must hold a
// state that one of its saves wrote.
TEST_F(PreferencesTest, KillDuringSaveLoopLeavesTheLastSavedStateReadable) {
    for (int round = 0; round < 3; ++round) {
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            Preferences p(path_);
            const int start = p.GetInt("counter");
            for (int i = start + 1; i < start + 100000; ++i) {
                p.SetInt("counter", i);
                p.SetString("shadow", std::to_string(i));
                p.SetLong("shadowLong", i * 1000LL);
                if (i % 2) p.DeleteKey("odd"); else p.SetBool("odd", false);
                if (!p.Save()) _exit(2);
                const char tick = 1;
                if (write(pipeFd[1], &tick, 1) != 1) _exit(3);
            }
            _exit(0);
        }
        close(pipeFd[1]);
        // let it complete a number of saves that differs per round, then kill it mid-loop
        char tick = 0;
        for (int n = 0; n < 20 + round * 37; ++n) ASSERT_EQ(read(pipeFd[0], &tick, 1), 1);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFd[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        engine::LogCapture capture;
        Preferences p(path_);
        EXPECT_EQ(capture.Count(engine::LogType::Error), 0);
        const int counter = p.GetInt("counter");
        EXPECT_GE(counter, 20 + round * 37);
        EXPECT_EQ(p.GetString("shadow"), std::to_string(counter));
        EXPECT_EQ(p.GetLong("shadowLong"), counter * 1000LL);
        EXPECT_EQ(p.HasKey("odd"), counter % 2 == 0);
    }
    EXPECT_TRUE(AsideFiles().empty());
}

} // namespace
