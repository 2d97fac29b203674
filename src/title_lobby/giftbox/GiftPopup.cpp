#include "title_lobby/giftbox/GiftPopup.h"

#include <algorithm>

#include "core/base/UtilEnum.h"
#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Url.h"
#include "server_link/web/WWWHandler.h"
#include "title_lobby/giftbox/GiftItem.h"
#include "title_lobby/rewardact/RewardAct.h"

namespace Tarvo::LobbyScene {

namespace {

constexpr int kMaxFailures = 3;
// The game web server's own gift collect.
constexpr int kActGiftReceiveWeb = 21110;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

} // namespace

std::string GiftPopup::RequestJson(const Lib::GlobalData& gd, bool indented) {
    nlohmann::ordered_json j;
    j["uid"] = gd.usr.uInfo.uid;
    j["uniq"] = gd.uniq;
    j["gid"] = gd.usr.uLoc.gid;
    return indented ? j.dump(2) : j.dump();
}

std::vector<Lib::Gift> GiftPopup::NewGifts(const nlohmann::ordered_json& reply, std::int64_t knownGid,
                                           std::int64_t& highest) {
    std::vector<Lib::Gift> out;
    highest = knownGid;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return out;
    const auto list = data->find("gift");
    if (list == data->end() || !list->is_array()) return out;
    for (const auto& g : *list) {
        if (!g.is_object() || !g.contains("gid") || !g["gid"].is_number_integer()) continue;
        Lib::Gift gift;
        gift.gid = g["gid"].get<std::int64_t>();
        if (const auto js = g.find("json"); js != g.end() && js->is_object()) {
            if (const auto f = js->find("fbId"); f != js->end() && f->is_string())
                gift.json.fbId = f->get<std::string>();
            if (const auto t = js->find("type"); t != js->end() && t->is_number_integer())
                gift.json.type = t->get<int>();
            if (const auto a = js->find("amount"); a != js->end() && a->is_number_integer())
                gift.json.amount = a->get<int>();
        }
        highest = std::max(highest, gift.gid);
        if (gift.gid > knownGid) out.push_back(gift);
    }
    return out;
}

Lib::GlobalData& GiftPopup::gd() {
    if (!gData_) gData_ = Lib::GlobalData::Instance();
    return *gData_.get();
}

void GiftPopup::Awake() {
    gData_ = Lib::GlobalData::Instance();
    using Lib::EnumEvent;
    Lib::EventBag::AddListening(EnumEvent::EvNet_GiftList, this, &GiftPopup::EvNet_GiftList);
    Lib::EventBag::AddListening(EnumEvent::EvNet_GiftCnt, this, &GiftPopup::EvNet_GiftCnt);
    Lib::EventBag::AddListening(EnumEvent::EvPop_Gift, this, &GiftPopup::EvPop_Gift);
    Lib::EventBag::AddListening(EnumEvent::EvPop_GiftCollect, this, &GiftPopup::EvPop_GiftCollect);
    Lib::EventBag::AddListening(EnumEvent::EvPop_GiftCollectAll, this, &GiftPopup::EvPop_GiftCollectAll);
    Lib::EventBag::AddListening(EnumEvent::EvNet_GiftReceive, this, &GiftPopup::EvNet_GiftReceive);
    if (!darkBack) darkBack = gd().darkBack;
}

void GiftPopup::Start() {
    if (started_) return;
    started_ = true;
    oldposition = transform()->localPosition();
}

void GiftPopup::OnDestroy() {
    Lib::GlobalData* g = gData_.get();
    if (g && g->PeekPopup() == this) g->PopupRemove(false);
}

void GiftPopup::EvNet_GiftList() { Post(false); }
void GiftPopup::EvNet_GiftCnt() { Post(true); }

void GiftPopup::Post(bool indented) {
    Lib::GlobalData& g = gd();
    if (failCount > kMaxFailures) {
        Show(g.waitImage.get(), false);
        Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_ErrorStop);
        return;
    }
    auto* web = dynamic_cast<Lib::WWWHandler*>(g.webHandler.get());
    if (!web) return;
    if (g.enumSceneState == Lib::EnumSceneState::Es_LobbyScene ||
        g.enumSceneState == Lib::EnumSceneState::Es_StageScene)
        Show(g.waitImage.get(), true);
    engine::Ref<GiftPopup> self(this);
    web->GetWWWString(
        Lib::WWWHandler::Url(Lib::GlobalData::giftlistUrl), {{"json", RequestJson(g, indented)}},
        [self](const nlohmann::ordered_json& reply) {
            if (GiftPopup* p = self.get()) p->GetListCallback(reply);
        },
        [self] {
            if (GiftPopup* p = self.get()) p->GetListCallback(nlohmann::ordered_json::object());
        });
}

