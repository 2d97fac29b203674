#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/Random.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/lotto/LottoGame.h"

namespace Tarvo::LobbyScene {
namespace {

using Table = LottoGame::Table;

bool Straight(const std::vector<int>& cells) {
    std::set<int> rows, cols;
    for (int c : cells) rows.insert(c / 5), cols.insert(c % 5);
    if (rows.size() == 1) return *cols.rbegin() - *cols.begin() + 1 == static_cast<int>(cells.size());
    if (cols.size() == 1) return *rows.rbegin() - *rows.begin() + 1 == static_cast<int>(cells.size());
    return false;
}

TEST(LottoLayout, LinesAreStraightApartAndTheGemLineAvoidsTheMiddle) {
    bool sevenInMiddle = false;
    for (int seed = 1; seed <= 400; ++seed) {
        engine::Random rnd(seed);
        const LottoGame::Layout l = LottoGame::LayOut(rnd);
        std::vector<int> gems, sevens;
        for (int c = 0; c < 25; ++c) {
            const int v = l.resultTable[static_cast<std::size_t>(c / 5)][static_cast<std::size_t>(c % 5)];
            if (v == LottoGame::Gem) gems.push_back(c);
            if (v == LottoGame::Seven) sevens.push_back(c);
        }
        ASSERT_EQ(gems.size(), 4u) << seed;
        ASSERT_EQ(sevens.size(), 3u) << seed;
        EXPECT_TRUE(Straight(gems)) << seed;
        EXPECT_TRUE(Straight(sevens)) << seed;
        // The gem line lies in row or column 0, 1, 3 or 4: never along the middle.
        std::set<int> rows, cols;
        for (int c : gems) rows.insert(c / 5), cols.insert(c % 5);
        if (rows.size() == 1) EXPECT_NE(*rows.begin(), 2) << seed;
        else EXPECT_NE(*cols.begin(), 2) << seed;
        for (int c : sevens)
            if (c / 5 == 2 || c % 5 == 2) sevenInMiddle = true;
    }
    EXPECT_TRUE(sevenInMiddle); // the seven line may cross the middle
}

class LottoBoard : public testing::LobbyFeatureFixture {
protected:
    LottoGame& Board(int tries) {
        engine::GameObject* go = engine::GameObject::Create("Lotto");
        board = go->AddComponent<LottoGame>();
        board->maxTry = tries;
        board->gemMoney = 400;
        board->sevenMoney = 300;
        return *board;
    }
    // A fixed board: gems on row 0 columns 0-3, sevens on column 4 rows 2-4.
    static Table Fixed() {
        Table t(5, std::vector<int>(5, 0));
        for (int c = 0; c < 4; ++c) t[0][static_cast<std::size_t>(c)] = 1;
        for (int r = 2; r < 5; ++r) t[static_cast<std::size_t>(r)][4] = 2;
        return t;
    }
    void Lay(LottoGame& b) {
        b.Init();
        b.resultTable = Fixed();
    }
    LottoGame* board = nullptr;
};

TEST_F(LottoBoard, SevenPicksFindingBothLinesEndTheBoardWithOnePickLeft) {
    LottoGame& b = Board(8);
    Lay(b);
    Hear(Lib::EnumEvent::Ev_EndLotto, "end");
    for (int cell : {0, 1, 2, 3, 14, 19}) b.Select(cell);
    EXPECT_FALSE(b.ResultRunning());
    b.Select(24);
    EXPECT_TRUE(b.ResultRunning());
    EXPECT_EQ(b.tryCount, 1);
    b.Select(5); // the board is over: no more picks
    EXPECT_EQ(b.tryCount, 1);
    e.RunFor(10);
    EXPECT_EQ(b.winMoney, 700);
    b.ClosePopup();
    e.RunFor(1.2);
    EXPECT_EQ(Count("end"), 1);
    EXPECT_EQ(gd().stepA, 1);
    EXPECT_EQ(gd().stepB, 1);
    EXPECT_EQ(gd().usr.uLoc.lottoState, std::string());
}

TEST_F(LottoBoard, PicksRunningOutWithTwoSevensWinOnlyTheGems) {
    LottoGame& b = Board(7);
    Lay(b);
    gd().stepA = gd().stepB = 9;
    for (int cell : {0, 1, 2, 3, 14, 19, 10}) b.Select(cell);
    EXPECT_TRUE(b.ResultRunning());
    // With no picks left the last seven cannot be taken.
    b.Select(24);
    EXPECT_EQ(b.tryCount, 0);
    EXPECT_EQ(b.sevenCount, 2);
    EXPECT_EQ(b.selectTable[4][4], 0);
    e.RunFor(10);
    EXPECT_EQ(b.winMoney, 400);
    b.ClosePopup();
    e.RunFor(1.2);
    EXPECT_EQ(gd().stepA, 0);
    EXPECT_EQ(gd().stepB, 1);
}

TEST_F(LottoBoard, ABoardSavedMidwayComesBackWithItsPicks) {
    LottoGame& b = Board(8);
    Lay(b);
    for (int cell : {0, 14, 7}) b.Select(cell);
    const std::string saved = *gd().usr.uLoc.lottoState;
    const nlohmann::json doc = nlohmann::json::parse(saved);
    EXPECT_EQ(doc["table"], nlohmann::json(Fixed()));
    EXPECT_EQ(doc["state"][0][0], 1);
    EXPECT_EQ(doc["state"][2][4], 1);
    EXPECT_EQ(doc["state"][1][2], 1);
    EXPECT_EQ(saved.find(' '), std::string::npos); // compact

    // A second board restores it: same content, the same picks replayed.
    engine::GameObject::Create("Other")->SetActive(true);
    LottoGame& again = Board(8);
    again.resultTable = Table(5, std::vector<int>(5, 0));
    ASSERT_TRUE(again.Import());
    EXPECT_EQ(again.resultTable, Fixed());
    EXPECT_EQ(again.tryCount, 5);
    EXPECT_EQ(again.gemCount, 1);
    EXPECT_EQ(again.sevenCount, 1);
    EXPECT_FALSE(again.ResultRunning());
}

TEST_F(LottoBoard, ARestoredFinishedBoardShowsItsResultAgain) {
    LottoGame& b = Board(3);
    Lay(b);
    for (int cell : {5, 6, 7}) b.Select(cell);
    engine::GameObject::Create("Gap");
    LottoGame& again = Board(3);
    ASSERT_TRUE(again.Import());
    EXPECT_TRUE(again.ResultRunning());
    EXPECT_EQ(again.tryCount, 0);
}

TEST_F(LottoBoard, AnEmptyOrUnreadableSaveRestoresNothing) {
    LottoGame& b = Board(5);
    for (const char* text : {"", "not json", "[1,2]"}) {
        gd().usr.uLoc.lottoState = std::string(text);
        EXPECT_FALSE(b.Import()) << text;
    }
    // A save without its state keeps the board's own picks table.
    b.selectTable = Table(5, std::vector<int>(5, 0));
    gd().usr.uLoc.lottoState = LottoGame::SaveText(Fixed(), Table(5, std::vector<int>(5, 0)));
    nlohmann::json doc = nlohmann::json::parse(*gd().usr.uLoc.lottoState);
    doc.erase("state");
    gd().usr.uLoc.lottoState = doc.dump();
    EXPECT_TRUE(b.Import());
    EXPECT_EQ(b.resultTable, Fixed());
    EXPECT_EQ(b.tryCount, 5);
}

TEST_F(LottoBoard, ACellOutsideTheBoardIsIgnored) {
    LottoGame& b = Board(5);
    Lay(b);
    b.Select(-1);
    b.Select(25);
    EXPECT_EQ(b.tryCount, 5);
}

} // namespace
} // namespace Tarvo::LobbyScene
