#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "TitleFixture.h"
#include "core/text/TextModule.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

using Lib::EnumEvent;
using LobbyScene::BundleFile;

class TitleBundles : public TitleFixture {
protected:
    TitleBundles() { ServeBundles(); }
    size_t Gets(const char* file) const { return server.RequestsTo(std::string("/bundles/") + file).size(); }
    // A stored bundle file of that version, with its preference.
    void Store(const char* verKey, const char* suffix, int ver, const std::string& bytes) {
        std::filesystem::create_directories(home / "Games" / "al_en" / "lobby");
        ASSERT_TRUE(BundleFile::Write(LobbyFile(ver, suffix), bytes).ok());
        prefs().SetInt(verKey, ver);
    }
    void Run(const Json& gameData) {
        Json data = GoodData();
        data["gData"] = gameData;
        AnswerFirst({Good(data)});
        StartTitle(2);
    }
    bool RunToLobby(const Json& gameData) {
        Run(gameData);
        return Until([&] { return InLobby(); }, 8000);
    }
};

TEST_F(TitleBundles, ACurrentStoredLobbyIsKeptAndNothingFetched) {
    Store(Title::kLobbyVerKey, "_lobby", 5, lobbyBundle);
    ASSERT_TRUE(RunToLobby(GameData(5))) << Trace();
    EXPECT_EQ(Gets("lobby.zip"), 0u);
    EXPECT_EQ(gd().lobbyBundle->Source(), LobbyFile(5, "_lobby"));
}

TEST_F(TitleBundles, AnOlderLobbyStaysWhenTheNewOneNeedsANewerApp) {
    Store(Title::kLobbyVerKey, "_lobby", 4, lobbyBundle);
    Json doc = GameData(5);
    doc["bundle"]["lobby"]["base"] = 3;
    ASSERT_TRUE(RunToLobby(doc)) << Trace();
    EXPECT_EQ(Gets("lobby.zip"), 0u);
    EXPECT_EQ(prefs().GetInt(Title::kLobbyVerKey, 0), 4);
}

TEST_F(TitleBundles, AnOlderLobbyIsReplacedByTheNamedVersion) {
    Store(Title::kLobbyVerKey, "_lobby", 4, lobbyBundle);
    ASSERT_TRUE(RunToLobby(GameData(5))) << Trace();
    EXPECT_EQ(Gets("lobby.zip"), 1u);
    EXPECT_FALSE(BundleFile::Exists(LobbyFile(4, "_lobby")));
    EXPECT_TRUE(BundleFile::Exists(LobbyFile(5, "_lobby")));
    EXPECT_EQ(prefs().GetInt(Title::kLobbyVerKey, 0), 5);
}

TEST_F(TitleBundles, AFailedReplacementKeepsTheOlderLobbyToPlayWith) {
    Store(Title::kLobbyVerKey, "_lobby", 4, lobbyBundle);
    server.SetFault("/bundles/lobby.zip", testsupport::WebFault::Http500);
    Run(GameData(5));
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_ErrorQuit) > 0; })) << Trace();
    EXPECT_EQ(Gets("lobby.zip"), 3u);
    EXPECT_TRUE(BundleFile::Exists(LobbyFile(4, "_lobby")));
    EXPECT_EQ(prefs().GetInt(Title::kLobbyVerKey, 0), 4);
    EXPECT_TRUE(reports->Has("lobby bundle download from " + server.BaseUrl() + "bundles/lobby.zip fail. "));
    // The lobby waits behind the popup, loaded from the older file (on a busy machine, after a while).
    EXPECT_TRUE(Until([&] { return gd().lobbyBundle != nullptr; })) << Trace();
    EXPECT_EQ(gd().lobbyBundle ? gd().lobbyBundle->Source() : "", LobbyFile(4, "_lobby"));
}

// A bundle whose every download fails: how often it is asked for before the quit popup.
class TitleBundleAttempts : public TitleBundles,
                            public ::testing::WithParamInterface<std::pair<const char*, size_t>> {};

TEST_P(TitleBundleAttempts, GiveUpAfterTheirAttempts) {
    const auto [file, attempts] = GetParam();
    server.SetFault(std::string("/bundles/") + file, testsupport::WebFault::Http500);
    Run(GameData());
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_ErrorQuit) > 0; })) << Trace();
    Settle(200);
    EXPECT_EQ(Gets(file), attempts);
}

INSTANTIATE_TEST_SUITE_P(Bundles, TitleBundleAttempts,
                         ::testing::Values(std::pair<const char*, size_t>{"lobby.zip", 3},
                                           std::pair<const char*, size_t>{"advert.zip", 2},
                                           std::pair<const char*, size_t>{"lobbyicons.zip", 3}));

TEST_F(TitleBundles, NoStoredAdvertAndOneTooNewSkipsTheAdvert) {
    Json doc = GameData();
    doc["bundle"]["ad"]["base"] = 3;
    ASSERT_TRUE(RunToLobby(doc)) << Trace();
    EXPECT_EQ(Gets("advert.zip"), 0u);
    EXPECT_FALSE(gd().adBundle);
    EXPECT_TRUE(gd().iconBundle);
}

TEST_F(TitleBundles, AMissingAdvertOrIconDescriptionIsSkipped) {
    Json doc = GameData();
    doc["bundle"].erase("ad");
    doc["bundle"].erase("lobbyIcon");
    ASSERT_TRUE(RunToLobby(doc)) << Trace();
    EXPECT_FALSE(gd().adBundle);
    EXPECT_FALSE(gd().iconBundle);
}

