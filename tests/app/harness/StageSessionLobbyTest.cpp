#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/harness/SessionFixture.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/stage/StageListData.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "engine/base/Settings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "platform/net/HttpClient.h"
#include "stage_v2/data/StageSceneData.h"
#include "support/LocalGameWebServer.h"
#include "title_lobby/friends/FriendPopup.h"
#include "title_lobby/giftbox/GiftPopup.h"
#include "title_lobby/unlock/NoChips.h"
#include "title_lobby/unlock/UnLockStage.h"
#include "top_bar/offers/BoostChance.h"
#include "top_bar/purchase/BuyButton.h"
#include "top_bar/top/UITop.h"
#include "web_server/GameService.h"
#include "web_server/RecordStore.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

std::int64_t Paid(const SpinReport& r) {
    std::int64_t paid = r.plotPaid;
    for (const CoinsPaid& p : r.paid) paid += p.coins;
    return paid;
}

class LobbyPath : public SessionFixture {
protected:
    LobbyPath() { engine::Settings::Set("url_base", server_.BaseUrl()); }
    ~LobbyPath() override {
        session_.reset();
        engine::Settings::Clear("url_base");
    }

    StageSession& StartFromTitle(std::int32_t seed, bool returning, int stage = 100, int roomClass = 0,
                                 bool newPlayer = false, bool daily = false) {
        shown_.clear();
        StageSessionOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.homeDir = home_.string();
        o.seed = seed;
        o.returning = returning;
        o.clockUtcMs = kDay;
        o.viaLobby = true;
        o.stage = stage;
        o.roomClass = roomClass;
        o.newPlayer = newPlayer;
        o.daily = daily;
        o.wallCodeClock = true;
        o.onShow = [this](const std::string& line) { shown_.push_back(line); };
        session_.reset();
        session_ = std::make_unique<StageSession>(o);
        entered_ = session_->Enter();
        return *session_;
    }

    // A field of uInfo in the player record the game web server keeps, once it holds one.
    std::optional<std::int64_t> Stored(const char* field) {
        std::optional<std::int64_t> value;
        (void)server_.Service().Records().Transact([&](webserver::RecordStore::Tx& tx) {
            for (int uid = 1; uid < 10; ++uid) {
                const auto row = tx.PlayerById(uid);
                if (!row || row->usr.empty()) continue;
                const auto doc = nlohmann::json::parse(row->usr, nullptr, false);
                if (doc.is_object() && doc.contains("uInfo")) value = doc["uInfo"].value(field, std::int64_t{0});
            }
            return true;
        });
        return value;
    }
    std::optional<std::int64_t> StoredCoins() { return Stored("coin"); }

    // Steps the session, a frame's time a frame, until no web request is out.
    bool UntilIdle() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (platform::HttpClient::Shared().InFlight() > 0 && std::chrono::steady_clock::now() < until) {
            session_->Engine().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return platform::HttpClient::Shared().InFlight() == 0;
    }

    // Steps the session until the web server's record holds the value, a frame's time a frame, so the
    // game's clock (which times its requests out) keeps to the wall clock however slow the machine is.
    bool UntilStored(const char* field, std::int64_t want) {
        return UntilStored(field, [want] { return want; });
    }
    // The same for a value that the game may still change while the frames go on (read at each step).
    bool UntilStored(const char* field, const std::function<std::int64_t()>& want) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Stored(field) != want() && std::chrono::steady_clock::now() < until) {
            session_->Engine().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        return Stored(field) == want();
    }

    [[nodiscard]] std::int64_t ShownLobbyCoins(std::size_t nth) const {
        std::size_t seen = 0;
        for (const std::string& line : shown_) {
            if (!line.starts_with("lobby: coins ")) continue;
            if (seen++ == nth) return std::stoll(line.substr(13));
        }
        return -1;
    }

    // The package the title names; request codes by the wall clock, as the sessions make them.
    testsupport::LocalGameWebServer server_{"al_en", "", true};
    std::vector<std::string> shown_;
    engine::Result<void> entered_;
};

