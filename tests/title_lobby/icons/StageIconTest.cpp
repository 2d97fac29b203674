#include "title_lobby/icons/StageIcon.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/records/user/User.h"
#include "core/settings/BoostSetting.h"
#include "core/settings/StageSetting.h"
#include "core/settings/TutorialSetting.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "engine/EngineComponents.h"
#include "engine/assets/Assets.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "title_lobby/bundles/BundleSprites.h"
#include "title_lobby/title/TitleFixture.h"

namespace Tarvo::LobbyScene::testing {
namespace {

using Lib::EnumEvent;
using Json = nlohmann::ordered_json;
using State = StageIcon::IconState;

// One icon with every overlay of its look, for stages of the stage list the test writes.
class IconFixture : public Lib::testing::GlobalDataFixture {
protected:
    IconFixture() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        (void)gd();
        Lib::InstallErrorChannel(reports);
        engine::Application::SetPersistentDataPath((dir_ / "home").string());
        gd().usr.uExt.sPack = "al_en";
        gd().usr.uInfo.lev = 10;
        gd().aabBase = 2;
        gd().stage.unLockBuyCnt = 10;
        StageBundleStore::downloaded.clear();
        BundleFile::SetWriteFault(0);
        for (auto ev : {EnumEvent::EvNet_GetJPCoin, EnumEvent::EvLobby_EndDownload, EnumEvent::EvLobby_StartDownload,
                        EnumEvent::EvPop_NoChip, EnumEvent::EvPop_UnlockStage, EnumEvent::EvPop_StoreUpdateSelect,
                        EnumEvent::EvPop_ErrorStop, EnumEvent::EvNet_Send, EnumEvent::EvSn_Button})
            Lib::EventBag::AddListening(ev, [this, ev] {
                events.push_back(ev);
                if (ev == EnumEvent::EvNet_Send) acts.push_back(gd().actID);
            });
        engine::GameObject* go = engine::GameObject::Create("Icon");
        go->AddComponent<engine::Button>();
        icon = go->AddComponent<StageIcon>();
        const auto part = [&](const char* name) { return engine::GameObject::Create(name, go); };
        icon->iconImage = part("Picture")->AddComponent<engine::Image>();
        icon->contentRoot = part("Content");
        for (auto* field : {&icon->banner, &icon->newBanner, &icon->hotBanner, &icon->maintenance, &icon->comingSoon,
                            &icon->updateNow, &icon->darkBack, &icon->lockImage, &icon->downloadImage,
                            &icon->gaugeObject, &icon->downloadMsg, &icon->jackpotBanner}) {
            *field = part("Overlay");
            (*field)->SetActive(false);
        }
        icon->gauge = part("Gauge")->AddComponent<engine::Image>();
        icon->level = part("Level")->AddComponent<engine::Text>();
        stageBytes = Bundle(3);
        stageCrc = engine::AssetBundle::LoadFromBytes(stageBytes, "test").bundle->Crc();
    }
    ~IconFixture() override {
        BundleFile::SetWriteFault(0);
        StageBundleStore::downloaded.clear();
    }

