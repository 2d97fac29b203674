#include "platform/storage/ProtectedPrefs.h"

#include "engine/base/Log.h"
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::Preferences;
using platform::ProtectedPrefs;

const std::string kKey("fbtoken\0", 8);
const std::string kSecret = R"({"TokenString":"EAAB-secret-77","UserId":"1001"})";

class ProtectedPrefsTest : public ::testing::Test {
protected:
    ProtectedPrefsTest() {
        std::string tmpl = (fs::temp_directory_path() / "tarvo-pprefs-XXXXXX").string();
        EXPECT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    ~ProtectedPrefsTest() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Every byte the preferences file holds on disk.
    [[nodiscard]] std::string FileBytes() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    engine::LogCapture log_;
    fs::path dir_;
    std::string path_;
};

TEST_F(ProtectedPrefsTest, ASecretSurvivesAReopenAndIsNeverOnDiskInTheClear) {
    {
        Preferences prefs(path_);
        ASSERT_TRUE(ProtectedPrefs::SetString(prefs, kKey, kSecret));
        EXPECT_NE(prefs.GetString(kKey), kSecret); // what the plain reader sees is the enciphered form
        EXPECT_TRUE(prefs.GetString(kKey).starts_with(ProtectedPrefs::kPrefix));
        ASSERT_TRUE(prefs.Save());
    }
    EXPECT_EQ(FileBytes().find("EAAB-secret-77"), std::string::npos);
    Preferences reopened(path_);
    EXPECT_EQ(ProtectedPrefs::GetString(reopened, kKey), kSecret);
    EXPECT_FALSE(log_.Contains("secret"));

    struct stat st {};
    ASSERT_EQ(::stat(ProtectedPrefs::KeyFilePath(reopened).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u); // the device key is the owner's alone
}

// Each case spoils the stored value or its key another way; each reads as absent, never as garbage.
TEST_F(ProtectedPrefsTest, AValueThatCannotBeOpenedReadsAsAbsent) {
    struct Row {
        const char* what;
        void (*spoil)(Preferences& prefs, const std::string& keyFile);
    } rows[] = {
        {"stored in the clear", [](Preferences& p, const std::string&) { p.SetString(kKey, kSecret); }},
        {"sealed under another name",
         [](Preferences& p, const std::string&) {
             ASSERT_TRUE(ProtectedPrefs::SetString(p, "other", kSecret));
             p.SetString(kKey, p.GetString("other"));
         }},
        {"one character changed",
         [](Preferences& p, const std::string&) {
             // In the middle, where every bit of a Base64 character counts (near the end some are padding).
             std::string v = p.GetString(kKey);
             char& c = v[v.size() / 2];
             c = c == 'A' ? 'B' : 'A';
             p.SetString(kKey, v);
         }},
        {"another device key",
         [](Preferences&, const std::string& keyFile) {
             fs::remove(keyFile);
             std::ofstream(keyFile, std::ios::binary) << std::string(32, 'k');
         }},
        {"the device key gone", [](Preferences&, const std::string& keyFile) { fs::remove(keyFile); }},
        {"not Base64", [](Preferences& p, const std::string&) { p.SetString(kKey, std::string("pp1:***")); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove(path_ + ".key");
        Preferences file(path_);
        file.DeleteAll();
        ASSERT_TRUE(ProtectedPrefs::SetString(file, kKey, kSecret));
        ASSERT_EQ(ProtectedPrefs::GetString(file, kKey), kSecret);
        r.spoil(file, ProtectedPrefs::KeyFilePath(file));
        EXPECT_EQ(ProtectedPrefs::GetString(file, kKey), std::nullopt);
    }
}

TEST_F(ProtectedPrefsTest, AValueCopiedUnderAnotherNameDoesNotOpen) {
    Preferences prefs(path_);
    ASSERT_TRUE(ProtectedPrefs::SetString(prefs, kKey, kSecret));
    prefs.SetString("copy", prefs.GetString(kKey));
    EXPECT_EQ(ProtectedPrefs::GetString(prefs, "copy"), std::nullopt);
    EXPECT_EQ(ProtectedPrefs::GetString(prefs, kKey), kSecret);
}

TEST_F(ProtectedPrefsTest, ADamagedDeviceKeyIsSetAsideAndANewSecretStillStores) {
    Preferences prefs(path_);
    const std::string keyFile = ProtectedPrefs::KeyFilePath(prefs);
    std::ofstream(keyFile, std::ios::binary) << "short";
    ASSERT_TRUE(ProtectedPrefs::SetString(prefs, kKey, kSecret));
    EXPECT_EQ(ProtectedPrefs::GetString(prefs, kKey), kSecret);
    EXPECT_EQ(fs::file_size(keyFile), 32u);
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().starts_with("prefs.db.key.damaged-")) ++aside;
    EXPECT_EQ(aside, 1);
}

TEST_F(ProtectedPrefsTest, AStoreInMemoryKeepsNoSecretAndSaysSo) {
    Preferences prefs(":memory:");
    EXPECT_FALSE(ProtectedPrefs::SetString(prefs, kKey, kSecret));
    EXPECT_FALSE(prefs.HasKey(kKey));
    EXPECT_TRUE(log_.Contains(engine::LogType::Warning, "fbtoken\\x00 was not stored"));
    EXPECT_FALSE(log_.Contains("secret"));
}

TEST_F(ProtectedPrefsTest, DeleteRemovesTheValue) {
    Preferences prefs(path_);
    ASSERT_TRUE(ProtectedPrefs::SetString(prefs, kKey, kSecret));
    ProtectedPrefs::DeleteKey(prefs, kKey);
    EXPECT_FALSE(prefs.HasKey(kKey));
    EXPECT_EQ(ProtectedPrefs::GetString(prefs, kKey), std::nullopt);
}

} // namespace
