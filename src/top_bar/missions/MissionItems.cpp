#include "top_bar/missions/MissionItems.h"

#include <string>

#include "core/containers/ImageDictionary.h"
#include "core/events/EventBag.h"
#include "core/records/mission/DailyMissionReward.h"
#include "core/records/mission/MissionDataNew.h"
#include "core/records/mission/UserMissionData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilNet.h"
#include "core/util/UtilNumber.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "top_bar/missions/MissionNew.h"

namespace Tarvo::Top {

using Lib::GlobalData;

namespace {

GlobalData& Gd() { return *GlobalData::Instance(); }

// How many missions of a list are collected: the non-zero digits of its collected flags.
int CollectedCount(GlobalData& g, int sno, int n) {
    const std::int64_t got = g.usr.uExt.miGet[sno];
    int c = 0;
    for (int i = 0; i < n; ++i) {
        if (Lib::UtilNumber::GetDigit(got, n, i) != 0) ++c;
    }
    return c;
}

} // namespace

std::string MissionNew::CountText(int step, int length, int collected, const std::string& language, bool page1) {
    if (length - collected < 1) {
        std::string lang = language;
        for (char& ch : lang) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return page1 && lang == "ja" ? "<color=#FFF100>完了</color>" : "<color=#FFF100>All</color>";
    }
    return Lib::TextFormat::Format("{0}/{1}", step - collected, length - collected);
}

int MissionNew::Collected(int sno) const {
    const auto list = gd().dailyMissionData.find(sno);
    if (list == gd().dailyMissionData.end()) return 0;
    return CollectedCount(gd(), sno, static_cast<int>(list->second.mData.size()));
}

// --- Page 1 ---

void MissionItem1::Init(int listNo, int listPage, MissionNew* root) {
    GlobalData& g = Gd();
    sNo = listNo;
    page = listPage;
    missionRoot = root;
    const auto list = g.dailyMissionData.find(sNo);
    maxStep = list == g.dailyMissionData.end() ? 0 : static_cast<int>(list->second.mData.size());
    if (root && !g.uMissionStage.contains(sNo) && list != g.dailyMissionData.end()) root->RestoreListStep(sNo);
    Refresh();
}

void MissionItem1::Refresh() {
    GlobalData& g = Gd();
    currentStep = g.uMissionStage[sNo].step;
    if (iconImage) {
        engine::Sprite icon;
        if (g.iconSpr.TryGetValue(std::to_string(sNo), icon) || g.iconSpr.TryGetValue("0", icon)) {
            iconImage->SetSprite(icon);
        }
    }
    const int c = CollectedCount(g, sNo, maxStep);
    if (countText) countText->SetText(MissionNew::CountText(currentStep, maxStep, c, g.language, true));
}

void MissionItem1::OnClick() {
    if (missionRoot) missionRoot->Page2(sNo);
}

// --- Page 2 ---

void MissionItem2::Init(const Lib::MissionItemData& data, MissionNew* root, int listNo, int listPage, int index,
                        bool expanded) {
    GlobalData& g = Gd();
    missionItemData = data;
    missionRoot = root;
    sno = listNo;
    page = listPage;
    mId = data.mid;
    id = index;
    if (!g.uMission.contains(mId)) {
        const auto list = g.dailyMissionData.find(sno);
        const int n = list == g.dailyMissionData.end() ? 0 : static_cast<int>(list->second.mData.size());
        g.uMission[mId] = Lib::UserMissionData{
            mId, 0, static_cast<int>(Lib::UtilNet::GetMission(g.usr.uExt.miSet[sno], n, id))};
    }
    Refresh(expanded);
}

void MissionItem2::Refresh(bool expanded) {
    GlobalData& g = Gd();
    const int n = missionRoot ? missionRoot->TodayLength(page) : 0;
    const std::int64_t p = Lib::UtilNet::GetMission(g.usr.uExt.miSet[sno], n, id);
    const int max = missionItemData.max;
    const std::string text = Lib::TextFormat::Format(Lib::TextModule::Mission(mId), max);
    if (expanded) {
        if (bigObj) bigObj->SetActive(true);
        if (smallObj) smallObj->SetActive(false);
        if (contentText_big) contentText_big->SetText(text);
        if (gauge) gauge->SetFillAmount(max > 0 ? static_cast<float>(p) / static_cast<float>(max) : 1.0f);
        if (gaugeText) gaugeText->SetText(Lib::TextFormat::Format("{0}/{1}", p, max));
        if (collectButton) collectButton->SetInteractable(p >= max);
        if (rewardText) rewardText->SetText(Lib::TextFormat::Format("{0}", g.dailyMissionRewards.expReward));
    } else {
        if (bigObj) bigObj->SetActive(false);
        if (smallObj) smallObj->SetActive(true);
        if (titleImage && missionRoot) {
            const auto& titles = missionRoot->page2ItemTitle;
            const std::size_t k = p < max ? 0 : 1;
            if (k < titles.size()) titleImage->SetSprite(titles[k]);
        }
        if (contentText_small) contentText_small->SetText(text);
    }
}

void MissionItem2::Complete() {
    if (!missionRoot) return;
    // A collection the server refuses stays collectable.
    if (!missionRoot->CompleteData(sno, page, id)) return;
    if (collectButton) collectButton->SetInteractable(false);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    StartCoroutine(Disappear());
}

engine::Routine MissionItem2::Disappear() {
    if (smallObj) smallObj->SetActive(true);
    if (titleImage && missionRoot && missionRoot->page2ItemTitle.size() > 1) {
        titleImage->SetSprite(missionRoot->page2ItemTitle[1]);
    }
    if (contentText_small) {
        contentText_small->SetText(Lib::TextFormat::Format(Lib::TextModule::Mission(mId), missionItemData.max));
    }
    if (bigObj) {
        engine::Transform* t = bigObj->transform();
        engine::TweenHandle y = engine::Tweens::ScaleY(t, 0, 1.0f).SetEase(engine::Ease::InBack);
        engine::Tweens::ScaleX(t, 0.5f, 1.0f).SetEase(engine::Ease::InBack);
        co_await y;
        if (bigObj) {
            bigObj->SetActive(false);
            bigObj->transform()->SetLocalScale({1, 1, 1});
        }
    }
    if (missionRoot) missionRoot->Collect(mId);
}

void RegisterMissionItems(engine::ComponentRegistry& registry) {
    registry.Register<MissionItem1>("MissionItem1", [](engine::ComponentBuilder<MissionItem1>& b) {
        b.Field("iconImage", &MissionItem1::iconImage).Field("countText", &MissionItem1::countText);
        b.Method("OnClick", &MissionItem1::OnClick);
    });
    registry.Register<MissionItem2>("MissionItem2", [](engine::ComponentBuilder<MissionItem2>& b) {
        b.Field("smallObj", &MissionItem2::smallObj)
            .Field("bigObj", &MissionItem2::bigObj)
            .Field("titleImage", &MissionItem2::titleImage)
            .Field("gauge", &MissionItem2::gauge)
            .Field("contentText_small", &MissionItem2::contentText_small)
            .Field("contentText_big", &MissionItem2::contentText_big)
            .Field("gaugeText", &MissionItem2::gaugeText)
            .Field("rewardText", &MissionItem2::rewardText)
            .Field("collectButton", &MissionItem2::collectButton);
        b.Method("Complete", &MissionItem2::Complete);
    });
}

} // namespace Tarvo::Top
