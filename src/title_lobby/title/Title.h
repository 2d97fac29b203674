#pragma once
// The title scene: the first scene of a run. It readies the run-long services, waits for the analytics
// service, lets the sign-in sign the player in (or shows the sign-in buttons), posts the first web
// request, takes over the player record, hands the game data to the in-app server, brings the lobby,
// advert and lobby-icon bundles up to date and loads the lobby scene once its gauge is full. Meanwhile it
// shows a loading gauge and rotating tips.
//
// Its sources are split by concern: start-up, sign-in, gauge and tips (Title.cpp), the first web request
// and the game data hand-over (TitleFirst.cpp), the lobby bundles and the lobby load (TitleBundles.cpp).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "title_lobby/bundles/BundleFile.h"

namespace engine {
class CanvasGroup;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
struct AssetBundleInfo;
} // namespace Tarvo::Lib

namespace Tarvo::LoadScene::StageLoad {

class Title : public engine::Component {
public:
    static constexpr const char* kTypeName = "Title";
    // Preferences of the sign-in choice.
    static constexpr const char* kLoginPfKey = "loginpf";
    static constexpr const char* kLoginChangeKey = "loginchange";
    // Version preferences of the stored lobby bundles.
    static constexpr const char* kLobbyVerKey = "lobbyver";
    static constexpr const char* kAdVerKey = "adver";
    static constexpr const char* kIconVerKey = "lobbyiconver";
    // The built-in game data the title falls back on when no stored copy exists.
    static constexpr const char* kBuiltInGameData = "gData";
    // The stored copy of the game data, after the persistent folder's name as the device names it.
    static constexpr const char* kStoredGameData = "\\Games\\gdata";
    static constexpr int kIdentityLength = 32;
    static constexpr int kFirstTimeoutMs = 5000;
    static constexpr float kInitWatchSeconds = 10;
    // A reply whose player id is 0 is asked again this many times, each after a longer wait.
    static constexpr int kZeroUidRetries = 3;
    static constexpr std::int64_t kUpgradeAppVer = 202102149;
    // Download attempts of the lobby, advert and icon bundles.
    static constexpr int kLobbyAttempts = 3;
    static constexpr int kIconAttempts = 3;
    static constexpr int kAdAttempts = 2;

    // --- Scene values and state ---
    engine::Ref<Lib::GlobalData> gData;
    std::string language = "en";
    engine::Ref<engine::GameObject> gradeScreen;
    engine::Ref<engine::Image> gauge, gaugeEffect;
    engine::Ref<engine::GameObject> loginButtons;
    engine::Ref<engine::Image> tipSpr;
    std::vector<engine::Sprite> tipSprites;
    engine::Ref<engine::Text> verText;
    // Where the run-long popups, the waiting overlay and the dark backdrop live; kept across scene loads.
    engine::Ref<engine::GameObject> commonCanvas, waitImage, darkBack;
    // The top bar's canvas and the canvas of its popups (the shop, the profile); kept across scene loads.
    engine::Ref<engine::GameObject> topCanvas, popupCanvas;
    bool screenChanged = false;
    float currentGaugeSize = 0;
    bool gaugeFull = false;
    std::vector<int> tipList;
    int currentTip = 0;
    int failCount = 0;
    bool downloadSuccess = false;
    int webConnId = 1;
    std::string status = "Waiting for user interaction";
    std::string sceneName = "Lobby";
    std::string uidstr = "uid";
    bool popupwait = false;
    bool loadstart = false;
    float wait2 = 0.2f;
    float resendWait = 3;
    float splashTime = 2;
    bool adwrite = false;

    // The gauge as shown (both images hold it).
    [[nodiscard]] float ShownGauge() const { return shown_; }
    [[nodiscard]] bool AnalyticsReady() const { return analyticsReady_; }

