/*
 * Checks the zip writer and reader against each other and against archives whose bytes were
 * changed by hand. Most tests fill a ZipWriter, take the bytes from Finish() and pass them to
 * ZipArchive::Open with a label, which several of them then look for in the error text. Trouble
 * can show at two points: Open gives no archive and an error, or Read gives no data and an error,
 * and the tests pin down which of the two it is. Items() and Repetitive() supply the shared
 * content and return the same bytes at each call, so results can be compared with a fresh copy.
 */
#include "engine/assets/Zip.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A scratch folder removed with everything in it when the test ends.
struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("tarvo-zip") {}
};

// 400 lines of 32 bytes, 12800 in all, that differ only in one digit, so deflate is sure to win
// over storing.
std::string Repetitive() {
    std::string s;
    for (int i = 0; i < 400; ++i) s += "{\"reel\": " + std::to_string(i % 5) + ", \"symbol\": \"cherry\"}\n";
    return s;
}

struct Item {
    std::string name;
    std::string data;
    // The method the writer should pick by itself; Add is not told which one to use.
    ZipMethod expected;
};

// The order matters: the round trip compares by index and takes entry 1 to be the deflated one.
// raw.bin is built with an explicit length of 7 because its first byte is zero, and a plain
// literal would end there as an empty string.
std::vector<Item> Items() {
    return {
        {"empty.txt", "", ZipMethod::Store},
        {"scenes/Lobby.json", Repetitive(), ZipMethod::Deflate},
        {"tiny.txt", "ab", ZipMethod::Store}, // deflate would only grow it
        {"bytes/raw.bin", std::string("\0\x01\xff\x7f\0zz", 7), ZipMethod::Store},
        {"folder/", "", ZipMethod::Store},
    };
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// EXPECT rather than ASSERT, since a failed ASSERT returns without a value and this function has
// to return a string.
std::string Archive(const std::vector<Item>& items) {
    ZipWriter w;
    for (const auto& i : items) EXPECT_TRUE(w.Add(i.name, i.data)) << w.Error();
    return w.Finish();
}

TEST(Zip, RoundTripKeepsEveryEntryInOrder) {
    const auto items = Items();
    auto opened = ZipArchive::Open(Archive(items), "round.zip");
    ASSERT_TRUE(opened.archive) << opened.error;
    const auto& entries = opened.archive->Entries();
    ASSERT_EQ(entries.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].name);
        EXPECT_EQ(entries[i].name, items[i].name);
        EXPECT_EQ(entries[i].method, items[i].expected);
        const ZipData d = opened.archive->Read(entries[i]);
        ASSERT_TRUE(d.data) << d.error;
        EXPECT_EQ(*d.data, items[i].data);
    }
    // Entry 1 is the Repetitive() text: 12800 bytes must shrink to fewer than 3200.
    EXPECT_LT(entries[1].compressedSize, entries[1].size / 4);
    EXPECT_FALSE(opened.archive->Read("missing.txt").data);
}

// Holds only while nothing that varies between runs, such as the current time, goes into the
// archive.
TEST(Zip, SameContentGivesTheSameBytes) { EXPECT_EQ(Archive(Items()), Archive(Items())); }

TEST(Zip, SafeEntryNames) {
    // Names are judged by their segments. One trailing slash marks a folder and is fine, but an
    // empty, "." or ".." segment is refused even where the path would end up inside, as in
    // "a/./b". Backslashes and drive letters are refused too, though they mean nothing special in
    // a POSIX path.
    const std::pair<const char*, bool> cases[] = {
        {"scenes/Lobby.json", true},
        {"a", true},
        {"folder/", true},
        {"a/b/c.txt", true},
        {"..", false},
        {"../evil", false},
        {"a/../../b", false},
        {"a/..", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"..\\evil", false},
        {"C:/evil", false},
        {"c:evil", false},
        {"a//b", false},
        {"./a", false},
        {"a/./b", false},
        {"", false},
        {"/", false},
        {"a/b//", false},
    };
    for (auto [name, safe] : cases) EXPECT_EQ(IsSafeEntryName(name), safe) << name;
    // Kept out of the table because a const char* would end at the zero byte and be tested as the
    // good name "a".
    EXPECT_FALSE(IsSafeEntryName(std::string("a\0b", 3)));
}

