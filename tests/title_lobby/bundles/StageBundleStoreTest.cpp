#include "title_lobby/bundles/StageBundleStore.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/records/user/User.h"
#include "core/store/GlobalDataFixture.h"
#include "core/util/UtilPrefs.h"
#include "engine/object/Application.h"
#include "title_lobby/bundles/BundleFile.h"
#include "title_lobby/bundles/LobbyBundleRule.h"

namespace Tarvo::LobbyScene::testing {
namespace {

namespace fs = std::filesystem;

class BundleStoreFixture : public Lib::testing::GlobalDataFixture {
protected:
    BundleStoreFixture() {
        engine::Application::SetPersistentDataPath((dir_ / "home").string());
        gd().usr.uExt.sPack = "AL_En";
        StageBundleStore::downloaded = {{999, 1}}; // what another test may have left
        BundleFile::SetWriteFault(0);
    }
    ~BundleStoreFixture() override {
        StageBundleStore::downloaded.clear();
        BundleFile::SetWriteFault(0);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(BundleStoreFixture, WithoutItsPreferenceTheListIsEmpty) {
    StageBundleStore::SetDownloadList();
    EXPECT_TRUE(StageBundleStore::downloaded.empty());
    EXPECT_FALSE(StageBundleStore::HeldFile(200));
}

TEST_F(BundleStoreFixture, ANewerVersionReplacesTheOlderAndTheWholeListIsStored) {
    StageBundleStore::downloaded.clear();
    ASSERT_TRUE(StageBundleStore::RecordDownload(200, 7));
    ASSERT_TRUE(StageBundleStore::RecordDownload(200, 8));
    EXPECT_EQ(Lib::UtilPrefs::GetString("DownloadStage").value_or(""), R"({"200":8})");
    // A second writer (a mission popup) adds its stage to the same list.
    ASSERT_TRUE(StageBundleStore::RecordDownload(1100, 3));
    StageBundleStore::downloaded.clear();
    StageBundleStore::SetDownloadList();
    EXPECT_EQ(StageBundleStore::downloaded, (std::map<int, int>{{200, 8}, {1100, 3}}));
}

TEST_F(BundleStoreFixture, AnUnreadableListGivesAnEmptyOneAndBadEntriesAreSkipped) {
    for (const auto& [text, expected] : {std::pair<std::string, std::map<int, int>>{"not json", {}},
                                         {R"({"200":7,"x":3,"300":"4","400":2})", {{200, 7}, {400, 2}}}}) {
        Lib::UtilPrefs::SetString("DownloadStage", text);
        StageBundleStore::SetDownloadList();
        EXPECT_EQ(StageBundleStore::downloaded, expected) << text;
    }
}

TEST_F(BundleStoreFixture, PathsUseTheLowerCasePackageCodeAndTheVersion) {
    const std::string home = engine::Application::PersistentDataPath();
    EXPECT_EQ(StageBundleStore::StageFolder(200), home + "/Games/al_en/stage/200/");
    EXPECT_EQ(StageBundleStore::StageFile(200, 7), home + "/Games/al_en/stage/200/7_stage200");
    StageBundleStore::downloaded = {{200, 7}, {300, -1}};
    EXPECT_EQ(StageBundleStore::HeldFile(200), home + "/Games/al_en/stage/200/7_stage200");
    EXPECT_FALSE(StageBundleStore::HeldFile(300));
}

// --- Whole-file writes ---

TEST_F(BundleStoreFixture, AWriteReplacesTheFileWhole) {
    const std::string path = (dir_ / "bundle").string();
    ASSERT_TRUE(BundleFile::Write(path, "old bytes").ok());
    ASSERT_TRUE(BundleFile::Write(path, "new bytes").ok());
    EXPECT_EQ(Read(path), "new bytes");
    EXPECT_FALSE(fs::exists(path + ".part"));
}

TEST_F(BundleStoreFixture, AFullDiskIsToldApartAndLeavesTheOlderFileAsItWas) {
    const std::string path = (dir_ / "bundle").string();
    ASSERT_TRUE(BundleFile::Write(path, "old bytes").ok());
    struct Row {
        int err;
        BundleFile::Outcome outcome;
    };
    for (const Row row : {Row{ENOSPC, BundleFile::Outcome::DiskFull}, Row{EDQUOT, BundleFile::Outcome::DiskFull},
                          Row{EIO, BundleFile::Outcome::Failed}, Row{EROFS, BundleFile::Outcome::Failed}}) {
        BundleFile::SetWriteFault(row.err);
        const auto w = BundleFile::Write(path, "new bytes");
        EXPECT_EQ(w.outcome, row.outcome) << row.err;
        EXPECT_NE(w.error.find(path), std::string::npos) << w.error;
        EXPECT_EQ(Read(path), "old bytes");
        EXPECT_FALSE(fs::exists(path + ".part"));
    }
}

TEST_F(BundleStoreFixture, AWriteIntoAMissingFolderFailsWithoutAFile) {
    const std::string path = (dir_ / "none" / "bundle").string();
    const auto w = BundleFile::Write(path, "bytes");
    EXPECT_EQ(w.outcome, BundleFile::Outcome::Failed);
    EXPECT_FALSE(BundleFile::Exists(path));
}

// --- Keep or fetch ---

TEST(LobbyBundleRule, KeepOrFetchByStoredVersionAndBundleLevel) {
    struct Row {
        bool exists;
        int stored, ver, base, appBase;
        BundleStep step;
    };
    const Row rows[] = {
        {true, 5, 5, 0, 2, BundleStep::Keep},    // current
        {true, 6, 5, 0, 2, BundleStep::Keep},    // newer than named
        {true, 4, 5, 3, 2, BundleStep::Keep},    // the new one needs a newer app
        {true, 4, 5, 2, 2, BundleStep::Replace}, // app base at the bundle's level
        {true, 4, 5, 1, 2, BundleStep::Replace},
        {false, 0, 5, 2, 2, BundleStep::Fetch},
        {false, 0, 5, 3, 2, BundleStep::None},
        {false, 5, 5, 0, 2, BundleStep::Fetch}, // the preference names a file that is gone
    };
    for (const Row& r : rows)
        EXPECT_EQ(KeepOrFetch(r.exists, r.stored, r.ver, r.base, r.appBase), r.step)
            << r.exists << " " << r.stored << " " << r.ver << " " << r.base << " " << r.appBase;
}

} // namespace
} // namespace Tarvo::LobbyScene::testing
