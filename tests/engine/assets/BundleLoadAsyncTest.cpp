/*
 * Checks bundle loading that is spread over frames, from a file on disk to a bundle registered
 * with Assets. The tests write bundle bytes into a scratch directory, start LoadBundleAsync, and
 * run the engine until the request is done, since reading moves on with the frames. They then look
 * at the request's progress, bundle and error, at which instances an unload destroys, and at the
 * ways a load can fail.
 */
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// The long text makes the bundle big enough for a small bundleBytesPerFrame to split its reading
// over several frames.
std::string BundleBytes(const std::string& name) {
    auto built = AssetBundle::Build(name, 3,
                                    {{"templates/Coin.json", AssetType::Template, R"({"name": "Coin"})"},
                                     {"texts/tip.txt", AssetType::Text, std::string(2000, 't')}});
    EXPECT_TRUE(built.error.empty()) << built.error;
    return built.bytes;
}

std::string Write(const testsupport::ScratchDir& dir, const std::string& file, const std::string& bytes) {
    const std::string path = (dir.path / file).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone is given the path to read.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The loading screen: waits for the bundle and notes the bar's value each frame meanwhile.
struct LoadingBar : Component {
    std::vector<float> seen;
    bool finished = false;
    // The request is taken by value, so the coroutine keeps its own copy across the frames it
    // waits.
    Routine Load(AssetBundleRequest request) {
        while (!request.isDone()) {
            seen.push_back(request.progress());
            co_await NextFrame{};
        }
        // Adds the value at completion, so the last entry is the finished one and the entry before
        // it is the last seen while still loading.
        seen.push_back(request.progress());
        co_await request; // already done: goes on at once
        finished = true;
    }
};

TEST(BundleLoadAsync, ProgressRisesOverFramesToOneAndTheBundleJoinsTheAssets) {
    testsupport::ScratchDir dir;
    const std::string bytes = BundleBytes("lobby");
    const std::string path = Write(dir, "3_lobby", bytes);
    Engine e;
    Assets& assets = Assets::Get();
    // The added 1 makes up for the division rounding down. With 2203 bytes, 2203 / 4 is 550 and
    // four frames would read only 2200; 551 a frame covers 2204.
    assets.bundleBytesPerFrame = bytes.size() / 4 + 1; // four frames of reading
    AssetBundleRequest request = assets.LoadBundleAsync(path);
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.progress(), 0.0f);
    auto* bar = GameObject::Create("Bar")->AddComponent<LoadingBar>();
    bar->StartCoroutine(bar->Load(request));
    ASSERT_TRUE(e.RunUntil([&] { return bar->finished; }, 20));
    // At least four values from the waiting frames and the one at completion. It also guards the
    // indexing below, which needs two entries or more.
    ASSERT_GE(bar->seen.size(), 5u);
    for (std::size_t i = 1; i < bar->seen.size(); ++i) EXPECT_GE(bar->seen[i], bar->seen[i - 1]) << i;
    EXPECT_GT(bar->seen[1], 0.0f);
    EXPECT_LE(bar->seen[bar->seen.size() - 2], 0.9f); // reading never shows as done
    EXPECT_EQ(bar->seen.back(), 1.0f);
    ASSERT_NE(request.assetBundle(), nullptr) << request.error();
    EXPECT_TRUE(request.error().empty());
    EXPECT_EQ(request.assetBundle()->Name(), "lobby");
    EXPECT_EQ(assets.FindBundle("lobby"), request.assetBundle());
}

TEST(BundleLoadAsync, UnloadingWithObjectsDestroysTheInstancesOfItsTemplatesOnly) {
    testsupport::ScratchDir dir;
    Engine e;
    Assets& assets = Assets::Get();
    AssetBundleRequest request = assets.LoadBundleAsync(Write(dir, "b", BundleBytes("icons")));
    ASSERT_TRUE(e.RunUntil([&] { return request.isDone(); }, 10));
    ASSERT_NE(request.assetBundle(), nullptr) << request.error();
    // The same template is reached by its path and by its bare name, and both instances must count
    // as the bundle's.
    auto a = SceneLoader::InstantiateResource("templates/Coin", nullptr);
    auto b = SceneLoader::InstantiateResource("Coin", nullptr);
    ASSERT_TRUE(a && b);
    Ref<GameObject> first = a.value(), second = b.value();
    // It shares the template's name, so an unload that picked its objects by name would wrongly
    // take it as well.
    GameObject* own = GameObject::Create("Coin"); // not made from the bundle
    EXPECT_EQ(assets.InstancesOf("icons").size(), 2u);

    assets.UnloadBundle("icons", true);
    // The references turn false at once, before a frame has run.
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    e.Step();
    EXPECT_FALSE(own->IsDestroyed());
    EXPECT_EQ(assets.FindBundle("icons"), nullptr);
    // Capturing starts only now, so the message found must come from the failed instantiation
    // below.
    LogCapture log;
    EXPECT_FALSE(SceneLoader::InstantiateResource("templates/Coin", nullptr));
    EXPECT_TRUE(log.Contains("templates/Coin"));
}

