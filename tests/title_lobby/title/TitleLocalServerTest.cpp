// The title against the local game web server's real endpoints and the shipped data: first.php, the
// game data with its bundle addresses, and the packed lobby bundles.
#include <string>

#include "TitleFixture.h"
#include "core/json/JsonText.h"
#include "core/records/user/User.h"
#include "engine/render/SpriteAtlas.h"
#include "support/LocalGameWebServer.h"
#include "title_lobby/support/LobbyCountUp.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

using Lib::EnumEvent;

class TitleLocalServer : public TitleFixture {
protected:
    TitleLocalServer() {
        engine::Settings::Set("url_base", local.BaseUrl());
        LobbyScene::testing::RegisterLobbyCountUp(); // the shipped lobby's coin count-up
    }
    size_t Firsts() { return local.Loopback().RequestsTo(FirstPath()).size(); }
    testsupport::LocalGameWebServer local{kPack};
};

TEST_F(TitleLocalServer, AGuestComesToTheShippedLobby) {
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return InLobby(); }, 10000)) << Trace();
    const int uid = gd().usr.uInfo.uid;
    EXPECT_GT(uid, 0);
    EXPECT_EQ(prefs().GetInt("uid", 0), uid);
    EXPECT_TRUE(gd().attend); // act 20000 answered
    for (const char* file : {"1_lobby", "1_advert", "1_lobbyicons"})
        EXPECT_TRUE(LobbyScene::BundleFile::Exists((home / "Games" / "al_en" / "lobby" / file).string())) << file;
    EXPECT_EQ(local.Loopback().RequestsTo("/bundles/lobby.zip").size(), 1u);
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorQuitMsg) + Raised(EnumEvent::EvPop_ErrorQuit), 0);
    // The bundles' pictures are known to the lobby.
    EXPECT_TRUE(engine::SpriteAtlas::Current().Contains("advert/banner_welcome"));
    EXPECT_TRUE(engine::SpriteAtlas::Current().Contains("assets/game/lobby/icon/en/100.png"));
}

TEST_F(TitleLocalServer, ASecondStartIsTheSamePlayerAndFetchesNoKeptBundle) {
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return InLobby(); }, 10000)) << Trace();
    const int uid = gd().usr.uInfo.uid;
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return InLobby() && Firsts() == 2; }, 10000)) << Trace();
    EXPECT_EQ(gd().usr.uInfo.uid, uid);
    EXPECT_EQ(Lib::JsonText::Parse(local.Loopback().RequestsTo(FirstPath()).back().Field("json").value_or("{}"))["uid"],
              uid);
    EXPECT_EQ(local.Loopback().RequestsTo("/bundles/lobby.zip").size(), 1u);
    EXPECT_EQ(local.Loopback().RequestsTo("/bundles/advert.zip").size(), 1u);
    EXPECT_EQ(local.Loopback().RequestsTo("/bundles/lobbyicons.zip").size(), 1u);
}

TEST_F(TitleLocalServer, AServerErrorOnTheFirstPostShowsTheWaitConnectPopup) {
    local.Loopback().SetFault(FirstPath(), testsupport::WebFault::Http500);
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvPop_SrvChange) > 0; })) << Trace();
    EXPECT_EQ(Firsts(), 1u);
}

TEST_F(TitleLocalServer, ABadDigestPlaysTheBuiltInGameDataWithoutAPopup) {
    local.Loopback().SetFault(FirstPath(), testsupport::WebFault::BadDigest, 1);
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvUI_Mission) > 0; })) << Trace();
    Settle(300);
    EXPECT_TRUE(reports->Has("first md5 not match, "));
    EXPECT_TRUE(gd().attend);
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