    static std::string Bundle(int ver) {
        auto built = engine::AssetBundle::Build(
            "stage_200", ver, {{"scenes/200.json", engine::AssetType::Scene, R"({"objects": [{"name": "Reels"}]})"}});
        EXPECT_TRUE(built.error.empty()) << built.error;
        return built.bytes;
    }
    // Stage 200 in the stage list; a bundle of version `ver` unless none.
    Lib::StageListData& Entry(int state = 0, int unLockLev = 1, std::optional<int> ver = 3, int base = 0) {
        Lib::StageListData s;
        s.sNo = 200;
        s.line = 25;
        s.unLockLev = unLockLev;
        s.state = state;
        if (ver) {
            Lib::AssetBundleInfo b;
            b.sNo = 200;
            b.ver = *ver;
            b.base = base;
            b.url = server.BaseUrl() + "bundles/stage_200";
            b.crc = stageCrc;
            s.bundle = b;
        }
        gd().stageInfo[200] = s;
        return gd().stageInfo[200];
    }
    // A held file of that version, in the list.
    void Held(int ver) {
        BundleFile::MakeFolder(StageBundleStore::StageFolder(200));
        ASSERT_TRUE(BundleFile::Write(StageBundleStore::StageFile(200, ver), Bundle(ver)).ok());
        StageBundleStore::downloaded[200] = ver;
    }
    // The icon shows the built-in picture of the stage.
    StageIcon* Init(int sNo = 200) {
        engine::Sprite picture;
        picture.name = "LobbyScene/icons/stage" + std::to_string(sNo);
        engine::SpriteAtlas::Current().Add(picture);
        return icon->Init(gd().stageInfo[sNo]);
    }
    void Serve(const std::string& bytes, int status = 200) {
        server.Handle("/bundles/stage_200", [bytes, status](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.status = status;
            r.body = bytes;
            r.contentType = "application/octet-stream";
            return r;
        });
    }
    bool Until(const std::function<bool()>& done, int ms = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            e.RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }
    [[nodiscard]] int Raised(EnumEvent ev) const {
        int n = 0;
        for (auto x : events) n += x == ev;
        return n;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    // Downloads as the lobby's queue does, until the end event.
    void DownloadToEnd() {
        gd().lastDownloadStage = 200;
        icon->Download();
        ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvLobby_EndDownload) > 0; }));
    }

    testsupport::GameWebServer server;
    std::shared_ptr<LoadScene::StageLoad::testing::TitleReports> reports =
        std::make_shared<LoadScene::StageLoad::testing::TitleReports>();
    std::vector<EnumEvent> events;
    std::vector<int> acts;
    StageIcon* icon = nullptr;
    std::string stageBytes;
    std::uint32_t stageCrc = 0;
};

// --- Looks ---

TEST_F(IconFixture, AHeldCurrentBundleIsPlayableWithItsBanner) {
    Entry(1);
    Held(3);
    ASSERT_EQ(Init(), icon);
    EXPECT_EQ(icon->state, State::Normal);
    EXPECT_EQ(icon->version, 3);
    EXPECT_TRUE(Shown(icon->banner));
    EXPECT_TRUE(Shown(icon->newBanner));
    EXPECT_FALSE(Shown(icon->hotBanner));
    EXPECT_FALSE(Shown(icon->gaugeObject));
    EXPECT_FALSE(Shown(icon->darkBack));
}

TEST_F(IconFixture, WithoutAFileTheStageShowsTheDownloadLook) {
    Entry(2);
    ASSERT_EQ(Init(), icon);
    EXPECT_EQ(icon->state, State::Download);
    EXPECT_TRUE(Shown(icon->downloadImage));
    EXPECT_TRUE(Shown(icon->gaugeObject));
    EXPECT_FLOAT_EQ(icon->gauge->fillAmount(), 1.0f);
    EXPECT_TRUE(Shown(icon->hotBanner));
}

TEST_F(IconFixture, AnOlderFileIsDeletedAndTheStageLeavesMaintenance) {
    Entry(0, 1, 6);
    Held(5);
    gd().maintenanceStage = {200, 300};
    gd().maintenanceStageLocal = {{200, 20261227}, {300, 20261227}};
    ASSERT_EQ(Init(), icon);
    EXPECT_EQ(icon->state, State::Download);
    EXPECT_FALSE(BundleFile::Exists(StageBundleStore::StageFile(200, 5)));
    EXPECT_EQ(gd().maintenanceStage, std::vector<int>{300});
    EXPECT_EQ(gd().maintenanceStageLocal.count(200), 0u);
    EXPECT_EQ(Lib::UtilPrefs::GetString("maintenance").value_or(""), "[300]");
    EXPECT_EQ(Lib::UtilPrefs::GetString("maintenancelocal").value_or(""), R"({"300":20261227})");
}

TEST_F(IconFixture, LockLookByLevelAndBoughtStages) {
    struct Row {
        int lev;
        bool bought;
        State state;
    };
    for (const Row row : {Row{11, false, State::Locked}, Row{12, false, State::Download},
                          Row{13, false, State::Download}, Row{11, true, State::Download}}) {
        Entry(0, 12);
        gd().usr.uInfo.lev = row.lev;
        gd().usr.uExt.sNoBuy = row.bought ? std::vector<int>{200} : std::vector<int>{};
        ASSERT_EQ(Init(), icon);
        EXPECT_EQ(icon->state, row.state) << row.lev << " " << row.bought;
        EXPECT_EQ(Shown(icon->lockImage), row.state == State::Locked);
        if (row.state == State::Locked) EXPECT_EQ(icon->level->text(), "12");
    }
}

