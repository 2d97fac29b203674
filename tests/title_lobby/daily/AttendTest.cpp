#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/analytics/AdData.h"
#include "core/records/reward/LottoGameInfo.h"
#include "core/records/user/VIPData.h"
#include "core/settings/BuySetting.h"
#include "core/settings/CollectSetting.h"
#include "core/settings/PaySetting.h"
#include "core/settings/RateSetting.h"
#include "core/settings/VipSetting.h"
#include "engine/animation/Animator.h"
#include "engine/base/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/daily/Attend.h"
#include "title_lobby/lobbywheel/LobbyWheel.h"
#include "title_lobby/lotto/LottoGame.h"

namespace Tarvo::LobbyScene {
namespace {

TEST(AttendRules, TheCollectStartIsKeptInThousandSecondUnits) {
    EXPECT_EQ(Attend::CollectStTiOf(1'700'000'999), 1'700'000);
    // Restored, the period starts 999 s before the collect really was.
    EXPECT_EQ(Attend::CollectDueMs(1'700'000, 600.0f), (1'700'000'000LL + 600) * 1000);
}

TEST(AttendRules, CountdownTextIsHoursMinutesSeconds) {
    EXPECT_EQ(Attend::TimeText(3725.4), "1:02:05");
    EXPECT_EQ(Attend::TimeText(59.9), "0:00:59");
    EXPECT_EQ(Attend::TimeText(-3), "0:00:00");
}

class AttendFlow : public testing::LobbyFeatureFixture {
protected:
    AttendFlow() {
        Lib::GlobalData& g = gd();
        g.collect = Lib::CollectSetting{600, 100, 2, 4};
        g.dailyWheel.coinSlot = {500, 1000, 2000, 4000, 8000, 16000};
        g.dailyWheel.coinSlotPos = {5, 3, 0, 1, 2, 4};
        g.vip.reward = {Lib::VIPData{0, 0, 1.5f}};
        g.usr.uExt.vLev = 1;
        g.preSceneState = Lib::EnumSceneState::Es_LoadingScene;
        g.evaluation.minSpin = 100; // no rate-us unless a test asks for it
        Hear(Lib::EnumEvent::EvPop_RateUs, "rateUs");
        Hear(Lib::EnumEvent::EvPop_SaleCoin, "sale");
        Hear(Lib::EnumEvent::EvLobby_Active, "lobbyOn");
        Hear(Lib::EnumEvent::EvBottom_GiftCount, "giftCount");
        Hear(Lib::EnumEvent::EvTop_CoinAni, "coinAni");
    }
    // The attendance with four bars, its icons and texts, on a lobby object.
    Attend& Make(bool withWheel = true) {
        engine::GameObject* root = engine::GameObject::Create("Attend");
        root->SetActive(false);
        attend = root->AddComponent<Attend>();
        for (int i = 0; i < 4; ++i) {
            auto* bar = engine::GameObject::Create("Bar" + std::to_string(i), root)->AddComponent<engine::Image>();
            attend->timeBar.emplace_back(bar);
        }
        coin = engine::GameObject::Create("Coin", root);
        engine::EnsureRectTransform(coin.get())->SetAnchoredY(0);
        lotto = engine::GameObject::Create("LottoIcon", root);
        engine::EnsureRectTransform(lotto.get());
        attend->coinObject = coin;
        attend->lottoObject = lotto;
        attend->timeText = engine::GameObject::Create("Time", root)->AddComponent<engine::Text>();
        attend->moneyText = engine::GameObject::Create("Money", root)->AddComponent<engine::Text>();
        if (withWheel) {
            wheel = engine::GameObject::Create("Wheels", root)->AddComponent<LobbyWheel>();
            attend->wheel = wheel;
        }
        root->SetActive(true);
        return *attend;
    }
    engine::Ref<Attend> attend;
    engine::Ref<LobbyWheel> wheel;
    engine::Ref<engine::GameObject> coin, lotto;
};

TEST_F(AttendFlow, TheCollectIsDueAtItsMomentAndNotBefore) {
    const std::int64_t start = engine::Clock::UnixSeconds() / 1000 - 1; // a period begun a while ago
    const std::int64_t due = Attend::CollectDueMs(start, 600);
    struct Case {
        const char* name;
        std::int64_t nowMs;
        bool collectable;
    };
    const Case cases[] = {
        {"just before", due - 1000, false},
        {"at the moment", due, true},
        {"just after", due + 1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Clock::SetUtcMs(c.nowMs);
        gd().usr.uExt.collectStTi = start;
        gd().usr.uExt.collectCnt = 1;
        Attend& a = Make();
        e.RunFrames(2);
        EXPECT_EQ(a.collectable, c.collectable);
        EXPECT_EQ(a.attendState, c.collectable ? AttendState::Collect : AttendState::Time);
        if (c.collectable) EXPECT_EQ(coin->GetComponent<engine::RectTransform>()->anchoredPosition().y, 56);
        a.gameObject()->SetActive(false);
        e.Destroy(a.gameObject());
        e.RunFrames(1);
    }
}

TEST_F(AttendFlow, AFirstVisitStartsTheFullPeriodNow) {
    gd().usr.uExt.collectStTi = 0;
    Attend& a = Make();
    e.RunFrames(2);
    EXPECT_EQ(gd().usr.uExt.collectStTi, engine::Clock::UnixSeconds() / 1000);
    EXPECT_FALSE(a.collectable);
    EXPECT_EQ(a.timeText->text(), "0:09:59"); // the full period, counting down
}

TEST_F(AttendFlow, ASettledCoinStepPaysOnceAndMovesTheCycleOn) {
    gd().usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1;
    gd().usr.uExt.collectCnt = 2;
    (void)server();
    Attend& a = Make();
    e.RunFrames(2);
    ASSERT_TRUE(a.collectable);
    a.Collect();
    a.Collect(); // a second tap finds nothing to collect
    a.CollectTopCoin();
    EXPECT_EQ(Count("coinAni"), 1);
    EXPECT_EQ(gd().coinAniMoney, 1000);
    EXPECT_EQ(gd().usr.uExt.collectCnt, 3);
    EXPECT_EQ(server().usr.uExt.collectCnt, 3);
    // Three steps taken of four: the lotto icon shows for the last one.
    e.RunFor(1);
    EXPECT_TRUE(lotto->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(AttendFlow, ARefusedCollectPaysNothingAndKeepsTheStep) {
    // The device thinks the period ran out; the server's copy was collected just now.
    gd().usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1;
    gd().usr.uExt.collectCnt = 0;
    server().usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 + 5;
    Hear(Lib::EnumEvent::EvPop_ErrorStop, "error");
    Attend& a = Make();
    e.RunFrames(2);
    ASSERT_TRUE(a.collectable);
    a.Collect();
    a.CollectTopCoin();
    e.RunFrames(2);
    EXPECT_EQ(Count("coinAni"), 0);
    EXPECT_EQ(Count("error"), 1);
    EXPECT_EQ(gd().usr.uExt.collectCnt, 0);
    EXPECT_TRUE(a.collectable);
}

TEST_F(AttendFlow, TheLottoStepOpensTheBoardWithoutCoins) {
    gd().usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1;
    gd().usr.uExt.collectCnt = 3;
    gd().lotto = Lib::LottoGameInfo{8, 300, 400, Lib::RewardData{0, 10}};
    (void)server();
    Attend& a = Make();
    auto* board = engine::GameObject::Create("Board")->AddComponent<LottoGame>();
    a.lottoGame = board;
    e.RunFrames(2);
    a.Collect();
    EXPECT_EQ(a.attendState, AttendState::Lotto);
    EXPECT_EQ(Count("coinAni"), 0);
    EXPECT_EQ(board->maxTry, 8);
    EXPECT_EQ(board->gemMoney, 4000);
    EXPECT_EQ(board->sevenMoney, 3000);
    EXPECT_TRUE(gd().usr.uExt.ownItem.Contains("lo"));
    EXPECT_EQ(gd().usr.uExt.collectCnt, 0);
    EXPECT_EQ(gd().PeekPopup(), &a.lottoPopup());
}

TEST_F(AttendFlow, TheDailyBoardsEndIsSettledThenTheGoldBoardIsOffered) {
    Lib::GlobalData& g = gd();
    g.usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1;
    g.usr.uExt.collectCnt = 3;
    g.lotto = Lib::LottoGameInfo{8, 300, 400, Lib::RewardData{3, 2}};
    g.goldLotto = Lib::LottoGameInfo{8, 3000, 4000, Lib::RewardData{4, 5}};
    g.usr.uExt.chip = 1;
    Lib::LocalHandler& h = server();
    std::vector<std::int64_t> counted;
    Lib::EventBag::AddListening(Lib::EnumEvent::EvCa_PlaySt, [&] {
        counted.push_back(g.coinAniMoney);
        g.usr.uInfo.coin += g.coinAniMoney;
    });
    Attend& a = Make();
    auto* daily = engine::GameObject::Create("Daily")->AddComponent<LottoGame>();
    auto* gold = engine::GameObject::Create("Gold")->AddComponent<LottoGame>();
    a.lottoGame = daily;
    a.lottoGameGold = gold;
    e.RunFrames(2);
    a.Collect();
    ASSERT_EQ(a.attendState, AttendState::Lotto);
    // The board is played out: every gem and seven found.
    for (int c = 0; c < 25; ++c)
        if (daily->resultTable[static_cast<std::size_t>(c / 5)][static_cast<std::size_t>(c % 5)] != 0) daily->Select(c);
    e.RunFor(10);
    daily->ClosePopup();
    e.RunFor(2);
    // 300 + 400 times the level factor, paid by the server and shown arriving once; the chips bonus too.
    EXPECT_EQ(h.usr.uInfo.coin, 5000 + 7000);
    EXPECT_EQ(g.usr.uInfo.coin, 5000 + 7000);
    EXPECT_EQ(counted, (std::vector<std::int64_t>{7000}));
    EXPECT_EQ(g.usr.uExt.chip, 3);
    EXPECT_FALSE(g.usr.uExt.ownItem.Contains("lo"));
    // The gold board is offered, locked, with doubled coins for a player who never bought it.
    EXPECT_EQ(a.attendState, AttendState::GoldLotto);
    EXPECT_EQ(gold->gemMoney, 80000);
    EXPECT_EQ(gold->sevenMoney, 60000);
    a.Close();
    e.RunFrames(3);
    EXPECT_EQ(a.attendState, AttendState::Time);
    EXPECT_EQ(g.usr.uExt.collectCnt, 0);
}

TEST_F(AttendFlow, LeavingTheDailyBoardSendsNoActAndRestartsTheCycle) {
    Lib::GlobalData& g = gd();
    g.usr.uExt.collectStTi = engine::Clock::UnixSeconds() / 1000 - 1;
    g.usr.uExt.collectCnt = 3;
    g.lotto = Lib::LottoGameInfo{8, 300, 400, Lib::RewardData{0, 10}};
    Lib::LocalHandler& h = server();
    Hear(Lib::EnumEvent::EvNet_Send, "act");
    Attend& a = Make();
    a.lottoGame = engine::GameObject::Create("Daily")->AddComponent<LottoGame>();
    a.lottoClosePopup = engine::GameObject::Create("Leave");
    e.RunFrames(2);
    a.Collect();
    const int acts = Count("act");
    a.CloseLotto();
    EXPECT_EQ(g.PeekPopup(), &a.lottoClosePopupEntry());
    a.ExitLotto();
    e.RunFrames(3);
    EXPECT_EQ(Count("act"), acts);
    EXPECT_EQ(a.attendState, AttendState::Time);
    EXPECT_EQ(g.usr.uExt.collectCnt, 0);
    EXPECT_EQ(g.PopupCount(), 0);
    EXPECT_TRUE(g.usr.uExt.ownItem.Contains("lo")); // forfeited: the start stays owned
    EXPECT_EQ(h.usr.uInfo.coin, 5000);
    EXPECT_FALSE(a.lottoGame->gameObject()->activeSelf() && a.lottoGame->ResultRunning());
}

TEST_F(AttendFlow, ABoughtGoldBoardLeftUnfinishedComesBackAtLobbyStart) {
    Lib::GlobalData& g = gd();
    g.goldLotto = Lib::LottoGameInfo{8, 3000, 4000, Lib::RewardData{0, 5}};
    g.usr.uRef.firBuy[6] = 1; // bought before: single amounts
    g.usr.uExt.ownItem["cGl"] = 1;
    g.sPackBuy.pay = Lib::PaySetting{};
    g.sPackBuy.pay->goldLotto = Lib::BuyItemSetting{};
    g.sPackBuy.pay->goldLotto->buy = {Lib::BuyItemInfo{}};
    g.sPackBuy.pay->goldLotto->first = {Lib::BuyItemInfo{}};
    LottoGame::Table t(5, std::vector<int>(5, 0));
    for (int c = 0; c < 4; ++c) t[0][static_cast<std::size_t>(c)] = 1;
    for (int r = 2; r < 5; ++r) t[static_cast<std::size_t>(r)][4] = 2;
    LottoGame::Table opened(5, std::vector<int>(5, 0));
    opened[0][0] = opened[0][1] = 1;
    g.usr.uLoc.lottoState = LottoGame::SaveText(t, opened);
    Lib::LocalHandler& h = server();
    Attend& a = Make();
    auto* gold = engine::GameObject::Create("Gold")->AddComponent<LottoGame>();
    a.lottoGameGold = gold;
    a.lottoGameGoldDark = engine::GameObject::Create("Lock");
    e.RunFrames(2);
    const std::int64_t before = g.usr.uInfo.coin;
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_GoldLotto);
    EXPECT_EQ(a.attendState, AttendState::GoldLotto);
    EXPECT_EQ(gold->gemCount, 2);
    EXPECT_EQ(gold->tryCount, 6);
    EXPECT_EQ(gold->gemMoney, 40000);
    EXPECT_FALSE(a.lottoGameGoldDark->activeSelf());
    EXPECT_EQ(g.usr.uInfo.coin, before);                    // nothing paid before the board is settled
    for (int cell : {2, 3, 5, 6, 7, 8}) gold->Select(cell); // the gems, then the picks run out
    ASSERT_TRUE(gold->ResultRunning());
    e.RunFor(10);
    gold->ClosePopup();
    e.RunFor(2);
    // The gem line alone, settled by the server's act: 4000 x 10.
    EXPECT_EQ(h.usr.uInfo.coin, before + 40000);
    EXPECT_FALSE(g.usr.uExt.ownItem.Contains("cGl"));
    EXPECT_EQ(a.attendState, AttendState::Time);
}

// The queue order of one lobby entry, as one table: which popups show, in which order, for each state.
TEST_F(AttendFlow, TheDailyQueueShowsWheelThenAdvertsThenGivesTheLobbyBack) {
    struct Case {
        const char* name;
        bool rateDue;
        bool newDay;
        bool fromStage;
        std::vector<std::string> first; // what the flow's first step opens
    };
    const Case cases[] = {
        {"rate-us holds the rest", true, true, false, {"rateUs"}},
        {"a new day opens the wheel", false, true, false, {"wheel"}},
        {"nothing due gives the lobby back", false, false, false, {"lobbyOn"}},
        {"from a stage the wheel still comes first", false, true, true, {"wheel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Lib::GlobalData& g = gd();
        g.evaluation.minSpin = 10;
        g.rateSpinCnt = c.rateDue ? 10 : 9;
        g.usr.uLoc.rateGet = false;
        g.attend = c.newDay;
        g.usr.uExt.ownItem.Erase("dw");
        if (c.newDay) g.usr.uExt.ownItem["dw"] = 3;
        g.preSceneState = c.fromStage ? Lib::EnumSceneState::Es_StageScene : Lib::EnumSceneState::Es_LoadingScene;
        Attend& a = Make();
        e.RunFrames(1);
        a.Ev_Daily();
        e.RunFrames(2);
        std::vector<std::string> seen;
        if (Count("rateUs")) seen.push_back("rateUs");
        else if (a.wheel->wheelState == LobbyWheel::WheelState::Wheel) seen.push_back("wheel");
        else if (Count("lobbyOn")) seen.push_back("lobbyOn");
        EXPECT_EQ(seen, c.first);
        a.gameObject()->SetActive(false);
        e.Destroy(a.gameObject());
        e.RunFrames(1);
    }
}

TEST_F(AttendFlow, WithNoRateUsPopupToOpenTheFlowGoesOnAndTheQuestionKeeps) {
    Lib::EventBag::ClearListening();
    Hear(Lib::EnumEvent::EvLobby_Active, "lobbyOn");
    Lib::GlobalData& g = gd();
    g.evaluation.minSpin = 10;
    g.rateSpinCnt = 12;
    g.usr.uLoc.rateGet = false;
    g.usr.uLoc.rateDay = 20261201;
    g.attend = false;
    Attend& a = Make();
    e.RunFrames(1);
    a.Ev_Daily();
    e.RunFrames(2);
    EXPECT_EQ(Count("lobbyOn"), 1);
    EXPECT_EQ(g.rateSpinCnt, 12);
    EXPECT_EQ(g.usr.uLoc.rateDay, 20261201);
    EXPECT_FALSE(g.isRateCheck);
}

TEST_F(AttendFlow, AdvertsShowOneAfterAnotherAndTheLastGivesTheLobbyBack) {
    gd().adData = {Lib::AdData{1, 2, "missing_ad"}, Lib::AdData{0, 5, "banner"}};
    Attend& a = Make(false);
    e.RunFrames(1);
    a.Ev_Daily();
    e.RunFrames(2);
    // The missing advert is reported and skipped; its count falls all the same.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "popup ad missing_ad not exist.");
    EXPECT_EQ(gd().adData[0].viewCnt, 1);
    EXPECT_EQ(gd().adData[1].viewCnt, 5);
    EXPECT_EQ(Count("lobbyOn"), 1);
    // From a stage no advert is queued and its count stays.
    gd().preSceneState = Lib::EnumSceneState::Es_StageScene;
    a.Ev_Daily();
    EXPECT_EQ(gd().adData[0].viewCnt, 1);
}

TEST_F(AttendFlow, TheGiftNoticeJoinsTheQueueAndAnnouncesTheCount) {
    gd().addGiftCnt = 3;
    Attend& a = Make(false);
    auto* noti = engine::GameObject::Create("GiftNoti")->AddComponent<engine::Animator>();
    noti->gameObject()->SetActive(false);
    a.giftNotiPopup = noti;
    e.RunFrames(1);
    a.Ev_Daily();
    EXPECT_EQ(Count("giftCount"), 1);
    EXPECT_EQ(gd().addGiftCnt, 0);
    EXPECT_TRUE(noti->gameObject()->activeSelf()); // the notice is the first queued popup
    EXPECT_EQ(Count("lobbyOn"), 0);
    a.CloseGiftNoti();
    e.RunFor(0.5);
    EXPECT_FALSE(noti->gameObject()->activeSelf());
    e.RunFrames(2);
    EXPECT_EQ(Count("lobbyOn"), 1);
}

TEST_F(AttendFlow, TheRewardTextsUseTheLevelFactorAndTheLanguage) {
    gd().language = "ja";
    EXPECT_EQ(Attend::RewardText(gd(), 0, 4), "<sprite index=0>1,000");
    EXPECT_EQ(Attend::RewardText(gd(), 3, 4).rfind("最大<sprite index=0>", 0), 0u);
    gd().language = "EN";
    EXPECT_EQ(Attend::RewardText(gd(), 3, 4).rfind("max <sprite index=0>", 0), 0u);
}

} // namespace
} // namespace Tarvo::LobbyScene
