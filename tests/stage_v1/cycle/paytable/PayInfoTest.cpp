#include "stage_v1/cycle/paytable/PayInfo.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "stage_v1/data/StageSceneData.h"

namespace Tarvo::StageScene::PayInfo {
namespace {

using State = Lib::EnumStageSceneState;

class V1PayInfo : public Lib::testing::GlobalDataFixture {
protected:
    V1PayInfo() {
        engine::Screen::SetResolution(1000, 500);
        auto* hubObject = engine::GameObject::Create("StageSceneData");
        hubObject->SetActive(false);
        sd = hubObject->AddComponent<StageSceneData>();
        sd->gameId = 400;
        hubObject->SetActive(true);
        auto* go = engine::GameObject::Create("payInfo");
        for (int k = 0; k < 3; ++k) {
            auto* frame = engine::EnsureRectTransform(engine::GameObject::Create("page", go));
            frame->SetSizeDelta({400, 300});
            content.push_back(frame->gameObject()->AddComponent<engine::Image>());
            frames.push_back(frame);
        }
        go->SetActive(false);
        pay = go->AddComponent<PayInfo>();
        for (auto* f : frames) pay->pages.emplace_back(f);
        for (auto* c : content) pay->content.emplace_back(c);
        for (const char* name : {"p0", "p1", "p2"}) {
            engine::Sprite s;
            s.name = name;
            pay->contentSprite.push_back(s);
        }
        Lib::EventBag::AddListening(Lib::EnumEvent::EvUI_Spin, [this] { ++spinRequests; });
        gd().topState = Lib::EnumTopState::Es_None;
    }
    [[nodiscard]] std::string Shown() const { return content[0]->sprite().name; }
    void Drag(float degrees, float length) {
        engine::PointerEventData start, end;
        start.position = {500, 250};
        const float rad = degrees * 3.14159265f / 180.0f;
        end.position = {500 + length * std::cos(rad), 250 + length * std::sin(rad)};
        pay->BeginDrag(start);
        pay->EndDrag(end);
    }

    StageSceneData* sd = nullptr;
    std::vector<engine::RectTransform*> frames;
    std::vector<engine::Image*> content;
    PayInfo* pay = nullptr;
    int spinRequests = 0;
};

TEST_F(V1PayInfo, ThePicturesWrapBothWays) {
    pay->Appear();
    EXPECT_EQ(Shown(), "p0");
    pay->BtnLeft(); // from the first: the third
    EXPECT_EQ(Shown(), "p2");
    pay->BtnRight(); // from the third: the first
    EXPECT_EQ(Shown(), "p0");
    pay->BtnRight();
    EXPECT_EQ(Shown(), "p1");
    EXPECT_EQ(sd->showPaytableCount, 1u);
}

// 5 % of a 1,000-wide screen is 50: a swipe of 49 does nothing, of 51 moves; only near-horizontal ones count.
TEST_F(V1PayInfo, OnlyALongEnoughSidewaysSwipeTurnsThePicture) {
    pay->Appear();
    struct Row {
        float degrees, length;
        const char* shown;
    };
    const std::vector<Row> rows = {{180, 49, "p0"}, {180, 51, "p1"}, {0, 51, "p0"},   {90, 300, "p0"},
                                   {161, 80, "p1"}, {159, 80, "p1"}, {345, 80, "p0"}, {270, 300, "p0"}};
    for (const Row& row : rows) {
        Drag(row.degrees, row.length);
        EXPECT_EQ(Shown(), row.shown) << row.degrees << " " << row.length;
    }
}

TEST_F(V1PayInfo, ClosingInAutoPlayStartsTheNextSpinButNotInABonusGame) {
    struct Row {
        State state;
        int requests;
    };
    for (const Row& row : {Row{State::Es_Auto, 1}, Row{State::Es_FS, 1}, Row{State::Es_Auto | State::Es_BonusGame, 0},
                           Row{State::Es_Play, 0}}) {
        spinRequests = 0;
        sd->stageSceneState = row.state;
        pay->Appear();
        pay->Appear(); // already open: nothing more
        EXPECT_EQ(gd().PeekPopup(), pay);
        pay->BtnBack();
        e.RunFor(1);
        EXPECT_EQ(spinRequests, row.requests);
        EXPECT_FALSE(pay->gameObject()->activeSelf());
        EXPECT_FALSE(Lib::HasFlag(sd->stageSceneState, State::Es_PayTable));
        gd().topState = Lib::EnumTopState::Es_None;
    }
}

TEST_F(V1PayInfo, ThePopupRegistersUnderTheEnginesScope) {
    RegisterPayInfo(engine::ComponentRegistry::Global());
    EXPECT_NE(engine::ComponentRegistry::Global().Find("v1:PayInfo"), nullptr);
}

} // namespace
} // namespace Tarvo::StageScene::PayInfo
