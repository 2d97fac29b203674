#include <gtest/gtest.h>

#include "engine/object/SceneLoader.h"
#include "stage_v2/reels/ReelFixture.h"
#include "stage_v2/reels/records/CircularList.h"
#include "stage_v2/reels/records/StripData.h"
#include "stage_v2/reels/records/Train.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

class ReelRecords : public ReelFixture {};

TEST_F(ReelRecords, ATrainCarShowsItsPrizeWithSeparatorsAgainAfterTextOff) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetActive(false);
    auto* body = car->AddComponent<engine::SpriteRenderer>();
    engine::Sprite s;
    s.name = "car";
    s.rect = {0, 0, 240, 80};
    body->SetSprite(s);
    auto* text = engine::GameObject::Create("Prize", car)->AddComponent<engine::TextMesh>();
    text->transform()->SetLocalPosition({0.5f, 0.25f, 0});
    auto* train = car->AddComponent<Train>();
    train->mainBody = body;
    train->trainMoneyText = text;
    car->SetActive(true);
    EXPECT_FLOAT_EQ(train->width, 1.2f); // half of 240 pixels at 100 a unit
    train->SetMoney(1234567);
    EXPECT_EQ(train->Money(), 1234567);
    EXPECT_EQ(text->text(), "1,234,567");
    train->TextOff();
    EXPECT_FALSE(text->gameObject()->activeSelf());
    train->SetMoney(1234567);
    EXPECT_TRUE(text->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(train->GetTextPosition().x, 0.5f);
    engine::Sprite red = s;
    red.name = "car_red";
    train->ChangeColor(red);
    EXPECT_EQ(body->sprite().name, "car_red");
}

TEST_F(ReelRecords, TheSpareRingListWrapsOneLapEitherWay) {
    CircularList list(5);
    std::vector<Slot*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(engine::GameObject::Create("C" + std::to_string(i))->AddComponent<Slot>());
        list.Add(cells.back());
    }
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetSlot(-1), cells[4]);
    EXPECT_EQ(list.GetSlot(5), cells[0]);
    EXPECT_EQ(list.Top, 4);
    EXPECT_EQ(cells[0]->Pre, 4);
    EXPECT_EQ(cells[4]->Next, 0);
    EXPECT_EQ(cells[2]->Next, 3);
    EXPECT_EQ(list.TopNextMoveCnt(2), 1);
    EXPECT_EQ(list.TopToBottom(0), -1);
    const auto& window = list.GetSlots(3, 1);
    ASSERT_EQ(window.size(), 3u);
    EXPECT_EQ(window[0].get(), cells[1]);
    EXPECT_EQ(window[2].get(), cells[4]);
    list.TopBottomForwardMove(1);
    EXPECT_EQ(list.Top, 0);
    EXPECT_EQ(list.Bottom, 1);
}

TEST_F(ReelRecords, StripsAndReelsComeFromSceneDescriptions) {
    auto made = engine::SceneLoader::InstantiateText(R"({"name": "Reel0", "components": [
        {"type": "Reel_OneSlot", "fields": {"reelId": 3, "isExtra": true, "rebound": 12, "initSpeed": 4,
          "circularArray": {"slots": [{"ref": "Reel0/C0", "component": "Slot"}]}}}],
        "children": [{"name": "C0", "components": [{"type": "Slot", "fields": {"id": 0}}]}]})",
                                                     "reel", nullptr);
    ASSERT_TRUE(made) << made.error();
    auto* reel = made.value()->GetComponent<Reel_OneSlot>();
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(reel->reelId, 3);
    EXPECT_TRUE(reel->isExtra);
    EXPECT_FLOAT_EQ(reel->rebound, 12.0f);
    ASSERT_EQ(reel->circularArray.slots.size(), 1u);
    EXPECT_NE(reel->circularArray.slots[0].get(), nullptr);
    StripData strip;
    strip.angle = StripAngle::U45;
    EXPECT_EQ(static_cast<int>(strip.angle), 4);
    EXPECT_EQ(static_cast<int>(StripAngle::ERROR), 255);
}

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
