#include <string>
#include <vector>

#include "core/base/FlagWord.h"
#include "core/store/GlobalData.h"
#include "stage_v2/cycle/features/FeatureFixture.h"
#include "stage_v2/cycle/features/bonus/Bonus.h"

namespace Tarvo::StageScene_v2::Play {
namespace {

using Lib::EnumEvent;
using Lib::EventBag;
using H = EnumStageHitState;
using Grid = std::vector<std::vector<int>>;

constexpr int kBonusId = 6;

class BonusFeature : public testing::FeatureFixture {
protected:
    BonusFeature() {
        sd->jsonRule_Symbol.bonusId = kBonusId;
        sd->jsonRule_Symbol.symbols.resize(kBonusId + 1);
        sd->jsonRule_Symbol.symbols[kBonusId].hitType = EnumSymbolHitType::Count;
        sd->jsonRule_Pay.payNS.bonus = {0, 0, 0, 1};
        sd->payRule = &sd->jsonRule_Pay.payNS;
        bn = engine::GameObject::Create("Bonus")->AddComponent<Bonus>();
        root = engine::GameObject::Create("bonusRoot");
        root->SetActive(false);
        bn->bonusRoot = root;
    }
    void Draw(int n) {
        Fill(5, 3, 0);
        Place(kBonusId, n);
        EventBag::Invoke(EnumEvent::EvBn_CheckFSM);
    }

    Bonus* bn = nullptr;
    engine::GameObject* root = nullptr;
};

TEST_F(BonusFeature, AwardByBonusSymbolCount) {
    bn->Init();
    const std::vector<std::pair<int, int>> cases{{0, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {9, 1}};
    for (const auto& [n, award] : cases) {
        Draw(n);
        EXPECT_EQ(sd->bonusPay, award) << n << " bonus symbols";
        EXPECT_EQ(Lib::HasFlag(sd->hitState, H::Es_BonusHit), award >= 1) << n << " bonus symbols";
        EXPECT_EQ(Lib::HasFlag(sd->hitFlag, H::Es_BonusHit), award >= 1) << n << " bonus symbols";
    }
}

TEST_F(BonusFeature, FreeSpinDrawsReadTheFreeSpinList) {
    sd->jsonRule_Pay.payFS = PayRule{};
    sd->jsonRule_Pay.payFS->bonus = {0, 0, 2};
    bn->Init();
    sd->payRule = &*sd->jsonRule_Pay.payFS;
    Draw(2);
    EXPECT_EQ(sd->bonusPay, 2);
    sd->jsonRule_Pay.payFS->bonus.clear();
    Draw(2);
    EXPECT_EQ(sd->bonusPay, 0);
}

TEST_F(BonusFeature, AStageWithoutABonusSymbolNeverHitsAndPresentsNothing) {
    sd->jsonRule_Symbol.bonusId = -1;
    bn->Init();
    Hear(EnumEvent::EvBnRg_PlayHighlightSt, "highlight");
    Draw(5);
    EXPECT_EQ(sd->bonusPay, 0);
    EXPECT_FALSE(Lib::HasFlag(sd->hitState, H::Es_BonusHit));
    EventBag::Invoke(EnumEvent::EvNgBn_PlayBonusSt);
    EventBag::Invoke(EnumEvent::EvRgBn_PlayHighlightEn);
    e.RunFrames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(root->activeSelf());
}

TEST_F(BonusFeature, InitTwiceGivesTheSameChecks) {
    bn->Init();
    bn->Init();
    Draw(3);
    EXPECT_EQ(sd->bonusPay, 1);
}

TEST_F(BonusFeature, PresentationHighlightsThenSwitchesTheBonusRootOn) {
    bn->Init();
    HearAll({{EnumEvent::EvBnRg_PlayHighlightSt, "highlight"}, {EnumEvent::EvNet_Send, "send"}});
    testing::WatchRecorder& watch = Watch();
    Draw(3);
    EventBag::Invoke(EnumEvent::EvNgBn_PlayBonusSt);
    EXPECT_EQ(watch.calls, std::vector<std::string>{"extend Engine_BonusGame 3"});
    EXPECT_EQ(sd->currentPlayData, &sd->resultBonusCurrent);
    EXPECT_TRUE(Lib::HasFlag(sd->enumStageState, EnumStageSceneState::Es_BonusGame));
    EXPECT_EQ(sd->suState.state & 2, 2);
    EXPECT_TRUE(events.empty());
    e.RunFrames(1);
    EXPECT_EQ(events, std::vector<std::string>{"highlight"});
    // The reel group answers when its highlight ends.
    EventBag::Invoke(EnumEvent::EvRgBn_PlayHighlightEn);
    EXPECT_EQ(sd->afterSpinState, EnumAfterSpinState::Es_Bonus);
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(BonusFeature, StageFiveHundredAlsoTellsTheServer) {
    sd->gameId = 500;
    bn->Init();
    int act = 0;
    EventBag::AddListening(EnumEvent::EvNet_Send, [&] { act = gd().actID; });
    EventBag::Invoke(EnumEvent::EvNgBn_PlayBonusSt);
    EXPECT_EQ(act, 1050);
}

// The searches no set-up chooses. The grid: the bonus symbol on rows 0 of reels 0 to 2, row 2 of reel 4.
TEST_F(BonusFeature, TheUnchosenSearchesFindTheBonusSymbolByCountAndByPayingRows) {
    bn->Init();
    sd->pResultSymbol = {{kBonusId, 0, 0}, {kBonusId, 0, 0}, {kBonusId, 0, 0}, {0, 0, 0}, {0, 0, kBonusId}};
    sd->resultBonus = {{9}, {9}};
    bn->CheckHitSequence();
    EXPECT_EQ(sd->resultBonus, (Grid{{0}, {0}, {0}, {}, {2}}));

    sd->jsonRule_Pay.payNS.symbol.assign(kBonusId + 1, Lib::IntArray2D{});
    PayRule fsPay = sd->jsonRule_Pay.payNS;
    fsPay.symbol[kBonusId].col = {0, 0, 0, 0, 5, 0};
    bn->CheckHitHorizontal();
    EXPECT_EQ(sd->resultBonus, (Grid{{}, {}, {}, {}, {}})) << "the normal-spin table does not pay the run";
    sd->payRule = &fsPay;
    bn->CheckHitHorizontal();
    EXPECT_EQ(sd->resultBonus, (Grid{{0}, {0}, {0}, {}, {}}));
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play
