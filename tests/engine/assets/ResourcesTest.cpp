/*
 * Lays out a small folder tree on disk for a test and checks what Resources answers from it: text
 * by path, refused paths, the order between the folder and registered bundles, and the default
 * root. DataDir owns the files and Root() is what a Resources is made with, so the DataDir is
 * declared first and outlives it. A LogCapture is held around lookups that miss, and two tests
 * look in it for the warning. StageBundle builds its bundle in memory, so none is needed on disk.
 */
#include "engine/assets/Resources.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/Log.h"
#include "engine/object/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A data folder with a "resources" folder inside and a secret next to it that no path may reach.
struct DataDir {
    fs::path path;
    DataDir() {
        // The process id and test name keep test runs side by side out of each other's folders.
        // current_test_info() is null outside a running test, so a DataDir can only be made inside
        // a test body.
        path = fs::temp_directory_path() / ("tarvo-resources-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        Write("resources/Common/portraits/3.json", R"({"sprite": "portrait3"})");
        Write("resources/texts/hello.txt", "hello from the game");
        Write("resources/exact.bin", "exact");
        Write("secret.txt", "not a resource");
    }
    ~DataDir() { fs::remove_all(path); }
    // The parent folders come first because ofstream creates a file but never a folder.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path / rel).parent_path());
        std::ofstream(path / rel, std::ios::binary) << text;
    }
    [[nodiscard]] std::string Root() const { return (path / "resources").string(); }
};

TEST(Resources, TextAssetsByPathWithOrWithoutTheirEnding) {
    DataDir data;
    const Resources res(data.Root());
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"Common/portraits/3", R"({"sprite": "portrait3"})"},
        {"Common/portraits/3.json", R"({"sprite": "portrait3"})"},
        {"texts/hello", "hello from the game"},
        {"exact.bin", "exact"},
        {"texts/missing", std::nullopt},
        {"Common/portraits", std::nullopt}, // a folder is not an asset
    };
    LogCapture log;
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(res.LoadText(path), expected);
        // Exists must agree with LoadText on each path, the missing file and the folder included.
        EXPECT_EQ(res.Exists(path), expected.has_value());
    }
    EXPECT_TRUE(log.Contains(LogType::Warning, "resource 'texts/missing' not found"));
}

TEST(Resources, PathsThatLeaveTheFolderAreRefused) {
    DataDir data;
    const Resources res(data.Root());
    // An absolute path needs its own case: joining it to the root with fs::path's / would drop the
    // root and name the secret itself.
    const std::string outside = (data.path / "secret.txt").string();
    // The last path names a file that does exist inside the root; it is refused for its leading
    // "./", not for where it ends.
    const std::string cases[] = {"../secret.txt",  "../secret", "texts/../../secret.txt", outside,
                                 "..\\secret.txt", "",          "./texts/hello.txt"};
    LogCapture log;
    for (const auto& path : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(res.LoadText(path));
        EXPECT_FALSE(res.Exists(path));
    }
    EXPECT_TRUE(log.Contains(LogType::Warning, "resource path '../secret.txt' is refused"));
}

// One path is only in the bundle and the other is also in DataDir's folder with different text, so
// the answer shows which was searched first.
std::shared_ptr<AssetBundle> StageBundle() {
    const auto built = AssetBundle::Build("Stage1", 1,
                                          {{"templates/stage1.json", AssetType::Template, R"({"name": "stage1"})"},
                                           {"texts/hello.txt", AssetType::Text, "hello from the bundle"}});
    EXPECT_EQ(built.error, "");
    auto loaded = AssetBundle::LoadFromMemory(built.bytes, "Stage1.bundle");
    EXPECT_TRUE(loaded.bundle) << loaded.error;
    return loaded.bundle;
}

TEST(Resources, RegisteredBundlesAreSearchedAfterTheBuiltInFolder) {
    DataDir data;
    Resources res(data.Root());
    LogCapture log;
    EXPECT_FALSE(res.LoadText("templates/stage1"));
    const auto bundle = StageBundle();
    res.AddBundle(bundle);
    res.AddBundle(bundle); // once is enough
    EXPECT_EQ(res.Bundles().size(), 1u);
    EXPECT_EQ(res.LoadText("templates/stage1"), R"({"name": "stage1"})");
    EXPECT_EQ(res.LoadText("texts/hello"), "hello from the game");
    bundle->Unload();
    EXPECT_FALSE(res.Exists("templates/stage1"));
    // Removal goes by the name given to Build, "Stage1", not by the "Stage1.bundle" label given to
    // LoadFromMemory.
    res.RemoveBundle("Stage1");
    EXPECT_TRUE(res.Bundles().empty());
}

TEST(Resources, DefaultRootIsTheShippedDataFolder) {
    EXPECT_EQ(Resources::DefaultRoot(), Application::DataPath() + "/resources");
    EXPECT_EQ(Resources().Root(), Resources::DefaultRoot());
}

} // namespace
} // namespace engine
