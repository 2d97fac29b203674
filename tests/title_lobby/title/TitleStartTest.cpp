#include <algorithm>
#include <set>
#include <string>

#include "TitleFixture.h"
#include "core/records/user/User.h"
#include "engine/object/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/services/AnalyticsAuthService.h"
#include "server_link/signin/LoginManager.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

using Lib::EnumActionState;

class TitleStart : public TitleFixture {
protected:
    [[nodiscard]] bool ButtonsShown() const { return title->loginButtons && title->loginButtons->activeSelf(); }
    [[nodiscard]] bool Finished(EnumActionState a) const {
        return std::find(reports->finished.begin(), reports->finished.end(), a) != reports->finished.end();
    }
    [[nodiscard]] bool Started(EnumActionState a) const {
        return std::find(reports->started.begin(), reports->started.end(), a) != reports->started.end();
    }
};

TEST_F(TitleStart, AStoredGuestPlatformPostsTheFirstRequestWithoutButtons) {
    AnswerFirst({Reply(Json{{"result", false}})});
    StartTitle(2);
    ASSERT_TRUE(Until([&] { return !FirstRequests().empty(); })) << Trace();
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(title->loadstart);
    EXPECT_TRUE(Started(EnumActionState::Title_init));
    EXPECT_TRUE(Finished(EnumActionState::Title_init));
    EXPECT_EQ(FirstRequests()[0]["pf"], "lu");
    EXPECT_EQ(prefs().GetInt(Title::kLoginPfKey, -1), 2);
}

TEST_F(TitleStart, WithoutAStoredPlatformTheButtonsWaitAndTheWatchEnds) {
    StartTitle(-1);
    ASSERT_TRUE(Until([&] { return ButtonsShown(); })) << Trace();
    Settle(300);
    EXPECT_TRUE(Finished(EnumActionState::Title_init));
    EXPECT_TRUE(FirstRequests().empty());
    EXPECT_FALSE(title->loadstart);
}

TEST_F(TitleStart, ThePlatformWithoutASignInWaitsForTheWatchdog) {
    StartTitle(3);
    Settle(400);
    EXPECT_TRUE(Started(EnumActionState::Title_init));
    EXPECT_FALSE(Finished(EnumActionState::Title_init));
    EXPECT_FALSE(ButtonsShown());
    EXPECT_TRUE(FirstRequests().empty());
}

TEST_F(TitleStart, TheGuestButtonRecordsItsPlatformAndLoadsAtOnce) {
    AnswerFirst({Reply(Json{{"result", false}})});
    prefs().SetInt(Title::kLoginChangeKey, 1);
    StartTitle(-1);
    ASSERT_TRUE(Until([&] { return ButtonsShown(); })) << Trace();
    title->LumoraLogin();
    EXPECT_FALSE(ButtonsShown());
    EXPECT_FALSE(prefs().HasKey(Title::kLoginChangeKey));
    EXPECT_EQ(prefs().GetInt(Title::kLoginPfKey, -1), 2);
    EXPECT_EQ(gd().usr.pf, 2);
    EXPECT_TRUE(title->loadstart);
    // A second sign-in changes nothing but the stored platform.
    gd().loginplatform = 2;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_LoginComplete);
    ASSERT_TRUE(Until([&] { return !FirstRequests().empty(); }));
    Settle(100);
    EXPECT_EQ(FirstRequests().size(), 1u);
}

TEST_F(TitleStart, AFailedSignInShowsTheButtonsAgain) {
    StartTitle(9);
    title->loginButtons->SetActive(false);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvNet_LoginFailed);
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(TitleStart, PackageLanguageAndVersionLabel) {
    for (const auto& [package, language] : {std::pair{"jp", "ja"}, {"us", "en"}, {"kr", "en"}}) {
        gd().package = package;
        StartTitle(9);
        EXPECT_EQ(gd().language, language) << package;
        EXPECT_EQ(gd().usr.uExt.sPack, std::optional<std::string>("al_en"));
        EXPECT_EQ(title->verText->text(), "AL_EN\n RELEASE v." + engine::Application::Version());
        EXPECT_EQ(title->verText->alignment, engine::TextAnchor::MiddleRight);
    }
}

