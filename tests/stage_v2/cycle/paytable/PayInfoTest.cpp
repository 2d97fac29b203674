#include "stage_v2/cycle/paytable/PayInfo.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "stage_v2/data/StageHubFixture.h"

namespace Tarvo::StageScene_v2::PayInfo {
namespace {

using State = Lib::EnumStageSceneState;

engine::Sprite Picture(const char* name) {
    engine::Sprite s;
    s.name = name;
    return s;
}

class PayInfoPages : public testing::StageHubFixture {
protected:
    PayInfoPages() {
        engine::Screen::SetResolution(1920, 1080);
        auto* go = engine::GameObject::Create("payInfo");
        for (int k = 0; k < 3; ++k) {
            auto* frame = engine::EnsureRectTransform(engine::GameObject::Create("page", go));
            frame->SetSizeDelta({400, 300});
            frame->SetAnchoredPosition({10, 20});
            panelPages.push_back(frame);
            content.push_back(frame->gameObject()->AddComponent<engine::Image>());
        }
        go->SetActive(false);
        pay = go->AddComponent<PayInfo>();
        for (auto* f : panelPages) pay->pages.emplace_back(f);
        for (auto* c : content) pay->content.emplace_back(c);
        pay->contentSprite = {Picture("p0"), Picture("p1"), Picture("p2")};
        Hear(Lib::EnumEvent::EvUI_Spin, "spin");
        gd().topState = Lib::EnumTopState::Es_None;
    }
    [[nodiscard]] std::string Shown() const { return content[0]->sprite().name; }
    void Drag(float degrees, float length) {
        engine::PointerEventData start, end;
        start.position = {500, 500};
        const float rad = degrees * 3.14159265f / 180.0f;
        end.position = {500 + length * std::cos(rad), 500 + length * std::sin(rad)};
        pay->BeginDrag(start);
        pay->EndDrag(end);
    }

    std::vector<engine::RectTransform*> panelPages;
    std::vector<engine::Image*> content;
    PayInfo* pay = nullptr;
};

TEST_F(PayInfoPages, OpeningPushesThePanelAndPlacesTheFrames) {
    pay->Appear();
    EXPECT_TRUE(pay->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), pay);
    EXPECT_TRUE(Lib::HasFlag(sd->enumStageState, State::Es_PayTable));
    EXPECT_TRUE(Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    EXPECT_EQ(sd->showPaytableCount, 1);
    EXPECT_FLOAT_EQ(panelPages[0]->anchoredPosition().x, 10);
    EXPECT_FLOAT_EQ(panelPages[1]->anchoredPosition().x, 10 + 400);
    EXPECT_FLOAT_EQ(panelPages[2]->anchoredPosition().x, 10 + 3 * 400);
    EXPECT_FLOAT_EQ(panelPages[2]->anchoredPosition().y, 20);
    EXPECT_EQ(Shown(), "p0");
}

TEST_F(PayInfoPages, OpeningIsRefusedWhileSomethingElseIsShown) {
    struct Case {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"popup", [&] { gd().topState |= Lib::EnumTopState::Es_Popup; }},
        {"big win", [&] { sd->enumStageState |= State::Es_Bigwin; }},
        {"pay table", [&] { sd->enumStageState |= State::Es_PayTable; }},
    };
    for (auto& c : cases) {
        gd().topState = Lib::EnumTopState::Es_None;
        sd->enumStageState = State::Es_Play;
        c.set();
        pay->Appear();
        EXPECT_EQ(sd->showPaytableCount, 0) << c.what;
        EXPECT_FALSE(pay->gameObject()->activeSelf()) << c.what;
        EXPECT_EQ(gd().PeekPopup(), nullptr) << c.what;
    }
}

TEST_F(PayInfoPages, PicturesCycleBothWays) {
    pay->Appear();
    std::vector<std::string> right;
    for (int i = 0; i < 4; ++i) {
        pay->BtnRight();
        right.push_back(Shown());
    }
    EXPECT_EQ(right, (std::vector<std::string>{"p1", "p2", "p0", "p1"}));
    pay->Appear(); // already open: nothing changes
    pay->contentPos = 0;
    pay->BtnLeft();
    EXPECT_EQ(Shown(), "p2");
    EXPECT_EQ(pay->PreContent(), 1);
    EXPECT_EQ(pay->NextContent(), 0);
}

TEST_F(PayInfoPages, SwipeAngleTable) {
    const std::pair<float, int> rows[] = {
        {0, -1},  {10, -1},    {19.9f, -1}, {20, 0},  {90, 0},  {159.9f, 0},  {160, 0},     {160.1f, 1},
        {180, 1}, {199.9f, 1}, {200, 0},    {270, 0}, {340, 0}, {340.1f, -1}, {359.9f, -1}, {360, 0},
    };
    for (auto [deg, step] : rows) EXPECT_EQ(PayInfo::SwipeStep(deg), step) << deg;
}

TEST_F(PayInfoPages, SwipesChangeThePictureOnlyWhenLongAndLevelEnough) {
    pay->Appear();
    Drag(175, 200); // to the left: next
    EXPECT_EQ(Shown(), "p1");
    Drag(5, 200); // to the right: previous
    EXPECT_EQ(Shown(), "p0");
    Drag(-5, 200); // 355 degrees: previous
    EXPECT_EQ(Shown(), "p2");
    Drag(90, 400); // upwards: nothing
    EXPECT_EQ(Shown(), "p2");
    Drag(180, 90); // shorter than 5 % of 1920 px
    EXPECT_EQ(Shown(), "p2");
}

TEST_F(PayInfoPages, ClosingDuringAutoPlayResumesOneFrameAfterThePanelHasGone) {
    sd->enumStageState = State::Es_Play | State::Es_Auto;
    pay->Appear();
    Hear(Lib::EnumEvent::EvSn_Button, "click");
    pay->BtnBack();
    EXPECT_FALSE(pay->gameObject()->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), nullptr);
    EXPECT_FALSE(Lib::HasFlag(gd().topState, Lib::EnumTopState::Es_Popup));
    EXPECT_FALSE(Lib::HasFlag(sd->enumStageState, State::Es_PayTable));
    EXPECT_EQ(events, (std::vector<std::string>{"click"}));
    e.RunFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "spin"}));
}

TEST_F(PayInfoPages, ClosingResumesFreeSpinsButNotABonusGame) {
    const std::pair<State, bool> rows[] = {
        {State::Es_Play | State::Es_FS, true},
        {State::Es_Play | State::Es_FS | State::Es_BonusGame, false},
        {State::Es_Play | State::Es_Auto | State::Es_BonusGame, false},
        {State::Es_Play, false},
    };
    for (auto [state, resumes] : rows) {
        events.clear();
        sd->enumStageState = state;
        pay->Appear();
        pay->ClosePopup();
        e.RunFrames(2);
        EXPECT_EQ(!events.empty(), resumes) << static_cast<int>(state);
    }
    EXPECT_EQ(sd->showPaytableCount, 4);
}

} // namespace
} // namespace Tarvo::StageScene_v2::PayInfo