TEST(Zip, WriterRefusesUnsafeAndRepeatedNames) {
    // The same writer is used throughout, so this also shows that a refused Add leaves it able to
    // take further entries.
    ZipWriter w;
    EXPECT_FALSE(w.Add("../evil", "x"));
    EXPECT_NE(w.Error().find("../evil"), std::string::npos);
    EXPECT_TRUE(w.Add("a.txt", "x"));
    EXPECT_FALSE(w.Add("a.txt", "y"));
    EXPECT_NE(w.Error().find("twice"), std::string::npos);
}

// Replaces every occurrence of `from` (same length) in the archive's bytes: names sit in both headers.
std::string Patched(std::string bytes, const std::string& from, const std::string& to) {
    // The headers record name lengths and the directory records offsets, so a name of another
    // length would break the archive in a way these tests are not about.
    EXPECT_EQ(from.size(), to.size());
    // The search resumes one byte past the last match, so it ends even if the new text contains
    // the old one.
    for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + 1))
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(Zip, HostileEntryNamesRefuseTheArchive) {
    // The writer itself refuses names like those on the right, so the archive is made with the
    // left one and the name is swapped in afterwards. Both have the same length, here 11 or 12
    // characters.
    const std::pair<const char*, const char*> cases[] = {
        {"xx/evil.txt", "../evil.txt"},
        {"xxxxxxxxxxx", "/etc/passwd"},
        {"xx_evil.txt", "..\\evil.txt"},
        {"xx/yy/zz.tx", "ok/../../zz"},
    };
    for (auto [safe, hostile] : cases) {
        SCOPED_TRACE(hostile);
        ZipWriter w;
        // A good entry in front shows that one bad name costs the whole archive, not just its own
        // entry.
        ASSERT_TRUE(w.Add("fine.txt", "fine"));
        ASSERT_TRUE(w.Add(safe, "payload"));
        const auto opened = ZipArchive::Open(Patched(w.Finish(), safe, hostile), "hostile.zip");
        EXPECT_FALSE(opened.archive);
        EXPECT_NE(opened.error.find("hostile.zip"), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find("refused"), std::string::npos) << opened.error;
    }
}

TEST(Zip, RepeatedNameInAnArchiveIsRefused) {
    ZipWriter w;
    ASSERT_TRUE(w.Add("a.txt", "one"));
    ASSERT_TRUE(w.Add("b.txt", "two"));
    // Add would refuse a second "a.txt", so the clash is made after Finish().
    const auto opened = ZipArchive::Open(Patched(w.Finish(), "b.txt", "a.txt"), "twice.zip");
    EXPECT_FALSE(opened.archive);
    EXPECT_NE(opened.error.find("twice"), std::string::npos) << opened.error;
}

TEST(Zip, TruncatedArchivesAreErrors) {
    const std::string whole = Archive(Items());
    // A zip is read starting from the record at its end, so losing even the last byte must be
    // noticed, and so must an empty input.
    for (std::size_t keep : {std::size_t{0}, std::size_t{10}, whole.size() / 2, whole.size() - 23, whole.size() - 1}) {
        SCOPED_TRACE(keep);
        const auto opened = ZipArchive::Open(whole.substr(0, keep), "cut.zip");
        EXPECT_FALSE(opened.archive);
        EXPECT_NE(opened.error.find("cut.zip"), std::string::npos);
    }
}