void GiftPopup::GetListCallback(const nlohmann::ordered_json& reply) {
    Lib::GlobalData& g = gd();
    Show(g.waitImage.get(), false);
    std::int64_t highest = 0;
    const std::vector<Lib::Gift> fresh = NewGifts(reply, g.usr.uLoc.gid, highest);
    if (highest > g.usr.uLoc.gid) g.usr.uLoc.gid = highest;
    if (!fresh.empty()) {
        // Filed with the in-app server, whose copy of the box is the one a collect pays from; its reply
        // adds them to the player's list under the server's numbers.
        for (const Lib::Gift& gift : fresh) g.genGift.push_back(gift.json);
        if (!RewardAct::Send(Lib::kActGiftFile)) {
            // No server to file them with: they are kept in the player's list as they came.
            g.genGift.clear();
            for (const Lib::Gift& gift : fresh) g.usr.uLoc.gift.push_back(gift);
        }
    }
    g.giftCount = static_cast<int>(g.usr.uLoc.gift.size());
    Lib::EventBag::Trigger(Lib::EnumEvent::EvBottom_GiftCount);
    gameObject()->SetActive(false);
}

void GiftPopup::GetGiftListCallback(const std::string& body) { OldReply(body, false); }
void GiftPopup::InitCallBack_old(const std::string& body) { OldReply(body, true); }

void GiftPopup::OldReply(const std::string& body, bool replace) {
    const Lib::WWWHandler::Reply reply = Lib::WWWHandler::CheckReply(body);
    if (!reply.ok() || !reply.result()) {
        ++failCount;
        if (failCount <= kMaxFailures) Post(false);
        return;
    }
    failCount = 0;
    if (replace) gd().usr.uLoc.gift.clear();
    GetListCallback(reply.json);
}

std::string GiftPopup::ReceiveJson(const Lib::GlobalData& gd, const std::vector<std::int64_t>& ids) {
    nlohmann::ordered_json j;
    j["uid"] = gd.usr.uInfo.uid;
    j["act"] = kActGiftReceiveWeb;
    j["data"] = {{"idx", ids}};
    return j.dump();
}

engine::Routine GiftPopup::SendReceiveGift(std::vector<std::int64_t> ids) {
    const std::string url = Lib::WWWHandler::Url(Lib::GlobalData::giftreceiveUrl) +
                            "?json=" + platform::Url::Escape(ReceiveJson(gd(), ids));
    engine::Ref<GiftPopup> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().Get(url, {});
    if (!self) co_return;
    const Lib::WWWHandler::Reply reply = Lib::WWWHandler::CheckReply(done->text());
    if (done->isTransportError() || !reply.ok() || !reply.result()) {
        ++failCount;
        if (failCount <= kMaxFailures) StartCoroutine(SendReceiveGift(std::move(ids)));
        co_return;
    }
    failCount = 0;
    auto& box = gd().usr.uLoc.gift;
    for (const std::int64_t gid : ids)
        box.erase(std::remove_if(box.begin(), box.end(), [gid](const Lib::Gift& x) { return x.gid == gid; }),
                  box.end());
    gd().giftCount = static_cast<int>(box.size());
    Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_GiftCount);
}

void GiftPopup::EvPop_Gift() {
    Lib::GlobalData& g = gd();
    if (Lib::UtilEnum::HasState(g.topState, Lib::EnumTopState::Es_Popup)) return;
    Start();
    failCount = 0;
    closing_ = false;
    g.topState = g.topState | Lib::EnumTopState::Es_Popup;
    for (auto& [gid, item] : items)
        if (GiftItem* it = item.get()) engine::Engine::Get().Destroy(it->gameObject());
    items.clear();
    g.PushPopup(this);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvPop_Close);
    const std::vector<Lib::Gift>& box = g.usr.uLoc.gift;
    if (!box.empty()) {
        if (static_cast<int>(box.size()) != g.giftCount) {
            g.giftCount = static_cast<int>(box.size());
            Lib::EventBag::Trigger(Lib::EnumEvent::EvBottom_GiftCount);
        }
        Show(noGiftMessage.get(), false);
        Show(giftPage.get(), true);
        if (engine::Button* b = collectAllButton.get()) b->SetInteractable(true);
        engine::GameObject* parent = grid ? grid->gameObject() : gameObject();
        for (const Lib::Gift& gift : box) {
            engine::GameObject* made = nullptr;
            if (engine::GameObject* tpl = giftPrefab.get()) {
                auto copy = engine::SceneLoader::Instantiate(tpl, parent);
                if (copy) made = copy.value();
            }
            if (!made) made = engine::GameObject::Create("GiftItem", parent);
            made->SetActive(true);
            made->transform()->SetLocalScale({1, 1, 1});
            made->transform()->SetLocalPosition({0, 0, 0});
            GiftItem* item = made->GetComponent<GiftItem>();
            if (!item) item = made->AddComponent<GiftItem>();
            item->Init(gift);
            items[gift.gid] = item;
        }
        if (engine::GridLayoutGroup* gr = grid.get()) {
            if (auto* rect = gr->gameObject()->GetComponent<engine::RectTransform>()) {
                const float n = static_cast<float>(box.size());
                rect->SetSizeDelta({rect->sizeDelta().x, gr->cellSize.y * n + gr->spacing.y * (n - 1)});
            }
        }
    } else {
        Show(giftPage.get(), false);
        if (engine::Button* b = collectAllButton.get()) b->SetInteractable(false);
        Show(noGiftMessage.get(), true);
    }
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_InActive);
    Show(darkBack.get(), true);
    transform()->SetLocalPosition({0, 0, 0});
    gameObject()->SetActive(true);
    if (engine::Animator* a = popupAni.get()) a->Play("appear");
}

