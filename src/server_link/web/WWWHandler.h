#pragma once
// The game's client of the game web server, a component on the global store's object for the whole run.
// Every exchange is a form post (two dormant calls are GETs) to one page of the server; a reply is taken
// only in the game's form: the JSON text, the separator "@KQ@" and the lowercase MD5 of that text. Each
// request is a routine of its own on the handler; a retry starts a fresh routine with the same request.
// Each request routine keeps its own failure counter (a streak of one endpoint never shortens another's
// retries) under the one retry limit GlobalData::networkRetry.
//
// The handler's sources are split by concern: the reply check and retry rules (WWWHandler.cpp), the
// record uploads, the stage info fetch, the notices and jackpots, the room posts with push and portraits,
// and the calls no path starts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/store/IWebHandler.h"
#include "engine/base/Clock.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "platform/net/HttpRequest.h"

namespace platform {
struct PictureTexture;
}

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class GlobalData;
class UserStageData;

class WWWHandler : public engine::Component, public IWebHandler {
public:
    static constexpr const char* kTypeName = "WWWHandler";
    // The generic request's own time-out, and its bound on attempts (a server that keeps failing must not
    // be asked again and again without end).
    static constexpr int kGetWWWStringTimeoutMs = 1000;
    static constexpr int kGetWWWStringMaxAttempts = 5;
    // The upload streak that is reported: exactly this many drops in a row.
    static constexpr int kUploadStreakReport = 5;

    // Takes one parsed JSON value (GetWWWString: the whole reply object).
    using ParseCallback = std::function<void(const nlohmann::ordered_json&)>;
    // The Facebook service's token setter, filled by the sign-in when it comes up.
    using TokenSink = std::function<void(const std::string& tokenstring, const engine::DateTime& expiretime)>;

    // A reply body checked against its digest.
    enum class ReplyCheck { Ok, NoSeparator, BadDigest, BadJson };
    struct Reply {
        ReplyCheck check = ReplyCheck::NoSeparator;
        std::string text;            // piece 0, the JSON text as received
        nlohmann::ordered_json json; // the parsed JSON text when Ok
        [[nodiscard]] bool ok() const { return check == ReplyCheck::Ok; }
        [[nodiscard]] bool result() const;
        // The reply's `data` as JSON text: a text value as it stands, anything else written out.
        [[nodiscard]] std::string DataText() const;
        [[nodiscard]] std::optional<int> Act() const;
        // `srv` of a refusal; "a" when absent.
        [[nodiscard]] std::string Srv() const;
    };
    // Splits at every separator (piece 0 the JSON, piece 1 the digest, the rest ignored) and compares the
    // digest character for character.
    [[nodiscard]] static Reply CheckReply(const std::string& body);
    // A plain JSON reply (no digest): Ok or BadJson.
    [[nodiscard]] static Reply PlainReply(const std::string& body);

    // "{0}{1}/release/<page>" of the base address and the player's package code.
    [[nodiscard]] static std::string Url(const char* format);

    // --- State ---
    engine::Ref<GlobalData> gData; // taken when the handler wakes
    // The request routines by their failure counters; a retry continues its routine's counter.
    enum class Route {
        Stage,
        Usr,
        UsrStage,
        UsrAll,
        Noti,
        Jackpot,
        JPCoin,
        SocialIn,
        SocialUpdate,
        SocialOut,
        Push,
        WWWString,
        FbLogin,
        Mission,
        Count
    };
    using FailCounts = std::array<int, static_cast<std::size_t>(Route::Count)>;
    FailCounts failcounts{}; // failures in a row, by routine
    [[nodiscard]] int& FailCount(Route r) { return failcounts[static_cast<std::size_t>(r)]; }
    int wwwcnt = 0;                    // uploads in a row dropped after transport errors
    engine::RoutineHandle periodicCor; // the periodic notice poll
    engine::RoutineHandle notiCor;     // the popup notice display
    engine::WaitForSeconds waitsixsec{6};
    std::vector<std::int64_t> delList; // notice stamps to delete, sent with the next poll
    TokenSink tokenSink;

    // --- Reply handling shared by the endpoints ---
    // False when the refusal was handled as the end of the login (act 50).
    bool CheckErrCode(int code, const std::string& srv);

    // Called when the generic request gives up.
    using GiveUpCallback = std::function<void()>;
    // Posts the form and hands the checked reply object to the callback (the lobby's gift popup). A
    // request that gives up calls `giveUp` and leaves the game running: what it fetches is not needed to play.
    void GetWWWString(std::string url, platform::HttpFields wwwForm, ParseCallback callback,
                      GiveUpCallback giveUp = {});

    // --- Record uploads ---
    void EvNet_Usr();
    void EvNet_UsrAll();
    void EvNet_UsrStage();
    // The form of one attempt, fields in the order sent.
    [[nodiscard]] static platform::HttpFields UsrForm(const GlobalData& gd, const std::string& json);
    [[nodiscard]] static platform::HttpFields UsrAllForm(const GlobalData& gd, const std::string& json,
                                                         const std::string& json1, const std::string& json2);
    [[nodiscard]] static platform::HttpFields UsrStageForm(const GlobalData& gd, const std::string& json,
                                                           const std::string& json2);
    // What a dropped-upload report says of the form: its size and digest, never the records.
    [[nodiscard]] static std::string FormSummary(const platform::HttpFields& form);

