#include <vector>

#include "StageHubFixture.h"
#include "core/settings/AutoPopupSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/IPopup.h"
#include "engine/ui/Button.h"

namespace Tarvo::StageScene_v2 {
namespace {

using Lib::EnumTopState;

class FsResultPopup : public testing::StageHubFixture {
protected:
    FsResultPopup() {
        popupObject = engine::GameObject::Create("FSPopup");
        popupObject->SetActive(false);
        sd->FSPopup = popupObject;
        sd->features.setSoundType = [this](int type) { soundType = type; };
        sd->features.startFsAutoClose = [this] { ++autoCloses; };
        Hear(Lib::EnumEvent::EvSn_Play, "play");
    }
    engine::GameObject* popupObject = nullptr;
    int soundType = 0;
    int autoCloses = 0;
};

TEST_F(FsResultPopup, OpensAtOnceWhenNoOtherPopupIsOpen) {
    gd().fs.autoClose = true;
    sd->FsResult(true, true);
    EXPECT_EQ(soundType, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"play"}));
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_TRUE(Lib::HasFlag(gd().topState, EnumTopState::Es_Popup));
    ASSERT_NE(gd().PeekPopup(), nullptr);
    EXPECT_EQ(gd().PeekPopup(), static_cast<Lib::IPopup*>(sd->fsResultPopup.get()));
    EXPECT_EQ(autoCloses, 1);
}

TEST_F(FsResultPopup, AutoCloseNeedsBothTheCallerAndTheSetting) {
    gd().fs.autoClose = false;
    sd->FsResult(true, false);
    EXPECT_EQ(autoCloses, 0);
    EXPECT_TRUE(events.empty()); // no sound asked
    sd->FSResultClose();
    gd().fs.autoClose = true;
    sd->FsResult(false, false);
    EXPECT_EQ(autoCloses, 0);
}

TEST_F(FsResultPopup, WaitsWhileAnotherPopupIsOpen) {
    gd().topState = EnumTopState::Es_Popup;
    sd->FsResult(false, true);
    e.RunFrames(3);
    EXPECT_FALSE(popupObject->activeSelf());
    EXPECT_TRUE(events.empty());
    gd().topState = EnumTopState::Es_None;
    e.RunFrames(2);
    EXPECT_TRUE(popupObject->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"play"}));
}

TEST_F(FsResultPopup, CloseTakesTheTopPopupOffAndIsSafeOnAnEmptyStack) {
    sd->FSResultClose();
    EXPECT_EQ(gd().PopupCount(), 0);
    sd->FsResult(false, false);
    EXPECT_EQ(gd().PopupCount(), 1);
    sd->FSResultClose();
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_FALSE(Lib::HasFlag(gd().topState, EnumTopState::Es_Popup));
}

TEST_F(FsResultPopup, ClosingThePopupPressesItsCloseButton) {
    sd->FsResult(false, false);
    auto* button = engine::GameObject::Create("close")->AddComponent<engine::Button>();
    int pressed = 0;
    button->onClick.AddListener([&] { ++pressed; });
    sd->fsResultPopup->closeButton = button;
    gd().ClosePopup();
    EXPECT_EQ(pressed, 1);
}

} // namespace
} // namespace Tarvo::StageScene_v2