TEST_F(TitleBundles, AMissingLobbyDescriptionEndsOnTheQuitPopup) {
    Json doc = GameData();
    doc["bundle"].erase("lobby");
    Run(doc);
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_ErrorQuitMsg) > 0; })) << Trace();
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::titlefail);
}

// A write that fails: a full disk asks the player to free space, any other error says the download failed.
class TitleBundleWrite : public TitleBundles,
                         public ::testing::WithParamInterface<std::pair<int, Lib::TextModule::KeyString>> {};

TEST_P(TitleBundleWrite, FailuresTellAFullDiskFromOtherErrors) {
    const auto [err, text] = GetParam();
    BundleFile::SetWriteFault(err);
    Run(GameData());
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_ErrorQuitMsg) > 0; })) << Trace();
    EXPECT_EQ(gd().commonPopupString, text);
    EXPECT_FALSE(BundleFile::Exists(LobbyFile(1, "_lobby")));
    EXPECT_FALSE(std::filesystem::exists(LobbyFile(1, "_lobby") + ".part"));
    EXPECT_EQ(prefs().GetInt(Title::kLobbyVerKey, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Bundles, TitleBundleWrite,
                         ::testing::Values(std::pair{ENOSPC, Lib::TextModule::KeyString::downloadfail_diskfull},
                                           std::pair{EDQUOT, Lib::TextModule::KeyString::downloadfail_diskfull},
                                           std::pair{EIO, Lib::TextModule::KeyString::downloadfail_s1}));

TEST_F(TitleBundles, ABundleThatFailsItsCrcIsNotWritten) {
    Json doc = GameData();
    doc["bundle"]["lobby"]["crc"] = 12345;
    Run(doc);
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_ErrorQuit) > 0; })) << Trace();
    EXPECT_EQ(Gets("lobby.zip"), 3u);
    EXPECT_FALSE(BundleFile::Exists(LobbyFile(1, "_lobby")));
    EXPECT_EQ(prefs().GetInt(Title::kLobbyVerKey, 0), 0);
}

TEST_F(TitleBundles, TheLobbyIsNotActivatedBeforeTheGaugeIsFullAndAPopupClosed) {
    Run(GameData());
    float lastShown = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (InLobby()) return true;
            lastShown = title->ShownGauge();
            return false;
        },
        8000))
        << Trace();
    // The last frame before the lobby came showed the gauge full.
    EXPECT_GE(lastShown, 1.0f);
}

TEST_F(TitleBundles, TheGaugeTargetMovesThroughTheDownloadsLoadsAndTheScene) {
    Run(GameData());
    std::vector<float> targets;
    ASSERT_TRUE(Until(
        [&] {
            if (InLobby()) return true;
            const float t = title->currentGaugeSize;
            if (targets.empty() || targets.back() != t) targets.push_back(t);
            return false;
        },
        8000))
        << Trace();
    // As the frames see it: the lobby arrived (0.3), the bundles loaded (up to 0.6), then the scene from 0.5
    // to the full gauge, never back below 0.5.
    const std::vector<float> marks{0.3f, 0.6f, 0.5f, 1.0f};
    std::size_t at = 0;
    for (float t : targets)
        if (at < marks.size() && t == marks[at]) ++at;
    EXPECT_EQ(at, marks.size()) << ::testing::PrintToString(targets);
    const auto scene = std::find(targets.begin(), targets.end(), 0.5f);
    EXPECT_TRUE(std::all_of(scene, targets.end(), [](float t) { return t >= 0.5f; }));
    EXPECT_EQ(targets.back(), 1.0f);
}

TEST_F(TitleBundles, WhileTheIconsComeTheGaugeTargetFollowsTheirProgress) {
    // A bundle big enough to come in pieces: text that does not compress.
    std::string noise;
    unsigned x = 12345;
    for (int i = 0; i < 20000; ++i)
        noise.push_back(static_cast<char>('a' + ((x = x * 1103515245u + 12345u) >> 16) % 26));
    const std::string body = Bundle("lobbyicons", 1, {{"texts/noise.txt", engine::AssetType::Text, noise}});
    server.Handle("/bundles/lobbyicons.zip", [body](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.body = body;
        r.pieces = 8;
        r.pause = std::chrono::milliseconds(40);
        return r;
    });
    Run(GameData());
    std::vector<float> during;
    ASSERT_TRUE(Until([&] {
        if (InLobby()) return true; // the title is gone with its scene
        const float t = title->currentGaugeSize;
        if (t > 0.6f && t < 0.9f) during.push_back(t);
        return false;
    })) << Trace();
    EXPECT_FALSE(during.empty());
    EXPECT_TRUE(std::is_sorted(during.begin(), during.end()));
    EXPECT_TRUE(gd().iconBundle);
}

TEST_F(TitleBundles, AnOpenPopupHoldsTheLobby) {
    Run(GameData());
    ASSERT_TRUE(Until([&] { return title->gaugeFull || title->currentGaugeSize >= 0.5f; })) << Trace();
    gd().topState = Lib::EnumTopState::Es_Popup;
    Settle(600);
    EXPECT_FALSE(InLobby());
    gd().topState = Lib::EnumTopState::Es_None;
    EXPECT_TRUE(Until([&] { return InLobby(); })) << Trace();
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