TEST_F(LobbyPath, TitleToLobbyToStageAndBackKeepsOneCoinCountEverywhere) {
    StageSession& s = StartFromTitle(7, false);
    ASSERT_TRUE(entered_) << entered_.error();
    EXPECT_EQ(ShownLobbyCoins(0), 500000); // a new player
    std::int64_t last = 0;
    for (int n = 1; n <= 20; ++n) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << n << ": " << r.error();
        last = r->coins;
    }
    auto back = s.BackToLobby();
    ASSERT_TRUE(back) << back.error();
    EXPECT_TRUE(s.InLobby());
    // The title's top bar came along to the lobby and shows the coins; purchases credit on the store.
    const auto* bar = s.Engine().FindObjectOfType<Top::UITop>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    EXPECT_NE(Lib::GlobalData::Instance()->gameObject()->GetComponent<Lib::BuyButton>(), nullptr);
    EXPECT_EQ(ShownLobbyCoins(1), last);
    EXPECT_EQ(s.Coins(), last);
    // Leaving the stage went through the loading scene: 10200 before 20100.
    const auto& acts = s.Acts();
    const auto out = std::find(acts.begin(), acts.end(), 10200);
    const auto lobby = std::find(acts.begin(), acts.end(), 20100);
    ASSERT_NE(out, acts.end());
    EXPECT_LT(out - acts.begin(), lobby - acts.begin());
    // The uploads reach the game web server's record. The lobby's daily wheel spins by itself a few
    // seconds in and may pay while they go (on a slow machine): the record follows what the player holds.
    EXPECT_TRUE(UntilStored("coin", [&s] { return s.Coins(); })) << StoredCoins().value_or(-1);
    const std::int64_t held = s.Coins();
    // Nothing else pays: the wheel's slots are 1000, 2000 or 5000 x 20 (level 1) x 1.5 (VIP).
    EXPECT_TRUE(held == last || held == last + 30000 || held == last + 60000 || held == last + 150000) << held;

    // The next start from the same home folder comes back to those coins.
    StartFromTitle(8, true);
    ASSERT_TRUE(entered_) << entered_.error();
    EXPECT_EQ(ShownLobbyCoins(0), held);
}

TEST_F(LobbyPath, TheLobbyHoldsItsPopupsAndTheGiftBoxOutlivesTheTitle) {
    StageSession& s = StartFromTitle(7, false);
    ASSERT_TRUE(entered_) << entered_.error();
    auto back = s.BackToLobby();
    ASSERT_TRUE(back) << back.error();
    ASSERT_TRUE(s.InLobby());
    engine::Engine& e = s.Engine();
    auto* gifts = e.FindObjectOfType<LobbyScene::GiftPopup>(true);
    ASSERT_NE(gifts, nullptr);
    const Lib::GlobalData* g = Lib::GlobalData::Instance();
    EXPECT_EQ(gifts->gameObject()->root(), g->popupCanvas->root()) << "on the run-long popup canvas";
    EXPECT_NE(e.FindObjectOfType<LobbyScene::UnLockStage>(true), nullptr);
    EXPECT_NE(e.FindObjectOfType<LobbyScene::FriendPopup>(true), nullptr);
    auto* noChips = e.FindObjectOfType<Top::NoChips>(true);
    ASSERT_NE(noChips, nullptr);
    EXPECT_FALSE(noChips->gameObject()->activeSelf());
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_NoChip);
    EXPECT_TRUE(noChips->isOpen);
    EXPECT_TRUE(noChips->gameObject()->activeSelf());
}

TEST_F(LobbyPath, ANewPlayerStartsAfreshInTheSameHomeFolder) {
    StageSession& s = StartFromTitle(7, false);
    ASSERT_TRUE(entered_) << entered_.error();
    ASSERT_TRUE(s.Spin());
    ASSERT_TRUE(s.BackToLobby());
    ASSERT_NE(s.Coins(), 500000);
    StartFromTitle(8, true, 100, 0, true);
    ASSERT_TRUE(entered_) << entered_.error();
    EXPECT_EQ(ShownLobbyCoins(0), 500000);
}

