// The Facebook login, the graph replies and the friend list. The token record and its restore live in
// FacebookToken.cpp.

#include "server_link/signin/Facebook.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/json/JsonText.h"
#include "core/records/social/FriendData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/SendAct.h"
#include "core/text/TextFormat.h"
#include "core/text/TextModule.h"
#include "core/util/UtilPrefs.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "server_link/signin/LoginPrefs.h"
#include "server_link/signin/SignInWeb.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

platform::FacebookService& Service() { return platform::FacebookService::Current(); }

// A graph reply as JSON: its raw text read afresh; a reply that is not an object reads as null.
Json ReplyJson(const platform::FacebookResult& result) {
    Json j = JsonText::ParseOrDiscarded(result.rawResult);
    return j.is_object() ? j : Json();
}

std::string Text(const Json& o, const char* key) {
    if (!o.is_object()) return {};
    auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<long long>());
    return {};
}

// "picture" -> "data" of a graph node; null when the node has none.
const Json* PictureData(const Json& node) {
    if (!node.is_object()) return nullptr;
    auto pic = node.find("picture");
    if (pic == node.end() || !pic->is_object()) return nullptr;
    auto data = pic->find("data");
    if (data == pic->end() || !data->is_object()) return nullptr;
    return &*data;
}

bool IsSilhouette(const Json& data) {
    auto it = data.find("is_silhouette");
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

void DownloadSignInPortrait(const std::string& url, std::optional<std::string> friendId) {
    GlobalData* gd = GlobalData::Instance();
    auto* web = gd ? dynamic_cast<WWWHandler*>(gd->webHandler.get()) : nullptr;
    if (!web) {
        engine::Log::Warning("sign-in: no web handler to download a portrait");
        return;
    }
    web->DownloadPortrait(url, std::move(friendId));
}

void BindFacebookTokenSink() {
    GlobalData* gd = GlobalData::Instance();
    auto* web = gd ? dynamic_cast<WWWHandler*>(gd->webHandler.get()) : nullptr;
    if (web && !web->tokenSink) web->tokenSink = &Facebook::SetTokenInfo;
}

bool Facebook::IsInit() {
    if (!Service().IsInitialized()) return false;
    Service().ActivateApp();
    return true;
}

bool Facebook::IsLoggedIn() { return Service().IsLoggedIn(); }

void Facebook::Init(std::function<void()> callback) {
    if (Service().IsInitialized()) return;
    if (!callback) callback = &Facebook::InitCallback;
    Service().Init(std::move(callback), &Facebook::OnHideUnity);
}

void Facebook::OnHideUnity(bool isGameShown) {
    if (engine::Engine::Current()) engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

void Facebook::InitCallback() {
    if (!Service().IsInitialized()) return;
    Service().ActivateApp();
    if (Service().IsLoggedIn()) AuthCallback(nullptr);
    else LogIn();
}

void Facebook::LogIn(ResultCallback callback) {
    if (Service().IsLoggedIn()) {
        AuthCallback(nullptr);
        if (callback) callback(nullptr);
        return;
    }
    Service().LogInWithReadPermissions({"public_profile", "email"},
                                       [callback = std::move(callback)](const platform::FacebookResult& r) {
                                           AuthCallback(&r);
                                           if (callback) callback(&r);
                                       });
}

void Facebook::AuthCallback(const platform::FacebookResult* result) {
    GlobalData* gd = GlobalData::Instance();
    if (result) {
        if (result->cancelled) {
            EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
            return;
        }
        if (!result->error.empty()) {
            if (gd) gd->commonPopupString = TextModule::KeyString::loginfail;
            EventBag::Trigger(EnumEvent::EvPop_ErrorStop);
            EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
            return;
        }
    }
    const auto token = Service().CurrentAccessToken();
    if (!Service().IsLoggedIn() || !token) {
        EventBag::Trigger(EnumEvent::EvNet_LoginFailed);
        return;
    }
    SaveTokenRecord(*token);
    if (gd) {
        gd->facebookID = token->userId;
        gd->facebookKey = token->tokenString;
    }
    Api(kProfileQuery, &Facebook::LoginCallBack);
}

void Facebook::LoginCallBack(const platform::FacebookResult* result) {
    if (!result || !result->error.empty()) {
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuit);
        return;
    }
    const Json reply = ReplyJson(*result);
    const std::string id = Text(reply, "id");
    if (id.empty()) {
        // Nobody to sign in as: the same end as a failed reply.
        engine::Log::Warning("facebook: the profile reply names no player");
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuit);
        return;
    }
    GlobalData* gd = GlobalData::Instance();
    if (!gd) return;
    gd->facebookID = id;
    gd->uuid = id;
    const std::string name = Text(reply, "name");
    gd->facebookName = name;
    gd->usr.uExt.name = name;
    gd->loginplatform = 0;
    LoginPrefs::RemoveLoginChange();

    if (const Json* data = PictureData(reply)) {
        if (IsSilhouette(*data)) gd->userPortrait = gd->defaultPortrait;
        else if (const std::string url = Text(*data, "url"); !url.empty()) DownloadSignInPortrait(url);
    }
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
    // The listener may have gone with the scene; the store is the run's.
    if (GlobalData* after = GlobalData::Instance())
        Lib::SendAct(after, kActPortrait, {.raise = Lib::ActRaise::NextFrame});
}

