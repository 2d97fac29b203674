/*
 * Builds asset bundles in memory, loads them back and checks that damaged or wrongly made ones are
 * refused with an error that names the file. A bundle is a zip with a manifest.json that lists the
 * assets and holds a CRC over their content; Build and LoadFromMemory apply the same rules from
 * both sides. The later tests give such bytes to an AssetBundleStore, which keeps one file per
 * version and has to hold on to a good copy when a bad one arrives. Files go into a scratch
 * folder, and settings or paths that are global are put back before a test ends.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleStore.h"
#include "engine/assets/Zip.h"
#include "engine/base/Log.h"
#include "engine/base/Settings.h"
#include "engine/object/Application.h"
#include "engine/tween/TweenTestAllocations.h"

#include "support/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A scratch folder removed with everything in it when the test ends.
struct ScratchDir : testsupport::ScratchDir {
    ScratchDir() : testsupport::ScratchDir("tarvo-bundle") {}
};

// One asset for each of six types, with just enough in it to pass the builder's checks, such as
// the "length" of the clip. The order matters, as the content CRC and the list of paths follow it.
// The notice text stands unchanged in the finished zip, and the tests that damage a bundle search
// for it there.
std::vector<AssetBundleEntry> LobbyAssets() {
    return {
        {"scenes/Lobby.json", AssetType::Scene, R"({"objects": [{"name": "MainCanvas"}]})"},
        {"templates/stage1.json", AssetType::Template, R"({"name": "stage1"})"},
        {"sprites/icon/en/1.png.json", AssetType::Sprite, R"({"width": 128, "height": 96, "pivot": [0.5, 0.5]})"},
        {"clips/coin.json", AssetType::Clip, R"({"length": 1.25})"},
        {"controllers/spinbar.json", AssetType::Controller, R"({"states": [{"name": "idle", "length": 1}]})"},
        {"texts/notice.txt", AssetType::Text, "Welcome back!\n"},
    };
}

// The version goes into the manifest but not into the content CRC, so bundles of different
// versions made here share the value of ContentCrc(LobbyAssets()).
std::string LobbyBundle(int version = 3) {
    const auto built = AssetBundle::Build("Lobby", version, LobbyAssets());
    EXPECT_EQ(built.error, "");
    return built.bytes;
}

// Creates the missing folders and replaces a file that is already there. The bytes are written by
// length because a zip contains zero bytes, and the stream is closed on return, so a caller can
// read the file at once.
void WriteFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(AssetBundle, RoundTripThroughAFile) {
    ScratchDir dir;
    const fs::path file = dir.path / "lobby.bundle";
    WriteFile(file, LobbyBundle());
    const auto loaded = AssetBundle::LoadFromFile(file.string());
    ASSERT_TRUE(loaded.bundle) << loaded.error;
    const AssetBundle& b = *loaded.bundle;
    EXPECT_EQ(b.Name(), "Lobby");
    EXPECT_EQ(b.Version(), 3);
    EXPECT_EQ(b.Crc(), AssetBundle::ContentCrc(LobbyAssets()));
    EXPECT_EQ(b.Source(), file.string());
    std::vector<std::string> paths;
    for (const auto& a : LobbyAssets()) {
        SCOPED_TRACE(a.path);
        paths.push_back(a.path);
        EXPECT_TRUE(b.Contains(a.path));
        EXPECT_EQ(b.TypeOf(a.path), a.type);
        EXPECT_EQ(b.LoadText(a.path), a.data);
    }
    // The paths come back in the order in which they were given to Build.
    EXPECT_EQ(b.AssetPaths(), paths);
    LogCapture log;
    EXPECT_FALSE(b.LoadText("scenes/Missing.json"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "scenes/Missing.json"));
}

// An asset is found by its full path or its file name, with or without the extension. Part of a
// path is not enough: "stage" is only the start of a name, and "lobby/icon/en/7.png" only the end
// of a path.
TEST(AssetBundle, AssetsByPathOrName) {
    const auto built = AssetBundle::Build("Lobby", 1,
                                          {{"templates/stage1.json", AssetType::Template, R"({"n": 1})"},
                                           {"assets/game/lobby/icon/en/7.png", AssetType::Sprite, R"({"width": 64})"},
                                           {"a/notice.txt", AssetType::Text, "a"},
                                           {"b/notice.txt", AssetType::Text, "b"}});
    ASSERT_EQ(built.error, "");
    const auto loaded = AssetBundle::LoadFromMemory(built.bytes, "lobby.bundle");
    ASSERT_TRUE(loaded.bundle) << loaded.error;
    // An empty optional means the lookup must find nothing. "notice" fits two assets and gives
    // neither, while "a/notice" names one of them clearly.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"templates/stage1.json", R"({"n": 1})"},
        {"templates/stage1", R"({"n": 1})"},
        {"stage1", R"({"n": 1})"},
        {"stage1.json", R"({"n": 1})"},
        {"assets/game/lobby/icon/en/7.png", R"({"width": 64})"},
        {"a/notice", "a"},
        {"notice", std::nullopt}, // two assets share the name
        {"stage", std::nullopt},
        {"lobby/icon/en/7.png", std::nullopt},
    };
    LogCapture log;
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loaded.bundle->LoadText(name), expected);
        EXPECT_EQ(loaded.bundle->Contains(name), expected.has_value());
    }
}

TEST(AssetBundle, ContentCrcCoversPathsLengthsAndBytesInOrder) {
    const std::vector<AssetBundleEntry> assets = {{"a.txt", AssetType::Text, "abc"}, {"b", AssetType::Text, ""}};
    // Each asset adds its path, a zero byte, its length in four bytes with the lowest first, and
    // its data. For "a.txt" that is 5 + 1 + 4 + 3 = 13 bytes, for the empty "b" 1 + 1 + 4 = 6. The
    // sizes are given because a string made from the literal alone would stop at the first zero
    // byte.
    const std::string stream = std::string("a.txt\0\x03\0\0\0abc", 13) + std::string("b\0\0\0\0\0", 6);
    const auto expected = static_cast<std::uint32_t>(
        crc32(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(stream.data()), static_cast<uInt>(stream.size())));
    EXPECT_EQ(AssetBundle::ContentCrc(assets), expected);
    // moving a byte from one asset to the next changes it
    const std::vector<AssetBundleEntry> shifted = {{"a.txt", AssetType::Text, "ab"}, {"b", AssetType::Text, "c"}};
    // Both lists hold "abc" in total, but the lengths 3 and 0 have become 2 and 1, so the stream
    // differs.
    EXPECT_NE(AssetBundle::ContentCrc(shifted), expected);
}

TEST(AssetBundle, ExpectedCrcIsChecked) {
    const std::uint32_t crc = AssetBundle::ContentCrc(LobbyAssets());
    EXPECT_TRUE(AssetBundle::LoadFromMemory(LobbyBundle(), "lobby.bundle", crc).bundle);
    LogCapture log;
    // Flipping the lowest bit gives a value that is certain to differ. The bundle itself is
    // intact, so the refusal can come only from the expected CRC.
    const auto bad = AssetBundle::LoadFromMemory(LobbyBundle(), "lobby.bundle", crc ^ 1u);
    EXPECT_FALSE(bad.bundle);
    EXPECT_NE(bad.error.find("lobby.bundle"), std::string::npos);
    EXPECT_NE(bad.error.find("does not match the expected"), std::string::npos) << bad.error;
    EXPECT_TRUE(log.Contains(LogType::Error, "lobby.bundle"));
}

// The cap counts every entry together, manifest included: at it a bundle loads, one byte under it the
// directory's sizes refuse it before anything is inflated, and so does a cap each entry fits alone.
TEST(AssetBundle, InflatedSizeIsCappedAcrossEntries) {
    const std::vector<AssetBundleEntry> assets = {{"texts/a.txt", AssetType::Text, std::string(100000, 'a')},
                                                  {"texts/b.txt", AssetType::Text, std::string(100000, 'b')}};
    const auto built = AssetBundle::Build("Big", 1, assets);
    ASSERT_EQ(built.error, "");
    ASSERT_LT(built.bytes.size(), 5000u); // small on the wire, large inflated
    // The sum is taken from the zip's own directory, so it contains the manifest, whose size is
    // not written down in this test.
    std::size_t total = 0;
    const ZipOpen opened = ZipArchive::Open(built.bytes, "big");
    for (const auto& e : opened.archive->Entries()) total += e.size;
    EXPECT_EQ(AssetBundle::MaxInflatedBytes(), AssetBundle::kDefaultMaxInflatedBytes);
    LogCapture log;
    // The total is a little over 200000. The cap of 150000 leaves room for either text of 100000
    // but not for both, which a check of single entries would miss.
    const std::pair<std::size_t, bool> cases[] = {{total, true}, {total - 1, false}, {150000, false}};
    for (const auto& [cap, loads] : cases) {
        // The cap is changed between loads of the same bytes, so it has to be read anew for each
        // load.
        Settings::Set("bundle_max_inflated_bytes", std::to_string(cap));
        const auto loaded = AssetBundle::LoadFromMemory(built.bytes, "big.bundle");
        EXPECT_EQ(static_cast<bool>(loaded.bundle), loads) << cap << ": " << loaded.error;
        if (!loads)
            EXPECT_NE(loaded.error.find("big.bundle: its entries inflate to " + std::to_string(total) +
                                        " bytes, past the " + std::to_string(cap) + " allowed"),
                      std::string::npos)
                << loaded.error;
    }
    // Settings are global, and the last cap would otherwise apply to the tests that follow. The
    // loop uses EXPECT rather than ASSERT, so a failed case still gets here.
    Settings::Clear("bundle_max_inflated_bytes");
}

// The CRC the server announced refuses a bundle before its assets are inflated: a damaged asset in a
// bundle of the wrong CRC is reported as the wrong CRC.
TEST(AssetBundle, ExpectedCrcRefusesBeforeAssetsInflate) {
    std::string damaged = LobbyBundle();
    // One letter changes and the size does not, so the zip can still be opened and only the
    // checksum of this entry is wrong.
    damaged[damaged.find("Welcome back!")] = 'w';
    LogCapture log;
    // Taken from the undamaged assets, so it equals the CRC in the manifest. With it the load gets
    // as far as the damaged entry; with the flipped bit below it stops at the announced CRC, and
    // the message tells which check came first.
    const std::uint32_t crc = AssetBundle::ContentCrc(LobbyAssets());
    EXPECT_NE(AssetBundle::LoadFromMemory(damaged, "lobby.bundle", crc).error.find("CRC-32 does not match"),
              std::string::npos);
    const auto refused = AssetBundle::LoadFromMemory(damaged, "lobby.bundle", crc ^ 1u);
    EXPECT_NE(refused.error.find("does not match the expected"), std::string::npos) << refused.error;
}

// A zip made by hand around a manifest, for bundles the builder would never write.
std::string HandMade(const std::string& manifest, const std::vector<std::pair<std::string, std::string>>& entries) {
    ZipWriter w;
    EXPECT_TRUE(w.Add("manifest.json", manifest));
    for (const auto& [name, data] : entries) EXPECT_TRUE(w.Add(name, data)) << w.Error();
    return w.Finish();
}

// The list of assets is put in as raw JSON and the name is not escaped, so a caller can write
// entries that Build refuses.
std::string Manifest(std::uint32_t crc, const std::string& assets, const std::string& name = "Lobby") {
    return R"({"name": ")" + name + R"(", "version": 1, "crc": )" + std::to_string(crc) + R"(, "assets": )" + assets +
           "}";
}

struct BadBundle {
    const char* what;
    // A function and not a string, so the bytes are made inside the case's trace and a failure
    // while making them shows which case it was.
    std::function<std::string()> bytes;
    const char* fragment;
};

TEST(AssetBundle, BadBundlesAreClearErrors) {
    const std::string good = LobbyBundle();
    const std::string text = "hello";
    // The right content CRC for the single text. Cases that use it unchanged pass that check and
    // are refused for the fault they are about.
    const std::uint32_t textCrc = AssetBundle::ContentCrc({{"t.txt", AssetType::Text, text}});
    const std::string oneText = R"([{"path": "t.txt", "type": "text"}])";
    const BadBundle cases[] = {
        {"not a zip", [] { return std::string("definitely not a zip file, just some text"); }, "not a zip"},
        {"truncated to half", [&] { return good.substr(0, good.size() / 2); }, "truncated"},
        {"truncated by one byte", [&] { return good.substr(0, good.size() - 1); }, "truncated"},
        {"no manifest",
         [] {
             ZipWriter w;
             w.Add("t.txt", "hello");
             return w.Finish();
         },
         "no readable manifest.json"},
        {"manifest not JSON",
         [&] {
             return HandMade("{oops", {{"t.txt", text}});
         },
         "manifest.json is not a JSON object"},
        {"wrong manifest CRC",
         [&] {
             // The entries are intact and the manifest is off by one, so this is the content CRC
             // failing and not the zip's own.
             return HandMade(Manifest(textCrc + 1, oneText), {{"t.txt", text}});
         },
         "(damaged)"},
        {"listed asset missing", [&] { return HandMade(Manifest(textCrc, oneText), {}); }, "no entry 't.txt'"},
        {"unlisted entry",
         [&] {
             return HandMade(Manifest(textCrc, oneText), {{"t.txt", text}, {"x.txt", "x"}});
         },
         "entry 'x.txt' is not listed"},
        {"unknown type",
         [&] {
             return HandMade(Manifest(textCrc, R"([{"path": "t.txt", "type": "movie"}])"), {{"t.txt", text}});
         },
         "unknown type"},
        {"scene not JSON",
         [] {
             // The CRC is taken over the broken text itself, so it matches and the load gets as
             // far as the check for JSON.
             const std::string bad = "{not json";
             const auto crc = AssetBundle::ContentCrc({{"s.json", AssetType::Scene, bad}});
             return HandMade(Manifest(crc, R"([{"path": "s.json", "type": "scene"}])"), {{"s.json", bad}});
         },
         "is not a JSON object"},
        {"clip without length",
         [] {
             // A valid JSON object, so only the rule that a clip needs a "length" can refuse it.
             const std::string clip = R"({"name": "coin"})";
             const auto crc = AssetBundle::ContentCrc({{"c.json", AssetType::Clip, clip}});
             return HandMade(Manifest(crc, R"([{"path": "c.json", "type": "clip"}])"), {{"c.json", clip}});
         },
         "has no \"length\""},
        {"name that is a path",
         [&] {
             return HandMade(Manifest(textCrc, oneText, "../Lobby"), {{"t.txt", text}});
         },
         "no valid \"name\""},
        {"traversal entry",
         [&] {
             ZipWriter w;
             w.Add("manifest.json", Manifest(textCrc, R"([{"path": "xx/evil.txt", "type": "text"}])"));
             w.Add("xx/evil.txt", text);
             std::string bytes = w.Finish();
             // A zip holds an entry's name both before its data and in the directory at the end,
             // so one replacement would not do. "../" is as long as "xx/", which keeps the offsets
             // and sizes in the zip right.
             for (auto at = bytes.find("xx/evil"); at != std::string::npos; at = bytes.find("xx/evil", at + 1))
                 bytes.replace(at, 3, "../");
             return bytes;
         },
         "would escape its folder; refused"},
        {"flipped byte in an asset",
         [&] {
             std::string bytes = good;
             const auto at = bytes.find("Welcome back!");
             EXPECT_NE(at, std::string::npos);
             bytes[at] = 'w';
             return bytes;
         },
         "CRC-32 does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, since the cases share one label and an older error would
        // satisfy the last check.
        LogCapture log;
        const auto loaded = AssetBundle::LoadFromMemory(c.bytes(), "downloads/Lobby.bundle");
        EXPECT_FALSE(loaded.bundle);
        EXPECT_NE(loaded.error.find("downloads/Lobby.bundle"), std::string::npos) << loaded.error;
        EXPECT_NE(loaded.error.find(c.fragment), std::string::npos) << loaded.error;
        EXPECT_TRUE(log.Contains(LogType::Error, "downloads/Lobby.bundle"));
    }
}

// A scene, template or sprite asset is taken exactly when its whole text is one JSON object, as reading
// it would find; only clips are read whole when the bundle is checked.
TEST(AssetBundle, JsonAssetsAreTakenExactlyWhenTheyAreOneObject) {
    const struct {
        const char* body;
        bool object;
    } cases[] = {
        {"{}", true},
        {" \n\t{\"a\": [1, {\"b\": null}]}\r\n", true},
        {"\xEF\xBB\xBF{\"a\": 1}", true}, // a byte order mark before it
        {"[1, 2]", false},
        {"\"sData\"", false},
        {"12", false},
        {"", false},
        {"   ", false},
        {"{\"a\": }", false},
        {"{} {}", false}, // two documents
        {"{\"a\": 1} x", false},
        {"{\"a\": 1", false},
        {"\xEF\xBB\xBF[1]", false},
        {"/* note */ {}", false}, // no comments in assets
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The rule as a reader of the whole document sees it.
        const auto doc = nlohmann::ordered_json::parse(c.body, nullptr, false);
        // The parser is called with exceptions off and gives a discarded value for bad text. This
        // checks the table itself against the library before the builder is held to it.
        ASSERT_EQ(!doc.is_discarded() && doc.is_object(), c.object);
        // Clips are left out because an object alone is not enough for them, and texts because
        // they may hold anything. A controller of just "{}" passes: the bundle asks for one object
        // and does not look for states.
        for (AssetType type : {AssetType::Scene, AssetType::Template, AssetType::Sprite, AssetType::Controller}) {
            const auto built = AssetBundle::Build("Stage1", 1, {{"a/s.json", type, c.body}});
            EXPECT_EQ(built.error.empty(), c.object) << built.error;
            if (!c.object) EXPECT_NE(built.error.find("is not a JSON object"), std::string::npos) << built.error;
        }
    }
}

