#include "top_bar/profile/Profile.h"

#include <algorithm>
#include <cctype>
#include <cstddef>

#include "core/base/UtilEnum.h"
#include "core/containers/ImageDictionary.h"
#include "core/errors/EnumActionState.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/RecordMap.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/StageOrderData.h"
#include "core/records/user/VIPData.h"
#include "core/settings/CommonSetting.h"
#include "core/settings/VipSetting.h"
#include "core/store/GlobalData.h"
#include "core/store/INetworkHandler.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "core/util/UtilTime.h"
#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game_server/dispatcher/LocalHandler.h"
#include "platform/net/Url.h"

namespace Tarvo::Top {

using Lib::EnumEvent;
using Lib::EnumSceneState;
using Lib::EnumTopState;
using Lib::EventBag;
using Lib::GlobalData;
using Lib::TextFormat;
using Lib::UtilString;

namespace {

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

template <class T>
void ShowOf(const engine::Ref<T>& c, bool on) {
    if (T* t = c.get()) t->gameObject()->SetActive(on);
}

void Put(const engine::Ref<engine::Text>& t, const std::string& text) {
    if (engine::Text* p = t.get()) p->SetText(text);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Decoded(const std::string& stored) { return platform::Url::Unescape(stored).value_or(stored); }

void Click() { EventBag::Invoke(EnumEvent::EvSn_Button); }

const std::string& Language() {
    static const std::string none;
    const GlobalData* g = GlobalData::Instance();
    return g ? g->language : none;
}

} // namespace

std::string LevelLabel(const std::string& language, int level) {
    return TextFormat::Format(Lower(language) == "ja" ? "レベル {0}" : "LEVEL {0}", level);
}

// --- Stage rows ---

void StageItem::Init(const Lib::StageListData& stage, const Lib::UserStageData* record) {
    const GlobalData* g = GlobalData::Instance();
    if (record) {
        Refresh(*record);
        if (engine::Image* i = icon.get(); i && g) {
            engine::Sprite s;
            if (g->iconSpr.TryGetValue(std::to_string(stage.sNo), s)) i->SetSprite(s);
        }
        return;
    }
    Put(stageLevel, LevelLabel(Language(), 1));
    if (engine::Image* i = gauge.get()) i->SetFillAmount(0);
    Put(exp, TextFormat::Format("0/{0}", stage.sNextExp));
    if (engine::Image* i = icon.get(); i && g) {
        engine::Sprite s;
        if (g->iconSpr.TryGetValue("0", s)) i->SetSprite(s);
    }
    Put(bigwinText, "0");
    Put(coinText, "0");
}

void StageItem::Refresh(const Lib::UserStageData& record) {
    const Lib::StageInfoComm& s = record.comm.sInfo;
    Put(stageLevel, LevelLabel(Language(), s.lev));
    if (engine::Image* i = gauge.get())
        i->SetFillAmount(Lib::UtilMath::Divide(static_cast<float>(s.exp), static_cast<float>(s.nExp), 0.f));
    Put(exp, TextFormat::Format("{0}/{1}", s.exp, s.nExp));
    Put(bigwinText, UtilString::BigMoneyFormat(s.bEarn));
    Put(coinText, UtilString::BigMoneyFormat(s.wEarn));
}

// --- The chooser on the stack ---

void Profile::PortraitSelectPopup::ClosePopup() {
    if (engine::Button* b = closeButton.get()) b->onClick.Invoke();
}
void Profile::PortraitSelectPopup::DisablePopup() { ClosePopup(); }

// --- Coming up ---

GlobalData& Profile::gd() { return *GlobalData::Instance(); }

void Profile::Awake() {
    portraitSelect.closeButton = portraitCloseButton;
    EventBag::AddListening(EnumEvent::EvPop_Profile, this, &Profile::EvPop_Profile);
    EventBag::AddListening(EnumEvent::EvPop_Vip, this, &Profile::EvPop_Vip);
}

void Profile::Start() {
    if (StageItem* t = stageItemTemplate.get())
        if (auto* rt = dynamic_cast<engine::RectTransform*>(t->transform())) itemHeight = rt->height();
    gameObject()->SetActive(false);
    const engine::Vector3 p = transform()->localPosition();
    transform()->SetLocalPosition({0, p.y, p.z});
}

// --- Opening ---

void Profile::Open(bool vip) {
    GlobalData& g = gd();
    if (!isInit) {
        Build();
        isInit = true;
    } else {
        Refresh();
    }
    ShowOf(getCoins, false);
    ShowOf(getChips, false);
    if (!Lib::UtilEnum::HasState(g.topState, EnumTopState::Es_Popup)) {
        g.topState = g.topState | EnumTopState::Es_Popup;
        if (g.enumSceneState == EnumSceneState::Es_StageScene) {
            Lib::SendAct(g, Lib::kActSpinBatch);
        }
        EventBag::Trigger(EnumEvent::EvPop_Close);
        EventBag::Trigger(EnumEvent::EvLobby_InActive);
        if (engine::Toggle* t = profileButton.get()) t->SetIsOn(!vip);
        if (engine::Toggle* t = vipButton.get()) t->SetIsOn(vip);
        OnClick_Profile();
        Show(darkBack.get(), true);
        gameObject()->SetActive(true);
        g.PushPopup(this);
    }
    g.ActionFinish(Lib::EnumActionState::Profile);
}

void Profile::Build() {
    GlobalData& g = gd();
    // The pictures that ship with the game, numbered from 1.
    std::vector<engine::Sprite> pictures;
    engine::Resources resources;
    engine::SpriteAtlas& atlas = engine::SpriteAtlas::Current();
    for (int i = 1;; ++i) {
        const std::string path = kPortraitFolder + std::to_string(i);
        const engine::Sprite* s = atlas.Find(path);
        if (!s && (resources.Exists(path) || resources.Exists(path + ".json"))) s = atlas.Load(resources, path);
        if (!s) break;
        pictures.push_back(*s);
    }
    if (engine::Image* def = defaultPortrait.get()) {
        def->SetSprite(g.defaultPortrait);
        portraits.clear();
        portraits.push_back(def);
        engine::Ref<Profile> self(this);
        if (auto* b = def->gameObject()->GetComponentInChildren<engine::Button>(true))
            b->onClick.AddListener([self] {
                if (Profile* p = self.get()) p->SelectProfileImage(0);
            });
        engine::GameObject* tmpl = portraitEntryTemplate.get();
        engine::RectTransform* parent = portraitEntryParent.get();
        for (std::size_t i = 0; tmpl && parent && i < pictures.size(); ++i) {
            auto made = engine::SceneLoader::Instantiate(tmpl, parent->gameObject(), false);
            if (!made) {
                engine::Log::Warning("portrait entry not made: " + made.error());
                break;
            }
            engine::GameObject* entry = *made;
            entry->SetActive(true);
            entry->transform()->SetLocalPosition({0, 0, 0});
            entry->transform()->SetLocalScale(engine::Vector3::one());
            auto* img = entry->GetComponentInChildren<engine::Image>(true);
            if (img) img->SetSprite(pictures[i]);
            const int index = static_cast<int>(i) + 1;
            if (auto* b = entry->GetComponentInChildren<engine::Button>(true))
                b->onClick.AddListener([self, index] {
                    if (Profile* p = self.get()) p->SelectProfileImage(index);
                });
            portraits.push_back(img);
        }
        if (parent) parent->SetSizeDelta({static_cast<float>(pictures.size()) * 105 + 100, parent->sizeDelta().y});
    }
    SetUserData();
    int rows = 0;
    StageItem* tmpl = stageItemTemplate.get();
    engine::RectTransform* content = stageContent.get();
    for (const Lib::StageOrderData& order : g.stageOrder) {
        auto it = g.stageInfo.find(order.sNo);
        if (it == g.stageInfo.end() || it->second.state == 3) continue;
        if (!tmpl || !content) continue;
        auto made = engine::SceneLoader::Instantiate(tmpl->gameObject(), content->gameObject(), false);
        if (!made) continue;
        engine::GameObject* row = *made;
        row->SetActive(true);
        row->transform()->SetLocalScale(engine::Vector3::one());
        row->transform()->SetLocalPosition({0, 0, 0});
        auto* item = row->GetComponent<StageItem>();
        if (!item) continue;
        item->Init(it->second, g.GetUserStage(order.sNo));
        stageItems[order.sNo] = item;
        ++rows;
    }
    if (content && rows > 0)
        content->SetSizeDelta(
            {content->sizeDelta().x, itemHeight * static_cast<float>(rows) + space * static_cast<float>(rows - 1)});
}

void Profile::SetUserData() {
    GlobalData& g = gd();
    Lib::User& u = g.usr;
    if (u.uExt.name.empty())
        if (engine::InputField* f = inputField.get()) u.uExt.name = platform::Url::Escape(f->text());
    const std::string shownName = Decoded(u.uExt.name);
    Put(userName, shownName);
    if (engine::InputField* f = inputField.get()) f->SetTextWithoutNotify(shownName);
    // A stored number past the chooser's entries (fewer pictures than before) looks like number 0.
    int p = u.uExt.portrait;
    if (p < 0 || static_cast<std::size_t>(p) >= portraits.size()) p = 0;
    engine::Sprite shown;
    if (p != 0 && portraits[static_cast<std::size_t>(p)]) shown = portraits[static_cast<std::size_t>(p)]->sprite();
    else shown = !g.fbPortrait.name.empty() ? g.userPortrait : g.defaultPortrait;
    if (engine::Image* img = portrait.get()) img->SetSprite(shown);
    g.userPortrait = shown;
    Put(vipLevelText, TextFormat::Format("{0}", u.uExt.vLev));
    Put(levelText, LevelLabel(g.language, u.uInfo.lev));
    const int grade = Lib::UtilNumber::FindCutGrade(static_cast<float>(u.uInfo.nExp), -1);
    Put(expText, TextFormat::Format("{0}/{1}", UtilString::NumberFormat(u.uInfo.exp, grade, true),
                                    UtilString::NumberFormat(u.uInfo.nExp, grade, true)));
    if (u.uInfo.nExp == 0) u.uInfo.nExp = g.GetNextExp(u.uInfo.lev);
    if (engine::Image* i = expGauge.get())
        i->SetFillAmount(Lib::UtilMath::Divide(static_cast<float>(u.uInfo.exp), static_cast<float>(u.uInfo.nExp), 0.f));
    u.reward = static_cast<int>(g.GetLevupReward(u.uInfo.lev));
    Put(bonusAmount, UtilString::MoneyFormat(u.reward, true, g.country));
    Put(money, UtilString::MoneyFormat(u.uInfo.coin, true, g.country));
    Put(chipText, UtilString::MoneyFormat(u.uExt.chip, true, g.country));
    Put(friends, std::to_string(g.friends.size()));
    const int v = u.uExt.vLev;
    Put(vipCurrentText, TextFormat::Format("{0}", v));
    int next = v + 1;
    if (v >= 6) {
        Put(vipNextText, "6");
        if (engine::Image* i = vipGauge.get()) i->SetFillAmount(0);
        Put(vipExpText, "");
        next = v;
    } else {
        Put(vipNextText, TextFormat::Format("{0}", v + 1));
        const auto k = static_cast<std::size_t>(std::max(0, v - 1));
        const int need = k < g.vip.exp.size() ? g.vip.exp[k] : 0;
        if (engine::Image* i = vipGauge.get())
            i->SetFillAmount(Lib::UtilMath::Divide(static_cast<float>(u.uExt.vExp), static_cast<float>(need), 0.f));
        Put(vipExpText, TextFormat::Format("{0}/{1}", u.uExt.vExp, need));
    }
    FillReward(currentLevelBonusText, v);
    FillReward(nextLevelBonusText, next);
    const std::int64_t today = Lib::UtilTime::DayLocal(0);
    Show(dailyCoinButton.get(), u.uExt.vCoinDay < today);
    Show(dailyChipButton.get(), u.uExt.vChipDay < today);
}

void Profile::FillReward(const std::vector<engine::Ref<engine::Text>>& texts, int vipLevel) {
    const GlobalData& g = gd();
    const auto k = static_cast<std::size_t>(std::max(0, vipLevel - 1));
    const Lib::VIPData data = k < g.vip.reward.size() ? g.vip.reward[k] : Lib::VIPData{};
    const int f = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    const std::string values[5] = {UtilString::MoneyFormat(static_cast<std::int64_t>(data.dailyCoin) * f),
                                   UtilString::BigMoneyFormat(data.dailyChip, true),
                                   TextFormat::Format("x {0}", data.dailyWheel), "", ""};
    for (std::size_t i = 0; i < texts.size() && i < 5; ++i) Put(texts[i], values[i]);
}

void Profile::Refresh() {
    SetUserData();
    GlobalData& g = gd();
    for (auto& [sno, row] : stageItems) {
        StageItem* item = row.get();
        if (!item) continue;
        auto it = g.userStageData.find(sno);
        auto info = g.stageInfo.find(sno);
        if (it != g.userStageData.end()) item->Refresh(it->second);
        else if (info != g.stageInfo.end()) item->Init(info->second, nullptr);
    }
}

// --- Pages and the shop button ---

void Profile::OnClick_Profile() {
    if (isPortraitSelectActive) return;
    const bool profile = profileButton && profileButton->isOn();
    Show(profilePage.get(), profile);
    Show(vipPage.get(), !profile);
}

void Profile::OnClick_Buy() {
    if (engine::Animator* a = gameObject()->GetComponent<engine::Animator>()) a->Play("disappear");
    GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    StartCoroutine(BuyCor());
}

engine::Routine Profile::BuyCor() {
    co_await engine::WaitForSeconds{0.5f};
    EventBag::Trigger(EnumEvent::EvPop_BuyCoin);
    co_await engine::WaitForSeconds{0.5f};
    gameObject()->SetActive(false);
}

// --- Portrait chooser ---

void Profile::OpenProfileSelect() {
    gd().PushPopup(&portraitSelect);
    if (engine::InputField* f = inputField.get()) f->SetInteractable(false);
    isPortraitSelectActive = true;
    Show(portraitSelectPopup.get(), true);
    Click();
}

void Profile::SelectProfileImage(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= portraits.size()) return;
    selectedPortrait = i;
    engine::RectTransform* frame = selectFrame.get();
    engine::Image* entry = portraits[static_cast<std::size_t>(i)].get();
    if (!frame || !entry) return;
    frame->gameObject()->SetParent(entry->gameObject(), false);
    frame->SetAnchoredPosition({0, 0});
    frame->SetLocalScale(engine::Vector3::one());
}

void Profile::ChangeProfileImage() {
    GlobalData& g = gd();
    g.usr.uExt.portrait = selectedPortrait;
    Lib::SendAct(g, Lib::kActPortrait);
    const auto k = static_cast<std::size_t>(selectedPortrait);
    if (k < portraits.size() && portraits[k]) g.userPortrait = portraits[k]->sprite();
    if (engine::Image* img = portrait.get()) img->SetSprite(g.userPortrait);
    EventBag::Trigger(EnumEvent::EvTop_PhotoChange);
    CloseProfileSelect();
    Click();
}

void Profile::CloseProfileSelect() {
    GlobalData& g = gd();
    if (g.PeekPopup() == &portraitSelect) g.PopupRemove(true);
    Click();
    Show(portraitSelectPopup.get(), false);
    if (engine::InputField* f = inputField.get()) f->SetInteractable(true);
    isPortraitSelectActive = false;
}

// --- Name ---

void Profile::EditNameEnd() {
    engine::InputField* f = inputField.get();
    if (!f) return;
    GlobalData& g = gd();
    if (f->text().empty()) {
        f->SetTextWithoutNotify(userName ? userName->text() : Decoded(g.usr.uExt.name));
        return;
    }
    g.usr.uExt.name = platform::Url::Escape(f->text());
    engine::Log::Info(TextFormat::Format("name changed to {0}", g.usr.uExt.name));
    Put(userName, f->text());
    Lib::SendAct(g, Lib::kActName);
}

// --- The day's VIP rewards ---

bool Profile::Granted(int act) {
    GlobalData& g = gd();
    Lib::SendAct(g, act);
    const auto* server = dynamic_cast<const Lib::LocalHandler*>(g.networkHandler.get());
    return server && server->msg.act == act && server->msg.result;
}

void Profile::GetDailyCoin() {
    GlobalData& g = gd();
    const int v = g.usr.uExt.vLev;
    const auto k = static_cast<std::size_t>(std::max(0, v - 1));
    const int daily = k < g.vip.reward.size() ? g.vip.reward[k].dailyCoin : 0;
    const int f = Lib::UtilNumber::GetLevelFactor(-1, g.usr.uInfo.lev, g.common.baseLevel);
    const std::int64_t amount = static_cast<std::int64_t>(daily) * f;
    // The server grants first: a refused collection credits nothing and keeps the day open.
    g.ty = 2;
    g.stepA = 0;
    g.stepB = 0;
    if (!Granted(Lib::kActCollect)) {
        g.ty = 0;
        Click();
        return;
    }
    g.evTop_CoinChange = static_cast<float>(amount);
    g.coinAniMoney = amount;
    EventBag::Invoke(EnumEvent::EvTop_CoinAni);
    g.usr.uExt.vCoinDay = Lib::UtilTime::DayLocal(0);
    Show(dailyCoinButton.get(), false);
    Click();
    Refresh();
}

void Profile::GetDailyChip() {
    GlobalData& g = gd();
    const int v = g.usr.uExt.vLev;
    const auto k = static_cast<std::size_t>(std::max(0, v - 1));
    const int daily = k < g.vip.reward.size() ? g.vip.reward[k].dailyChip : 0;
    g.ty = 3;
    g.stepA = 0;
    g.stepB = 0;
    const int before = g.usr.uExt.chip;
    if (!Granted(Lib::kActCollect)) {
        g.ty = 0;
        Click();
        return;
    }
    // The server's answer has set the chips; the device adds them only when the answer did not.
    if (g.usr.uExt.chip == before) g.usr.uExt.chip += daily;
    g.evTop_ChipChange = daily;
    g.usr.uExt.vChipDay = Lib::UtilTime::DayLocal(0);
    Show(dailyChipButton.get(), false);
    Click();
    StartCoroutine(RewardAni(getChips, true));
    Refresh();
}

engine::Routine Profile::RewardAni(engine::Ref<engine::Animator> ani, bool chips) {
    ShowOf(ani, true);
    co_await engine::NextFrame{};
    const float length = ani ? ani->GetCurrentAnimatorStateInfo(0).length : 0.f;
    co_await engine::WaitForSeconds{length};
    ShowOf(ani, false);
    EventBag::Trigger(chips ? EnumEvent::EvTop_ChipChange : EnumEvent::EvTop_CoinChange);
}

// --- Closing ---

void Profile::ClosePopup() {
    if (isPortraitSelectActive) return;
    Click();
    Show(darkBack.get(), false);
    if (engine::Animator* a = gameObject()->GetComponent<engine::Animator>()) a->Play("disappear");
    if (gameObject()->activeInHierarchy()) StartCoroutine(CloseCor());
}

engine::Routine Profile::CloseCor() {
    co_await engine::WaitForSeconds{closewait};
    EventBag::Trigger(EnumEvent::EvLobby_Active);
    GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    gameObject()->SetActive(false);
}

void Profile::DisablePopup() { gameObject()->SetActive(false); }

void RegisterProfile(engine::ComponentRegistry& registry) {
    registry.Register<StageItem>("StageItem", [](engine::ComponentBuilder<StageItem>& b) {
        b.Field("title", &StageItem::title)
            .Field("stageLevel", &StageItem::stageLevel)
            .Field("gauge", &StageItem::gauge)
            .Field("exp", &StageItem::exp)
            .Field("reward", &StageItem::reward)
            .Field("icon", &StageItem::icon)
            .Field("bigwinText", &StageItem::bigwinText)
            .Field("coinText", &StageItem::coinText);
    });
    registry.Register<Profile>("Profile", [](engine::ComponentBuilder<Profile>& b) {
        b.Field("darkBack", &Profile::darkBack)
            .Field("stageContent", &Profile::stageContent)
            .Field("stageItemTemplate", &Profile::stageItemTemplate)
            .Field("profileButton", &Profile::profileButton)
            .Field("vipButton", &Profile::vipButton)
            .Field("profilePage", &Profile::profilePage)
            .Field("vipPage", &Profile::vipPage)
            .Field("userName", &Profile::userName)
            .Field("inputField", &Profile::inputField)
            .Field("vipLevelText", &Profile::vipLevelText)
            .Field("portrait", &Profile::portrait)
            .Field("levelText", &Profile::levelText)
            .Field("expText", &Profile::expText)
            .Field("expGauge", &Profile::expGauge)
            .Field("bonusAmount", &Profile::bonusAmount)
            .Field("money", &Profile::money)
            .Field("chipText", &Profile::chipText)
            .Field("friends", &Profile::friends)
            .Field("vipCurrentText", &Profile::vipCurrentText)
            .Field("vipNextText", &Profile::vipNextText)
            .Field("vipGauge", &Profile::vipGauge)
            .Field("vipExpText", &Profile::vipExpText)
            .Field("currentLevelBonusText", &Profile::currentLevelBonusText)
            .Field("nextLevelBonusText", &Profile::nextLevelBonusText)
            .Field("dailyCoinButton", &Profile::dailyCoinButton)
            .Field("dailyChipButton", &Profile::dailyChipButton)
            .Field("getCoins", &Profile::getCoins)
            .Field("getChips", &Profile::getChips)
            .Field("portraitSelectPopup", &Profile::portraitSelectPopup)
            .Field("defaultPortrait", &Profile::defaultPortrait)
            .Field("portraitEntryTemplate", &Profile::portraitEntryTemplate)
            .Field("portraitEntryParent", &Profile::portraitEntryParent)
            .Field("selectFrame", &Profile::selectFrame)
            .Field("portraitCloseButton", &Profile::portraitCloseButton)
            .Field("space", &Profile::space);
        b.Method("ClosePopup", &Profile::ClosePopup)
            .Method("OnClick_Profile", &Profile::OnClick_Profile)
            .Method("OnClick_Buy", &Profile::OnClick_Buy)
            .Method("OpenProfileSelect", &Profile::OpenProfileSelect)
            .Method("SelectProfileImage", &Profile::SelectProfileImage)
            .Method("ChangeProfileImage", &Profile::ChangeProfileImage)
            .Method("CloseProfileSelect", &Profile::CloseProfileSelect)
            .Method("EditNameEnd", &Profile::EditNameEnd)
            .Method("GetDailyCoin", &Profile::GetDailyCoin)
            .Method("GetDailyChip", &Profile::GetDailyChip);
    });
}

} // namespace Tarvo::Top