void Facebook::PortlaitCallback(const platform::FacebookResult* result) {
    if (!result || !result->error.empty()) return;
    const Json reply = ReplyJson(*result);
    const Json* data = PictureData(reply);
    if (!data) return;
    if (!IsSilhouette(*data)) {
        if (const std::string url = Text(*data, "url"); !url.empty()) DownloadSignInPortrait(url);
        return;
    }
    if (GlobalData* gd = GlobalData::Instance()) gd->userPortrait = gd->defaultPortrait;
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

void Facebook::GetFriendList() {
    if (!Service().IsLoggedIn()) return;
    Api(kFriendQuery, &Facebook::FriendCallback);
}

void Facebook::FriendCallback(const platform::FacebookResult* result) {
    GlobalData* gd = GlobalData::Instance();
    if (!gd) return;
    if (!result || !result->error.empty()) {
        if (engine::GameObject* wait = gd->waitImage.get()) wait->SetActive(false);
        return;
    }
    const Json reply = ReplyJson(*result);
    gd->friends.clear();
    // The pictures are fetched once the list stands: a friend listed twice gets the later entry's picture
    // only, never an earlier one arriving last.
    std::vector<std::pair<std::string, std::string>> pictures; // id, url
    const Json& friends = reply.is_object() ? reply.value("friends", Json()) : reply;
    if (const Json* list = friends.is_object() && friends.contains("data") ? &friends["data"] : nullptr;
        list && list->is_array()) {
        for (const Json& item : *list) {
            const std::string id = Text(item, "id");
            if (id.empty()) continue;
            FriendData friendData;
            friendData.name = Text(item, "name");
            friendData.id = id;
            std::string url;
            if (const Json* data = PictureData(item)) {
                if (IsSilhouette(*data)) friendData.portrait = gd->defaultPortrait;
                else url = Text(*data, "url");
            }
            gd->friends[id] = std::move(friendData);
            std::erase_if(pictures, [&](const auto& p) { return p.first == id; });
            if (!url.empty()) pictures.emplace_back(id, std::move(url));
        }
    }
    for (auto& [id, url] : pictures) DownloadSignInPortrait(url, id);
    Lib::SendAct(*gd, kActName, {.raise = Lib::ActRaise::NextFrame});
}

void Facebook::GetPicture(const std::string& fbid, ResultCallback callback) {
    Service().Api(UserPictureQuery(fbid), [callback = std::move(callback)](const platform::FacebookResult& r) {
        if (callback) callback(&r);
    });
}

std::string Facebook::UserPictureQuery(const std::string& fbid) {
    // An id is one path segment: anything but a letter, a digit, '-' or '_' is escaped, so no id reaches
    // another node ("..", "/") or adds to the query.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string segment;
    for (char ch : fbid) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                           c == '_';
        if (plain) {
            segment.push_back(static_cast<char>(c));
        } else {
            segment.push_back('%');
            segment.push_back(kHex[c >> 4]);
            segment.push_back(kHex[c & 15]);
        }
    }
    return TextFormat::Format(kUserPictureQuery, segment);
}

void Facebook::InviteCallback(const platform::FacebookResult* result) {
    if (!result || !result->error.empty()) return;
    // Walks the reply and keeps nothing: no invitation is followed up.
    for (auto it = result->dictionary.begin(); it != result->dictionary.end(); ++it) (void)it;
}

void Facebook::Api(const std::string& query, void (*handler)(const platform::FacebookResult*)) {
    Service().Api(query, [handler](const platform::FacebookResult& r) { handler(&r); });
}

} // namespace Tarvo::Lib