TEST(BundleLoadAsync, UnloadingWithoutObjectsLeavesThemStanding) {
    testsupport::ScratchDir dir;
    Engine e;
    Assets& assets = Assets::Get();
    auto request = assets.LoadBundleAsync(Write(dir, "b", BundleBytes("ad")));
    ASSERT_TRUE(e.RunUntil([&] { return request.isDone(); }, 10));
    auto made = SceneLoader::InstantiateResource("templates/Coin", nullptr);
    ASSERT_TRUE(made);
    Ref<GameObject> coin = made.value();
    assets.UnloadAllBundles(false);
    e.Step();
    EXPECT_TRUE(coin);
    EXPECT_TRUE(assets.AllLoadedBundles().empty());
    // A later unload with objects of the same name does not reach instances of the earlier load.
    request = assets.LoadBundleAsync(Write(dir, "b", BundleBytes("ad")));
    ASSERT_TRUE(e.RunUntil([&] { return request.isDone(); }, 10));
    // The coin has the same bundle name and template as this second load, but was made from the
    // first one, so it must survive.
    assets.UnloadAllBundles(true);
    EXPECT_TRUE(coin);
}

TEST(BundleLoadAsync, AFileThatIsMissingTruncatedOrNotTheOneExpectedFailsAtProgressOne) {
    testsupport::ScratchDir dir;
    const std::string bytes = BundleBytes("stage");
    struct Case {
        const char* what;
        std::string path;
        std::optional<std::uint32_t> crc;
        const char* errorPart;
    };
    // Loaded from memory only to learn the real CRC; the last case expects that value plus one,
    // which cannot match.
    const auto good = AssetBundle::LoadFromMemory(bytes, "good");
    ASSERT_NE(good.bundle, nullptr);
    const Case cases[] = {
        {"missing", (dir.path / "none").string(), std::nullopt, "cannot open"},
        {"truncated", Write(dir, "cut", bytes.substr(0, bytes.size() / 2)), std::nullopt, "asset bundle"},
        {"empty", Write(dir, "empty", ""), std::nullopt, "asset bundle"},
        {"another CRC", Write(dir, "whole", bytes), good.bundle->Crc() + 1, "does not match the expected"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh log and engine, so no message or bundle of one case can satisfy
        // the checks of another.
        LogCapture log;
        Engine e;
        Assets& assets = Assets::Get();
        // A small step makes the files take many frames: 2200 bytes would need 22, well within the
        // limit of 200.
        assets.bundleBytesPerFrame = 100;
        auto request = assets.LoadBundleAsync(c.path, c.crc);
        ASSERT_TRUE(e.RunUntil([&] { return request.isDone(); }, 200)) << c.what;
        EXPECT_EQ(request.progress(), 1.0f) << c.what;
        EXPECT_EQ(request.assetBundle(), nullptr) << c.what;
        EXPECT_NE(request.error().find(c.errorPart), std::string::npos) << c.what << ": " << request.error();
        EXPECT_TRUE(log.Contains(LogType::Error, c.path)) << c.what;
        EXPECT_EQ(assets.FindBundle("stage"), nullptr) << c.what;
    }
    // An empty request reads as done with nothing, and one outliving its engine as failed.
    EXPECT_TRUE(AssetBundleRequest().isDone());
    AssetBundleRequest orphan;
    {
        Engine e;
        // No frame is run before the engine goes out of scope, so the load is still pending then.
        // The file is the intact one written for the CRC case, so the failure is not the file's
        // doing.
        orphan = Assets::Get().LoadBundleAsync((dir.path / "whole").string());
    }
    EXPECT_TRUE(orphan.isDone());
    EXPECT_FALSE(orphan.error().empty());
}

} // namespace
} // namespace engine
