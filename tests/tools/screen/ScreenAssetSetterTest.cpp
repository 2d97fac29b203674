/*
 * Checks the tool that reads tab-separated picture lists from a share, copies the pictures into
 * the project and keeps a record of each in an INI profile. FileRead goes through its lists and
 * stops at the first failure. For each row it compares the picture's time with the one in the
 * record; if they differ, it copies the picture and writes the record anew. The fixture builds the
 * share and project in a scratch folder. The last tests instead build small scenes and check which
 * of their objects the setters' Init picks up.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "support/ScratchDir.h"
#include "tools/base/ToolPaths.h"
#include "tools/screen/IniFileHelper.h"
#include "tools/screen/SetScreen.h"

namespace {

namespace fs = std::filesystem;
using namespace Tarvo::Tool;

// A 1x1 transparent PNG.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                              0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                              0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                              0x9c, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0d, 0x0a, 0x2d, 0xb4, 0x00,
                              0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class Setter : public ::testing::Test {
protected:
    testsupport::ScratchDir dir{"screen"};
    SetScreen_Common common;
    fs::path share = dir.path / "share" / "그래픽" / "build" / "common";
    fs::path dest = dir.path / "project" / "Assets" / "common";
    // Two days back, so that the shifted times used below stay in the past and none of them can
    // equal the moment a file is really written.
    fs::file_time_type t0 = fs::file_time_type::clock::now() - std::chrono::hours(48);

    void SetUp() override {
        common.shareRoot = (dir.path / "share").string();
        common.projectPath = (dir.path / "project").string();
        common.sCommImgFile = "comm.txt";
        common.sLangImgFile = "img.txt";
        common.sLangUiFile = "ui.txt";
        fs::create_directories(share);
        // All three lists have to exist, even if empty, because a missing one makes FileRead fail.
        // A test then overwrites the lists it needs.
        List("comm.txt", "");
        List("img.txt", "");
        List("ui.txt", "");
    }
    void List(const std::string& name, const std::string& text) {
        std::ofstream(share / name, std::ios::binary) << text;
    }
    // Adds one mark byte after the PNG data, so that versions of the same picture can be told
    // apart by their last byte.
    void Picture(const std::string& rel, fs::file_time_type time, unsigned char mark = 0) {
        fs::create_directories((share / rel).parent_path());
        std::ofstream out(share / rel, std::ios::binary);
        out.write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        out.put(static_cast<char>(mark));
        // Closed before the time is set: a later flush would write to the file and move its time
        // back to now.
        out.close();
        fs::last_write_time(share / rel, time);
    }
    std::string Profile(const std::string& section, const std::string& key) {
        // The profile has the same file name as the common list but lies in the project folder;
        // the list itself stays in the share.
        return IniFileHelper::ReadValue(section, key, (dest / "comm.txt").string(), "(none)");
    }
    std::string Copied(const std::string& rel) { return ReadWholeFile(dest / rel).value_or("(none)"); }
};

TEST_F(Setter, FirstCopyRecordsTimeAndEveryColumnEachWithAComma) {
    Picture("bg/back.png", t0);
    // Columns 0 and 1 are the folder and the file name without its extension. Joined by a dash
    // they make the profile key, here bg-back.
    List("comm.txt", "bg\tback\t100\t200\tc4\tc5\r\n");
    ASSERT_TRUE(common.FileRead());
    ASSERT_EQ(common.listCommImg.size(), 1u);
    // The line ends in \r\n, so the last column must lose its \r, or it would be "c5\r" here and
    // in the record.
    EXPECT_EQ(common.listCommImg[0][5], "c5");
    EXPECT_EQ(Copied("bg/back.png").size(), sizeof kPng + 1);
    const std::string time = ScreenAssetSetter::TimeText(t0);
    EXPECT_EQ(Profile("common", "bg-back"), time + ",bg,back,100,200,c4,c5,");
}

TEST_F(Setter, CopiesOnlyWhenTheTimeChangedEitherWay) {
    List("comm.txt", "bg\tback\n");
    struct Step {
        std::chrono::hours shift;
        unsigned char mark;
        bool copied;
    };
    // The same time again, then an hour later, then back to an earlier time.
    const Step steps[] = {{std::chrono::hours(0), 1, true},
                          {std::chrono::hours(0), 2, false},
                          {std::chrono::hours(1), 3, true},
                          {std::chrono::hours(-5), 4, true}};
    // The steps build on one another, since each compares with the time recorded by the one
    // before. Step two brings new content under the recorded time, so the project copy still ends
    // in mark 1. The last step is older than the record and is copied all the same: the test is
    // for a different time, not a newer one.
    for (const Step& s : steps) {
        Picture("bg/back.png", t0 + s.shift, s.mark);
        const std::string before = Copied("bg/back.png");
        ASSERT_TRUE(common.FileRead());
        const std::string after = Copied("bg/back.png");
        EXPECT_EQ(after.back() == static_cast<char>(s.mark), s.copied) << int(s.mark);
        if (!s.copied) EXPECT_EQ(after, before);
        EXPECT_EQ(Profile("common", "bg-back"), ScreenAssetSetter::TimeText(t0 + s.shift) + ",bg,back,");
    }
}

TEST_F(Setter, ProfileColumnsFourAndFiveOutliveANewCopy) {
    Picture("bg/back.png", t0);
    List("comm.txt", "bg\tback\tx\ty\tlist4\tlist5\n");
    // WriteValue does not make folders, so the project folder has to exist before a profile can be
    // put there.
    fs::create_directories(dest);
    // This record splits into eight parts: the time, six columns and the empty text after the last
    // comma. Column n is part n + 1, so kept4 and kept5 are parts 5 and 6 and replace list4 and
    // list5. "old time" equals no real time text, so the picture counts as changed.
    ASSERT_TRUE(IniFileHelper::WriteValue("common", "bg-back", "old time,bg,back,x,y,kept4,kept5,",
                                          (dest / "comm.txt").string()));
    ASSERT_TRUE(common.FileRead());
    // The row was widened to seven columns before it took the profile's values.
    EXPECT_EQ(Profile("common", "bg-back"), ScreenAssetSetter::TimeText(t0) + ",bg,back,x,y,kept4,kept5,,");
    EXPECT_EQ(common.listCommImg[0][4], "kept4");
    EXPECT_EQ(common.listCommImg[0][5], "kept5");
    // A four-column row's record has six parts and takes no part in the rule.
    Picture("bg/side.png", t0);
    List("comm.txt", "bg\tside\tlist2\tlist3\tlist4\n");
    ASSERT_TRUE(IniFileHelper::WriteValue("common", "bg-side", "old,bg,side,a,b,", (dest / "comm.txt").string()));
    ASSERT_TRUE(common.FileRead());
    // Nothing is taken over from the old record: its a and b give way to the list's own columns.
    EXPECT_EQ(Profile("common", "bg-side"), ScreenAssetSetter::TimeText(t0) + ",bg,side,list2,list3,list4,");
}

TEST_F(Setter, ColumnWithACommaStaysOneColumn) {
    Picture("ui/btn.png", t0);
    // The list is split at tabs only, so the quotation marks are part of the column's text and
    // must come back unchanged.
    List("comm.txt", "ui\tbtn\t\"Play, now\"\tz\tlist4\tlist5\n");
    ASSERT_TRUE(common.FileRead());
    const std::string record = Profile("common", "ui-btn");
    // A column with a comma is put in quotes and its own quotes are doubled, which makes three in
    // a row at each end.
    EXPECT_EQ(record, ScreenAssetSetter::TimeText(t0) + ",ui,btn,\"\"\"Play, now\"\"\",z,list4,list5,");
    const auto parts = ScreenAssetSetter::SplitRecord(record);
    // The time, six columns and the empty end make eight parts. Split at every comma there would
    // be nine, and columns 4 and 5, read from parts 5 and 6, would turn into z and list4.
    ASSERT_EQ(parts.size(), 8u);
    EXPECT_EQ(parts[3], "\"Play, now\"");
    EXPECT_EQ(parts[5], "list4");
    // A changed picture keeps the profile's columns 4 and 5, not parts of the split text.
    Picture("ui/btn.png", t0 + std::chrono::hours(1));
    ASSERT_TRUE(common.FileRead());
    EXPECT_EQ(common.listCommImg[0][4], "list4");
    EXPECT_EQ(common.listCommImg[0][5], "list5");
}

TEST_F(Setter, MissingFilesStopTheReadWithTheirPath) {
    engine::LogCapture capture;
    EXPECT_TRUE(common.FileRead()); // three empty lists
    EXPECT_TRUE(common.listCommImg.empty());
    List("img.txt", "bg\tnone\n");
    List("ui.txt", "bg\tback\n");
    // This picture exists, so the ui list would load if it were reached. An empty listLangUi
    // therefore shows that the read stopped at the img list.
    Picture("bg/back.png", t0);
    EXPECT_FALSE(common.FileRead());
    EXPECT_TRUE(
        capture.Contains(engine::LogType::Error, (share / "bg" / "none.png").string() + " 파일이 존재하지 않습니다."));
    EXPECT_TRUE(common.listLangUi.empty()); // the ui list was not read
    fs::remove(share / "comm.txt");
    EXPECT_FALSE(common.FileRead());
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, (share / "comm.txt").string() + " 파일이 존재하지 않습니다."));
}

TEST_F(Setter, RowsThatLeadOutOfTheRootsAreRefused) {
    fs::create_directories(dir.path / "share" / "x");
    // The picture really exists outside the list's folder, so the first row is refused for its
    // path and not for a missing file. From the project's common folder the same row would lead to
    // project/x, which is checked after the loop.
    Picture("../../x/evil.png", t0);
    // The rows climb out through the folder column, start at the file system root, climb out
    // through the name column, and use a drive letter with a backslash.
    for (const char* row : {"../../x\tevil\n", "/etc\tpasswd\n", "bg\t../evil\n", "C:\\x\tevil\n"}) {
        List("comm.txt", row);
        engine::LogCapture capture;
        EXPECT_FALSE(common.FileRead()) << row;
        EXPECT_TRUE(capture.Contains(engine::LogType::Error, "picture path not allowed")) << row;
    }
    EXPECT_FALSE(fs::exists(dir.path / "project" / "x"));
    // A refused row leaves no profile behind either.
    EXPECT_FALSE(fs::exists(dest / "comm.txt"));
    // The name of the list file is held to the same limit as the rows inside it.
    common.sCommImgFile = "../comm.txt";
    EXPECT_FALSE(common.FileRead());
}

TEST_F(Setter, StageSettersUseTheStageFolders) {
    SetScreen_v2 stage;
    stage.shareRoot = common.shareRoot;
    stage.projectPath = common.projectPath;
    stage.sStageNo = "100";
    // Paths compare part by part, so it makes no difference where the expected text is joined, but
    // the slash at the end counts: without it the two would not be equal.
    EXPECT_EQ(stage.SourceRoot(), dir.path / "share" / "그래픽/build/stage/100/");
    EXPECT_EQ(stage.DestRoot(), dir.path / "project" / "Assets/Game/100/");
    SetScreen_Lobby lobby;
    lobby.projectPath = common.projectPath;
    EXPECT_EQ(lobby.DestRoot(), dir.path / "project" / "Assets/lobby/");
    // The stage number becomes a folder name in both roots, so FileRead refuses one that climbs
    // out, with a message of its own.
    stage.sStageNo = "../100";
    stage.sCommImgFile = "comm.txt";
    engine::LogCapture capture;
    EXPECT_FALSE(stage.FileRead());
    EXPECT_TRUE(capture.Contains(engine::LogType::Error, "stage number not allowed"));
    EXPECT_EQ(stage.reelCount, 5);
    EXPECT_EQ(stage.slotCount, 3);
    EXPECT_EQ(stage.spinbarType, SpinbarType::Color);
}

} // namespace

#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "stage_v2/cycle/spinbar/SpinBar.h"
#include "stage_v2/data/StageSceneData.h"
#include "title_lobby/lobby/LobbyManager.h"

namespace {

// The spin bar of a stage scene: which auto-play label sizes the auto text.
TEST(SetScreenV2, InitTakesTheSpinBarPartsOfTheStageScene) {
    struct Row {
        const char* name;
        int stage;
        bool autoText, autoTextRoot, autoTextText;
        float autoFont;
    };
    // The three labels have the sizes 20, 22 and 24, so autoFontSize tells which one was picked.
    // In the last row all three exist, and stage 1100 still takes the text under AutoText.
    const Row rows[] = {
        {"its own auto text", 300, true, true, false, 20},
        {"no auto text: the one under its root", 300, false, true, false, 22},
        {"stage 1100: the text under the auto text", 1100, true, true, true, 24},
    };
    for (const Row& r : rows) {
        // A new engine for each row, so that every case builds its own scene.
        engine::Engine e;
        auto* sd = engine::GameObject::Create("StageSceneData")->AddComponent<Tarvo::StageScene_v2::StageSceneData>();
        sd->gameId = r.stage;
        sd->jsonRule_Symbol.wildId = {8, 9};
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        auto* canvasRect = engine::EnsureRectTransform(canvas);
        engine::GameObject* parent = engine::GameObject::Create("SpinBarParent", canvas);
        sd->spinBarParent = parent->transform();
        engine::GameObject* barObject = engine::GameObject::Create("SpinBar", parent);
        auto* bar = barObject->AddComponent<Tarvo::StageScene_v2::SpinBar>();
        // Walks a slash-separated path below the bar, reuses a child that is already there and
        // creates the rest. The reuse matters: "total/totalWinBack/winText" has to hang under the
        // "total" that already holds the image, and "AutoText/Text" under the existing label. A
        // second object of the same name would make the lookup ambiguous.
        const auto make = [&](const std::string& path) {
            engine::GameObject* at = barObject;
            std::size_t start = 0;
            while (true) {
                const std::size_t slash = path.find('/', start);
                // For the last part slash is npos, so substr takes the rest of the path, and the
                // loop returns before start could be computed from npos.
                const std::string part = path.substr(start,
                                                     slash == std::string::npos ? std::string::npos : slash - start);
                engine::GameObject* next = at->FindChild(part);
                at = next ? next : engine::GameObject::Create(part, at);
                if (slash == std::string::npos) return at;
                start = slash + 1;
            }
        };
        auto* info = make("InfoBack/Info")->AddComponent<engine::Image>();
        auto* total = make("total")->AddComponent<engine::Image>();
        make("total/totalWinBack/winText")->AddComponent<engine::Text>()->fontSize = 30;
        engine::GameObject* jackpot = make("jackpot");
        if (r.autoText) make("AutoText")->AddComponent<engine::Text>()->fontSize = 20;
        if (r.autoTextRoot) make("autoTextRoot/AutoText")->AddComponent<engine::Text>()->fontSize = 22;
        if (r.autoTextText) make("AutoText/Text")->AddComponent<engine::Text>()->fontSize = 24;

        Tarvo::Tool::SetScreen_v2 setter;
        // Runs after the scene is complete, because it takes its values from the objects that
        // exist at the time of the call.
        setter.Init();
        EXPECT_EQ(setter.autoFontSize, r.autoFont) << r.name;
        EXPECT_EQ(setter.totalFontSize, 30) << r.name;
        EXPECT_EQ(setter.wildId, (std::vector<int>{8, 9})) << r.name;
        EXPECT_EQ(setter.spinbar.get(), bar) << r.name;
        EXPECT_EQ(setter.infoButton.get(), info) << r.name;
        EXPECT_EQ(setter.totalBet.get(), total) << r.name;
        EXPECT_EQ(setter.jackpotTrans.get(), jackpot->transform()) << r.name;
        // autoTrans stays empty in every row, even where an auto text was found.
        EXPECT_FALSE(setter.autoTrans) << r.name;
        EXPECT_EQ(setter.canvasRect.get(), canvasRect) << r.name;
    }
}

TEST(SetScreenLobby, InitFindsTheCanvasAndItsLobbyManagerObject) {
    engine::Engine e;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    auto* rect = engine::EnsureRectTransform(canvas);
    engine::GameObject::Create("Center", canvas);
    Tarvo::Tool::SetScreen_Lobby lobby;
    // An object without the wanted component must not stop Init: the canvas is still taken and the
    // manager reference just stays empty.
    lobby.Init();
    EXPECT_EQ(lobby.canvasRect.get(), rect);
    EXPECT_FALSE(lobby.lobbymanager); // the object holds no lobby manager here
}

} // namespace
