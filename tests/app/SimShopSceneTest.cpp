// The burger shop's scene parts in a session played by the simulator's real scenes: the big burger's
// board that the won games fill and the big bonus clears, the markers where the tuning places them, and
// the first cycle's own recipes.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/SimDriver.h"
#include "core/store/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/stage300/Plot300.h"
#include "support/ScratchDir.h"

namespace Tarvo::Sim {
namespace {

using StageScene_v2::Play::Plot300;

nlohmann::json ShopInfo() {
    std::ifstream in(std::string(TARVO_DEFAULT_DATA_DIR) + "/stage_v2/300/info.json");
    return nlohmann::json::parse(in).at("sData");
}

class SimShopScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        PrepareSim(scratch_.path.string());
        SimOptions o;
        o.dataDir = TARVO_DEFAULT_DATA_DIR;
        o.seed = 7;
        o.stage = 300;
        sim_ = std::make_unique<SimDriver>(o);
        auto entered = sim_->Enter();
        ASSERT_TRUE(entered) << entered.error();
        shop_ = engine::Engine::Get().FindObjectOfType<Plot300>();
        ASSERT_NE(shop_, nullptr);
    }

    testsupport::ScratchDir scratch_{"tarvo-simshopscene"};
    std::unique_ptr<SimDriver> sim_;
    Plot300* shop_ = nullptr;
};

TEST_F(SimShopScene, WonGamesFillTheBigBurgersBoardAndTheBigBonusClearsIt) {
    ASSERT_EQ(shop_->levelIngredients.size(), 3u);
    ASSERT_GE(shop_->ingredients.size(), 2u);
    int filled = 0, cleared = 0;
    for (int k = 0; k < 40000 && cleared < 2; ++k) {
        auto r = sim_->Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        if (!r->bonus) continue;
        const int place = sim_->Hub()->bonusGameLevel;
        if (r->bigBonus) {
            // The big bonus served the big burger: the board is empty again.
            EXPECT_EQ(shop_->bonusIngredientLevel, 0) << "spin " << k + 1;
            for (const auto& img : shop_->levelIngredients)
                EXPECT_EQ(img->color(), Lib::GlobalData::transparentColor) << "spin " << k + 1;
            ++cleared;
            continue;
        }
        // Each won game put one patty on the board; a game without a win put none.
        EXPECT_EQ(shop_->bonusIngredientLevel, place) << "spin " << k + 1;
        for (int i = 0; i < place && i < 3; ++i) {
            EXPECT_EQ(shop_->levelIngredients[static_cast<std::size_t>(i)]->color(), engine::Color::white())
                << "spin " << k + 1 << ", place " << i;
            EXPECT_EQ(shop_->levelIngredients[static_cast<std::size_t>(i)]->sprite().name, shop_->ingredients[1].name)
                << "spin " << k + 1 << ", place " << i;
        }
        if (place > 0) ++filled;
    }
    EXPECT_EQ(cleared, 2);
    EXPECT_GE(filled, 6);
}

TEST_F(SimShopScene, MarkersStandWhereTheTuningPlacesThemForEachCount) {
    const nlohmann::json rows = ShopInfo().at("plot").at("progressPos").at("a");
    const auto check = [&](const char* when) {
        const int n = shop_->currentGuestMax;
        ASSERT_GE(n, 2) << when;
        const auto& x = rows.at(static_cast<std::size_t>(n - 2));
        ASSERT_EQ(x.size(), static_cast<std::size_t>(n)) << when;
        for (std::size_t i = 0; i < shop_->progress.size(); ++i) {
            const engine::Transform* parent = shop_->progress[i]->transform()->parent();
            ASSERT_NE(parent, nullptr);
            EXPECT_EQ(parent->gameObject()->activeSelf(), i < static_cast<std::size_t>(n)) << when << ", marker " << i;
            if (i < static_cast<std::size_t>(n))
                EXPECT_FLOAT_EQ(parent->localPosition().x, x.at(i).get<float>())
                    << when << ", " << n << " burgers, marker " << i;
        }
    };
    // A new player's first counter asks for two burgers, the shop's own counters for five.
    ASSERT_GE(sim_->Hub()->nStep, 0);
    EXPECT_EQ(shop_->currentGuestMax, 2);
    check("first counter");
    for (int k = 0; k < 40000 && sim_->Hub()->nStep >= 0; ++k) {
        auto r = sim_->Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
    }
    ASSERT_EQ(sim_->Hub()->nStep, -1);
    EXPECT_EQ(shop_->currentGuestMax, 5);
    check("after the first cycle");
}

TEST_F(SimShopScene, FirstCycleGuestsOrderItsShortRecipesAndLaterGuestsTheShopsOwn) {
    const nlohmann::json info = ShopInfo();
    const nlohmann::json shortRecipes = info.at("plotFervo").at("recipe").at("a");
    const nlohmann::json recipes = info.at("plot").at("recipe").at("a");
    ASSERT_NE(shortRecipes, recipes);
    int firstGuests = 0, laterGuests = 0;
    for (int k = 0; k < 40000 && (firstGuests < 3 || laterGuests < 6); ++k) {
        const std::vector<int> before = shop_->currentGuest;
        const bool first = sim_->Hub()->nStep >= 0;
        auto r = sim_->Spin();
        ASSERT_TRUE(r) << "spin " << k + 1 << ": " << r.error();
        for (std::size_t slot = 0; slot < 2; ++slot) {
            const int kind = shop_->currentGuest[slot];
            if (kind < 0 || kind == before[slot]) continue;
            const auto& recipe = shop_->currentRecipe[slot].col;
            ASSERT_TRUE(recipe.has_value()) << "spin " << k + 1;
            const nlohmann::json& expected = (first ? shortRecipes : recipes).at(static_cast<std::size_t>(kind));
            EXPECT_EQ(nlohmann::json(*recipe), expected)
                << "spin " << k + 1 << ": a " << (first ? "first-cycle" : "later") << " guest of kind " << kind;
            ++(first ? firstGuests : laterGuests);
        }
    }
    EXPECT_GE(firstGuests, 3);
    EXPECT_GE(laterGuests, 6);
}

} // namespace
} // namespace Tarvo::Sim
