#include <string>

#include <gtest/gtest.h>

#include "core/records/stage/StageListData.h"
#include "core/settings/StageSetting.h"
#include "core/util/UtilPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/net/Reachability.h"
#include "title_lobby/LobbyFeatureFixture.h"
#include "title_lobby/unlock/DownloadPrompts.h"
#include "title_lobby/unlock/NoChips.h"
#include "title_lobby/unlock/UnLockStage.h"

namespace Tarvo::LobbyScene {
namespace {

class UnlockPrompt : public testing::LobbyFeatureFixture {
protected:
    UnlockPrompt() {
        Lib::GlobalData& g = gd();
        g.stage.unLockBuyCnt = 10;
        Lib::StageListData s;
        s.sNo = 300;
        s.unLockLev = 40;
        g.stageInfo[300] = s;
        g.selectedStage = s;
        g.selectSNo = 300;
        back = engine::GameObject::Create("DarkBack");
        back->SetActive(false);
        g.darkBack = back;
        Hear(Lib::EnumEvent::EvLobby_StartDownload, "download");
        Hear(Lib::EnumEvent::EvPop_NoChip, "noChip");
    }
    void Make() {
        auto* u = engine::GameObject::Create("UnLockStage")->AddComponent<UnLockStage>();
        u->priceText = engine::GameObject::Create("Price", u->gameObject())->AddComponent<engine::Text>();
        unlock = u;
        engine::GameObject* n = engine::GameObject::Create("NoChips");
        noChips = n->AddComponent<Top::NoChips>();
        noChips->buyChipMsg = engine::GameObject::Create("BuyChip", n);
        noChips->unlockMsg = engine::GameObject::Create("Unlock", n);
        noChips->content = engine::GameObject::Create("Content", n)->AddComponent<engine::Text>();
        e.RunFrames(1);
    }
    engine::Ref<engine::GameObject> back;
    engine::Ref<UnLockStage> unlock;
    engine::Ref<Top::NoChips> noChips;
};

TEST_F(UnlockPrompt, EnoughChipsUnlockOnceAndQueueTheDownload) {
    gd().usr.uExt.chip = 12;
    Lib::LocalHandler& h = server();
    Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_UnlockStage);
    EXPECT_EQ(unlock->priceText->text(), "Unlock this game with <sprite index=0>10?");
    unlock->UnlockStage();
    unlock->UnlockStage(); // a second tap while closing does nothing
    e.RunFrames(3);
    EXPECT_EQ(gd().usr.uExt.chip, 2);
    EXPECT_EQ(h.usr.uExt.chip, 2);
    EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{300}));
    EXPECT_EQ(Count("download"), 1);
    EXPECT_EQ(gd().downloadStage, 300);
    EXPECT_FALSE(unlock->isOpen);
    EXPECT_EQ(gd().PopupCount(), 0);
}

TEST_F(UnlockPrompt, ExactlyThePriceUnlocksAndLeavesNoChips) {
    gd().usr.uExt.chip = 10;
    Lib::LocalHandler& h = server();
    Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_UnlockStage);
    unlock->UnlockStage();
    e.RunFrames(3);
    EXPECT_EQ(Count("noChip"), 0);
    EXPECT_EQ(gd().usr.uExt.chip, 0);
    EXPECT_EQ(h.usr.uExt.chip, 0);
    EXPECT_EQ(gd().usr.uExt.sNoBuy, (std::vector<int>{300}));
    EXPECT_EQ(Count("download"), 1);
}

TEST_F(UnlockPrompt, TooFewChipsSendTheNoChipsNoticeWithItsOwnBackdrop) {
    gd().usr.uExt.chip = 8;
    Lib::LocalHandler& h = server();
    Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_UnlockStage);
    EXPECT_TRUE(back->activeSelf());
    unlock->UnlockStage();
    e.RunFrames(3);
    EXPECT_EQ(h.usr.uExt.chip, 8);
    EXPECT_EQ(Count("download"), 0);
    EXPECT_EQ(Count("noChip"), 1);
    EXPECT_TRUE(noChips->isOpen);
    EXPECT_TRUE(noChips->openAlone);
    EXPECT_TRUE(noChips->unlockMsg->activeSelf());
    EXPECT_FALSE(noChips->buyChipMsg->activeSelf());
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), noChips.get());
    gd().ClosePopup();
    e.RunFrames(3);
    EXPECT_FALSE(back->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 0);
}

TEST_F(UnlockPrompt, OverTheShopTheNoticeAsksToBuyChipsAndLeavesTheBackdrop) {
    Make();
    back->SetActive(true); // the shop's
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_NoChip);
    EXPECT_FALSE(noChips->openAlone);
    EXPECT_TRUE(noChips->buyChipMsg->activeSelf());
    EXPECT_FALSE(noChips->unlockMsg->activeSelf());
    noChips->ClosePopup();
    e.RunFrames(3);
    EXPECT_TRUE(back->activeSelf());
}

TEST_F(UnlockPrompt, TheNoticeNamesThePriceOnItsSecondLine) {
    gd().stage.unLockBuyCnt = 1500;
    Make();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_NoChip);
    EXPECT_EQ(noChips->content->text(), "You can unlock it with \r\n1500 <sprite index=0>.");
}

TEST_F(UnlockPrompt, TheDownloadQuestionRemembersDoNotAskAgain) {
    Hear(Lib::EnumEvent::EvLobby_ReadyDownload, "ready");
    engine::GameObject* go = engine::GameObject::Create("StageDownload");
    auto* p = go->AddComponent<StageDownloadPopup>();
    p->checkBox = engine::GameObject::Create("Check", go)->AddComponent<engine::Toggle>();
    e.RunFrames(1);
    // On carrier data the question is asked; on Wi-Fi it is not.
    platform::Reachability::Force(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_StageDownload);
    EXPECT_EQ(Count("ready"), 1);
    EXPECT_FALSE(go->activeSelf());
    platform::Reachability::Force(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_StageDownload);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(gd().PeekPopup(), p);
    p->checkBox->SetIsOn(true);
    p->ClosePopup();
    e.RunFor(1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(gd().PopupCount(), 0);
    EXPECT_TRUE(Lib::UtilPrefs::GetBool(StageDownloadPopup::kDoNotAskKey, false));
    // Asked again: no question, the download is ready at once.
    Lib::EventBag::Invoke(Lib::EnumEvent::EvPop_StageDownload);
    EXPECT_EQ(Count("ready"), 2);
    EXPECT_FALSE(go->activeSelf());
    platform::Reachability::Force(std::nullopt);
}

} // namespace
} // namespace Tarvo::LobbyScene
