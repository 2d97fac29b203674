/*
 * Stores values under string keys and reads them back through the typed calls, covering plain
 * types, whole records kept as JSON text, and text that cannot be turned back into a record. The
 * fixture installs a fresh preferences store in its own directory before each test, so a key is
 * absent until that test sets it. Absent keys and unreadable records must give a default or an
 * empty result; for unreadable ones a log entry names the key.
 */
#include "core/util/UtilPrefs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/settings/NetSyncSetting.h"
#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"

using namespace Tarvo::Lib;

namespace {

// Each test gets its own preferences file; the process-wide store is put back afterwards.
class UtilPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs at the same time from sharing a directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("tarvo_utilprefs_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so leftovers under the same name are cleared before the
        // directory is made.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Comes after the directory exists, since the store's file lies in it. The store is handed
        // over, so the fixture keeps no pointer to it.
        platform::Preferences::SetCurrent(std::make_unique<platform::Preferences>((dir_ / "prefs.db").string()));
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

} // namespace

TEST_F(UtilPrefsTest, TypedValuesAndDefaults) {
    EXPECT_EQ(UtilPrefs::GetInt("first", 7), 7);
    EXPECT_EQ(UtilPrefs::GetLong("jackpotGauge", -1), -1);
    // Without a default, an absent string gives an empty result instead of an empty text.
    EXPECT_FALSE(UtilPrefs::GetString("langcode"));
    EXPECT_EQ(UtilPrefs::GetString("langcode", "en"), "en");
    UtilPrefs::SetInt("first", 1);
    UtilPrefs::SetLong("jackpotGauge", 5'000'000'000LL);
    UtilPrefs::SetFloat("volume", 0.3f);
    UtilPrefs::SetBool("push", true);
    UtilPrefs::SetString("langcode", "ko");
    EXPECT_EQ(UtilPrefs::GetInt("first", 7), 1);
    EXPECT_EQ(UtilPrefs::GetLong("jackpotGauge", -1), 5'000'000'000LL);
    // Compared exactly, so storing must not change the float.
    EXPECT_EQ(UtilPrefs::GetFloat("volume", 1), 0.3f);
    EXPECT_TRUE(UtilPrefs::GetBool("push", false));
    EXPECT_EQ(UtilPrefs::GetString("langcode"), "ko");
    EXPECT_TRUE(UtilPrefs::HasKey("langcode"));
    UtilPrefs::RemoveKey("langcode");
    // Removing a key that was never set must pass without harm.
    UtilPrefs::RemoveKey("never-set");
    EXPECT_FALSE(UtilPrefs::HasKey("langcode"));
}

TEST_F(UtilPrefsTest, RecordsAreKeptAsTheirJsonText) {
    NetSyncSetting s;
    s.syncSpinCnt = 33;
    UtilPrefs::SetString("netSync", s);
    // Untouched fields are written too, with their defaults 4 and 600, so the text holds the whole
    // record.
    EXPECT_EQ(UtilPrefs::GetString("netSync", ""), R"({"syncSpinCnt":33,"syncTotalBet":4,"noInputTi":600})");
    EXPECT_EQ(UtilPrefs::GetObject<NetSyncSetting>("netSync"), s);
    EXPECT_FALSE(UtilPrefs::GetObject<NetSyncSetting>("absent"));
}

TEST_F(UtilPrefsTest, DamagedStoredTextReadsAsNothingWithAWarning) {
    engine::LogCapture capture;
    // The text breaks off after the colon, so it already fails as JSON.
    UtilPrefs::SetString("netSync", "{\"syncSpinCnt\":");
    EXPECT_FALSE(UtilPrefs::GetObject<NetSyncSetting>("netSync"));
    EXPECT_TRUE(capture.Contains(engine::LogType::Warning, "preference netSync: stored text is not JSON"));
    // This is valid JSON with a wrong field type, so the failure comes later, and the message
    // names the field as well as the key.
    UtilPrefs::SetString("netSync", "{\"syncSpinCnt\":\"x\"}");
    EXPECT_FALSE(UtilPrefs::GetObject<NetSyncSetting>("netSync"));
    EXPECT_TRUE(capture.Contains("preference netSync: syncSpinCnt: expected a 32-bit integer"));
}
