// The mission popup that the title makes downloads a mission's stage through the lobby's stage bundle
// store: the bytes from the game data's address, proved against the bundle's CRC, written under the
// package folder and recorded in the download list that the loading scene reads.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TitleFixture.h"
#include "core/text/TextModule.h"
#include "engine/assets/AssetBundle.h"
#include "top_bar/TopBarComponents.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::LoadScene::StageLoad::testing {
namespace {

using Lib::EnumEvent;
using LobbyScene::BundleFile;
using LobbyScene::StageBundleStore;
using Top::IconState;

std::string ShippedStage(int sno) {
    std::ifstream in(engine::Application::DataPath() + "/bundles/stage_" + std::to_string(sno) + ".zip",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TitleMissionDownload : public TitleFixture {
protected:
    TitleMissionDownload() {
        Lib::RegisterTopBarComponents();
        stage900 = ShippedStage(900);
        auto loaded = engine::AssetBundle::LoadFromBytes(stage900, "stage_900.zip");
        EXPECT_TRUE(loaded.bundle) << loaded.error;
        if (loaded.bundle) crc900 = loaded.bundle->Crc();
        server.Handle("/bundles/stage_900.zip", [this](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.body = served;
            r.contentType = "application/octet-stream";
            return r;
        });
        served = stage900;
    }

    // The title up to its lobby, with stage 900's bundle at this server and missions for 900 every day.
    void ToLobby() {
        ServeBundles();
        Json data = GoodData();
        Json& doc = data["gData"];
        for (Json& s : doc["bundle"]["stage"]) {
            if (s["sNo"] == 900) {
                s["ver"] = 3;
                s["url"] = server.BaseUrl() + "bundles/stage_900.zip";
                s["crc"] = crc900;
            }
        }
        Json day = {
            {"info", {{"dow", 0}, {"coinReward", 100}, {"expReward", 5}, {"stepReward", {1.0}}, {"completeCnt", {1}}}},
            {"val",
             {{{"sNo", 0}, {"mData", {{{"mid", 300}, {"max", 1}}}}},
              {{"sNo", 900}, {"mData", {{{"mid", 900010}, {"max", 5}}}}}}}};
        doc["mission"] = Json::array();
        for (int i = 0; i < 7; ++i) doc["mission"].push_back(day);
        AnswerFirst({Good(data)});
        StartTitle(2);
        ASSERT_TRUE(Until([&] { return InLobby(); }, 10000)) << Trace();
        mission = e.FindObjectOfType<Top::MissionNew>(true);
        ASSERT_NE(mission, nullptr);
        ASSERT_TRUE(mission->isInit) << Trace();
        Lib::EventBag::Invoke(EnumEvent::EvUI_Mission);
        ASSERT_TRUE(mission->gameObject()->activeSelf());
        mission->Page2(900);
        ASSERT_EQ(mission->state, IconState::Download);
    }
    std::string File900() const { return StageBundleStore::StageFile(900, 3); }

    std::string stage900, served;
    std::uint32_t crc900 = 0;
    Top::MissionNew* mission = nullptr;
};

TEST_F(TitleMissionDownload, TheDownloadedStageIsStoredWhereTheLoadingSceneLooksAndEntered) {
    ToLobby();
    StageBundleStore::downloaded[100] = 1; // a stage held before stays held
    // An older version of 900 on the device is not playable: it is replaced once the new one is whole.
    const std::string old900 = StageBundleStore::StageFile(900, 2);
    ASSERT_TRUE(BundleFile::MakeFolder(StageBundleStore::StageFolder(900)));
    ASSERT_TRUE(BundleFile::Write(old900, stage900).ok());
    StageBundleStore::downloaded[900] = 2;
    mission->BackButton();
    mission->Page2(900);
    ASSERT_EQ(mission->state, IconState::Download);
    mission->IconClick();
    EXPECT_EQ(mission->state, IconState::Downloading);
    ASSERT_TRUE(Until([&] { return mission->state == IconState::Normal && mission->isDownload; })) << Trace();
    EXPECT_EQ(server.RequestsTo("/bundles/stage_900.zip").size(), 1u);
    // The loading scene's own look-up finds a bundle that loads.
    const auto held = StageBundleStore::HeldFile(900);
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, File900());
    EXPECT_TRUE(engine::AssetBundle::LoadFromFile(*held, crc900).bundle);
    EXPECT_EQ(StageBundleStore::downloaded, (std::map<int, int>{{100, 1}, {900, 3}}));
    EXPECT_FALSE(BundleFile::Exists(old900)) << "the replaced version is removed";
    EXPECT_EQ(prefs().GetString(StageBundleStore::downloadCheckString), R"({"100":1,"900":3})");
    EXPECT_TRUE(Top::IMissionStageBundles::current->IsDownloaded(900));
    // The shown popup goes on into the stage, in room class 0, through the loading scene.
    ASSERT_TRUE(Until([&] { return gd().nextSceneState == Lib::EnumSceneState::Es_StageScene; }, 3000));
    EXPECT_EQ(gd().selectSNo, 900);
    EXPECT_EQ(gd().selectRClass, 0);
}

TEST_F(TitleMissionDownload, ACorruptBundleIsNotKeptAndTheIconCanBeTappedAgain) {
    ToLobby();
    StageBundleStore::downloaded[100] = 1;
    served = stage900.substr(0, stage900.size() / 2);
    mission->IconClick();
    ASSERT_TRUE(Until([&] { return mission->state == IconState::Download; })) << Trace();
    EXPECT_FALSE(BundleFile::Exists(File900()));
    EXPECT_FALSE(StageBundleStore::HeldFile(900));
    EXPECT_EQ(StageBundleStore::downloaded, (std::map<int, int>{{100, 1}})) << "nothing lost";
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::downloadfail_s1);
    EXPECT_TRUE(Until([&] { return reports->Has("stage bundle download from http://"); })) << Trace();
    EXPECT_TRUE(reports->Has("fail. stage bundle CRC error.")) << Trace();
    EXPECT_FALSE(mission->isDownload);
    EXPECT_TRUE(mission->gameObject()->activeSelf()) << "the popup stays, ready for another try";

    served = stage900;
    mission->IconClick();
    ASSERT_TRUE(Until([&] { return mission->isDownload; })) << Trace();
    EXPECT_TRUE(BundleFile::Exists(File900()));
}

TEST_F(TitleMissionDownload, AFailedRequestLeavesNoFileAndReportsItsStatus) {
    ToLobby();
    server.Handle("/bundles/stage_900.zip", [](const testsupport::WebRequest&) {
        testsupport::WebReply r;
        r.status = 404;
        r.body = "no such bundle";
        return r;
    });
    mission->IconClick();
    ASSERT_TRUE(Until([&] { return mission->state == IconState::Download; })) << Trace();
    EXPECT_FALSE(BundleFile::Exists(File900()));
    EXPECT_TRUE(StageBundleStore::downloaded.empty());
    EXPECT_TRUE(Until([&] { return reports->Has("404"); })) << Trace();
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::downloadfail_s1);
}