// A refused build gives no bytes at all and an error that says why, so half a bundle cannot be
// written out by mistake. The path "manifest.json" is reserved for the manifest.
TEST(AssetBundle, BuildRefusesWhatLoadWouldRefuse) {
    const std::pair<std::vector<AssetBundleEntry>, const char*> cases[] = {
        {{{"../x.txt", AssetType::Text, "x"}}, "not a safe relative path"},
        {{{"a.txt", AssetType::Text, "x"}, {"a.txt", AssetType::Text, "y"}}, "twice"},
        {{{"manifest.json", AssetType::Text, "{}"}}, "manifest.json"},
        {{{"clips/c.json", AssetType::Clip, R"({"length": -1})"}}, "\"length\""},
        {{{"scenes/s.json", AssetType::Scene, "[1, 2]"}}, "not a JSON object"},
    };
    for (const auto& [assets, fragment] : cases) {
        SCOPED_TRACE(fragment);
        const auto built = AssetBundle::Build("Stage1", 1, assets);
        EXPECT_TRUE(built.bytes.empty());
        EXPECT_NE(built.error.find(fragment), std::string::npos) << built.error;
    }
    // The name of the bundle and its version are checked as well: a slash in the name or a version
    // below 0 is refused.
    EXPECT_FALSE(AssetBundle::Build("a/b", 1, {}).error.empty());
    EXPECT_FALSE(AssetBundle::Build("Stage1", -1, {}).error.empty());
}

