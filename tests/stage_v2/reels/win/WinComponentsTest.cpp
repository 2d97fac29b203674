#include "stage_v2/StageV2Components.h"

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/object/SceneLoader.h"
#include "stage_v2/reels/win/CoinAni_Std.h"

namespace Tarvo::StageScene_v2 {
namespace {

class WinComponents : public Lib::testing::GlobalDataFixture {
protected:
    WinComponents() {
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene_v2::RegisterStageV2Components();
        (void)gd();
    }
};

// A lobby's presenter: its scene values are in place when it comes up, and it stays out of the stage hub.
TEST_F(WinComponents, ALobbyPresenterComesUpWithItsSceneValues) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Lobby", "components": [
        {"type": "CoinAni_Std", "fields": {"noBigWin": true, "centerPositionX": 1.5, "moneyChangeTime": 0.5,
          "normalMoneyText": {"ref": "Lobby/Win", "component": "Text"},
          "coins": [{"ref": "Lobby/Coin", "component": "Animator"}], "togglekeystr": "share"}}],
        "children": [{"name": "Win", "components": [{"type": "Text"}]},
                     {"name": "Coin", "components": [{"type": "Animator"}]}]})",
                                                     "lobby", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* ca = made.value()->GetComponent<Play::CoinAni_Std>();
    ASSERT_NE(ca, nullptr);
    EXPECT_TRUE(ca->noBigWin);
    EXPECT_FLOAT_EQ(ca->moneyChangeTime, 0.5f);
    EXPECT_EQ(ca->togglekeystr, "share");
    ASSERT_EQ(ca->coins.size(), 1u);
    ASSERT_NE(ca->normalMoneyText.get(), nullptr);
    EXPECT_FLOAT_EQ(ca->normalMoneyText->transform()->position().x, 1.5f);
}

} // namespace
} // namespace Tarvo::StageScene_v2
