// The guest train sample stage played through whole sessions: guests land on the first reel of spins that
// pay nothing, walk into the train, the full train leaves with its money cars and pays them, the level
// rises (bigger train, richer cargo), and the last level's train is followed by the big bonus, which the
// session taps through. Free spins pay their total times the train's multiplier. Every spin's coins are
// checked against its stake, its wins and what the plot paid with it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/harness/SessionFixture.h"
#include "core/base/FlagWord.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "engine/object/Engine.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage600/Plot600.h"

namespace Tarvo::StageScene_v2::testing {
namespace {

constexpr int kTrainStage = 600;
constexpr int kGuest = 12;
constexpr int kCargo0 = 8;           // symbol 1 shows as the level's cargo fruit, 8 at level 0
constexpr std::int32_t kRunSeed = 3; // a seed whose first cycle has a free-spin run on the way
constexpr int kRunSearch = 6000;     // spins to find a train filled as free spins are won

// "1,234" -> 1234.
std::int64_t Amount(const std::string& shown) {
    std::string digits;
    for (char c : shown)
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

class GuestTrainSession : public SessionFixture, public ::testing::WithParamInterface<std::int32_t> {
protected:
    Play::Plot600* Train() { return session_->Engine().FindObjectOfType<Play::Plot600>(); }
    Play::Plot_Common* Plot() { return session_->Engine().FindObjectOfType<Play::Plot_Common>(); }
    int Pool() {
        StageSceneData* hub = session_->Hub();
        const Lib::UserStageClass* rc = hub->userStage->RoomClass(hub->stageClassLevel);
        return rc && rc->sExt ? rc->sExt->bm : -1;
    }
    // The line win a spin had paid when its train asked for its pool: the payout takes its place.
    void HearPoolRequests() {
        Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] {
            const Lib::GlobalData* g = Lib::GlobalData::Instance();
            if (g && g->actID == Lib::kActBonusSelect) lineWinAtRequest_ = g->lastWin;
        });
    }
    std::optional<std::int64_t> lineWinAtRequest_;
};

// What a spin's window may show at a level: no other level's cargo, the guest on the first reel only.
void ExpectWindowOfLevel(const SpinReport& r, int level, int spin) {
    for (std::size_t reel = 0; reel < r.window.size(); ++reel)
        for (int s : r.window[reel]) {
            if (s >= kCargo0 && s < kGuest) EXPECT_EQ(s, kCargo0 + level) << "spin " << spin;
            if (s == kGuest) EXPECT_EQ(reel, 0u) << "spin " << spin;
        }
}

// From a new player's first train (the first cycle's) through four trains, each a level up with more
// cars, to the big bonus after the last, and back to the first train.
TEST_P(GuestTrainSession, FullTrainsPayTheirCarsRiseALevelAndTheLastBringsTheBigBonus) {
    StageSession& s = Start(GetParam(), false, kTrainStage);
    HearPoolRequests();
    Play::Plot600* train = Train();
    Play::Plot_Common* plot = Plot();
    ASSERT_NE(train, nullptr);
    ASSERT_NE(plot, nullptr);
    StageSceneData* hub = s.Hub();
    ASSERT_EQ(train->Level(), 0);
    // A new player's first cycle asks the first-cycle guest counts: three at the first train.
    EXPECT_EQ(train->currentMaxGuestCount, 3);
    EXPECT_EQ(plot->plotData[0].gaugeMax, 3.0f);

    std::int64_t coins = s.Coins();
    int trains = 0, bigs = 0, runs = 0;
    int level = 0;
    bool bigDue = false;
    for (int spin = 1; spin <= 1500 && bigs == 0; ++spin) {
        lineWinAtRequest_.reset();
        const int levelBefore = train->Level();
        auto r = s.Spin();
        ASSERT_TRUE(r) << "spin " << spin << ": " << r.error();
        ASSERT_FALSE(r->plot.empty());
        const auto sent = [&r](int act) { return std::find(r->acts.begin(), r->acts.end(), act) != r->acts.end(); };
        // A train's payout moves the train on as its count-up ends, which may be while the next spin runs.
        EXPECT_TRUE(train->Level() == levelBefore || train->Level() == (levelBefore + 1) % 4) << "spin " << spin;
        if (train->Level() == levelBefore) ExpectWindowOfLevel(*r, levelBefore, spin);
        const std::int64_t delta = r->coins - coins;
        coins = r->coins;
        const bool free = r->kind == SpinReport::Kind::Free;
        // What the spin's stake and wins give; a run paid as one total credits nothing spin by spin.
        std::int64_t expected = -r->stake + (free ? 0 : r->win);
        if (r->fsEnd) {
            // The result's formula multiplies the run's total by the train's multiplier.
            // "597X1.4=835 c": the run's total before, the level's multiplier, the total paid.
            const std::string& f = r->fsEnd->formulaText;
            const auto x = f.find('X'), eq = f.find('=');
            ASSERT_TRUE(x != std::string::npos && eq != std::string::npos) << f;
            const std::int64_t before = Amount(f.substr(0, x));
            const float multi = train->fsMultiplier[0][static_cast<std::size_t>(levelBefore)];
            EXPECT_EQ(f.substr(x + 1, eq - x - 1), Lib::TextFormat::Format("{0:N1}", multi)) << f;
            EXPECT_EQ(r->fsEnd->total, static_cast<std::int64_t>(multi * static_cast<float>(before))) << f;
            EXPECT_EQ(f.substr(eq + 1), Lib::UtilString::MoneyFormat(r->fsEnd->total) + " c") << f;
            ++runs;
            expected += r->fsEnd->total;
        }
        if (sent(Lib::kActBonusCoin)) {
            ++trains;
            // The full train asked for its pool, then paid its cars: the level's cars, each at 0 or more,
            // together at most the pool (the payout took them out of it).
            ASSERT_TRUE(lineWinAtRequest_) << "spin " << spin;
            const auto& cars = train->trainBonusMoney;
            EXPECT_EQ(static_cast<int>(cars.size()), train->numTrain[static_cast<std::size_t>(level)] + 1)
                << "spin " << spin;
            for (int c : cars) EXPECT_GE(c, 0) << "spin " << spin;
            const int paid = std::accumulate(cars.begin(), cars.end(), 0);
            EXPECT_EQ(paid, train->resultMoney);
            EXPECT_GT(paid, 0);
            // The payout takes the place of the spin's line win in its report; in free spins the line
            // win goes to the run's total.
            expected = -r->stake + paid + (free ? 0 : *lineWinAtRequest_) + (r->fsEnd ? r->fsEnd->total : 0);
            // The last level's train asks for the big bonus after its pay.
            EXPECT_EQ(sent(Lib::kActBigBonusSelect), level == 3) << "spin " << spin;
            bigDue = level == 3;
            level = (level + 1) % 4;
        }
        if (sent(Lib::kActBigBonusEnd)) {
            // The big bonus after the last level's train: its picks were tapped, its total paid.
            ++bigs;
            EXPECT_TRUE(bigDue) << "spin " << spin;
            ASSERT_TRUE(r->bonus) << "spin " << spin;
            EXPECT_GT(r->bonus->total, 0);
            EXPECT_FALSE(train->isBigBonus);
            if (sent(Lib::kActBonusCoin)) {
                expected += r->bonus->total;
            } else {
                // Played between spins, it comes with the next spin, whose own line win is not told
                // apart in the report.
                EXPECT_GE(delta, r->bonus->total - r->stake) << "spin " << spin;
                expected = delta;
            }
        }
        EXPECT_EQ(delta, expected) << "spin " << spin;
    }
    EXPECT_EQ(bigs, 1) << "no big bonus within the session";
    EXPECT_GE(runs, GetParam() == kRunSeed ? 1 : 0) << "no free-spin run on the way";
    EXPECT_EQ(trains, 4);
    EXPECT_EQ(train->Level(), 0);
    EXPECT_EQ(plot->bonusLevel, 0);
    // Back at the first train: the first cycle has ended, so the normal guest count applies.
    EXPECT_EQ(hub->nStep, -1);
    EXPECT_EQ(train->currentMaxGuestCount, 5);
    EXPECT_FALSE(Lib::HasFlag(hub->enumStageState, EnumStageSceneState::Es_BonusGame));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuestTrainSession, ::testing::Values(2, 3));

// A player who leaves with guests on board and a train a level up finds the same train on coming back:
// its level, its guests and its cargo, and the train fills on from there.
TEST_F(GuestTrainSession, ATrainHalfFullComesBackWithItsLevelAndGuests) {
    StageSession& s = Start(2, false, kTrainStage);
    Play::Plot600* train = Train();
    ASSERT_NE(train, nullptr);
    // Up a level, with two or more guests aboard and none walking, and the stage's stored record (which a
    // returning player loads, sent with the spin batch) caught up with it.
    bool stored = false;
    int lastCount = -1, lastLevel = -1;
    for (int k = 0; k < 1500 && !stored; ++k) {
        auto r = s.Spin();
        ASSERT_TRUE(r) << r.error();
        const bool same = train->currentGuestCount == lastCount && train->Level() == lastLevel;
        lastCount = train->currentGuestCount;
        lastLevel = train->Level();
        const bool batch = std::find(r->acts.begin(), r->acts.end(), Lib::kActSpinBatch) != r->acts.end();
        stored = same && batch && train->Level() >= 1 && train->currentGuestCount >= 2 &&
                 train->spawnedGuests.empty() && r->kind == SpinReport::Kind::Normal && !train->isComplete;
    }
    ASSERT_TRUE(stored) << "no half-full train a level up";
    const int level = train->Level();
    const int guests = train->currentGuestCount;
    const int most = train->currentMaxGuestCount;
    ASSERT_LT(guests, most);
    Lib::EventBag::Invoke(Lib::EnumEvent::Ev_SaveStateNow);
    session_.reset();

    StageSession& back = Start(2, true, kTrainStage);
    train = Train();
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->Level(), level);
    EXPECT_EQ(Plot()->bonusLevel, level);
    EXPECT_EQ(train->currentGuestCount, guests);
    EXPECT_EQ(train->currentMaxGuestCount, most);
    EXPECT_EQ(Plot()->plotData[0].gaugeMax, static_cast<float>(most));
    EXPECT_FALSE(train->isComplete);
    // The guest symbol wears the level's art.
    EXPECT_EQ(back.Hub()->symbolImageDic[kGuest].sprite, train->guestSprite[static_cast<std::size_t>(level)].name);
    // Play goes on: the count only grows until the train leaves with the level's cars.
    for (int k = 0; k < 300; ++k) {
        const int before = train->currentGuestCount;
        auto r = back.Spin();
        ASSERT_TRUE(r) << r.error();
        ExpectWindowOfLevel(*r, train->Level(), k + 1);
        if (std::find(r->acts.begin(), r->acts.end(), Lib::kActBonusCoin) != r->acts.end()) {
            EXPECT_EQ(static_cast<int>(train->trainBonusMoney.size()),
                      train->numTrain[static_cast<std::size_t>(level)] + 1);
            return;
        }
        EXPECT_GE(train->currentGuestCount, before) << "spin " << k + 1;
    }
    ADD_FAILURE() << "the restored train never left";
}

