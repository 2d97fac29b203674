/*
 * Runs UtilFile against a throwaway data folder and checks both what its calls return and what
 * lies on disk. A save enciphers the text and puts the result under a name inside the folder; a
 * load reverses that and gives empty text on failure. The tests read the raw bytes past UtilFile
 * to show that a refused or failed save leaves the earlier file as it was. The data path and the
 * cipher key are process-wide settings, so the fixture sets both before each test.
 */
#include "core/util/UtilFile.h"

#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace Tarvo::Lib {
namespace {

namespace fs = std::filesystem;
constexpr const char* kKey = "T3st-Key-Only-For-Tests-32-chars"; // a test key, nothing shipped

// A missing file reads as "" just like an empty one, so tests that care about absence ask
// fs::exists instead.
std::string ReadRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plants bytes without enciphering them. The temporary stream is closed at the end of the
// statement, so the text is on disk before the next line reads it.
void WriteRaw(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Each test gets a fixture object and a folder of its own, so files saved by one test cannot be
// seen by the next.
class UtilFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/tarvo-utilfile-XXXXXX";
        dir_ = mkdtemp(tmpl);
        engine::Application::SetPersistentDataPath(dir_.string());
        // Some tests leave another key in the settings when they end, so the key must be set anew
        // here every time.
        engine::Settings::Set("crypt_key", kKey);
    }
    // remove_all deletes symlinks without following them, so whatever a test creates beside the
    // folder it has to remove itself.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(UtilFileTest, RoundTrip) {
    // The samples cover empty text, multi-byte characters and a text of many cipher blocks. All go
    // to the same name, so from the second one on the save replaces an existing file.
    const std::vector<std::string> texts = {"", "hello", R"({"gData":{"opt":1},"name":"ルモラ"})",
                                            std::string(100000, 'x')};
    for (const std::string& text : texts) {
        ASSERT_EQ(UtilFile::SaveFile(text, "Games/gdata", true), UtilFile::SaveResult::Written);
        EXPECT_EQ(UtilFile::LoadFile("Games/gdata"), text);
        // The file is the Base64 text of the message cipher, key and vector the key's first 16 characters.
        const std::string raw = ReadRaw(dir_ / "Games" / "gdata");
        EXPECT_EQ(platform::crypto::AesCbcDecrypt(raw, std::string(kKey, 16), std::string(kKey, 16)), text);
    }
    // The file still holds the last sample: 100000 bytes are padded to 100016, which Base64 turns
    // into 133356 characters.
    EXPECT_EQ(ReadRaw(dir_ / "Games" / "gdata").size() % 4, 0u);
    ASSERT_EQ(UtilFile::SaveFile("", "empty", true), UtilFile::SaveResult::Written);
    // Empty text still becomes 16 bytes, and Base64 writes those as 24 characters.
    EXPECT_EQ(ReadRaw(dir_ / "empty").size(), 24u); // one block of padding
    EXPECT_FALSE(fs::exists(dir_ / "Games" / "gdata.tmp"));
}

TEST_F(UtilFileTest, OverwriteOnlyWhenAsked) {
    ASSERT_EQ(UtilFile::SaveFile("first", "stage/500", false), UtilFile::SaveResult::Written);
    const std::string before = ReadRaw(dir_ / "stage" / "500");
    // Kept is a result apart from Failed: the file was there and overwriting was not asked for.
    // The raw bytes are compared to show that it was not even rewritten.
    EXPECT_EQ(UtilFile::SaveFile("second", "stage/500", false), UtilFile::SaveResult::Kept);
    EXPECT_EQ(ReadRaw(dir_ / "stage" / "500"), before);
    EXPECT_EQ(UtilFile::SaveFile("second", "stage/500", true), UtilFile::SaveResult::Written);
    EXPECT_EQ(UtilFile::LoadFile("stage/500"), "second");
}

