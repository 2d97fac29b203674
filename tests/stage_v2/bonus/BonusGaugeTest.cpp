/*
 * Exercises the gauge and big-bonus side of a BonusGame by writing its fields and the shared sd
 * state directly, then firing an event, calling one method or playing the game through Start, Tap
 * and simulated time. The order matters throughout: tuning and level data have to be in place
 * before the event or Start that reads them, and time has to run before animated or delayed
 * results are checked. Gauge progress is held twice, in the game's gaugeLevel and in
 * sd->bonusGameLevel, so several tests check that both move together. The big-bonus tests follow
 * the try count and the Es_BigbonusWin flag, which together decide whether a pick lands on the big
 * prize.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/GlobalData.h"
#include "stage_v2/bonus/BonusFixture.h"
#include "stage_v2/data/StageSceneData.h"

namespace Tarvo::StageScene_v2::Bonus::testing {
namespace {

using R = EnumBonusSelectReward;
using BS = EnumBonusState;

// Adds a game with one plain level to the common fixture. The tests that need a big-bonus level
// build their own game instead.
class BonusGaugeTest : public BonusFixture {
protected:
    // Builds one animator per gauge cell and sets gaugeMax to the same number by hand, after
    // MakeGame has returned. With the default of 0 there are no cells and the top of the gauge is
    // 0, which suits tests that never step it.
    BonusGame* Game(int cells = 0) {
        GameLevel* l = MakeLevel("level", 4, {R::Coin, R::Multi}, {Row({}), Row({})});
        level = l;
        BonusGame* g = MakeGame({l}, EnumBonusNextType::None);
        for (int i = 0; i < cells; ++i)
            g->gaugeObject.push_back(
                engine::GameObject::Create("cell" + std::to_string(i))->AddComponent<engine::Animator>());
        g->gaugeMax = cells;
        return g;
    }
    GameLevel* level = nullptr;
};

TEST_F(BonusGaugeTest, AWinTableRowBecomesABagDealtBeforeItRefills) {
    BonusGame* g = Game();
    // Each row counts how often an outcome goes into the bag: [2,0,1] means outcome 0 twice,
    // outcome 1 never and outcome 2 once, giving {0,0,2}. In "v" the first number is the row
    // count, and -1 accepts rows of different lengths.
    sd->bonusExternalString = R"({"winSelTable":{"a":[[2,0,1],[0,3]],"v":[2,-1]}})";
    EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    ASSERT_EQ(g->winTable.size(), 2u);
    std::vector<int> bag = g->winTable[0];
    // Sorted because the order inside a bag is not part of what is checked, only its contents.
    std::sort(bag.begin(), bag.end());
    EXPECT_EQ(bag, (std::vector<int>{0, 0, 2}));
    std::vector<int> dealt;
    // Three draws take out exactly one bag. If it refilled early, the three results could differ
    // from {0,0,2}.
    for (int i = 0; i < 3; ++i) dealt.push_back(g->GetWinResult());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, (std::vector<int>{0, 0, 2}));
    // A gauge level past the table draws from its last row.
    g->currentWinTable.clear();
    // The table has two rows, so level 5 falls back to [0,3]. That bag holds outcome 1 three
    // times, so the result is 1 whichever entry is drawn.
    g->gaugeLevel = 5;
    EXPECT_EQ(g->GetWinResult(), 1);
}

TEST_F(BonusGaugeTest, TuningKeysApplyAndAnInvalidWrapperIsSkipped) {
    BigBonusLevel* big = MakeBigLevel(4, {Row({0, 0, 0, 1})});
    GameLevel* l = MakeLevel("level", 4, {R::Coin, R::Multi}, {Row({}), Row({1})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None, big);
    (void)g;
    // A recognisable old value, so that a skipped key can be told from one that was applied.
    sd->selPer = {{0.5f}};
    // The selPer wrapper announces three rows but carries two. The other two wrappers announce the
    // sizes they hold, 4 and 3, and have to be applied although selPer is rejected.
    sd->bonusExternalString = R"({"selPer":{"a":[[0.1,0.2],[0.3]],"v":[3,-1]},)"
                              R"("bigSelPer":{"a":[0.05,0.1,0.2,0.65],"v":[4]},)"
                              R"("selMultiple":{"a":[1,2,5],"v":[3]},"bigCnt":2})";
    EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    EXPECT_EQ(sd->selPer, (std::vector<std::vector<float>>{{0.5f}})) << "sizes do not match: skipped";
    EXPECT_EQ(sd->bigSelPer, (std::vector<float>{0.05f, 0.1f, 0.2f, 0.65f}));
    // Index 1 is the Multi reward in the level's {Coin, Multi} list, so the multipliers land in
    // that entry.
    EXPECT_EQ(l->rewardValue[1].col, (std::vector<float>{1, 2, 5}));
    EXPECT_EQ(big->baseBigBonusCount, 2);
}

TEST_F(BonusGaugeTest, TheGaugeTextRoundTrips) {
    BonusGame* g = Game(5);
    g->gaugeLevel = 2;
    g->gaugeValues = {12000, 0, 0, 0, 0};
    // Compared as exact text, so key order and the absence of spaces are part of the expected
    // format.
    EXPECT_EQ(g->GaugeJson(), R"({"gaugeLevel":2,"gaugeValues":[12000,0,0,0,0]})");
    sd->gaugeString = g->GaugeJson();
    // Wiped before the import, so the values checked below can only have come from the text.
    g->gaugeLevel = 0;
    g->gaugeValues.clear();
    EventBag::Invoke(EnumEvent::Ev_ImportGauge);
    EXPECT_EQ(g->gaugeLevel, 2);
    EXPECT_EQ(sd->bonusGameLevel, 2);
    EXPECT_EQ(g->gaugeValues, (std::vector<int>{12000, 0, 0, 0, 0}));
}

TEST_F(BonusGaugeTest, GaugeStepsNeedTheGaugeBitAndStopAtTheTop) {
    BonusGame* g = Game(3);
    g->GaugeChange(1, false);
    EXPECT_EQ(g->gaugeLevel, 0) << "without Es_Gauge nothing moves";
    // Four steps against a top of 3: the level goes 1, 2, 3 and stays at 3. The bit is set again
    // before each step, so the loop does not rely on it outliving a call.
    for (int i = 0; i < 4; ++i) {
        sd->bonusAction |= EnumBonusAction::Es_Gauge;
        g->GaugeChange(1, false);
    }
    EXPECT_EQ(g->gaugeLevel, 3);
    EXPECT_EQ(sd->bonusGameLevel, 3);
    g->GaugeReset();
    EXPECT_EQ(g->gaugeLevel, 0);
    EXPECT_EQ(sd->bonusGameLevel, 0);
}

// The big bonus ends alike after a plain or a repeated game: its win is the last win, the gauge starts
// again from empty, its popup goes on the stack and the win counts up from nothing.
TEST_F(BonusGaugeTest, TheBigBonusEndingShowsItsResultAndCountsTheWinUpFromNothing) {
    BonusGame* g = Game(3);
    engine::GameObject* popup = engine::GameObject::Create("bigResult");
    popup->SetActive(false);
    g->bigbonusResultPopup = popup;
    g->bigResultPopup.emplace();
    engine::Text* text = engine::GameObject::Create("bigText", popup)->AddComponent<engine::Text>();
    g->bigbonusResultText = text;
    int coinGets = 0;
    EventBag::AddListening(EnumEvent::Ev_BonusCoinGet, [&coinGets] { ++coinGets; });
    // Two steps leave the gauge above zero but below its top of 3, so the later check for 0 proves
    // a reset.
    for (int i = 0; i < 2; ++i) {
        sd->bonusAction |= EnumBonusAction::Es_Gauge;
        g->GaugeChange(1, false);
    }
    ASSERT_EQ(sd->bonusGameLevel, 2);
    g->totalMoney = 2500;
    // Both start at 7, a value the 2500 win has to replace.
    gd().lastWin = 7;
    gd().evTop_CoinChange = 7;
    // Taken beforehand so the check is relative and does not depend on what is already on the
    // stack.
    const int popups = gd().PopupCount();

    g->gameObject()->SetActive(true); // the game is on screen when its big bonus ends
    ASSERT_TRUE(g->gameObject()->activeInHierarchy());
    g->ShowBigBonusResult();
    // Read before any time passes: the text has to be set to zero by the call itself, not by the
    // first frame of the count.
    EXPECT_EQ(text->text(), "0");
    EXPECT_EQ(gd().lastWin, 2500);
    EXPECT_FLOAT_EQ(gd().evTop_CoinChange, 2500.0f);
    EXPECT_EQ(sd->bonusGameLevel, 0);
    EXPECT_EQ(g->gaugeLevel, 0);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(gd().PopupCount(), popups + 1);
    EXPECT_EQ(coinGets, 1);
    e.Step();
    EXPECT_NE(text->text(), "2,500") << "a count-up, not the total at once";
    // Long enough for the count-up to finish, after the single step above caught it short of the
    // total.
    e.RunFor(1.5);
    EXPECT_EQ(text->text(), "2,500");
}

TEST_F(BonusGaugeTest, FillImagesCoverTheUnfilledSteps) {
    GameLevel* l = MakeLevel("level", 2, {R::Coin}, {Row({})});
    engine::GameObject* go = engine::GameObject::Create("Game");
    // Kept inactive while the fields are filled in, because activation works out gaugeMax from
    // them: 2 images with 2 steps each give 4.
    go->SetActive(false);
    BonusGame* g = go->AddComponent<BonusGame>();
    g->gameLevels.push_back(l);
    g->gaugePerObj = 2;
    for (int i = 0; i < 2; ++i)
        g->gaugeImages.push_back(engine::GameObject::Create("fill")->AddComponent<engine::Image>());
    go->SetActive(true);
    EXPECT_EQ(g->gaugeMax, 4);
    go->SetActive(true); // the game is on screen while its gauge moves
    sd->bonusAction |= EnumBonusAction::Es_Gauge;
    g->GaugeChange(7, false); // cut to reach the top exactly
    e.RunFor(3.0);
    EXPECT_EQ(g->gaugeLevel, 4);
    // The images cover what is still unfilled, so a full gauge leaves both at zero.
    EXPECT_FLOAT_EQ(g->gaugeImages[0]->fillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(g->gaugeImages[1]->fillAmount(), 0.0f);
}

TEST_F(BonusGaugeTest, TheTryRuleSteersTheBigBonus) {
    BigBonusLevel* big = MakeBigLevel(4, {Row({0, 0, 0, 1})});
    GameLevel* l = MakeLevel("level", 4, {R::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None, big);
    // With four objects the count is cut to 4 - 1 = 3, which leaves at least one object unpicked.
    big->baseBigBonusCount = 9; // past the objects
    sd->bigBonusTryCount = 0;
    g->ApplyBigBonusTryRule();
    EXPECT_EQ(sd->bigBonusTryCount, 3) << "one less than the objects";
    EXPECT_FALSE(HasFlag(sd->bonusState, BS::Es_BigbonusWin)) << "without a fail limit the flag is left alone";
    g->bigSelCnt = {1};
    big->baseBigBonusCount = 1;
    sd->bigBonusTryCount = 1;
    // A limit of -1 is already reached with no misses, so the flag is set at once.
    g->maxFailCount = -1;
    g->ApplyBigBonusTryRule();
    EXPECT_TRUE(HasFlag(sd->bonusState, BS::Es_BigbonusWin));
    // Misses are the tries above the base count of 1. One try gives 1 - 1 = 0, below the limit, so
    // the rule also clears a flag that was set earlier.
    g->maxFailCount = 2;
    g->ApplyBigBonusTryRule();
    EXPECT_FALSE(HasFlag(sd->bonusState, BS::Es_BigbonusWin)) << "0 misses, limit 2";
    // 3 - 1 = 2 misses: reaching the limit is enough, it need not be exceeded.
    sd->bigBonusTryCount = 3;
    g->ApplyBigBonusTryRule();
    EXPECT_TRUE(HasFlag(sd->bonusState, BS::Es_BigbonusWin)) << "2 misses";
    sd->nStep = 0;
    // With nStep at 0, bigCnt replaces the try count, 3 becoming 2. The flag comes back on
    // although 2 - 1 = 1 miss is below the limit, so this path does not depend on the miss count.
    sd->bigCnt = 2;
    sd->bonusState &= ~BS::Es_BigbonusWin;
    g->ApplyBigBonusTryRule();
    EXPECT_EQ(sd->bigBonusTryCount, 2);
    EXPECT_TRUE(HasFlag(sd->bonusState, BS::Es_BigbonusWin));
}

TEST_F(BonusGaugeTest, ABigPrizeFromAnAmountListIsShownInTheLaddersGradeAndWrittenBack) {
    BigBonusLevel* big = MakeBigLevel(3, {Row({0, 0, 1})});
    big->bigMoneyList = {2000, 30000, 1234567};
    // Both the amount and its rounded form are whole numbers a float holds exactly, so the
    // equality checks on them are sound.
    std::vector<float> amounts{1234567.0f, 987.0f};
    // Only the three leading digits are kept: 1,234,567 becomes 1,230,000, and the same figure is
    // returned, written back to the list and shown.
    EXPECT_EQ(big->SetBigBonus(0, amounts, 0), 1230000);
    EXPECT_EQ(amounts[0], 1230000.0f) << "the amount as displayed";
    EXPECT_EQ(big->selectObjects[0]->rewardText->text(), "1,230K");
    EXPECT_EQ(amounts[1], 987.0f);
    big->selectObjects[1]->rewardText->SetText("old");
    // The list has two entries, so index 2 is just past the end. The call returns 0 and leaves the
    // old text alone.
    EXPECT_EQ(big->SetBigBonus(1, amounts, 2), 0) << "an index outside the list";
    EXPECT_EQ(big->selectObjects[1]->rewardText->text(), "old");
}

TEST_F(BonusGaugeTest, TheFailLimitIsKeptInPreferences) {
    BonusGame* g = Game();
    g->maxFailCount = 4;
    engine::Engine::Get().Destroy(g->gameObject());
    // Gives the destruction frames to run in before the second game is built.
    e.RunFrames(2);
    BonusGame* again = Game();
    EventBag::Invoke(EnumEvent::Ev_ExternalBonus);
    // Game() does not set the limit itself, so 4 has to come from what the first game stored.
    EXPECT_EQ(again->maxFailCount, 4);
    EXPECT_EQ(BonusGame::MaxFailCountKey(100, 0), "100_0_maxfailcount");
}

TEST_F(BonusGaugeTest, AFullGaugeTurnsTheNextStartIntoTheBigBonusWhichPaysBy15100) {
    sd->currentSelPer = {0.05f, 0.1f, 0.2f, 0.65f};
    Ext().bm = 100000;
    BigBonusLevel* big = MakeBigLevel(4, {Row({0, 0, 0, 1})});
    GameLevel* l = MakeLevel("level", 4, {R::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None, big);
    for (int i = 0; i < 3; ++i)
        g->gaugeObject.push_back(
            engine::GameObject::Create("cell" + std::to_string(i))->AddComponent<engine::Animator>());
    g->gaugeMax = 3;
    // One step short of the top, so the step made during this game fills the gauge and brings on
    // the big bonus.
    g->gaugeLevel = 2;
    sd->bigBonusTryCount = 1;
    g->bigbonusResultPopup = g->resultPopup;
    Start();
    e.RunFor(8.0);
    ASSERT_TRUE(g->playBigBonus);
    ASSERT_TRUE(big->gameObject()->activeSelf());
    EXPECT_TRUE(HasFlag(sd->bonusState, BS::Es_Manipulate));
    // 0.65 x 100,000 in single precision is 64,999.996: its three leading digits are 649.
    EXPECT_EQ(big->bigMoneyList, (std::vector<int>{5000, 10000, 20000, 64900}));
    // Without Es_BigbonusWin a pick on the big prize is moved away from it.
    const int prizeObject = static_cast<int>(std::find(big->indexPosition.begin(), big->indexPosition.end(), 3) -
                                             big->indexPosition.begin());
    Tap(big, prizeObject, 2.0);
    e.RunFor(3.0);
    // The tapped object no longer holds slot 3, so the prize was swapped elsewhere before the pick
    // was settled.
    EXPECT_NE(big->SlotOf(prizeObject), 3);
    EXPECT_EQ(sd->bigBonusTryCount, 2) << "a miss raises the try count";
    ASSERT_TRUE(g->isFinished);
    EXPECT_EQ(g->gaugeLevel, 0) << "a big bonus empties the gauge";
    closeButton->onClick.Invoke();
    e.RunFor(5.0);
    const auto sent = BonusActs();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].act, Lib::kActBigBonusEnd);
    EXPECT_EQ(bonusEnds, 1);
}

TEST_F(BonusGaugeTest, ASteeredBigBonusMovesTheBigPrizeUnderThePickAndResetsTheTries) {
    sd->currentSelPer = {0.05f, 0.1f, 0.2f, 0.65f};
    BigBonusLevel* big = MakeBigLevel(4, {Row({0, 0, 0, 1})});
    big->baseBigBonusCount = 1;
    GameLevel* l = MakeLevel("level", 4, {R::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None, big);
    // Stored at index 1, which is where currentLevel and bonusGameLevel are pointed below. This
    // reaches the big bonus without filling a gauge.
    g->gameLevels.push_back(big); // the level due is the big-bonus level itself
    g->currentLevel = 1;
    g->pageChangeType = EnumBonusNextType::Change;
    sd->bonusGameLevel = 1;
    g->bigbonusResultPopup = g->resultPopup;
    sd->bigBonusTryCount = 1;
    sd->bonusState |= BS::Es_BigbonusWin;
    int bigWins = 0;
    EventBag::AddListening(EnumEvent::EvMs_BigBonusWin, [&bigWins] { ++bigWins; });
    Start();
    e.RunFor(8.0);
    ASSERT_TRUE(g->playBigBonus);
    ASSERT_EQ(big->winCount, 0) << "one try: the first pick is the one that wins";
    sd->bigBonusTryCount = 3; // so the reset to the base count shows
    // Picks the object holding slot 0, so the tap would miss the big prize unless steering swaps
    // the two.
    const int other = static_cast<int>(std::find(big->indexPosition.begin(), big->indexPosition.end(), 0) -
                                       big->indexPosition.begin());
    Tap(big, other, 2.0);
    e.RunFor(3.0);
    EXPECT_EQ(big->SlotOf(other), 3) << "the big prize moved under the pick";
    EXPECT_TRUE(big->bigHit);
    EXPECT_EQ(bigWins, 1);
    EXPECT_EQ(sd->bigBonusTryCount, 1) << "back to the base count";
    closeButton->onClick.Invoke();
    e.RunFor(5.0);
    // The payment is the big prize's amount rather than the one for slot 0, so the swap affects
    // the money and not just the display.
    EXPECT_EQ(BonusActs(), (std::vector<SentAct>{{Lib::kActBigBonusEnd, 64900}}));
}

TEST_F(BonusGaugeTest, ATapAfterTheBigPrizeEndedTheLevelIsNoSecondPick) {
    sd->currentSelPer = {0.05f, 0.1f, 0.2f, 0.65f};
    BigBonusLevel* big = MakeBigLevel(4, {Row({0, 0, 0, 1})});
    big->baseBigBonusCount = 1;
    big->lastShowTime = 1.0f; // a pause before the boxes are revealed
    GameLevel* l = MakeLevel("level", 4, {R::Coin}, {Row({})});
    BonusGame* g = MakeGame({l}, EnumBonusNextType::None, big);
    g->gameLevels.push_back(big);
    g->currentLevel = 1;
    g->pageChangeType = EnumBonusNextType::Change;
    sd->bonusGameLevel = 1;
    g->bigbonusResultPopup = g->resultPopup;
    sd->bigBonusTryCount = 3; // three picks: the prize on the first leaves two
    sd->bonusState |= BS::Es_BigbonusWin;
    int bigWins = 0, levelEnds = 0;
    EventBag::AddListening(EnumEvent::EvMs_BigBonusWin, [&bigWins] { ++bigWins; });
    EventBag::AddListening(EnumEvent::Ev_EndBonusLevel, [&levelEnds] { ++levelEnds; });
    Start();
    e.RunFor(8.0);
    ASSERT_TRUE(g->playBigBonus);
    // Three picks are allowed, so the pick limit alone would not stop a second one. The hit itself
    // has to close the level.
    ASSERT_EQ(big->currentMaxCount, 3);
    // Set after Start has run, since the value chosen there could be a later pick.
    big->winCount = 0; // the first pick is the steered win
    const int first = static_cast<int>(std::find(big->indexPosition.begin(), big->indexPosition.end(), 0) -
                                       big->indexPosition.begin());
    Tap(big, first, 0.0);
    // The pick has played and the boxes wait to be revealed.
    for (int frame = 0; frame < 600 && !HasFlag(sd->bonusAction, EnumBonusAction::Es_Next); ++frame) e.RunFrames(1);
    ASSERT_TRUE(big->bigHit);
    ASSERT_EQ(levelEnds, 0) << "the tap comes while the boxes are revealed";
    // Recorded after the winning pick and before the late tap, so any extra payment would show as
    // a difference.
    const int paid = g->totalMoney;
    // The next object along, wrapping from 3 to 0, so it is never the one already picked.
    Tap(big, (first + 1) % 4, 0.0);
    e.RunFor(6.0);
    EXPECT_EQ(levelEnds, 1) << "the level ended once";
    EXPECT_EQ(bigWins, 1);
    EXPECT_EQ(g->totalMoney, paid) << "the late tap pays nothing";
    EXPECT_EQ(sd->bigBonusTryCount, 1) << "set back to the base count";
    EXPECT_EQ(big->selectedIndex, (std::vector<int>{first}));
}

TEST_F(BonusGaugeTest, RepeatsLeftShowAsPictures) {
    BonusGame* g = Game();
    g->countImage = engine::GameObject::Create("count")->AddComponent<engine::Image>();
    g->selectTime = engine::GameObject::Create("last");
    g->selectTimes = engine::GameObject::Create("many");
    engine::Sprite two, three;
    two.name = "two";
    three.name = "three";
    // The pictures start at two, so the index is the number of repeats left minus 2.
    g->countSpr = {two, three};
    // At level 0 there are 3 - 0 = 3 repeats left, which selects index 1, "three".
    sd->bonusPay = 3;
    g->currentLevel = 0;
    g->SetSelectTimeText();
    EXPECT_EQ(g->countImage->sprite().name, "three");
    EXPECT_TRUE(g->selectTimes->activeSelf());
    // Now 3 - 2 = 1 is left. There is no picture for one, so the image is hidden and selectTime is
    // shown in its place.
    g->currentLevel = 2;
    g->SetSelectTimeText();
    EXPECT_TRUE(g->selectTime->activeSelf());
    EXPECT_FALSE(g->countImage->gameObject()->activeSelf());
}

} // namespace
} // namespace Tarvo::StageScene_v2::Bonus::testing