TEST(AssetBundle, UnloadDropsTheContents) {
    auto loaded = AssetBundle::LoadFromMemory(LobbyBundle(), "lobby.bundle");
    ASSERT_TRUE(loaded.bundle);
    // The object remains usable: it keeps its name, while lookups find nothing and LoadText warns
    // that it is unloaded.
    loaded.bundle->Unload();
    EXPECT_FALSE(loaded.bundle->IsLoaded());
    EXPECT_EQ(loaded.bundle->Name(), "Lobby");
    EXPECT_FALSE(loaded.bundle->Contains("texts/notice.txt"));
    EXPECT_TRUE(loaded.bundle->AssetPaths().empty());
    LogCapture log;
    EXPECT_FALSE(loaded.bundle->LoadText("texts/notice.txt"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "unloaded"));
}

// Looks through the whole tree for names that contain ".part" and stops at the first. Used after
// saves, good and refused, to show that no unfinished file was left behind.
bool NoPartFiles(const fs::path& root) {
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.path().filename().string().find(".part") != std::string::npos) return false;
    return true;
}

TEST(AssetBundleStore, BadDownloadKeepsTheOlderGoodCopy) {
    ScratchDir dir;
    AssetBundleStore store((dir.path / "bundles").string());
    LogCapture log;
    const auto v1 = store.Save("Lobby", 1, LobbyBundle(1));
    ASSERT_TRUE(v1.ok) << v1.error;
    EXPECT_EQ(v1.path, (dir.path / "bundles/Lobby/1/bundle.zip").string());

    const std::string v2 = LobbyBundle(2);
    // Cutting 40 bytes takes away the end of the zip, where the record that locates its directory
    // stands.
    const auto truncated = store.Save("Lobby", 2, std::string_view(v2).substr(0, v2.size() - 40));
    EXPECT_FALSE(truncated.ok);
    EXPECT_NE(truncated.error.find("Lobby version 2"), std::string::npos) << truncated.error;
    // The refused version must not show up as a version at all, so LoadLatest goes to 1 without a
    // detour.
    EXPECT_EQ(store.Versions("Lobby"), std::vector<int>{1});
    auto latest = store.LoadLatest("Lobby");
    ASSERT_TRUE(latest.bundle) << latest.error;
    EXPECT_EQ(latest.bundle->Version(), 1);

    // The complete bytes are accepted after the failed try, so the refusal left nothing in the
    // way.
    ASSERT_TRUE(store.Save("Lobby", 2, v2).ok);
    EXPECT_EQ(store.Versions("Lobby"), (std::vector<int>{1, 2}));
    EXPECT_EQ(store.LoadLatest("Lobby").bundle->Version(), 2);

    // the same version again, damaged, leaves that version's good copy as it was
    std::string damaged = v2;
    damaged[damaged.find("Welcome back!")] = 'w';
    EXPECT_FALSE(store.Save("Lobby", 2, damaged).ok);
    // Load opens the file again, so this shows that the damaged bytes did not replace the good
    // ones on disk.
    ASSERT_TRUE(store.Load("Lobby", 2).bundle);
    EXPECT_TRUE(NoPartFiles(dir.path));
}