TEST_F(TitleStart, TheGaugeReachesAHeldTargetInAboutOneSecondAndDropsAtOnce) {
    StartTitle(9);
    e.RunFrames(1); // the title has started: its gauge target from 0
    title->screenChanged = true;
    title->currentGaugeSize = 0.3f;
    title->StartCoroutine(title->Progress());
    e.RunFrames(55);
    EXPECT_LT(title->ShownGauge(), 0.3f);
    EXPECT_GT(title->ShownGauge(), 0.25f);
    e.RunFrames(10);
    EXPECT_FLOAT_EQ(title->ShownGauge(), 0.3f);
    EXPECT_FLOAT_EQ(title->gauge->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(title->gaugeEffect->fillAmount(), 0.3f);
    // Raised, it climbs; lowered, it follows in the next frame.
    title->currentGaugeSize = 0.6f;
    e.RunFrames(20);
    EXPECT_GT(title->ShownGauge(), 0.4f);
    title->currentGaugeSize = 0.3f;
    e.RunFrames(1);
    EXPECT_FLOAT_EQ(title->ShownGauge(), 0.3f);
    // Held by a popup it stands still.
    gd().pause = true;
    title->currentGaugeSize = 1;
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(title->ShownGauge(), 0.3f);
    gd().pause = false;
    EXPECT_FALSE(title->gaugeFull);
    e.RunFrames(70);
    EXPECT_TRUE(title->gaugeFull);
    EXPECT_FLOAT_EQ(title->ShownGauge(), 1.0f);
}

TEST_F(TitleStart, UnavailableAnalyticsHoldTheTitleAndItsGauge) {
    auto analytics = std::make_unique<platform::LocalAnalyticsAuthService>(platform::MainThreadQueue::Shared(),
                                                                           (dir_ / "events.jsonl").string());
    analytics->SetDependencyStatus(2);
    (void)platform::AnalyticsAuthService::SetCurrent(std::move(analytics));
    StartTitle(2);
    e.RunFrames(1);
    title->currentGaugeSize = 0.5f;
    title->StartCoroutine(title->Progress());
    Settle(300);
    EXPECT_FALSE(title->screenChanged);
    EXPECT_FLOAT_EQ(title->ShownGauge(), 0.0f);
    EXPECT_EQ(gd().dependencyStatus, 2);
    EXPECT_TRUE(FirstRequests().empty());
    // The error line goes to the global handling, which in the title opens the quit popup.
    EXPECT_TRUE(log_.Contains(engine::LogType::Error, "analytics dependencies not available: 2"));
    EXPECT_GE(Raised(Lib::EnumEvent::EvPop_ErrorQuitMsg), 1);
}

TEST_F(TitleStart, SetGaugeClampsTheTarget) {
    StartTitle(9);
    title->currentGaugeSize = 1.7f;
    title->SetGauge();
    EXPECT_FLOAT_EQ(title->currentGaugeSize, 1.0f);
    EXPECT_FLOAT_EQ(title->gauge->fillAmount(), 1.0f);
}

TEST_F(TitleStart, TipsShowEachPictureOncePerRoundFromTheSecondOfTheShuffledOrder) {
    StartTitle(9);
    const std::size_t n = title->tipSprites.size();
    ASSERT_GE(n, 3u);
    title->StartCoroutine(title->ShowTip());
    ASSERT_EQ(title->tipList.size(), n);
    const auto shown = [&] { return title->tipSpr->sprite().name; };
    const auto order = title->tipList;
    std::set<std::string> round;
    for (std::size_t step = 1; step <= n; ++step) {
        e.RunFrames(12); // 0.2 s
        EXPECT_EQ(shown(), title->tipSprites[static_cast<std::size_t>(order[step % n])].name) << step;
        round.insert(shown());
    }
    EXPECT_EQ(round.size(), n);
    // Held by a popup, the tip stays.
    gd().pause = true;
    const std::string held = shown();
    e.RunFrames(36);
    EXPECT_EQ(shown(), held);
}

TEST_F(TitleStart, TheBackKeyClosesAnOpenSignInPopup) {
    StartTitle(-1);
    ASSERT_TRUE(Until([&] { return ButtonsShown(); }));
    auto* manager = Lib::LoginManager::Instance();
    ASSERT_NE(manager, nullptr);
    manager->LumoraLogin();
    ASSERT_TRUE(manager->AnyPopupOpen());
    e.input().PressBack();
    Settle(800);
    EXPECT_FALSE(manager->AnyPopupOpen());
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