TEST_F(UtilFileTest, FailedEncipheringKeepsTheOldFile) {
    ASSERT_EQ(UtilFile::SaveFile("old data", "Games/gdata", true), UtilFile::SaveResult::Written);
    // Two ways to have no usable key, one of the wrong length and one empty, must each fail with a
    // message of its own and before the old file is touched.
    engine::Settings::Set("crypt_key", "short"); // not a key the cipher takes
    {
        engine::LogCapture log;
        EXPECT_EQ(UtilFile::SaveFile("new data", "Games/gdata", true), UtilFile::SaveResult::Failed);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "cannot be enciphered"));
    }
    engine::Settings::Set("crypt_key", "");
    {
        engine::LogCapture log;
        EXPECT_EQ(UtilFile::SaveFile("new data", "Games/gdata", true), UtilFile::SaveResult::Failed);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "no cipher key"));
    }
    // Loading needs the key the old file was written with, so it has to be back before the last
    // check.
    engine::Settings::Set("crypt_key", kKey);
    EXPECT_EQ(UtilFile::LoadFile("Games/gdata"), "old data");
}

// A disk that takes no more bytes: the write fails half-way, the old file stays whole.
TEST_F(UtilFileTest, FailedWriteKeepsTheOldFile) {
    ASSERT_EQ(UtilFile::SaveFile("old data", "Games/gdata", true), UtilFile::SaveResult::Written);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. It must be ignored
    // before the limit is lowered, so that the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard one again.
    // The 64 KiB text becomes 87404 characters once padded and encoded, far above 4096.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    UtilFile::SaveResult result;
    {
        engine::LogCapture log;
        result = UtilFile::SaveFile(std::string(64 * 1024, 'y'), "Games/gdata", true);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "file not saved, write"));
    }
    // The limit holds for every file the process writes, so it is lifted before the remaining
    // checks, which is why result is declared outside the block.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, UtilFile::SaveResult::Failed);
    EXPECT_EQ(UtilFile::LoadFile("Games/gdata"), "old data");
    // No half-written temporary is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "Games"), fs::directory_iterator()), 1);
}

// The temporary a save writes first never takes the name of another document ("x.tmp" beside "x").
TEST_F(UtilFileTest, SavingNeverTouchesAnotherDocumentBesideIt) {
    ASSERT_EQ(UtilFile::SaveFile("the player's own", "stage/x.tmp", true), UtilFile::SaveResult::Written);
    const std::string before = ReadRaw(dir_ / "stage" / "x.tmp");
    ASSERT_EQ(UtilFile::SaveFile("stage data", "stage/x", true), UtilFile::SaveResult::Written);
    // The second save replaces an existing file, so the neighbour is put to the test both when x
    // is new and when it is overwritten.
    ASSERT_EQ(UtilFile::SaveFile("stage data again", "stage/x", true), UtilFile::SaveResult::Written);
    EXPECT_EQ(ReadRaw(dir_ / "stage" / "x.tmp"), before);
    EXPECT_EQ(UtilFile::LoadFile("stage/x.tmp"), "the player's own");
    EXPECT_EQ(UtilFile::LoadFile("stage/x"), "stage data again");
    ASSERT_TRUE(UtilFile::ZipFile("stage/x"));
    EXPECT_EQ(ReadRaw(dir_ / "stage" / "x.tmp"), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_ / "stage")) names.push_back(entry.path().filename());
    // Directory iteration has no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"x", "x.tmp", "x.zip"}));
}

// A missing file, text that is not Base64 and a file written under another key all load as "".
// That is also what a saved empty text gives, so the returned text alone does not tell them apart.
TEST_F(UtilFileTest, UnreadableFilesGiveEmptyText) {
    engine::LogCapture log;
    EXPECT_EQ(UtilFile::LoadFile("missing"), "");
    WriteRaw(dir_ / "plain", "this is not base64 !!");
    EXPECT_EQ(UtilFile::LoadFile("plain"), "");
    ASSERT_EQ(UtilFile::SaveFile("secret", "other", true), UtilFile::SaveResult::Written);
    engine::Settings::Set("crypt_key", "Another-Key-32-chars-long-000000");
    EXPECT_EQ(UtilFile::LoadFile("other"), "");
}