TEST_F(IconFixture, ABundleForANewerAppAsksForTheUpdateWithoutBanner) {
    for (const auto& [base, state] : {std::pair{3, State::Update}, {2, State::Download}}) {
        Entry(1, 1, 3, base);
        ASSERT_EQ(Init(), icon);
        EXPECT_EQ(icon->state, state) << base;
        EXPECT_EQ(Shown(icon->updateNow), state == State::Update);
        EXPECT_EQ(Shown(icon->banner), state != State::Update);
        icon->updateNow->SetActive(false);
    }
}

TEST_F(IconFixture, ComingSoonAndMaintenanceTurnTheButtonOffEvenForALevelOnePlayer) {
    gd().usr.uInfo.lev = 1;
    Entry(0, 1, std::nullopt);
    EXPECT_EQ(Init(), icon);
    EXPECT_FALSE(icon->SetBanner());
    EXPECT_EQ(gd().stageInfo[200].state, 3);
    EXPECT_TRUE(Shown(icon->comingSoon));
    EXPECT_FALSE(icon->button->interactable());
    EXPECT_EQ(icon->state, State::Locked);

    Entry(1);
    gd().maintenanceStage = {200};
    icon->comingSoon->SetActive(false);
    EXPECT_FALSE(icon->SetBanner());
    EXPECT_EQ(gd().stageInfo[200].state, 4);
    EXPECT_TRUE(Shown(icon->maintenance));
    EXPECT_FALSE(icon->button->interactable());
    // A tap does nothing then.
    icon->OnClick();
    e.RunFrames(2);
    EXPECT_EQ(Raised(EnumEvent::EvPop_NoChip) + Raised(EnumEvent::EvPop_UnlockStage), 0);
}

TEST_F(IconFixture, TheFirstStageAtItsOriginalVersionPlaysWithoutAFile) {
    Lib::StageListData s;
    s.sNo = 100;
    s.unLockLev = 1;
    Lib::AssetBundleInfo b;
    b.sNo = 100;
    b.ver = 4;
    s.bundle = b;
    gd().stageInfo[100] = s;
    for (const auto& [orig, state] : {std::pair{4, State::Normal}, {3, State::Download}}) {
        Lib::UtilPrefs::SetInt("origver", orig);
        ASSERT_EQ(Init(100), icon);
        EXPECT_EQ(icon->state, state) << orig;
    }
}

TEST_F(IconFixture, AStageWithoutAPictureIsNotShown) {
    Entry(1);
    EXPECT_EQ(icon->Init(gd().stageInfo[200]), nullptr);
}

TEST_F(IconFixture, ThePictureComesFromTheIconBundleFirst) {
    Entry(1);
    auto built = engine::AssetBundle::Build(
        "lobbyicons", 1,
        {{"assets/game/lobby/icon/en/200.png", engine::AssetType::Sprite, R"({"rect": [0, 0, 10, 10]})"}});
    gd().language = "en";
    gd().iconBundle = engine::AssetBundle::LoadFromBytes(built.bytes, "icons").bundle;
    ASSERT_EQ(icon->Init(gd().stageInfo[200]), icon);
    EXPECT_EQ(icon->iconImage->sprite().name, "assets/game/lobby/icon/en/200.png");
    EXPECT_TRUE(log_.Contains("lobby bundle does not contains stage200 action icon") || icon->state != State::Normal);
}

// --- Taps ---

TEST_F(IconFixture, ALockedTapAsksForChipsOrOffersTheUnlock) {
    Entry(0, 12);
    for (const auto& [chips, ev] : {std::pair{5, EnumEvent::EvPop_NoChip},
                                    {10, EnumEvent::EvPop_UnlockStage},
                                    {20, EnumEvent::EvPop_UnlockStage}}) {
        events.clear();
        ASSERT_EQ(Init(), icon);
        gd().usr.uExt.chip = chips;
        icon->OnClick();
        e.RunFrames(2);
        EXPECT_EQ(Raised(ev), 1) << chips;
        EXPECT_EQ(Raised(EnumEvent::EvPop_NoChip) + Raised(EnumEvent::EvPop_UnlockStage), 1) << chips;
        EXPECT_EQ(gd().selectSNo, 200);
    }
}