TEST(Zip, EveryFlippedByteIsCaughtOrHarmless) {
    const auto items = Items();
    const std::string whole = Archive(items);
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string bad = whole;
        // XOR with a mask that is not zero changes the byte whatever its value, so no round tests
        // the intact archive.
        bad[at] = static_cast<char>(bad[at] ^ 0x5a);
        const auto opened = ZipArchive::Open(bad, "flip.zip");
        if (!opened.archive) continue;
        // Whatever still opens either reads back exactly or reports the entry as damaged.
        for (const auto& e : opened.archive->Entries()) {
            const ZipData d = opened.archive->Read(e);
            if (!d.data) continue;
            // Looked up by name, not by position: a flip inside a name that still opened would
            // show up here as an entry nobody added.
            const auto it = std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.name == e.name; });
            ASSERT_NE(it, items.end()) << "byte " << at << " renamed an entry to " << e.name;
            EXPECT_EQ(*d.data, it->data) << "byte " << at;
        }
    }
}

TEST(Zip, ImpossibleSizeClaimIsRefused) {
    ZipWriter w;
    ASSERT_TRUE(w.Add("big.json", Repetitive()));
    std::string bytes = w.Finish();
    // The uncompressed size in the directory record (offset 24 of the record) claims nearly 4 GB.
    const auto dir = bytes.rfind(std::string("PK\x01\x02", 4));
    // rfind finds the last directory record, and with a single entry that is the one for big.json.
    ASSERT_NE(dir, std::string::npos);
    // Little-endian 0xfffffffe, or 4294967294 bytes. Deflate expands by roughly 1032 to 1 at most,
    // so the sizes alone rule this claim out and Open refuses before anything is inflated.
    bytes.replace(dir + 24, 4, std::string("\xfe\xff\xff\xff", 4));
    const auto opened = ZipArchive::Open(bytes, "bomb.zip");
    EXPECT_FALSE(opened.archive);
    EXPECT_NE(opened.error.find("impossible"), std::string::npos) << opened.error;
}

TEST(Zip, ExtractAllWritesInsideTheFolder) {
    ScratchDir dir;
    const auto items = Items();
    const std::string file = (dir.path / "x.zip").string();
    {
        // The inner scope closes the stream, which flushes it, before OpenFile reads the file.
        std::ofstream out(file, std::ios::binary);
        out << Archive(items);
    }
    const auto opened = ZipArchive::OpenFile(file);
    ASSERT_TRUE(opened.archive) << opened.error;
    const fs::path target = dir.path / "out";
    // An empty string means success. The target folder does not exist yet, so extraction has to
    // create it.
    EXPECT_EQ(opened.archive->ExtractAll(target.string()), "");
    for (const auto& i : items) {
        if (i.name.back() == '/') {
            EXPECT_TRUE(fs::is_directory(target / i.name)) << i.name;
            continue;
        }
        const ZipData d = ReadWholeFile((target / i.name).string());
        ASSERT_TRUE(d.data) << d.error;
        EXPECT_EQ(*d.data, i.data);
    }
    EXPECT_FALSE(fs::exists(dir.path / "evil.txt"));
}

// A link left in the folder, in a folder's place or a file's, is never written through: a linked folder
// refuses the entry, a linked file is replaced by the entry's own file.
TEST(Zip, ExtractAllNeverWritesThroughALink) {
    ScratchDir dir;
    const fs::path outside = dir.path / "outside";
    fs::create_directories(outside);
    WriteBytes(outside / "prefs.db", "keep");
    const fs::path target = dir.path / "out";
    fs::create_directories(target);
    // One link stands where a file will go and the other where a folder is needed; each is then
    // met by its own archive, so the two outcomes are checked apart.
    fs::create_symlink(outside / "prefs.db", target / "notice.txt");
    fs::create_symlink(outside, target / "scenes");

    ZipWriter file;
    ASSERT_TRUE(file.Add("notice.txt", "hello"));
    const auto plain = ZipArchive::Open(file.Finish(), "plain.zip");
    ASSERT_TRUE(plain.archive) << plain.error;
    EXPECT_EQ(plain.archive->ExtractAll(target.string()), "");
    // is_symlink looks at the name itself. Reading the text alone would not do, as "hello" would
    // also come back through a link that had been followed.
    EXPECT_FALSE(fs::is_symlink(target / "notice.txt"));
    EXPECT_EQ(*ReadWholeFile((target / "notice.txt").string()).data, "hello");

    ZipWriter nested;
    ASSERT_TRUE(nested.Add("scenes/Lobby.json", "{}"));
    const auto linked = ZipArchive::Open(nested.Finish(), "linked.zip");
    ASSERT_TRUE(linked.archive) << linked.error;
    const std::string error = linked.archive->ExtractAll(target.string());
    EXPECT_NE(error.find("linked.zip: zip entry 'scenes/Lobby.json': scenes is a symbolic link"), std::string::npos)
        << error;

    // The file behind the first link keeps its text, and nothing has appeared in the folder behind
    // the second.
    EXPECT_EQ(*ReadWholeFile((outside / "prefs.db").string()).data, "keep");
    EXPECT_FALSE(fs::exists(outside / "Lobby.json"));
}