void GiftPopup::EvPop_GiftCollect() {
    gd().giftIndex = {gd().selectedGiftId};
    StartCoroutine(CollectNextFrame());
}

void GiftPopup::ReceiveAll() {
    std::vector<std::int64_t> ids;
    for (const auto& [gid, item] : items) ids.push_back(gid);
    if (ids.empty()) return;
    gd().giftIndex = ids;
    StartCoroutine(CollectNextFrame());
}

engine::Routine GiftPopup::CollectNextFrame() {
    co_await engine::NextFrame{};
    SendCollect();
}

void GiftPopup::SendCollect() {
    // A refused collect (a gift the server does not hold, or one already paid) leaves the list as it is.
    if (!RewardAct::Send(Lib::kActGiftCollect)) RewardAct::ShowRefusal();
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
}

void GiftPopup::EvNet_GiftReceive() {
    Lib::GlobalData& g = gd();
    for (const std::int64_t gid : g.giftIndex) {
        const auto it = items.find(gid);
        if (it == items.end()) continue;
        if (GiftItem* item = it->second.get()) {
            item->transform()->SetParent(nullptr);
            engine::Engine::Get().Destroy(item->gameObject());
        }
        items.erase(it);
        auto& box = g.usr.uLoc.gift;
        box.erase(std::remove_if(box.begin(), box.end(), [gid](const Lib::Gift& x) { return x.gid == gid; }),
                  box.end());
        if (items.empty()) {
            Show(noGiftMessage.get(), true);
            if (engine::Button* b = collectAllButton.get()) b->SetInteractable(false);
        }
        g.giftCount = std::max(0, g.giftCount - 1);
    }
    Lib::EventBag::Invoke(Lib::EnumEvent::EvBottom_GiftCount);
}

void GiftPopup::EvPop_GiftCollectAll() {
    Lib::GlobalData& g = gd();
    for (auto& [gid, item] : items)
        if (GiftItem* it = item.get()) engine::Engine::Get().Destroy(it->gameObject());
    items.clear();
    g.usr.uLoc.gift.clear();
    g.giftCount = 0;
    Show(giftPage.get(), false);
    Show(noGiftMessage.get(), true);
}

void GiftPopup::ClosePopup() {
    if (closing_) return;
    closing_ = true;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Button);
    Show(darkBack.get(), false);
    if (engine::Animator* a = popupAni.get()) a->Play("disappear");
    StartCoroutine(Closing());
}

engine::Routine GiftPopup::Closing() {
    co_await engine::WaitForSeconds(1.0f);
    transform()->SetLocalPosition(oldposition);
    Lib::EventBag::Trigger(Lib::EnumEvent::EvLobby_Active);
    Lib::GlobalData& g = gd();
    if (g.PeekPopup() == this) g.PopupRemove(true);
    closing_ = false;
}

void RegisterGiftPopup(engine::ComponentRegistry& registry) {
    registry.Register<GiftPopup>("GiftPopup", [](engine::ComponentBuilder<GiftPopup>& b) {
        b.Field("darkBack", &GiftPopup::darkBack)
            .Field("noGiftMessage", &GiftPopup::noGiftMessage)
            .Field("giftPage", &GiftPopup::giftPage)
            .Field("collectAllButton", &GiftPopup::collectAllButton)
            .Field("grid", &GiftPopup::grid)
            .Field("giftPrefab", &GiftPopup::giftPrefab)
            .Field("popupAni", &GiftPopup::popupAni);
        b.Method("ReceiveAll", &GiftPopup::ReceiveAll).Method("ClosePopup", &GiftPopup::ClosePopup);
    });
}

} // namespace Tarvo::LobbyScene