TEST_F(IconFixture, APlayableBoughtStageUnlockedByLevelAlsoSendsTheUnbuyAct) {
    Entry(0, 5);
    Held(3);
    for (const auto& [bought, sent] : {std::pair{true, true}, {false, false}}) {
        events.clear();
        acts.clear();
        gd().usr.uExt.sNoBuy = bought ? std::vector<int>{200} : std::vector<int>{};
        ASSERT_EQ(Init(), icon);
        ASSERT_EQ(icon->state, State::Normal);
        icon->OnClick();
        EXPECT_EQ(Raised(EnumEvent::EvNet_GetJPCoin), 1);
        EXPECT_EQ(acts == std::vector<int>{21300}, sent) << bought;
        EXPECT_TRUE(std::count(reports->started.begin(), reports->started.end(), Lib::EnumActionState::SelectClass));
    }
}

TEST_F(IconFixture, UpdateAndDownloadTaps) {
    Entry(1, 1, 3, 3);
    ASSERT_EQ(Init(), icon);
    icon->OnClick();
    e.RunFrames(2);
    EXPECT_EQ(Raised(EnumEvent::EvPop_StoreUpdateSelect), 1);

    Entry(1);
    ASSERT_EQ(Init(), icon);
    ASSERT_EQ(icon->state, State::Download);
    icon->OnClick();
    EXPECT_EQ(icon->state, State::Downloading);
    EXPECT_EQ(gd().downloadStage, 200);
    EXPECT_TRUE(Shown(icon->downloadMsg));
    EXPECT_FALSE(Shown(icon->downloadImage));
    e.RunFrames(2);
    EXPECT_EQ(Raised(EnumEvent::EvLobby_StartDownload), 1);
    // Downloading: a tap does nothing more.
    events.clear();
    icon->OnClick();
    e.RunFrames(2);
    EXPECT_EQ(Raised(EnumEvent::EvLobby_StartDownload), 0);
}

TEST_F(IconFixture, TapsWaitWhileThePagesMove) {
    Entry(0, 12);
    ASSERT_EQ(Init(), icon);
    StageIcon::IsPageMoving = [] { return true; };
    icon->OnClick();
    StageIcon::IsPageMoving = nullptr;
    e.RunFrames(2);
    EXPECT_EQ(Raised(EnumEvent::EvSn_Button), 0);
}

// --- Downloads ---

TEST_F(IconFixture, AGoodDownloadIsWrittenRecordedAndOpensTheClassSelection) {
    Entry(1);
    Serve(stageBytes);
    ASSERT_EQ(Init(), icon);
    DownloadToEnd();
    EXPECT_EQ(icon->state, State::Normal);
    EXPECT_TRUE(BundleFile::Exists(StageBundleStore::StageFile(200, 3)));
    EXPECT_EQ(StageBundleStore::downloaded.at(200), 3);
    EXPECT_EQ(Lib::UtilPrefs::GetString("DownloadStage").value_or(""), R"({"200":3})");
    EXPECT_EQ(Raised(EnumEvent::EvNet_GetJPCoin), 1);
    EXPECT_EQ(server.RequestsTo("/bundles/stage_200").at(0).method, "POST");
    EXPECT_FALSE(Shown(icon->downloadMsg));
    EXPECT_FLOAT_EQ(icon->gauge->fillAmount(), 0.0f);
    // The bytes went to disk from a thread of their own.
    EXPECT_NE(BundleFile::LastWriter(), std::this_thread::get_id());
    EXPECT_NE(BundleFile::LastWriter(), std::thread::id{});
}

TEST_F(IconFixture, ACorruptBundleWritesNothingAndGoesBackToTheDownloadLook) {
    Entry(1);
    std::string corrupt = Bundle(3);
    // Another build of the same name and version: a different CRC.
    corrupt = engine::AssetBundle::Build("stage_200", 3,
                                         {{"scenes/200.json", engine::AssetType::Scene, R"({"objects": []})"}})
                  .bytes;
    Serve(corrupt);
    ASSERT_EQ(Init(), icon);
    DownloadToEnd();
    EXPECT_EQ(icon->state, State::Download);
    EXPECT_EQ(icon->status, "stage bundle CRC error.");
    EXPECT_FALSE(std::filesystem::exists(StageBundleStore::StageFolder(200) + "3_stage200"));
    EXPECT_FALSE(std::filesystem::exists(StageBundleStore::StageFolder(200) + "3_stage200.part"));
    EXPECT_TRUE(StageBundleStore::downloaded.empty());
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorStop), 0);
    EXPECT_EQ(Raised(EnumEvent::EvNet_GetJPCoin), 0);
    EXPECT_TRUE(Shown(icon->downloadImage));
}