TEST(AssetBundleStore, RefusesBytesOfAnotherBundleVersionOrCrc) {
    ScratchDir dir;
    AssetBundleStore store((dir.path / "bundles").string());
    LogCapture log;
    const std::uint32_t crc = AssetBundle::ContentCrc(LobbyAssets());
    // The bytes are Lobby version 3 in each case; what changes is the name, version or CRC they
    // are saved under. The last two names contain a slash and would lead to another folder.
    const std::tuple<const char*, int, std::optional<std::uint32_t>, const char*> cases[] = {
        {"Title", 3, std::nullopt, "the file is bundle Lobby version 3"},
        {"Lobby", 4, std::nullopt, "the file is bundle Lobby version 3"},
        {"Lobby", 3, crc + 1, "does not match the expected"},
        {"../Lobby", 3, std::nullopt, "not a valid bundle name"},
        {"Lobby/x", 3, std::nullopt, "not a valid bundle name"},
    };
    for (const auto& [name, version, expected, fragment] : cases) {
        SCOPED_TRACE(name);
        const auto saved = store.Save(name, version, LobbyBundle(3), expected);
        EXPECT_FALSE(saved.ok);
        EXPECT_NE(saved.error.find(fragment), std::string::npos) << saved.error;
    }
    // "../Lobby" seen from the bundles folder would end up here, one level above the root of the
    // store.
    EXPECT_FALSE(fs::exists(dir.path / "Lobby"));
    EXPECT_FALSE(fs::exists(dir.path / "bundles" / "Lobby"));
    // The same bytes are taken when the name, version and CRC agree, so the refusals above came
    // from what was asked and not from the bundle.
    EXPECT_TRUE(store.Save("Lobby", 3, LobbyBundle(3), crc).ok);
}