TEST_F(TitleMissionDownload, AFailedRequestIsTriedAsOftenAsTheGameRetriesAndNoMore) {
    struct Case {
        int failures;
        bool kept;
    };
    struct RetriesKept {
        int was = Lib::GlobalData::networkRetry;
        ~RetriesKept() { Lib::GlobalData::networkRetry = was; }
    } kept;
    Lib::GlobalData::networkRetry = 3;
    ToLobby();
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.failures);
        auto asked = std::make_shared<int>(0);
        server.Handle("/bundles/stage_900.zip", [this, asked, failures = c.failures](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            if (++*asked <= failures) {
                r.status = 500;
                r.body = "busy";
            } else {
                r.body = stage900;
                r.contentType = "application/octet-stream";
            }
            return r;
        });
        (void)BundleFile::Remove(File900());
        StageBundleStore::downloaded.clear();
        mission->BackButton();
        mission->Page2(900);
        ASSERT_EQ(mission->state, IconState::Download);
        mission->IconClick();
        ASSERT_TRUE(Until([&] { return mission->state != IconState::Downloading; })) << Trace();
        EXPECT_EQ(*asked, std::min(c.failures + 1, 3));
        EXPECT_EQ(BundleFile::Exists(File900()), c.kept);
        EXPECT_EQ(StageBundleStore::downloaded.contains(900), c.kept);
    }
}

TEST_F(TitleMissionDownload, AFullDiskAsksForSpaceAndRecordsNothing) {
    ToLobby();
    BundleFile::SetWriteFault(ENOSPC);
    mission->IconClick();
    ASSERT_TRUE(Until([&] { return mission->state == IconState::Download; })) << Trace();
    BundleFile::SetWriteFault(0);
    EXPECT_FALSE(BundleFile::Exists(File900()));
    EXPECT_TRUE(StageBundleStore::downloaded.empty());
    EXPECT_EQ(gd().commonPopupString, Lib::TextModule::KeyString::downloadfail_diskfull);
}

} // namespace
} // namespace Tarvo::LoadScene::StageLoad::testing