    // --- Stage info ---
    void LoadStage();
    [[nodiscard]] static std::string StageInfoJson(const GlobalData& gd);
    // Takes the server's stage parts that are strictly newer; the record of the selected stage.
    static void MergeStageRecords(GlobalData& gd, const nlohmann::ordered_json& data);

    // --- Notices and jackpots ---
    void PeriodicCall();
    void PeriodicStop();
    void SendNoti();
    void SendUltraNoti(UltraNoti& ultra) override;
    [[nodiscard]] static std::string NotiJson(const GlobalData& gd, const std::vector<std::int64_t>& del);
    [[nodiscard]] static std::string UltraNotiJson(const GlobalData& gd, const UltraNoti& ultra);
    // Applies a notification document: jp, jpTime, ultraWin, stageLock, gameLock, noti, in that order.
    static void SetNoti(const nlohmann::ordered_json& datatoken);
    void SendJackpotCoin();
    void JPCoin();
    // The popup notice display: fetches a document by GET (plain JSON), then shows what is due.
    engine::Routine NotiCallCor(std::string url);
    engine::Routine NotiCor();

    // --- Room posts, push setting, portraits ---
    void SocialOut(const std::string& json) override;
    engine::Routine SocialUpdateCor(std::string json) override;
    void EvSl_Start();
    [[nodiscard]] static std::string RoomEntryJson(const GlobalData& gd);
    void PushUpdate();
    [[nodiscard]] static std::string PushJson(const GlobalData& gd);
    // The player's own picture without a friend id, else the picture of that friend in GlobalData::friends.
    void DownloadPortrait(std::string uri, std::optional<std::string> friendId = std::nullopt);
    // The limits a downloaded portrait must keep.
    static constexpr std::size_t kPortraitMaxBytes = 2u << 20;
    static constexpr int kPortraitMaxSide = 1024;

    // --- Calls no path starts ---
    void FBLogin();
    void EvNet_MissionReset();
    void GetGiftList();
    void GiftReceive() {}
    void EvNet_Mission() {}
    void GetWWWString(platform::HttpFields request, ParseCallback callback) { (void)request, (void)callback; }
    [[nodiscard]] static std::string FbLoginJson(const GlobalData& gd);
    [[nodiscard]] static std::string MissionJson(const GlobalData& gd);
    [[nodiscard]] static std::string GiftListJson(const GlobalData& gd);

protected:
    void Awake() override;

private:
    // The failure kinds of a reply: T transport, M digest (or a body that is not the game's form), R a
    // refusal whose act is not 50.
    enum class Fail { None, T, M, R };
    enum class Rule { CountFirst, TestFirst };
    // True: retry. Counts the failure on the routine's counter either way.
    bool RetryAllowed(Rule rule, int& failcount);
    // What a reply of a digest-checked endpoint comes to. `ended` is set when act 50 ended the request.
    struct Verdict {
        Fail fail = Fail::None;
        bool ended = false;
        Reply reply;
    };
    [[nodiscard]] Verdict Judge(const platform::HttpRequest& done, bool noSeparatorIsM = true);

    [[nodiscard]] static platform::HttpOptions Options();
    [[nodiscard]] GlobalData* Gd() const;

    engine::Routine GetWWWStringCor(std::string url, platform::HttpFields form, ParseCallback callback,
                                    GiveUpCallback giveUp, int attempt);
    engine::Routine SendUsrCor(std::string json);
    engine::Routine SendUsrAllCor(nlohmann::ordered_json usr, std::string json1, std::string json2);
    engine::Routine SendUsrStageCor(std::string json, std::string json2);
    // A failed upload attempt by its row; true: retry. `page` names the upload in its streak report.
    bool UploadRetry(Fail fail, const char* page, long status, const platform::HttpFields& form, int& failcount);
    engine::Routine LoadStageCor(std::string json);
    engine::Routine NotiCall();
    engine::Routine SendNotiCor(std::string json);
    engine::Routine SendJackpotCor(std::string json, int sno, int rc, std::int64_t tbm);
    engine::Routine JPCoinCor(std::string json);
    enum class RoomPage { In, Update, Out };
    [[nodiscard]] static Route RoomRoute(RoomPage page);
    engine::Routine RoomCor(RoomPage page, std::string json);
    engine::Routine PushUpdateCor(std::string json);
    engine::Routine DownloadPortraitCor(std::string uri, std::optional<std::string> friendId);
    engine::Routine FbLoginCor(std::string url);
    engine::Routine MissionCor(std::string url, bool popup);
    engine::Routine GetGiftCor(std::string json);

    // Downloaded portraits' pixels, kept while their sprites may be shown.
    std::map<std::string, std::shared_ptr<const platform::PictureTexture>> portraitTextures_;
};

// Registers WWWHandler for scene descriptions (part of RegisterServerLinkComponents).
void RegisterWWWHandler(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
