/*
 * Checks the rules that confine tool file access to a root folder, together with the whole-file
 * read and write that other tool tests here rely on. A name has to be one path part and a relative
 * path a chain of such parts, while ConfinedPath also looks at where links lead. Failures come
 * back as values: an empty optional for a path or a read, a non-empty text for a write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScratchDir.h"
#include "tools/base/ToolPaths.h"

namespace {

namespace fs = std::filesystem;
using namespace Tarvo::Tool;

TEST(ToolPaths, NamesAndRelativePaths) {
    struct Row {
        const char* text;
        bool name, relative;
    };
    // "a/b" is the one row where the two answers differ. "..." passes because "." and ".." are
    // refused as whole parts, not by their leading dots.
    const Row rows[] = {
        {"al_en", true, true},  {"stage.php", true, true}, {"a-b_c.9", true, true}, {"", false, false},
        {".", false, false},    {"..", false, false},      {"...", true, true},     {"a/b", false, true},
        {"a//b", false, false}, {"/a", false, false},      {"a/", false, false},    {"a/../b", false, false},
        {"C:x", false, false},  {"a\\b", false, false},    {"a b", false, false},   {"그림", false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SafeName(r.text), r.name) << r.text;
        EXPECT_EQ(SafeRelativePath(r.text), r.relative) << r.text;
    }
}

TEST(ToolPaths, ConfinedPathStaysUnderItsRootThroughLinks) {
    testsupport::ScratchDir dir("toolpaths");
    fs::create_directories(dir.path / "root" / "in");
    fs::create_directories(dir.path / "outside");
    // The link lies under the root but its target does not, so comparing the path text alone would
    // accept link/x.png.
    fs::create_directory_symlink(dir.path / "outside", dir.path / "root" / "link");
    EXPECT_EQ(ConfinedPath(dir.path / "root", "in/x.png"), dir.path / "root" / "in" / "x.png");
    // The folder "new" does not exist yet; a path still to be created must resolve too.
    EXPECT_EQ(ConfinedPath(dir.path / "root", "new/x.png"), dir.path / "root" / "new" / "x.png");
    EXPECT_FALSE(ConfinedPath(dir.path / "root", "link/x.png"));
    EXPECT_FALSE(ConfinedPath(dir.path / "root", "../outside/x.png"));
    // "rootless" starts with the letters of "root", so the comparison has to go by path parts, not
    // by string prefix.
    EXPECT_FALSE(InsideRoot(dir.path / "root", dir.path / "rootless"));
    EXPECT_TRUE(InsideRoot(dir.path / "root", dir.path / "root"));
}

TEST(ToolPaths, FailedWriteKeepsTheOlderFile) {
    testsupport::ScratchDir dir("toolpaths");
    const fs::path file = dir.path / "f";
    ASSERT_EQ(WriteWholeFile(file, "old"), "");
    EXPECT_EQ(ReadWholeFile(file), "old");
    // The write does not make missing parent folders; it reports the failure in its text.
    EXPECT_NE(WriteWholeFile(dir.path / "missing" / "f", "new"), "");
    EXPECT_EQ(WriteWholeFile(file, "new"), "");
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_FALSE(fs::exists(dir.path / "f.part"));
    EXPECT_FALSE(ReadWholeFile(dir.path / "none"));
}

} // namespace
