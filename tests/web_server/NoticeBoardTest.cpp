// The wins each poll hands out: the last minute or so at a player's first poll, then what came since.
#include "web_server/NoticeBoard.h"

#include <gtest/gtest.h>

#include <vector>

namespace webserver::test {
namespace {

constexpr std::int64_t kNow = 1'800'000'000;

Tarvo::Lib::WinData Win(int uid, std::int64_t ti, std::int64_t coins) {
    Tarvo::Lib::WinData w;
    w.uid = uid;
    w.ti = ti;
    w.tCoin = coins;
    w.sNo = 100;
    w.name = "p" + std::to_string(uid);
    return w;
}

std::vector<std::int64_t> Coins(const nlohmann::ordered_json& doc) {
    std::vector<std::int64_t> out;
    if (doc.contains("ultraWin"))
        for (const auto& w : doc["ultraWin"]) out.push_back(w.value("tCoin", std::int64_t{0}));
    return out;
}

TEST(NoticeBoard, AFirstPollGetsTheWinsOfTheSecondsBeforeIt) {
    NoticeBoard board;
    const std::int64_t window = NoticeBoard::kFirstPollSeconds;
    board.AddWin(Win(7, kNow - window, 1));     // just too old
    board.AddWin(Win(7, kNow - window + 1, 2)); // the oldest handed out
    board.AddWin(Win(7, kNow, 3));
    board.AddWin(Win(7, kNow + 1, 4)); // not yet
    board.AddWin(Win(9, kNow, 5));     // the player's own
    EXPECT_EQ(Coins(board.Poll(9, kNow)), (std::vector<std::int64_t>{2, 3}));
}

TEST(NoticeBoard, AWinInTheSameSecondAsThePreviousPollComesWithTheNext) {
    NoticeBoard board;
    EXPECT_TRUE(Coins(board.Poll(9, kNow)).empty());
    board.AddWin(Win(7, kNow, 11)); // after the poll, in its second
    EXPECT_EQ(Coins(board.Poll(9, kNow + 5)), (std::vector<std::int64_t>{11}));
}

TEST(NoticeBoard, EachWinComesOncePerPlayer) {
    NoticeBoard board;
    board.AddWin(Win(7, kNow, 21));
    EXPECT_EQ(Coins(board.Poll(9, kNow)), (std::vector<std::int64_t>{21}));
    EXPECT_TRUE(Coins(board.Poll(9, kNow + 5)).empty());
    board.AddWin(Win(8, kNow + 6, 22));
    EXPECT_EQ(Coins(board.Poll(9, kNow + 10)), (std::vector<std::int64_t>{22}));
    // Another player polling for the first time still gets both.
    EXPECT_EQ(Coins(board.Poll(5, kNow + 10)), (std::vector<std::int64_t>{21, 22}));
}

} // namespace
} // namespace webserver::test