// Saving checks the download and the file it wrote without holding the bundle's bytes a second time:
// at most one copy of its assets is held beside the caller's bytes.
TEST(AssetBundleStore, SaveHoldsTheBytesOnce) {
    ScratchDir dir;
    AssetBundleStore store((dir.path / "bundles").string());
    std::string noise(4u << 20, '\0');
    std::uint32_t x = 12345;
    // A simple generator with a fixed start, so the noise is the same on every run. Its top byte
    // is used because the low bits of such a generator repeat after a few steps, and deflate could
    // then shrink the data.
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    const auto built = AssetBundle::Build("Noise", 1, {{"texts/noise.bin", AssetType::Text, noise}});
    ASSERT_EQ(built.error, "");
    ASSERT_GT(built.bytes.size(), noise.size()); // stored: nothing to inflate away
    // Tracking starts after the noise and the bundle exist, so building them is not part of the
    // peak.
    test::StartTrackingHeapPeak();
    const auto saved = store.Save("Noise", 1, built.bytes);
    const long long peak = test::StopTrackingHeapPeak();
    ASSERT_TRUE(saved.ok) << saved.error;
    // The limit is one and a half times the bundle: one copy of the assets fits under it, and a
    // second copy would reach about twice the size.
    EXPECT_LT(peak, static_cast<long long>(built.bytes.size()) * 3 / 2) << peak;
    // Compared only after the peak was taken, because this reads the whole file into memory again.
    EXPECT_EQ(*ReadWholeFile(saved.path).data, built.bytes);
}