TEST_F(LobbyPath, ARoomClassThePlayersLevelOpenedIsPlayedWithItsBets) {
    StartFromTitle(7, false);
    ASSERT_TRUE(entered_) << entered_.error();
    // A new player's first entry offers boosters as the stage comes up; the player declines and the stage
    // is theirs.
    EXPECT_EQ(std::count(shown_.begin(), shown_.end(), "popup: booster offer, declined"), 1);
    {
        const auto* offer = session_->Engine().FindObjectOfType<Top::BoostChance>(true);
        ASSERT_NE(offer, nullptr);
        EXPECT_FALSE(offer->gameObject()->activeInHierarchy());
        EXPECT_EQ(Lib::GlobalData::Instance()->PeekPopup(), nullptr);
    }
    // The player has reached the level that opens room class 1 (the game data says 10), and the game web
    // server's record, which the title takes over at the next start, says so. The uploads already out
    // (the stage entry's, the periodic sync's) carry the level before and are answered first.
    ASSERT_TRUE(UntilIdle());
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    gd->usr.uInfo.lev = 10;
    ASSERT_TRUE(Lib::KeepOnDevice(gd));
    Lib::EventBag::Trigger(Lib::EnumEvent::EvNet_Usr);
    ASSERT_TRUE(UntilStored("lev", 10));
    StageSession& s = StartFromTitle(8, true, 100, 1);
    ASSERT_TRUE(entered_) << entered_.error();
    gd = Lib::GlobalData::Instance();
    EXPECT_EQ(gd->selectRClass, 1);
    const int line = gd->stageInfo.at(100).line;
    EXPECT_EQ(gd->bettingTable,
              (std::vector<float>{static_cast<float>(10 * line * 10), static_cast<float>(20 * line * 10),
                                  static_cast<float>(40 * line * 10), static_cast<float>(80 * line * 10)}));
    auto r = s.Spin();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->stake, static_cast<std::int64_t>(gd->bettingTable[static_cast<std::size_t>(gd->betLevel)]));
    ASSERT_TRUE(s.BackToLobby());
    EXPECT_EQ(gd->usr.uLoc.lastRClass, 1);
}

// The session's clock is virtual and soon runs minutes ahead of the server's (a loaded machine steps more
// frames while a request is out): an upload after minutes of play is still taken.
TEST_F(LobbyPath, AnUploadAfterMinutesOfVirtualPlayIsStillTaken) {
    StartFromTitle(7, false);
    ASSERT_TRUE(entered_) << entered_.error();
    ASSERT_TRUE(UntilIdle());
    session_->Engine().RunFrames(3 * 60 * 60); // three minutes of the game's time
    Lib::GlobalData* gd = Lib::GlobalData::Instance();
    gd->usr.uInfo.lev = 10;
    ASSERT_TRUE(Lib::KeepOnDevice(gd));
    Lib::EventBag::Trigger(Lib::EnumEvent::EvNet_Usr);
    EXPECT_TRUE(UntilStored("lev", 10)) << Stored("lev").value_or(-1);
}

TEST_F(LobbyPath, ALockedRoomClassIsRefusedWithItsReason) {
    StartFromTitle(7, false, 100, 2); // a level-1 player; the game data opens class 2 at level 30
    ASSERT_FALSE(entered_);
    EXPECT_NE(entered_.error().find("room class 2"), std::string::npos) << entered_.error();
}

TEST_F(LobbyPath, AStageTheLobbyDoesNotOfferIsNamed) {
    StartFromTitle(7, false, 4200);
    ASSERT_FALSE(entered_);
    EXPECT_NE(entered_.error().find("4200"), std::string::npos) << entered_.error();
}

// Stage 1300's icon is on the lobby's second page: the arrow slides it in and the icon then takes the tap.
TEST_F(LobbyPath, AStageOnALaterPageIsReachedByTheArrows) {
    StageSession& s = StartFromTitle(7, false, 1300);
    ASSERT_TRUE(entered_) << entered_.error();
    EXPECT_GT(Lib::GlobalData::Instance()->lobbyPage, 0);
    EXPECT_EQ(s.Hub()->gameId, 1300);
    auto r = s.Spin();
    ASSERT_TRUE(r) << r.error();
}

