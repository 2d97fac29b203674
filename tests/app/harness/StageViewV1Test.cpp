// What a played session reads of an engine-version-1 stage: the pick level that takes the taps (the
// mini-jackpot game's, the first of a replayed game, else the current one) and whether the picks are on.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/harness/StageView.h"
#include "core/base/FlagWord.h"
#include "stage_kernel/bonus/GameLevel.h"
#include "stage_v1/bonus/BonusFixture.h"

namespace Tarvo::StageScene::Bonus::testing {
namespace {

class StageViewV1 : public BonusFixture {};

TEST_F(StageViewV1, TheLevelInPlayIsTheOneThatTakesTheTaps) {
    struct Case {
        const char* name;
        EnumBonusNextType kind;
        int currentLevel;
        bool playMini;
        int level; // 0-2 the game's levels, 3 the mini-jackpot game's; -1 none
    };
    const Case cases[] = {
        {"the current level, not the first", EnumBonusNextType::None, 2, false, 2},
        {"the current level, the middle one", EnumBonusNextType::None, 1, false, 1},
        {"a replayed game plays its first level whatever its index", EnumBonusNextType::Repeat, 2, false, 0},
        {"the mini-jackpot game once it plays", EnumBonusNextType::None, 1, true, 3},
        {"past the last level: none", EnumBonusNextType::None, 3, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameLevel*> levels;
        for (int i = 0; i < 3; ++i) levels.push_back(MakeLevel("level" + std::to_string(i), 3, {R::Coin}, {Row({})}));
        MiniJackpotLevel* mini = MakeLevel<MiniJackpotLevel>("mini", 5, {R::BigBonus}, {Row({0, 0, 1, 2, 3})});
        BonusGame* g = MakeGame(levels, c.kind, mini);
        g->currentLevel = c.currentLevel;
        g->playMini = c.playMini;
        const std::unique_ptr<StageScene_v2::StageView> view = StageScene_v2::MakeStageView(*sd);
        ASSERT_EQ(view->PickGameOn(*g->gameObject()), g);
        const StageScene_v2::PickLevel in = view->LevelInPlay(*g);
        const StageKernel::PickBonus::GameLevel* want = c.level < 0    ? nullptr
                                                        : c.level == 3 ? static_cast<GameLevel*>(mini)
                                                                       : levels[static_cast<std::size_t>(c.level)];
        EXPECT_EQ(in.level, want);
        if (want) EXPECT_EQ(in.key, c.level);
    }
}

TEST_F(StageViewV1, PicksTakeTapsOnlyWhileTheHubAllowsThem) {
    const std::unique_ptr<StageScene_v2::StageView> view = StageScene_v2::MakeStageView(*sd);
    sd->bonusState = EnumBonusState::Es_SelectEnable;
    EXPECT_TRUE(view->PicksEnabled());
    sd->bonusState = EnumBonusState::Es_None;
    EXPECT_FALSE(view->PicksEnabled());
    // The stage shares its state words with the view's core.
    sd->stageSceneState = EnumStageSceneState::Es_Play | EnumStageSceneState::Es_FS;
    EXPECT_TRUE(Lib::HasFlag(view->Core().stageState, EnumStageSceneState::Es_FS));
    EXPECT_EQ(view->GameId(), kStage);
}

} // namespace
} // namespace Tarvo::StageScene::Bonus::testing
