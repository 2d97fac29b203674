/*
 * Checks how typed assets are made, shared and dropped, using a small kind whose loader counts its
 * runs. Each test makes sure the loader is registered, starts an Engine, adds an in-memory bundle
 * to the Assets it gets, and then loads by kind and path. Loaders are registered through static
 * functions and stay from test to test, while made assets last no longer than their engine, so
 * registration goes through one guarded helper and the counter is reset where it is compared.
 */
#include "engine/assets/Assets.h"

#include "engine/assets/AssetBundle.h"
#include "engine/object/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine {
namespace {

// A kind of asset of the test's own: the text's length, counted each time one is made.
struct Tally {
    std::size_t length = 0;
};
int gMade = 0;

// The check lets every test call this first, in whatever order or selection the tests run.
void RegisterTallies() {
    if (Assets::HasLoader("tally")) return;
    Assets::RegisterLoader<Tally>(
        "tally", [](const std::string& text, const std::string& path) -> Result<std::shared_ptr<const Tally>> {
            // A refused text returns before the counter is raised, so gMade counts successes only.
            if (text.find("bad") != std::string::npos) return Error{path + ": a bad tally"};
            ++gMade;
            return std::make_shared<const Tally>(Tally{text.size()});
        });
}

// The length of the tally argument is the length a loaded Tally must report: "12345" gives 5. The
// second entry is there for the failure test.
std::shared_ptr<const AssetBundle> Bundle(const std::string& name, const std::string& tally) {
    auto built = AssetBundle::Build(
        name, 1, {{"tallies/a.txt", AssetType::Text, tally}, {"tallies/bad.txt", AssetType::Text, "bad"}});
    EXPECT_TRUE(built.error.empty()) << built.error;
    auto load = AssetBundle::LoadFromMemory(built.bytes, name);
    EXPECT_NE(load.bundle, nullptr) << load.error;
    return load.bundle;
}

TEST(Assets, ARegisteredKindIsMadeOnceAndSharedUntilTheBundlesChange) {
    RegisterTallies();
    Engine e;
    Assets& assets = Assets::Get();
    assets.AddBundle(Bundle("base", "12345"));
    // The counter is global and other tests raise it too, so counting starts again here.
    gMade = 0;
    // The path leaves out the .txt that the bundle's entry has.
    auto first = assets.Load<Tally>("tally", "tallies/a");
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first.value()->length, 5u);
    auto again = assets.Load<Tally>("tally", "tallies/a");
    ASSERT_TRUE(again);
    // Compares the pointers, so an equal copy would not pass.
    EXPECT_EQ(again.value(), first.value());
    EXPECT_EQ(gMade, 1);
    // A replaced bundle may hold another text under the same path.
    assets.AddBundle(Bundle("base", "1234567"));
    auto replaced = assets.Load<Tally>("tally", "tallies/a");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced.value()->length, 7u);
    EXPECT_EQ(gMade, 2);
    assets.UnloadBundle("base");
    // The replaced pointer still holds a Tally here, yet the load fails: a living asset does not
    // keep its path loadable.
    auto gone = assets.Load<Tally>("tally", "tallies/a");
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error(), "tally 'tallies/a' is not in the resources or any loaded bundle");
}

TEST(Assets, LoadErrorsNameTheKindAndPathAndAreNotKept) {
    RegisterTallies();
    Engine e;
    Assets& assets = Assets::Get();
    assets.AddBundle(Bundle("base", "12345"));
    auto bad = assets.Load<Tally>("tally", "tallies/bad");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "tallies/bad: a bad tally");
    auto unknown = assets.Load<Tally>("score table", "tallies/a");
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.error(), "no loader for score table assets ('tallies/a')");
    // A second loader for a kind is ignored: the first one stays.
    Assets::RegisterLoader<Tally>("tally",
                                  [](const std::string&, const std::string&) -> Result<std::shared_ptr<const Tally>> {
                                      return std::make_shared<const Tally>(Tally{99});
                                  });
    // The length is 5 from the text; the ignored loader would have given 99.
    EXPECT_EQ(assets.Load<Tally>("tally", "tallies/a").value()->length, 5u);
}

TEST(Assets, AKindAskedForAsAnotherTypeIsAMistake) {
    RegisterTallies();
    Engine e;
    Assets::Get().AddBundle(Bundle("base", "12345"));
#ifdef NDEBUG
    auto wrong = Assets::Get().Load<int>("tally", "tallies/a");
    ASSERT_FALSE(wrong);
    EXPECT_EQ(wrong.error(), "tally 'tallies/a' is asked for as another type");
#else
    // Without NDEBUG the mismatch ends the process, so it runs as a death test that matches part
    // of the message.
    EXPECT_DEATH((void)Assets::Get().Load<int>("tally", "tallies/a"), "registered with");
#endif
}

TEST(Assets, EachEngineKeepsItsOwnMadeAssets) {
    RegisterTallies();
    // Held past its engine's end on purpose: while this Tally lives, the second one cannot get the
    // same address, so comparing the pointers means something.
    std::shared_ptr<const Tally> fromFirst;
    {
        Engine e;
        Assets::Get().AddBundle(Bundle("base", "12345"));
        fromFirst = Assets::Get().Load<Tally>("tally", "tallies/a").value();
    }
    Engine e;
    Assets::Get().AddBundle(Bundle("base", "12345"));
    auto second = Assets::Get().Load<Tally>("tally", "tallies/a");
    ASSERT_TRUE(second);
    EXPECT_NE(second.value(), fromFirst);
}

} // namespace
} // namespace engine
