// The machine-room posts (socialin.php, social.php, socialout.php), the push setting upload (push.php) and
// the portrait downloads of the sign-in services.

#include "core/events/EventBag.h"
#include "core/json/RecordJson.h"
#include "core/records/social/FriendData.h"
#include "core/records/stage/StageListData.h"
#include "core/records/user/User.h"
#include "core/store/GlobalData.h"
#include "core/store/KeepOnDevice.h"
#include "engine/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Picture.h"
#include "server_link/web/WWWHandler.h"

namespace Tarvo::Lib {

namespace {

using Json = nlohmann::ordered_json;

const char* RoomUrl(int page) {
    return page == 0 ? GlobalData::socialIn : page == 1 ? GlobalData::social : GlobalData::socialOut;
}

} // namespace

std::string WWWHandler::RoomEntryJson(const GlobalData& gd) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["uname"] = gd.usr.uExt.name;
    j["avatar"] = gd.usr.uExt.portrait;
    j["uniq"] = gd.uniq;
    j["sno"] = gd.selectSNo;
    j["capacity"] = gd.selectedStage ? gd.selectedStage->capacity : 0;
    return RecordText(j);
}

void WWWHandler::EvSl_Start() {
    const GlobalData* gd = Gd();
    if (!gd || !isActiveAndEnabled()) return;
    StartCoroutine(RoomCor(RoomPage::In, RoomEntryJson(*gd)));
}

void WWWHandler::SocialOut(const std::string& json) {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(RoomCor(RoomPage::Out, json));
}

engine::Routine WWWHandler::SocialUpdateCor(std::string json) { return RoomCor(RoomPage::Update, std::move(json)); }

engine::Routine WWWHandler::RoomCor(RoomPage page, std::string json) {
    engine::Ref<WWWHandler> self(this);
    const std::string url = Url(RoomUrl(static_cast<int>(page)));
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(url, {{"json", json}}, Options());
    // The room update's first attempt runs on the room's component; the handler may have gone meanwhile.
    if (!self) co_return;
    int& failcount = FailCount(RoomRoute(page));
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const Verdict v = Judge(*done);
    if (v.ended) co_return;
    switch (v.fail) {
    case Fail::None:
        failcount = 0;
        if (page == RoomPage::Out) co_return;
        gd->socialString = v.reply.DataText();
        EventBag::Invoke(page == RoomPage::In ? EnumEvent::EvSl_UserIn : EnumEvent::EvSl_UserUpdate);
        co_return;
    case Fail::T:
        if (RetryAllowed(Rule::CountFirst, failcount)) break;
        failcount = 0;
        co_return;
    case Fail::M:
        if (RetryAllowed(Rule::CountFirst, failcount)) break;
        failcount = 0;
        if (page == RoomPage::Update) co_return;
        EventBag::Trigger(EnumEvent::EvPop_ErrorLobby);
        gd->nextSceneState = EnumSceneState::Es_LobbyScene;
        co_return;
    case Fail::R:
        if (RetryAllowed(Rule::TestFirst, failcount)) break;
        failcount = 0;
        if (page != RoomPage::Update) co_return;
        EventBag::Invoke(EnumEvent::EvSl_UserUpdateStop);
        EventBag::Trigger(EnumEvent::EvPop_ErrorQuit);
        co_return;
    }
    // Retries run on the handler, whichever component ran the first attempt.
    self->StartCoroutine(RoomCor(page, std::move(json)));
}

// --- Push setting ---

std::string WWWHandler::PushJson(const GlobalData& gd) {
    Json j = Json::object();
    j["uid"] = gd.usr.uInfo.uid;
    j["regid"] = gd.uuid;
    j["push"] = gd.usr.uLoc.noti ? 1 : 0; // a number, never a boolean
    j["uniq"] = gd.uniq;
    return RecordText(j);
}

void WWWHandler::PushUpdate() {
    const GlobalData* gd = Gd();
    if (!gd) return;
    StartCoroutine(PushUpdateCor(PushJson(*gd)));
}

engine::Routine WWWHandler::PushUpdateCor(std::string json) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().PostForm(Url(GlobalData::pushUrl),
                                                                                     {{"json", json}}, Options());
    if (!self) co_return;
    int& failcount = FailCount(Route::Push);
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const Verdict v = Judge(*done);
    if (v.ended) co_return;
    if (v.fail == Fail::None) {
        failcount = 0;
        Lib::KeepOnDevice(gd);
        co_return;
    }
    if (RetryAllowed(v.fail == Fail::R ? Rule::TestFirst : Rule::CountFirst, failcount)) {
        StartCoroutine(PushUpdateCor(std::move(json)));
        co_return;
    }
    failcount = 0;
}

// --- Portraits ---

void WWWHandler::DownloadPortrait(std::string uri, std::optional<std::string> friendId) {
    StartCoroutine(DownloadPortraitCor(std::move(uri), std::move(friendId)));
}

engine::Routine WWWHandler::DownloadPortraitCor(std::string uri, std::optional<std::string> friendId) {
    engine::Ref<WWWHandler> self(this);
    platform::HttpRequestPtr done = co_await platform::HttpClient::Shared().Get(uri, Options());
    if (!self) co_return;
    GlobalData* gd = Gd();
    if (!gd) co_return;
    const std::string name = friendId ? "portrait:" + *friendId : std::string("portrait:me");
    std::optional<platform::Picture> picture;
    if (done->error().empty() && done->responseCode() == 200) {
        platform::PictureLimits limits;
        limits.maxBytes = kPortraitMaxBytes;
        limits.maxWidth = kPortraitMaxSide;
        limits.maxHeight = kPortraitMaxSide;
        auto decoded = platform::DecodePicture(done->text(), name, limits);
        if (decoded) picture = std::move(*decoded);
        else engine::Log::Warning("portrait not taken: " + decoded.error());
    }
    if (friendId) {
        FriendData* f = gd->friends.Find(*friendId);
        if (!f) co_return; // the friend list changed meanwhile
        f->portrait = picture ? picture->sprite : gd->defaultPortrait;
        if (picture) portraitTextures_[name] = picture->texture;
        co_return;
    }
    if (!picture) {
        gd->fbPortrait = gd->defaultPortrait;
        co_return;
    }
    portraitTextures_[name] = picture->texture;
    gd->fbPortrait = picture->sprite;
    if (gd->usr.uExt.portrait == 0) gd->userPortrait = picture->sprite;
    EventBag::Invoke(EnumEvent::EvNet_LoginComplete);
}

} // namespace Tarvo::Lib