TEST(AssetBundleStore, DamagedNewestCopyFallsBackToAnOlderOne) {
    ScratchDir dir;
    AssetBundleStore store((dir.path / "bundles").string());
    LogCapture log;
    ASSERT_TRUE(store.Save("Lobby", 1, LobbyBundle(1)).ok);
    ASSERT_TRUE(store.Save("Lobby", 2, LobbyBundle(2)).ok);
    // the disk loses the end of the newer file, and a stray folder appears
    const std::string v2 = LobbyBundle(2);
    // Written past the store, straight to the path it uses, as Save would refuse the 100 bytes.
    WriteFile(store.PathFor("Lobby", 2), std::string_view(v2).substr(0, 100));
    // The folder name is not a number, so the search for the newest version has to pass over it.
    fs::create_directories(dir.path / "bundles/Lobby/notaversion");
    const auto latest = store.LoadLatest("Lobby");
    ASSERT_TRUE(latest.bundle) << latest.error;
    EXPECT_EQ(latest.bundle->Version(), 1);
    // The older copy is used, but the damaged one is still reported with its path.
    EXPECT_TRUE(log.Contains(LogType::Error, "Lobby/2/bundle.zip"));
    EXPECT_FALSE(store.LoadLatest("Nothing").bundle);
}

TEST(AssetBundleStore, DefaultStoreLivesUnderThePersistentFolder) {
    ScratchDir dir;
    const std::string before = Application::PersistentDataPath();
    Application::SetPersistentDataPath(dir.path.string());
    const AssetBundleStore store = AssetBundleStore::Default();
    // The path is put back before the checks, for the sake of other tests. It also shows that the
    // store took its root when it was made and does not follow later changes.
    Application::SetPersistentDataPath(before);
    EXPECT_EQ(store.Root(), dir.path.string() + "/bundles");
    EXPECT_EQ(store.PathFor("Lobby", 7), dir.path.string() + "/bundles/Lobby/7/bundle.zip");
}

} // namespace
} // namespace engine