    // --- Start-up and sign-in ---
    engine::Routine BeforeLoad();
    void Ev_LoginComplete();
    void EvNet_LoginFailed();
    void SelectLanguage();
    void FacebookLogin();
    void GoogleLogin();
    void LumoraLogin();
    void Click_Download();
    void Load();
    engine::Routine Progress();
    void SetGauge();
    engine::Routine ShowTip();
    void EventUnregister();
    // Calls no path makes.
    void CheckDailyKey();
    [[nodiscard]] static std::string GetMd5Hash(const std::string& input);
    void GoogleAuth() {}
    engine::Routine WaitPopup();
    // After the splash time: the screen counts as changed, and the picture or group fades out and hides.
    engine::Routine Disappear(engine::Ref<engine::Image> target);
    engine::Routine Disappear(engine::Ref<engine::CanvasGroup> target);
    // The lobby's load fed by the load's own progress.
    engine::Routine SceneLoad();
    engine::Routine LoadSceneAsyncByName(std::string name);
    void OnLoadLevelProgressUpdate(float progress);
    // An older Facebook start-up: a valid stored token is refreshed and the title loads, else the buttons.
    void InitFaceBook();
    void RefreshFacebook();
    void SetLogin();
    // Callbacks of a socket connection that is never opened.
    void AfterLogin();
    void AfterLogin_old();
    void OnSocketOpen() {}
    void OnSocketError();
    // The built-in stage bundle copied out to the stage folder, and the lobby loaded from fixed names.
    engine::Routine WriteBundle();
    engine::Routine LobbyLocalLoadCor();
    // Older first calls by GET: gameInfo.php, then the Facebook start-up; first.php with the request in
    // the query, taking the collector's address and offering a newer app.
    engine::Routine GetGameInfo();
    engine::Routine WebLoad_gl(std::string jsonStr);

    // --- The first web request ---
    [[nodiscard]] std::string GetFirstJson();
    engine::Routine WebLoad(std::string jsonStr);
    void UpdateUser();
    void LobbyLoadOld();
    void LobbyLoad();

    // --- The lobby bundles ---
    engine::Routine LobbyLoadCor();
    engine::Routine DownloadLobbyBundle(std::string url, std::string path);
    engine::Routine DownloadADAssetBundle(std::string url, std::string path);
    engine::Routine DownloadIconBundle(std::string url, std::string path);
    engine::Routine LoadLocalAdBundle(std::string path);
    engine::Routine LoadIconBundle(std::string path);
    engine::Routine LoadAssetBundle(std::string path);
    engine::Routine ProcessAssetBundle();
    engine::Routine WaitProgress();
    // "<persistent>/Games/<package code, lower case>/lobby/<ver><suffix>".
    [[nodiscard]] static std::string LobbyFile(int ver, const char* suffix);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The reply's application after its checks; ends early on a popup or a re-post.
    engine::Routine ApplyReply(nlohmann::ordered_json reply, std::string jsonStr);
    // Reads the player record of the reply; an exception's message comes back.
    std::optional<std::string> TakeOverUser(const nlohmann::ordered_json& data, int playerId, const std::string& json);
    void RestoreAnalytics();
    void HandOver(const nlohmann::ordered_json& gameData);
    void EnsureLocalHandler();
    void ShowWait(bool shown);
    void QuitPopup(); // the quit popup with the title's failure text
    enum class Kind { Lobby, Ad, Icons };
    // One download of a lobby bundle: attempts, gauge, check, write, version preference, and for the
    // advert its load, for the icons a test load.
    engine::Routine DownloadBundle(std::string url, std::string path, Kind kind);
    void ReportWriteFailure(const char* report, const std::string& url, const LobbyScene::BundleFile::WriteResult& w);

    float shown_ = 0;
    bool analyticsReady_ = false;
    int zeroUidPosts_ = 0;
    int playerId_ = 0;
    std::string replacing_; // the stored file the next download replaces
};

void RegisterTitle(engine::ComponentRegistry& registry);

} // namespace Tarvo::LoadScene::StageLoad