TEST_F(IconFixture, AFullDiskEndsTheDownloadWithoutAFileAndSaysSo) {
    struct Row {
        int err;
        Lib::TextModule::KeyString text;
    };
    for (const Row row : {Row{ENOSPC, Lib::TextModule::KeyString::downloadfail_diskfull},
                          Row{EIO, Lib::TextModule::KeyString::downloadfail_s1}}) {
        events.clear();
        reports->reports.clear();
        Entry(1);
        Serve(stageBytes);
        ASSERT_EQ(Init(), icon);
        BundleFile::SetWriteFault(row.err);
        DownloadToEnd();
        BundleFile::SetWriteFault(0);
        EXPECT_EQ(icon->state, State::Download) << row.err;
        EXPECT_EQ(icon->LastWrite(), row.err == ENOSPC ? BundleFile::Outcome::DiskFull : BundleFile::Outcome::Failed);
        EXPECT_FALSE(BundleFile::Exists(StageBundleStore::StageFile(200, 3)));
        EXPECT_FALSE(std::filesystem::exists(StageBundleStore::StageFile(200, 3) + ".part"));
        EXPECT_TRUE(StageBundleStore::downloaded.empty());
        e.RunFrames(2);
        EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorStop), 1);
        EXPECT_EQ(gd().commonPopupString, row.text);
        EXPECT_TRUE(reports->Has("stage bundle download from " + server.BaseUrl() + "bundles/stage_200 fail. "));
    }
}

TEST_F(IconFixture, AFailedRequestIsReportedAndTheErrorPopupOpens) {
    Entry(1);
    Serve("no", 500);
    ASSERT_EQ(Init(), icon);
    DownloadToEnd();
    EXPECT_EQ(icon->state, State::Download);
    e.RunFrames(2);
    EXPECT_EQ(Raised(EnumEvent::EvPop_ErrorStop), 1);
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::downloadfail_s1);
    EXPECT_TRUE(reports->Has("stage 200 download failed, msg HTTP/1.1 500"));
    EXPECT_TRUE(reports->Has("stage bundle download from "));
}

TEST_F(IconFixture, OnlyTheStageAskedForLastOpensTheClassSelection) {
    Entry(1);
    Serve(stageBytes);
    ASSERT_EQ(Init(), icon);
    gd().lastDownloadStage = 300;
    icon->Download();
    ASSERT_TRUE(Until([&] { return Raised(EnumEvent::EvLobby_EndDownload) > 0; }));
    EXPECT_EQ(icon->state, State::Normal);
    EXPECT_EQ(Raised(EnumEvent::EvNet_GetJPCoin), 0);
}

TEST_F(IconFixture, ADownloadEndingUnderAPopupOpensNoClassSelection) {
    Entry(1);
    Serve(stageBytes);
    ASSERT_EQ(Init(), icon);
    gd().topState = Lib::EnumTopState::Es_Popup;
    DownloadToEnd();
    EXPECT_EQ(icon->state, State::Normal);
    EXPECT_EQ(Raised(EnumEvent::EvNet_GetJPCoin), 0);
}

