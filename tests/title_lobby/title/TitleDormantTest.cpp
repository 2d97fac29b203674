#include <filesystem>
#include <string>

#include "TitleFixture.h"
#include "core/records/user/User.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

class TitleDormant : public TitleFixture {};

TEST_F(TitleDormant, TheBuiltInStageIsCopiedOnceThenTheLobbyLoadsFromFixedNames) {
    StartTitle(9);
    const auto folder = home / "Games" / "al_en";
    std::filesystem::create_directories(folder / "lobby");
    ASSERT_TRUE(LobbyScene::BundleFile::Write((folder / "lobby" / "lobby").string(), lobbyBundle).ok());
    ASSERT_TRUE(LobbyScene::BundleFile::Write((folder / "lobby" / "ad").string(), adBundle).ok());
    title->StartCoroutine(title->LobbyLocalLoadCor());
    title->StartCoroutine(title->WriteBundle());
    ASSERT_TRUE(Until([&] { return title->adwrite && gd().lobbyBundle; })) << Trace();
    EXPECT_TRUE(LobbyScene::BundleFile::Exists((folder / "stage" / "100" / "100").string()));
    EXPECT_TRUE(gd().adBundle);
    EXPECT_FALSE(gd().iconBundle); // no "lobbyicon" file
    EXPECT_FLOAT_EQ(title->currentGaugeSize, 0.3f);
}

TEST_F(TitleDormant, TheProgressLoadFeedsTheGaugeAndLoadsTheLobby) {
    StartTitle(9);
    const int source = e.scenes().AddSceneSource([](const std::string& name) -> std::optional<engine::SceneText> {
        if (name != "Lobby") return std::nullopt;
        return engine::SceneText{R"({"objects": [{"name": "StandIn"}]})", "test"};
    });
    title->StartCoroutine(title->SceneLoad());
    EXPECT_TRUE(Until([&] { return InLobby(); }));
    e.scenes().RemoveSceneSource(source);
}

TEST_F(TitleDormant, TheOlderFacebookStartUpShowsTheButtonsWithoutAToken) {
    StartTitle(9);
    title->loginButtons->SetActive(false);
    reports->finished.clear();
    title->RefreshFacebook();
    EXPECT_TRUE(title->loginButtons->activeSelf());
    EXPECT_EQ(reports->finished, std::vector<Lib::EnumActionState>{Lib::EnumActionState::Title_init});
}

TEST_F(TitleDormant, TheSplashFadesOutAfterItsTimeAndHides) {
    StartTitle(9);
    engine::GameObject* splash = engine::GameObject::Create("Splash");
    auto* group = splash->AddComponent<engine::CanvasGroup>();
    auto* image = engine::GameObject::Create("Logo")->AddComponent<engine::Image>();
    title->StartCoroutine(title->Disappear(engine::Ref<engine::CanvasGroup>(group)));
    title->StartCoroutine(title->Disappear(engine::Ref<engine::Image>(image)));
    e.RunFrames(119); // 2 s of splash
    EXPECT_FLOAT_EQ(group->GetAlpha(), 1.0f);
    e.RunFrames(31);
    EXPECT_GT(group->GetAlpha(), 0.4f);
    EXPECT_LT(group->GetAlpha(), 0.6f);
    EXPECT_TRUE(title->screenChanged);
    e.RunFrames(40);
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
}

TEST_F(TitleDormant, TheDailyKeyMarksANewDay) {
    StartTitle(9);
    for (const auto& [day, attend] : {std::pair<std::int64_t, bool>{20261226, true}, {20261227, false}}) {
        gd().attend = false;
        gd().usr.uExt.dwDay = day;
        title->CheckDailyKey();
        EXPECT_EQ(gd().attend, attend) << day;
    }
    EXPECT_EQ(Title::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(TitleDormant, TheOlderFirstCallByGetTakesTheCollectorAndOffersANewerApp) {
    StartTitle(9);
    struct Row {
        int newBase;
        bool offered;
    };
    for (const Row row : {Row{1, true}, Row{0, false}}) {
        events.clear();
        Json data = GoodData();
        data["aab"]["newBase"] = row.newBase;
        data["aab"]["errUrl"] = "10.9.8.7";
        AnswerFirst({Good(data)});
        const size_t before = server.RequestsTo(FirstPath()).size();
        title->loginButtons->SetActive(false);
        title->StartCoroutine(title->WebLoad_gl(R"({"pf":"lu"})"));
        ASSERT_TRUE(Until([&] { return server.RequestsTo(FirstPath()).size() > before; }));
        Settle(200);
        const auto sent = server.RequestsTo(FirstPath()).back();
        EXPECT_EQ(sent.method, "GET");
        EXPECT_EQ(sent.Field("json"), std::optional<std::string>(R"({"pf":"lu"})"));
        EXPECT_EQ(Lib::GlobalData::errorUrl(), "10.9.8.7");
        EXPECT_EQ(Raised(Lib::EnumEvent::EvPop_StoreUpdateSelect), row.offered ? 1 : 0) << row.newBase;
    }
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