TEST_F(UtilFileTest, NamesStayInsideTheDataFolder) {
    // The game's names, with its backslashes, all reach the same file.
    ASSERT_EQ(UtilFile::SaveFile("doc", dir_.string() + "\\Games\\gdata", true), UtilFile::SaveResult::Written);
    // An absolute name is accepted when it lies inside the data folder. There is no folder
    // Games/x, yet "x/.." cancels out.
    for (const std::string& name : {std::string("Games\\gdata"), std::string("Games/gdata"),
                                    dir_.string() + "/Games/gdata", std::string("Games/./x/../gdata")}) {
        EXPECT_TRUE(UtilFile::Exists(name)) << name;
        EXPECT_EQ(UtilFile::LoadFile(name), "doc") << name;
    }
    // This file's full path begins with the data folder's own path, so a plain string prefix test
    // would take it for an inside file. It does exist, so a false from Exists means the name was
    // refused.
    WriteRaw(dir_.parent_path() / (dir_.filename().string() + "-outside"), "x");
    for (const std::string& name :
         {std::string(""), std::string("../escape"), std::string("..\\escape"), std::string("Games/../../escape"),
          std::string("/etc/passwd"), std::string("Games/"), std::string("."), std::string("Games/."),
          "../" + dir_.filename().string() + "-outside"}) {
        engine::LogCapture log;
        EXPECT_EQ(UtilFile::SaveFile("doc", name, true), UtilFile::SaveResult::Failed) << name;
        EXPECT_EQ(UtilFile::LoadFile(name), "") << name;
        EXPECT_FALSE(UtilFile::Exists(name)) << name;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "file name refused")) << name;
    }
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
    fs::remove(dir_.parent_path() / (dir_.filename().string() + "-outside"));
}

// A symlink inside the folder may not lead a save (or a read) outside it; one that stays inside is fine.
TEST_F(UtilFileTest, SymlinksCannotLeadOutsideTheDataFolder) {
    const fs::path outside = dir_.parent_path() / (dir_.filename().string() + "-elsewhere");
    fs::create_directories(outside);
    WriteRaw(outside / "victim", "keep me");
    // The links cover three cases: a folder on the way, an existing file, and a target not there
    // yet. For the last, a check that follows the link finds nothing, while a write through it
    // would create the file outside.
    fs::create_directory_symlink(outside, dir_ / "Games");    // a folder leading out
    fs::create_symlink(outside / "victim", dir_ / "victim");  // a file leading out
    fs::create_symlink(outside / "fresh", dir_ / "dangling"); // a file not there yet, outside
    for (const std::string& name :
         {std::string("Games/gdata"), std::string("Games\\victim"), std::string("victim"), std::string("dangling")}) {
        engine::LogCapture log;
        EXPECT_EQ(UtilFile::SaveFile("doc", name, true), UtilFile::SaveResult::Failed) << name;
        EXPECT_EQ(UtilFile::LoadFile(name), "") << name;
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "outside the data folder")) << name;
    }
    EXPECT_EQ(ReadRaw(outside / "victim"), "keep me");
    EXPECT_FALSE(fs::exists(outside / "gdata"));
    EXPECT_FALSE(fs::exists(outside / "fresh"));
    // Counting the entries also catches a temporary or any other stray file written outside.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);

    fs::create_directories(dir_ / "real");
    fs::create_directory_symlink(dir_ / "real", dir_ / "alias");
    // What counts is where the path ends up: alias leads to real, which is inside, so the document
    // can be read under either name.
    EXPECT_EQ(UtilFile::SaveFile("doc", "alias/stage", true), UtilFile::SaveResult::Written);
    EXPECT_EQ(UtilFile::LoadFile("real/stage"), "doc");
    fs::remove_all(outside);
}

} // namespace
} // namespace Tarvo::Lib

#include "engine/assets/Zip.h"

namespace Tarvo::Lib {
namespace {

// The unnamed namespace reopened here is the same one as above, so the fixture and ReadRaw are in
// reach.
TEST_F(UtilFileTest, ZipFileWritesOneEntryNamedByTheFileAlone) {
    ASSERT_EQ(UtilFile::SaveFile("the game data", "Games\\gdata", true), UtilFile::SaveResult::Written);
    ASSERT_TRUE(UtilFile::ZipFile("Games\\gdata"));
    const auto bytes = engine::ReadWholeFile((dir_ / "Games" / "gdata.zip").string());
    ASSERT_TRUE(bytes.data);
    auto opened = engine::ZipArchive::Open(*bytes.data, "gdata.zip");
    ASSERT_TRUE(opened.archive) << opened.error;
    const auto& entries = opened.archive->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "gdata");
    // The entry holds the bytes as they lie on disk, still enciphered, and not the plain text.
    EXPECT_EQ(opened.archive->Read("gdata").data, ReadRaw(dir_ / "Games" / "gdata"));
    EXPECT_FALSE(UtilFile::ZipFile("Games/none")); // no file, no archive
    EXPECT_FALSE(fs::exists(dir_ / "Games" / "none.zip"));
}

} // namespace
} // namespace Tarvo::Lib
