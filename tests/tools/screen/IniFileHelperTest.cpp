/*
 * Drives the INI helper through real files: single reads, writes, deletions and listings. Section
 * and key names match without regard to case, a value that is not found yields the caller's
 * default, and the list calls give an empty optional for a missing or empty section. The one piece
 * of shared state these tests touch is a buffer whose capacity the last test watches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScratchDir.h"
#include "tools/base/ToolPaths.h"
#include "tools/screen/IniFileHelper.h"

namespace {

namespace fs = std::filesystem;
using Tarvo::Tool::IniFileHelper;

class Ini : public ::testing::Test {
protected:
    testsupport::ScratchDir dir{"ini"};
    std::string file = (dir.path / "list.txt").string();
    // Binary mode keeps \r\n as written on every platform. The temporary stream closes at the end
    // of the statement, so the file is complete before the helper opens it.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(Ini, ReadsValuesWithoutRegardToCase) {
    // Spaces around the key and the equals sign are dropped, and a line splits at its first equals
    // sign, so other=x=y gives "x=y". The trailing comma of a value has to survive.
    Write("; note\r\n[img]\r\n a-b = 1/2/2026 3:04:05 PM,a,b,\r\nother=x=y\r\n\r\n[UI]\r\nk=v\r\n");
    EXPECT_EQ(IniFileHelper::ReadValue("IMG", "A-B", file, "none"), "1/2/2026 3:04:05 PM,a,b,");
    EXPECT_EQ(IniFileHelper::ReadValue("img", "other", file, "none"), "x=y");
    EXPECT_EQ(IniFileHelper::ReadValue("ui", "k", file, "none"), "v");
    EXPECT_EQ(IniFileHelper::ReadValue("ui", "missing", file, "none"), "none");
    EXPECT_EQ(IniFileHelper::ReadValue("common", "k", file, ""), "");
    EXPECT_EQ(IniFileHelper::ReadValue("img", "a-b", (dir.path / "absent").string(), "d"), "d");
}

TEST_F(Ini, WritesMakeFileSectionAndKeyAndReplaceInPlace) {
    EXPECT_TRUE(IniFileHelper::WriteValue("img", "a-b", "1", file));
    EXPECT_TRUE(IniFileHelper::WriteValue("ui", "c-d", "2", file));
    // The new key goes to the end of its own section, ahead of [ui], not to the end of the file.
    EXPECT_TRUE(IniFileHelper::WriteValue("img", "e-f", "3", file));
    // The match ignores case but the line takes the new spelling: a-b=1 becomes A-B=4 in its old
    // place, while the header stays [img].
    EXPECT_TRUE(IniFileHelper::WriteValue("IMG", "A-B", "4", file));
    EXPECT_EQ(*Tarvo::Tool::ReadWholeFile(file), "[img]\r\nA-B=4\r\ne-f=3\r\n[ui]\r\nc-d=2\r\n");
    EXPECT_EQ(IniFileHelper::ReadSections(file), (std::vector<std::string>{"img", "ui"}));
    EXPECT_EQ(IniFileHelper::ReadKeys("img", file), (std::vector<std::string>{"A-B", "e-f"}));
    EXPECT_EQ(IniFileHelper::ReadKeyValuePairs("img", file), (std::vector<std::string>{"A-B=4", "e-f=3"}));
    // A line break in a value would make a key of its own.
    EXPECT_FALSE(IniFileHelper::WriteValue("img", "x", "1\r\n[ui]", file));
    // Written out, this would read back as key x with the value y=1.
    EXPECT_FALSE(IniFileHelper::WriteValue("img", "x=y", "1", file));
    // A missing file is created, a missing folder is not.
    EXPECT_FALSE(IniFileHelper::WriteValue("img", "k", "v", (dir.path / "no" / "f.txt").string()));
}

TEST_F(Ini, DeletesKeysAndSections) {
    Write("[a]\r\nk=1\r\nj=2\r\n[b]\r\nk=3\r\n");
    EXPECT_TRUE(IniFileHelper::DeleteKey("a", "K", file));
    EXPECT_EQ(IniFileHelper::ReadKeys("a", file), std::vector<std::string>{"j"});
    EXPECT_TRUE(IniFileHelper::DeleteSection("a", file));
    EXPECT_EQ(IniFileHelper::ReadSections(file), std::vector<std::string>{"b"});
    EXPECT_FALSE(IniFileHelper::ReadKeys("a", file));
    EXPECT_TRUE(IniFileHelper::DeleteKey("b", "k", file));
    EXPECT_FALSE(IniFileHelper::ReadKeyValuePairs("b", file)); // an empty section
}

TEST_F(Ini, ListReadsGrowTheSharedBufferPastItsCapacity) {
    // Earlier calls in the same process may have grown the buffer already, so the test works
    // relative to the present capacity.
    const std::size_t before = IniFileHelper::capacity();
    EXPECT_GE(before, 512u);
    std::string text = "[s]\r\n";
    std::vector<std::string> keys;
    // Each name is seven characters and takes eight with its terminator; counting from 1000 keeps
    // the lengths equal. From a capacity of 512 the loop makes 128 keys, or 1024 characters.
    for (std::size_t i = 0; keys.size() * 8 < before * 2; ++i) {
        keys.push_back("key" + std::to_string(1000 + i));
        text += keys.back() + "=v\r\n";
    }
    Write(text);
    EXPECT_EQ(IniFileHelper::ReadKeys("s", file), keys);
    EXPECT_GT(IniFileHelper::capacity(), before);
    const std::size_t grown = IniFileHelper::capacity();
    EXPECT_EQ(IniFileHelper::ReadKeys("s", file)->size(), keys.size());
    EXPECT_EQ(IniFileHelper::capacity(), grown); // it only ever doubles
}

} // namespace
