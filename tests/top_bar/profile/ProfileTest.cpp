#include "top_bar/profile/Profile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "top_bar/TopBarFixture.h"
#include "top_bar/top/TopBarBuild.h"

#include "core/records/stage/StageOrderData.h"
#include "core/records/user/VIPData.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/VipSetting.h"
#include "engine/object/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace Tarvo::Lib {
namespace {

using Top::Profile;
using Top::StageItem;
using Top::testing::MakeText;
using Top::testing::TextOf;
using E = EnumEvent;

engine::Sprite Named(const char* name) {
    engine::Sprite s;
    s.name = name;
    return s;
}

class ProfileTest : public testing::TopBarFixture {
protected:
    ProfileTest() {
        gd().enumSceneState = EnumSceneState::Es_LobbyScene;
        gd().usr.pf = 0;
        gd().usr.uInfo.lev = 10;
        gd().common.baseLevel = 1;
        gd().vip.exp = {100, 200, 300, 400, 500};
        for (int i = 1; i <= 6; ++i) gd().vip.reward.push_back(VIPData{1000 * i, 10 * i, 1.5f * static_cast<float>(i)});
        gd().defaultPortrait = Named("default");
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        p = go->AddComponent<Profile>();
        p->profileButton = engine::GameObject::Create("pt", go)->AddComponent<engine::Toggle>();
        p->vipButton = engine::GameObject::Create("vt", go)->AddComponent<engine::Toggle>();
        p->profilePage = engine::GameObject::Create("pp", go);
        p->vipPage = engine::GameObject::Create("vp", go);
        p->userName = MakeText("name", go);
        p->inputField = engine::GameObject::Create("field", go)->AddComponent<engine::InputField>();
        p->portrait = engine::GameObject::Create("portrait", go)->AddComponent<engine::Image>();
        p->defaultPortrait = engine::GameObject::Create("entry0", go)->AddComponent<engine::Image>();
        p->vipCurrentText = MakeText("vc", go);
        p->vipNextText = MakeText("vn", go);
        p->vipExpText = MakeText("ve", go);
        p->vipGauge = engine::GameObject::Create("vg", go)->AddComponent<engine::Image>();
        p->levelText = MakeText("level", go);
        for (int i = 0; i < 5; ++i) {
            p->currentLevelBonusText.push_back(MakeText("cur", go));
            p->nextLevelBonusText.push_back(MakeText("next", go));
        }
        p->dailyCoinButton = engine::GameObject::Create("dailyCoin", go);
        p->dailyChipButton = engine::GameObject::Create("dailyChip", go);
        p->stageContent = engine::EnsureRectTransform(engine::GameObject::Create("content", go));
        engine::GameObject* row = engine::GameObject::Create("row", go);
        engine::EnsureRectTransform(row)->SetSizeDelta({300, 80});
        row->SetActive(false);
        auto* item = row->AddComponent<StageItem>();
        item->stageLevel = MakeText("lv", row);
        item->exp = MakeText("exp", row);
        item->bigwinText = MakeText("big", row);
        item->coinText = MakeText("win", row);
        p->stageItemTemplate = item;
        p->space = 10;
        go->SetActive(true);
        e.RunFrames(1);
        Watch(E::EvTop_CoinAni);
    }
    void OpenVip() { EventBag::Invoke(E::EvPop_Vip); }
    engine::Ref<Profile> p;
};

TEST_F(ProfileTest, VipLevelSixShowsNoNextLevel) {
    struct Case {
        int vLev;
        const char *next, *expText, *nextCoin;
    } cases[] = {{5, "6", "40/500", "60,000"}, {6, "6", "", "60,000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vLev);
        gd().usr.uExt.vLev = c.vLev;
        gd().usr.uExt.vExp = 40;
        gd().topState = EnumTopState::Es_None;
        OpenVip();
        EXPECT_EQ(TextOf(p->vipNextText), c.next);
        EXPECT_EQ(TextOf(p->vipExpText), c.expText);
        EXPECT_EQ(TextOf(p->nextLevelBonusText[0]), c.nextCoin) << "level 6's coins x level factor 10";
        EXPECT_EQ(TextOf(p->nextLevelBonusText[2]), "x 9");
        EXPECT_EQ(TextOf(p->nextLevelBonusText[3]), "");
    }
    EXPECT_EQ(TextOf(p->currentLevelBonusText[0]), "60,000") << "at 6 the next repeats the current";
    EXPECT_FLOAT_EQ(p->vipGauge->fillAmount(), 0);
}

TEST_F(ProfileTest, TheDailyButtonsShowOncePerLocalDay) {
    gd().usr.uExt.vCoinDay = 20261227;
    gd().usr.uExt.vChipDay = 20261226;
    OpenVip();
    EXPECT_FALSE(p->dailyCoinButton->activeSelf());
    EXPECT_TRUE(p->dailyChipButton->activeSelf());
}

TEST_F(ProfileTest, TheDaysVipCoinsArePaidOnceTheServerGrantsThem) {
    gd().usr.uExt.vLev = 2;
    LocalHandler& h = Server();
    OpenVip();
    p->GetDailyCoin();
    EXPECT_EQ(sent.back().act, 20200);
    EXPECT_EQ(sent.back().ty, 2);
    EXPECT_EQ(gd().coinAniMoney, 20000);
    EXPECT_EQ(gd().usr.uExt.vCoinDay, 20261227);
    EXPECT_EQ(raised, std::vector<E>{E::EvTop_CoinAni});
    EXPECT_FALSE(p->dailyCoinButton->activeSelf());
    (void)h;
}

TEST_F(ProfileTest, ARefusedCollectionCreditsNothingAndKeepsTheDayOpen) {
    gd().usr.uExt.vLev = 2;
    LocalHandler& h = Server();
    h.usr.uExt.vCoinDay = 20261227; // the server's copy says: collected today
    h.usr.uExt.vChipDay = 20261227;
    gd().usr.uExt.chip = 5;
    gd().coinAniMoney = 0;
    OpenVip();
    p->GetDailyCoin();
    p->GetDailyChip();
    EXPECT_TRUE(raised.empty()) << "no coin animation";
    EXPECT_EQ(gd().coinAniMoney, 0);
    EXPECT_EQ(gd().usr.uExt.chip, 5);
    EXPECT_EQ(gd().usr.uExt.vCoinDay, 0);
    EXPECT_EQ(gd().usr.uExt.vChipDay, 0);
    EXPECT_TRUE(p->dailyCoinButton->activeSelf());
    EXPECT_TRUE(p->dailyChipButton->activeSelf());
}

TEST_F(ProfileTest, TheDaysVipChipsAreAddedOnce) {
    gd().usr.uExt.vLev = 3;
    gd().usr.uExt.chip = 5;
    (void)Server();
    OpenVip();
    Watch(E::EvTop_ChipChange);
    p->GetDailyChip();
    EXPECT_EQ(gd().usr.uExt.chip, 35);
    EXPECT_EQ(gd().evTop_ChipChange, 30);
    EXPECT_EQ(gd().usr.uExt.vChipDay, 20261227);
    e.RunFrames(3);
    EXPECT_EQ(raised.back(), E::EvTop_ChipChange) << "after the chip animation";
}

TEST_F(ProfileTest, AStoredPortraitPastTheChooserLooksLikeTheDefault) {
    gd().usr.uExt.portrait = 40;
    OpenVip();
    EXPECT_EQ(p->portrait->sprite().name, "default");
    EXPECT_EQ(gd().userPortrait.name, "default");
    gd().fbPortrait = Named("fb");
    gd().userPortrait = Named("fb");
    p->Refresh();
    EXPECT_EQ(p->portrait->sprite().name, "fb") << "portrait 0 with a Facebook picture";
}

TEST_F(ProfileTest, ListedStagesGetRowsAndDefaultRecords) {
    for (int sno : {100, 200, 300}) {
        StageListData s;
        s.sNo = sno;
        s.sNextExp = 50;
        s.state = sno == 300 ? 3 : 1;
        gd().stageInfo[sno] = s;
    }
    gd().stageOrder.clear();
    for (int sno : {100, 999, 200, 300}) {
        StageOrderData o;
        o.sNo = sno;
        gd().stageOrder.push_back(o);
    }
    EventBag::Invoke(E::EvPop_Profile);
    EXPECT_EQ(p->stageItems.size(), 2u) << "not in the table or coming soon: no row";
    EXPECT_TRUE(gd().userStageData.count(200)) << "a stage never played gets its default record";
    EXPECT_EQ(TextOf(p->stageItems[200]->stageLevel), "LEVEL 1");
    EXPECT_EQ(TextOf(p->stageItems[200]->exp), "0/100");
    EXPECT_FLOAT_EQ(p->stageContent->sizeDelta().y, 80 * 2 + 10);
}

TEST_F(ProfileTest, AnEmptyNameEditRestoresTheNameAndSendsNothing) {
    gd().usr.uExt.name = "Mina%20K";
    EventBag::Invoke(E::EvPop_Profile);
    EXPECT_EQ(TextOf(p->userName), "Mina K");
    sent.clear();
    p->inputField->SetTextWithoutNotify("");
    p->EditNameEnd();
    EXPECT_EQ(p->inputField->text(), "Mina K");
    EXPECT_TRUE(sent.empty());
    p->inputField->SetTextWithoutNotify("Jo & Co");
    p->EditNameEnd();
    EXPECT_EQ(gd().usr.uExt.name, "Jo%20%26%20Co");
    EXPECT_EQ(sent.back().act, 22200);
}

TEST_F(ProfileTest, OpeningOverAnotherPopupShowsNothing) {
    gd().topState = EnumTopState::Es_Popup;
    p->gameObject()->SetActive(false);
    EventBag::Invoke(E::EvPop_Profile);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(p->isInit) << "the data is still built";
}

TEST_F(ProfileTest, JapaneseSwitchesTheLevelLabels) {
    EXPECT_EQ(Top::LevelLabel("ja", 7), "レベル 7");
    EXPECT_EQ(Top::LevelLabel("JA", 7), "レベル 7");
    EXPECT_EQ(Top::LevelLabel("en", 7), "LEVEL 7");
}

} // namespace
} // namespace Tarvo::Lib