// A guest who boards on the spin whose scatters win free spins fills the train as the run is won: the run
// is played to its last spin first, then the train leaves and pays, and the level rises. The run draws
// its own first result on the free-spin reels; a result drawn on the normal reels at the scatter spin's
// end, taken for a free spin's, may read its scatters as a retrigger and stall the run before it starts.
class GuestTrainRunSession : public GuestTrainSession {};

TEST_P(GuestTrainRunSession, ATrainFilledAsFreeSpinsAreWonLeavesAfterTheRun) {
    StageSession& s = Start(GetParam(), false, kTrainStage);
    Play::Plot600* train = Train();
    ASSERT_NE(train, nullptr);
    StageSceneData* hub = s.Hub();
    using SS = EnumStageSceneState;
    int earlyDraws = 0; // results drawn for a run that has not started yet
    const auto heard = Lib::EventBag::AddListening(Lib::EnumEvent::EvGn_Gen, [&] {
        if (Lib::HasFlag(hub->nextState, SS::Es_FS) && !Lib::HasFlag(hub->enumStageState, SS::Es_FS)) ++earlyDraws;
    });
    struct Unhear {
        Lib::EventBag::ListenerId id;
        ~Unhear() { Lib::EventBag::RemoveListening(Lib::EnumEvent::EvGn_Gen, id); }
    } unhear{heard};
    std::int64_t coins = s.Coins();
    int spin = 0;
    const auto has = [](const SpinReport& r, int act) {
        return std::find(r.acts.begin(), r.acts.end(), act) != r.acts.end();
    };
    // Up to the spin that fills the train and wins the run.
    std::optional<SpinReport> won;
    while (!won && spin < kRunSearch) {
        const bool fullBefore = train->isComplete;
        auto r = s.Spin();
        ++spin;
        ASSERT_TRUE(r) << "spin " << spin << ": " << r.error();
        coins = r->coins;
        if (r->fsWon > 0 && train->isComplete && !fullBefore) won = *r;
    }
    ASSERT_TRUE(won) << "no train filled as free spins were won within " << kRunSearch << " spins";
    const int level = train->Level();
    const int guests = train->currentGuestCount;
    EXPECT_EQ(guests, train->currentMaxGuestCount);
    EXPECT_EQ(earlyDraws, 0) << "spin " << spin << " drew a free spin's result on the normal reels";
    // The run: every spin it won is played, the train stays at the platform, full.
    int freeSpins = 0, awarded = won->fsWon;
    std::optional<SpinReport> last;
    while (!last) {
        auto r = s.Spin();
        ++spin;
        ASSERT_TRUE(r) << "spin " << spin << ": " << r.error();
        ASSERT_EQ(r->kind, SpinReport::Kind::Free) << "spin " << spin << ": the run ended early";
        ++freeSpins;
        awarded += r->fsAdded;
        ASSERT_LE(freeSpins, awarded) << "spin " << spin;
        const std::int64_t delta = r->coins - coins;
        coins = r->coins;
        if (r->fsEnd) {
            last = *r;
            EXPECT_EQ(freeSpins, awarded);
            // Then the train: its pool asked and its cars paid, with the run's total.
            EXPECT_TRUE(has(*r, Lib::kActBonusSelect) && has(*r, Lib::kActBonusCoin)) << "spin " << spin;
            EXPECT_GT(train->resultMoney, 0);
            // The last level's train brings the big bonus, played to its end with the spin.
            EXPECT_EQ(r->bonus.has_value(), level == 3) << "spin " << spin;
            const std::int64_t big = r->bonus ? r->bonus->total : 0;
            EXPECT_EQ(delta, r->fsEnd->total + train->resultMoney + big) << "spin " << spin;
            break;
        }
        // Nothing leaves during the run: no pool asked, nothing paid spin by spin, the guests stay aboard.
        EXPECT_FALSE(has(*r, Lib::kActBonusSelect)) << "spin " << spin;
        EXPECT_EQ(delta, 0) << "spin " << spin;
        EXPECT_EQ(train->currentGuestCount, guests) << "spin " << spin;
        EXPECT_EQ(train->Level(), level) << "spin " << spin;
    }
    // The next train rolls in a level up and play goes on from its first guest.
    auto next = s.Spin();
    ASSERT_TRUE(next) << "spin " << spin + 1 << ": " << next.error();
    EXPECT_EQ(next->kind, SpinReport::Kind::Normal);
    EXPECT_EQ(train->Level(), (level + 1) % 4);
    EXPECT_FALSE(train->isComplete);
    EXPECT_LE(train->currentGuestCount, 1);
    EXPECT_EQ(earlyDraws, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuestTrainRunSession, ::testing::Values(3, 9, 16));

} // namespace
} // namespace Tarvo::StageScene_v2::testing