// A limit refuses an entry by its recorded size before any of it is inflated; at the limit it reads.
TEST(Zip, ReadRefusesAnEntryPastItsLimit) {
    ZipWriter w;
    ASSERT_TRUE(w.Add("scenes/Lobby.json", Repetitive()));
    const auto opened = ZipArchive::Open(w.Finish(), "lobby.zip");
    ASSERT_TRUE(opened.archive);
    // 12800 bytes: a limit of 12800 reads, and 12799 is refused with that number in the message.
    const std::size_t size = Repetitive().size();
    EXPECT_TRUE(opened.archive->Read("scenes/Lobby.json", size).data);
    const ZipData refused = opened.archive->Read("scenes/Lobby.json", size - 1);
    EXPECT_FALSE(refused.data);
    EXPECT_NE(refused.error.find("past the " + std::to_string(size - 1) + " bytes allowed"), std::string::npos)
        << refused.error;
}

// Data that inflates past its recorded size stops at that size: an error, never a longer buffer.
TEST(Zip, DataLongerThanRecordedIsAnError) {
    ZipWriter w;
    ASSERT_TRUE(w.Add("big.json", Repetitive() + Repetitive()));
    std::string bytes = w.Finish();
    const auto dir = bytes.rfind(std::string("PK\x01\x02", 4));
    ASSERT_NE(dir, std::string::npos);
    bytes.replace(dir + 24, 4, std::string("\x10\x00\x00\x00", 4)); // claims 16 bytes
    const auto opened = ZipArchive::Open(bytes, "short.zip");
    // A claim that is too small is still possible, so Open accepts it; only inflating the 25600
    // bytes in Read shows that 16 was wrong.
    ASSERT_TRUE(opened.archive) << opened.error;
    const ZipData d = opened.archive->Read("big.json");
    EXPECT_FALSE(d.data);
    EXPECT_NE(d.error.find("inflates to another length"), std::string::npos) << d.error;
}

TEST(Zip, MissingFileIsAnErrorNamingIt) {
    const auto opened = ZipArchive::OpenFile("/nonexistent/tarvo/none.zip");
    EXPECT_FALSE(opened.archive);
    EXPECT_NE(opened.error.find("/nonexistent/tarvo/none.zip"), std::string::npos);
}

// Read in blocks: sizes at a block's edge and on each side of it come back byte for byte, an empty
// file reads as empty, and a folder is an error naming it.
TEST(Zip, ReadWholeFileKeepsEveryByte) {
    ScratchDir dir;
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{200001}}) {
        std::string bytes(size, '\0');
        // With i * 131 alone the pattern would repeat every 256 bytes, so every 65536-byte block
        // would look alike and a swapped or doubled block would pass. The i / 7 term makes the
        // blocks differ.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
        const fs::path file = dir.path / ("f" + std::to_string(size));
        WriteBytes(file, bytes);
        const ZipData d = ReadWholeFile(file.string());
        ASSERT_TRUE(d.data) << size << ": " << d.error;
        EXPECT_EQ(*d.data, bytes) << size;
    }
    const ZipData folder = ReadWholeFile(dir.path.string());
    EXPECT_FALSE(folder.data);
    EXPECT_NE(folder.error.find(dir.path.string()), std::string::npos) << folder.error;
}

} // namespace
} // namespace engine