// The collect's last step of the cycle, taken by the run: the daily lotto board is played out by taps on
// its cells and settled, the gold board offered after it declined, and the cycle begins again.
TEST_F(LobbyPath, TheDailyRunPlaysTheCyclesLottoBoardAndDeclinesTheGoldOne) {
    StartFromTitle(7, false);
    ASSERT_TRUE(entered_) << entered_.error();
    ASSERT_TRUE(session_->BackToLobby());
    // The game web server's record: four steps taken, the fifth's period long over.
    (void)server_.Service().Records().Transact([](webserver::RecordStore::Tx& tx) {
        const auto row = tx.PlayerById(1);
        if (!row) return false;
        auto usr = nlohmann::json::parse(row->usr, nullptr, false);
        if (!usr.is_object()) return false;
        usr["uExt"]["collectCnt"] = 4;
        usr["uExt"]["collectStTi"] = kDay / 1000 / 1000 - 5;
        tx.SetUsr(1, usr.dump());
        return true;
    });
    StartFromTitle(8, true, 100, 0, false, true);
    ASSERT_TRUE(entered_) << entered_.error() << ::testing::PrintToString(shown_);
    // What each reward paid, as told.
    std::map<std::string, std::int64_t> paid;
    std::string done;
    for (const std::string& line : shown_) {
        if (line.starts_with("daily: done, ")) done = line;
        else if (const auto at = line.find(" pays "); line.starts_with("daily: ") && at != std::string::npos)
            paid[line.substr(7, at - 7)] = std::stoll(line.substr(at + 6));
    }
    // The day's wheel, left unsettled by the last visit, comes too.
    ASSERT_EQ(paid.size(), 2u) << ::testing::PrintToString(shown_);
    // The board's coin bonus (1000 x level factor 20) and each line found (seven 2000, gem 4000, x 20).
    const std::int64_t lotto = paid["daily lotto"];
    EXPECT_TRUE(lotto == 20000 || lotto == 20000 + 40000 || lotto == 20000 + 80000 || lotto == 20000 + 120000) << lotto;
    EXPECT_TRUE(paid["daily wheel"] == 30000 || paid["daily wheel"] == 60000 || paid["daily wheel"] == 150000);
    EXPECT_EQ(done, "daily: done, coins " + std::to_string(ShownLobbyCoins(0) + lotto + paid["daily wheel"]));
    const Lib::GlobalData* gd = Lib::GlobalData::Instance();
    EXPECT_EQ(gd->usr.uExt.collectCnt, 0);
    EXPECT_EQ(session_->ActCounts().count(Lib::kActBuyMiniGame), 0u); // the gold offers were not bought
    EXPECT_EQ(session_->ActCounts().at(Lib::kActMiniGameEnd), 2);     // the board and the wheel
}

// Auto play through the lobby into stage 500 and its multi bonus whose wheel gives a run of free spins:
// the run ends, the bonus plays on to its total and auto play spins again after it; the spins without a
// bonus add up. The seeds bring the prize run before or after other wheel prizes.
TEST_F(LobbyPath, AutoPlayGoesOnAfterAMultiBonusWithAFreeSpinPrize) {
    for (const std::int32_t seed : {2, 5, 14}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StageSession& s = StartFromTitle(seed, false, 500, 0, true);
        ASSERT_TRUE(entered_) << entered_.error();
        ASSERT_NE(s.HubV1(), nullptr);
        std::int64_t coins = s.Coins();
        bool freeSpinPrize = false;
        int spinsAfter = 0;
        auto played = s.Auto(600, [&](int k, const SpinReport& r) {
            if (!r.bonus) EXPECT_EQ(r.coins, coins - r.stake + r.win + Paid(r)) << "spin " << k;
            coins = r.coins;
            if (freeSpinPrize && r.kind == SpinReport::Kind::Normal) ++spinsAfter;
            const auto& steps = r.bonus ? r.bonus->steps : std::vector<std::string>{};
            if (std::find(steps.begin(), steps.end(), "free spins") != steps.end()) freeSpinPrize = true;
        });
        ASSERT_TRUE(played) << played.error();
        ASSERT_TRUE(freeSpinPrize) << "no multi bonus with a free-spin prize in 600 auto spins";
        EXPECT_GT(spinsAfter, 0);
        EXPECT_EQ(s.Coins(), coins);
    }
}

} // namespace
} // namespace Tarvo::StageScene_v2::testing