TEST_F(IconFixture, ATutorialDownloadGoesStraightIntoTheStageWithItsRoomFields) {
    Entry(1);
    Serve(stageBytes);
    ASSERT_EQ(Init(), icon);
    gd().usr.uInfo.lev = 10;
    gd().tutorial.stBet = 2;
    gd().boost.rate = {{1, 2, 3, 4}};
    gd().selectRClass = 2;
    gd().usr.uLoc.lastRClass = 1;
    bool loadingAsked = false;
    const int source = e.scenes().AddSceneSource([&](const std::string& name) -> std::optional<engine::SceneText> {
        if (name != Lib::GlobalData::stageLoad) return std::nullopt;
        loadingAsked = true;
        return engine::SceneText{R"({"objects": [{"name": "Loading"}]})", "test"};
    });
    icon->TutorialClick();
    EXPECT_TRUE(icon->isTutorial);
    EXPECT_EQ(Raised(EnumEvent::EvLobby_StartDownload), 1); // at once
    gd().lastDownloadStage = 200;
    icon->Download();
    ASSERT_TRUE(Until([&] { return loadingAsked; }));
    e.scenes().RemoveSceneSource(source);
    EXPECT_EQ(gd().selectRClass, 0);
    EXPECT_EQ(gd().usr.uLoc.lastRClass, 0);
    EXPECT_EQ(gd().bettingTable, (std::vector<float>{250, 500, 1000, 2000}));
    EXPECT_EQ(gd().betLevel, 2);
    EXPECT_FLOAT_EQ(gd().betMoney, 1000);
    EXPECT_EQ(gd().currentBoostRate, 3);
    EXPECT_EQ((*gd().usr.uLoc.lastBClass)[0], 2);
    EXPECT_EQ(gd().nextSceneState, Lib::EnumSceneState::Es_StageScene);
    EXPECT_EQ(Raised(EnumEvent::EvNet_GetJPCoin), 0);
    EXPECT_EQ(Raised(EnumEvent::EvLobby_EndDownload), 0);
}

TEST_F(IconFixture, APlayableIconTakesItsActionIconFromTheIconBundleAndPlaysItOnce) {
    engine::RegisterEngineComponents();
    auto loaded = engine::Assets::Get().LoadBundle(engine::Application::DataPath() + "/bundles/lobbyicons.zip");
    ASSERT_TRUE(loaded) << loaded.error();
    gd().iconBundle = loaded.value();
    EXPECT_EQ(AddBundleSprites(*loaded.value()), 15); // one per sample stage, as the title adds them
    gd().language = "ja";                             // no Japanese action icon: the English one serves
    Lib::StageListData s;
    s.sNo = 100;
    s.unLockLev = 1;
    s.state = 1;
    Lib::AssetBundleInfo b;
    b.sNo = 100;
    s.bundle = b;
    gd().stageInfo[100] = s;
    ASSERT_EQ(Init(100), icon);
    ASSERT_EQ(icon->state, State::Normal);
    ASSERT_EQ(icon->contentRoot->children().size(), 1u) << [&] {
        std::string out;
        for (const auto& l : log_.Lines()) out += l.text + "\n";
        return out;
    }();
    EXPECT_EQ(icon->contentRoot->children()[0]->name(), "stage100(Clone)");
    EXPECT_FALSE(icon->contentRoot->activeSelf());
    icon->PlayAni();
    EXPECT_TRUE(icon->contentRoot->activeSelf());
    e.RunFrames(100); // the action icon's 1.5 s
    EXPECT_FALSE(icon->contentRoot->activeSelf());
    // On an inactive page the icon stays hidden.
    icon->SetActive(false);
    icon->PlayAni();
    EXPECT_FALSE(icon->contentRoot->activeSelf());
}

TEST_F(IconFixture, WithoutAnActionIconThePlayableIconWarnsAndWorks) {
    Entry(1);
    Held(3);
    auto built = engine::AssetBundle::Build("lobbyicons", 1, {});
    gd().iconBundle = engine::AssetBundle::LoadFromBytes(built.bytes, "icons").bundle;
    ASSERT_EQ(Init(), icon);
    EXPECT_EQ(icon->state, State::Normal);
    EXPECT_TRUE(log_.Contains("lobby bundle does not contains stage200 action icon"));
    EXPECT_TRUE(icon->contentRoot->children().empty());
}

TEST_F(IconFixture, TheJackpotTimeCountsDownEachSecond) {
    Entry(5);
    Held(3);
    ASSERT_EQ(Init(), icon);
    ASSERT_TRUE(icon->jackpotBannerOn);
    icon->jackpotText = engine::GameObject::Create("JpText", icon->gameObject())->AddComponent<engine::Text>();
    icon->JackpotTimeSet(3 * 10'000'000LL + 3600 * 10'000'000LL);
    e.RunFrames(61);
    EXPECT_EQ(icon->jackpotText->text(), "01:00:02");
    e.RunFrames(120);
    EXPECT_EQ(icon->jackpotText->text(), "01:00:00");
}

} // namespace
} // namespace Tarvo::LobbyScene::testing
