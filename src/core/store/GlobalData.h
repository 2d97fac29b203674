#pragma once
// The one global store of the game: the player record, the stage records by stage number, the settings
// records of the game data, the scene state, the popup stack, the act request fields, the seven stage
// hooks and the objects that outlive scene loads. It sits on the title scene's object, which is kept for
// the whole run; every other part reaches it through GlobalData::Instance().
//
// Floors above the core plug in here: the server link's error handler (a component type the store adds to
// its own object by its registered name, kErrorHandlerType), the web handler and the in-app server (typed
// handles), the stage data hubs (the stage hooks) and the feature popups that keep the stage's sound
// playing (RegisterFeaturePopup).

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/base/FlagWord.h"
#include "core/base/SingleTon.h"
#include "core/errors/EnumActionState.h"
#include "core/errors/IErrorChannel.h"
#include "core/events/EnumEvent.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GameLogHooks.h"
#include "core/text/TextKey.h"
#include "engine/base/Math.h"
#include "engine/base/Random.h"
#include "engine/object/Ref.h"

// Named only by handle or pointer here.
namespace engine {
class Animator;
class AssetBundle;
class GameObject;
class Image;
class Transform;
struct Sprite;
} // namespace engine

namespace platform {
class Preferences;
struct StoreProduct;
} // namespace platform

namespace Tarvo::Lib {

class INetworkHandler;
class IPopup;
class IWebHandler;

// The records and settings the store holds; their headers are included where a member is used.
class User;
class UserStageData;
template <class K, class V>
class RecordMap;
class ImageDictionary;
class ImageArrayDictionary;
struct AdData;
struct AssetBundleInfo;
struct AutoPopupSetting;
struct BetSetting;
struct BigwinSetting;
struct BoAnalyticsData;
struct BoostSetting;
struct BuyNowSetting;
struct BuySetting;
struct ChipSetting;
struct CoinAnalyticsData;
struct CoinSetting;
struct CollectSetting;
struct CommonSetting;
struct CustomLayout;
struct DailyMissionReward;
struct DownGiftData;
struct ExpSetting;
struct FriendData;
struct GiftInfo;
struct JackpotTimeData;
struct JPSetting;
struct LevelUpSetting;
struct LottoGameInfo;
struct LuckyBoxSetting;
struct MainMissionData;
struct MissionData;
struct MissionDataNew;
struct NetSyncSetting;
struct NetworkSetting;
struct NotiPopupData;
struct NotiSetting;
struct RateSetting;
struct ReelSetting;
struct RoomClassSetting;
struct ShopSetting;
struct SocialPacket;
struct SocialSetting;
struct SpinSetting;
struct StageListData;
struct StageOrderData;
struct StageSetting;
struct TimeOfferSetting;
struct TutorialSetting;
struct UltraNoti;
struct UserMissionData;
struct UsrVal;
struct VipSetting;
struct WeeklyMissionData;
struct WheelSetting;
struct WinData;
struct GlobalDataRecords; // core/store/GlobalDataRecords.h

enum class EnumSceneState : int { Es_LoadingScene = 0, Es_LobbyScene = 1, Es_StageScene = 2, Es_Title = 3 };

// Flag word of the top bar; Es_Popup is set while a popup is open.
enum class EnumTopState : int {
    Es_None = 0,
    Es_Base = 1,
    Es_Boost = 2,
    Es_Sale = 4,
    Es_ExpDouble = 8,
    Es_PayoutUp = 16,
    Es_Disable = 32,
    Es_Popup = 256,
    Es_ExpDetail = 512,
    Es_LevelUp = 1024,
    Es_Unlocked = 2048,
    Es_Option = 4096,
    Es_Disappear = 8192,
    Es_Mission = 16384,
};
template <>
struct IsFlagWord<EnumTopState> : std::true_type {};

enum class EnumPayoutUp : int {
    Ef_More0 = 0,
    Ef_More5 = 5,
    Ef_More10 = 10,
    Ef_More15 = 15,
    Ef_More20 = 20,
    Ef_More25 = 25,
    Ef_More30 = 30,
};

enum class KeepWhat;

class GlobalData : public SingleTon<GlobalData> {
    // Made first: the record and setting members below refer into it.
    std::unique_ptr<GlobalDataRecords> records_;

public:
    // --- Constants ---
    static constexpr const char* url = "{0}{1}/release/first.php";
    static constexpr const char* url2 = "{0}{1}/release/two.php";
    static constexpr const char* gameInfoUrl = "{0}{1}/release/gameInfo.php";
    static constexpr const char* stageInfoUrl = "{0}{1}/release/stage.php";
    static constexpr const char* fbLogin = "{0}{1}/release/fbLogin.php";
    static constexpr const char* notiCall = "{0}{1}/release/noti.php";
    static constexpr const char* jpCall = "{0}{1}/release/jp.php";
    static constexpr const char* jpCoinCall = "{0}{1}/release/jpcoin.php";
    static constexpr const char* giftlistUrl = "{0}{1}/release/gift.php";
    static constexpr const char* missiondowUrl = "{0}{1}/release/missionDow.php";
    static constexpr const char* giftreceiveUrl = "{0}{1}/release/giftReceive.php";
    static constexpr const char* socialOut = "{0}{1}/release/socialout.php";
    static constexpr const char* socialIn = "{0}{1}/release/socialin.php";
    static constexpr const char* social = "{0}{1}/release/social.php";
    static constexpr const char* usrUrl = "{0}{1}/release/usr.php";
    static constexpr const char* usrStageUrl = "{0}{1}/release/usrStage.php";
    static constexpr const char* usrAllUrl = "{0}{1}/release/usrAll.php";
    static constexpr const char* pushUrl = "{0}{1}/release/push.php";
    static constexpr const char* separator = "@KQ@";
    static constexpr int errorPortDefault = 41234;
    static constexpr int gamelogPortDefault = 12345;
    static constexpr int groupWidth = 1060;
    static constexpr int stageMainBannerHeight = 515;
    static constexpr int minBonusCount = 3;
    static constexpr float symbolPlayTime = 3.0f;
    static constexpr const char* newLine = "\r\n";
    static constexpr const char* coinIconStr = "<sprite index=\"c\">";
    static constexpr float HTTPConnectWaitTime = 2.0f;
    static constexpr float HTTPWaitTime = 30.0f;
    static constexpr int HTTPRetryCount = 3;
    static constexpr int networkTimeout = 60000000;

    // Per-install addresses: settings "url_base", "market_url", "privacy_url" (data/settings.json).
    [[nodiscard]] static std::string urlbase();
    [[nodiscard]] static std::string market();

    // --- Class-wide values (the title and the game data parse change the collectors) ---
    // Defaults from settings "error_url", "error_port", "gamelog_url", "gamelog_port".
    static std::string errorUrl();
    static void SetErrorUrl(std::string value);
    static int errorPort();
    static void SetErrorPort(int value);
    static std::string gamelogUrl();
    static void SetGamelogUrl(std::string value);
    static int gamelogPort();
    static void SetGamelogPort(int value);
    // Puts the four collector values back to their settings (a fresh run, a test).
    static void ResetCollectors();

    static inline int networkRetry = 1;
    static inline int maxLogCount = 5;
    static inline engine::Color transparentColor{1, 1, 1, 0};
    static inline engine::Color darkColor{0, 0, 0, 0.6f};
    static inline int groupHeight = 0;
    static inline const std::vector<std::string> SizeSuffixes{"", "K", "M", "B"};
    static constexpr const char* adPlacementId = "rewardedVideo";
    static constexpr const char* localUserData = "localuserdata";
    static constexpr const char* localFBUserData = "localfbuserdata";
    static constexpr const char* userstagelist = "userstages";
    static constexpr const char* usermissionstage = "usermissionstage";
    static constexpr const char* usermissions = "usermissions";
    static constexpr const char* stageLoad = "StageLoad";
    static constexpr const char* udpbostr = "udpbostr";

    // Preferences keys of the store.
    static constexpr const char* kFirstKey = "first";
    static constexpr const char* kJackpotGaugeKey = "jackpotGauge";
    static constexpr const char* kMaintenanceKey = "maintenance";
    static constexpr const char* kMaintenanceLocalKey = "maintenancelocal";
    static constexpr const char* kLangCodeKey = "langcode";

    // --- Player and records ---
    User& usr;
    std::optional<User>& qUser;
    std::map<int, UserStageData>& userStageData;
    std::string userformat = "localuserdata{0}";
    std::string uniq, optcode;
    std::string uuid;
    bool upgradeuser = false;
    bool isFirst = false;
    bool isTutorial = false;
    RecordMap<std::string, FriendData>& friends; // by Facebook id, in the order the friend list arrived
    std::string selectedFriend;
    std::string facebookID; // the placeholder of setting "facebook_placeholder_id" until sign-in
    std::string facebookKey, facebookName, uFb;
    bool bFb = false;
    // The picture shown when there is none, the sign-in's picture of the player, the one the top bar shows.
    engine::Sprite &defaultPortrait, &fbPortrait, &userPortrait;

    // --- Device and login ---
    std::string platform = "android";
    int loginplatform = 2;
    std::string country = "kr";
    std::string localCountry;
    std::string package = "us";
    std::string language = "ko";
    std::string localLanguage = "en";
    std::string telecom;
    bool soundOn = true;
    float volume = 1;
    int aabBase = 0, version = 0, recentVersion = 0;
    std::string privateUrl;
    int dependencyStatus = -1; // the analytics service's status; 0 is available

    // --- Server link, acts and web state ---
    struct SyncHandler {
        std::string usrstr; // the player record's JSON text of the last save
    } syncHandler;
    engine::Ref<IWebHandler> webHandler;         // the web handler, added by the title
    engine::Ref<INetworkHandler> networkHandler; // the in-app server, added by the title
    int actID = 0;
    int ty = 0, stepA = 0, stepB = 0, selectedIndex = 0, missionVal = 0;
    std::int64_t selectedGiftId = 0;
    std::vector<std::int64_t> giftIndex;
    std::vector<GiftInfo>& genGift;
    std::optional<platform::StoreProduct>& currentProduct; // the purchase being credited
    std::string productType;
    std::int64_t purchaseDate = 0;
    nlohmann::ordered_json& netReceived;
    std::string srv;
    float srvChangeTi = 10;
    int delState = 0;
    bool waitServer = false, buySync = false, shutDownWait = false, stageIn = false;
    std::vector<std::string> sep = std::vector<std::string>(1);

    // --- Scene state and popups ---
    EnumSceneState preSceneState = EnumSceneState::Es_LoadingScene;
    EnumSceneState enumSceneState = EnumSceneState::Es_Title;
    EnumSceneState nextSceneState = EnumSceneState::Es_LoadingScene;
    EnumTopState topState = EnumTopState::Es_None;
    EnumPayoutUp payoutUp = EnumPayoutUp::Ef_More0;
    TextKey commonPopupString = TextKey::webconnfail;
    std::string commonPopupMsg;
    bool multiPopup = false;
    bool pause = false;
    std::atomic<bool> isQuitting{false};
    int lobbyPage = 0;

    // --- Stage selection and bets ---
    int selectSNo = 0;
    int selectRClass = 0;
    std::optional<StageListData>& selectedStage;
    int betLevel = 0;
    float betMoney = 0;
    std::vector<float> bettingTable;
    int currentBetRate = 0, currentExpRate = 0, spinExp = 0;
    std::map<int, StageListData>& stageInfo;
    std::vector<StageOrderData>& stageOrder;
    std::string stageStateString;
    std::string uDataString;
    std::vector<int> maintenanceStage;
    std::map<int, std::int64_t> maintenanceStageLocal;
    int downloadStage = 0, lastDownloadStage = 0;
    int stageBundleLoaded = -1;
    bool useLocalBundle = false;
    std::int64_t jackpotWinMoney = 0;
    std::map<std::string, JackpotTimeData>& jackpotTimeStages;
    std::vector<int> boostPoint{-3000, -5000, -10000, -18000, -29000, -43000, -60000, -80000, -103000};
    std::vector<std::vector<int>> boMaxCoin;
    std::vector<int> bostepcoins;
    int boSubStep = 1, currentBoostRate = 1;
    int chipGauge = 0;
    int lobbyCollectLeft = 0;
    int collectWinMoney = 1000;
    std::int64_t coinAniMoney = 0;
    float payBigWinRate = 5;
    float payMegaWinRate = 10;
    std::int64_t lastWin = 0; // whole coins: a win past 2^24 keeps every coin
    bool levUp = false, sLevUp = false;
    bool sExpUp = true;
    bool buLevUp = false, bsLevUp = false, bvLevUp = false;
    std::int64_t topCoin = 0;
    float topExpChangeRate = 0;
    float evTop_CoinChange = 0, evTop_BoostChange = 0;
    std::int64_t evTop_ExpChange = 0;
    int evTop_vExpChange = 0, evTop_ChipChange = 0, changeCoin = 0;
    int rateSpinCnt = 0;
    bool isRateCheck = false;

    // --- Settings records, in the game data's order ---
    BetSetting& bet;
    BigwinSetting& bigWin;
    AutoPopupSetting& bonus;
    BoostSetting& boost;
    WheelSetting& boostWheel;
    ChipSetting& chip;
    CoinSetting& coin;
    CollectSetting& collect;
    CommonSetting& common;
    WheelSetting& dailyWheel;
    ExpSetting& exp;
    AutoPopupSetting& fs;
    LottoGameInfo& goldLotto;
    WheelSetting& goldWheel;
    std::optional<LevelUpSetting>& levelUp; // the reward base is 50 when it is absent
    LottoGameInfo& lotto;
    LuckyBoxSetting& luckyBox;
    NetSyncSetting& netSync;
    NetworkSetting& network;
    NotiSetting& noti;
    JPSetting& jpSetting;
    ReelSetting& reel;
    ShopSetting& shopSetting;
    RoomClassSetting& roomClass;
    SpinSetting& spin;
    StageSetting& stage;
    SocialSetting& socialSetting;
    TutorialSetting& tutorial;
    VipSetting& vip;
    BuySetting& sPackBuy;
    BuyNowSetting& buyNow;
    RateSetting& evaluation;
    TimeOfferSetting& timeOffer;
    std::optional<CustomLayout>&topLayout, &lobbyLayout, &bottomLayout; // made by the game data parse
    std::optional<DownGiftData>& dGift;
    std::optional<AssetBundleInfo>&adBundleInfo, &lobbyBundleInfo, &lobbyIconBundleInfo, &langpackBundleInfo,
        &currentAdBundleInfo, &currentLobbyBundleInfo, &currentLobbyIconBundleInfo;
    // The loaded bundles of the title and the loading scene; the stage and icon bundles go when the app quits.
    std::shared_ptr<const engine::AssetBundle> stageBundle, iconBundle, adBundle, langBundle, lobbyBundle;
    std::vector<AdData>& adData;
    std::vector<int> adCoinReward;
    unsigned int freeCoinReward = 0;
    int freeCoinCount = 0, freeCoinMax = 0;

    // --- Missions and gifts ---
    std::vector<MainMissionData>& mainMission;
    std::vector<MissionData>& dailyTotalMissions;
    std::vector<std::vector<MissionData>>& dailyMissions;
    std::optional<MissionData>& dailyTotalMission;
    std::vector<MissionData>& dailyMission;
    std::vector<MissionData>& currentMainMission;
    std::optional<MissionData>& currentMissionold;
    std::vector<int> checkMID, completedMId;
    float notiClearTime = 5;
    std::vector<WeeklyMissionData>& mission;
    DailyMissionReward& dailyMissionRewards;
    std::map<int, MissionDataNew>& dailyMissionData;
    int currentDailyIndex = 0;
    std::map<int, UserMissionData>&uMissionStage, &uMission;
    std::map<int, int> dailyMissionState;
    int giftCount = 0, addGiftCnt = 0;
    std::int64_t giftCheckTimeSeconds = 10 * 60;
    std::int64_t giftCheckLastMs = 0; // UTC milliseconds
    bool attend = false, timeOfferUse = false, timeOfferStart = false, lottoGame = false, lottoResultSeven = false,
         lottoResultGem = false, receive17000 = false, iapFailUdp = false;
    int baseSaveValue = 50;

    // --- Notices and room social ---
    UltraNoti& ultraNoti;
    std::vector<WinData>&noticeData, &noticePlayed;
    std::vector<NotiPopupData>&notiReceived, &notiPlayed;
    int notiLastIndex = 0;
    std::int64_t maintenanceStartTimeMs = 0;
    std::vector<SocialPacket>& socialSends;
    std::string socialString, socialJson;
    int socialpNo = 0;
    std::int64_t socialRecMs = 0;
    std::vector<UsrVal>& roomInfo;
    std::optional<UsrVal>&newUser, &delUser;
    std::string rName;
    int uChannel = 0;

    // --- Analytics ---
    // The analytics records, restored by the title from usr.uLoc and saved back into it as JSON text before
    // every save. The coin record is absent until the title restores it (its text then stays as it is); the
    // boost record is there, empty, from the start, and linked to the store as it comes up.
    std::optional<CoinAnalyticsData>& udpCoinData;
    BoAnalyticsData& udpBoData;
    // The game-log analytics lines, sent through the hooks the server link fills; nothing while empty.
    GameLogHooks gameLog;
    void SendBuyUdpAnalytics(const std::string& product, int isfirst) const;
    void SendAllinUdpAnalytics(const std::string& product, int isfirst) const;
    void SendBoDetail(bool stepchange) const;
    int sCnt = 10, nsCnt = 10;
    std::int64_t ga_MoneyInStart = 0;
    int ga_MoneySpinCount = 0;
    nlohmann::ordered_json &allinudpobj, &allinjsonobj, &buyudpobj, &adudpobj, &bodetail, &boudpobj;
    engine::Ref<IErrorChannel> errorHandlerCor; // the server link's error handler on this object

    // Error ring prefixes.
    std::string buttonStr = "button ";
    std::string actionStartStr = "action start ";
    std::string actionEndStr = "action end ";
    std::string eventBagStr = "event call ";

    // --- Scene references (set by the title scene) ---
    engine::Ref<engine::GameObject> topObject, topCanvas, popupCanvas, commonCanvas, wheelObject, waitImage, darkBack;
    engine::Ref<engine::Transform> topCoinTrans, topExpTrans, chipTopFrameRoot;
    // The top bar's chip icon and the pictures of its chip and jackpot-time popups; the stage's
    // jackpot-time panel gives them its own art.
    engine::Ref<engine::Image> topChip, chipPopupText, jpTimePopupText;
    ImageDictionary& iconSpr;         // the lobby's stage icons
    ImageArrayDictionary& tipSprites; // loading tips by stage number, filled by the title
    // The five-of-a-kind animation, held by the global object so it outlives the stage scene; may be absent.
    engine::Ref<engine::Animator> anim5ofKind;

    // Sound codes set just before a sound event.
    int symbolWav = 0, bonusWav = 0, plotWav = 0;

    // Orthographic units per canvas unit.
    [[nodiscard]] float OrthoSize() const { return orthoSize_; }
    void SetOrthoSize(float size);
    float OrthoSizeInv = 0;

    // The shared generator, installed as its engine's SharedRandom() while the store lives.
    engine::SysRandom rnd;

    // --- Stage hooks: the running stage answers them; the loading scene puts the defaults back ---
    using CheckStageState = std::function<bool(EnumStageSceneState)>;
    using CheckWinLevel = std::function<bool(EnumWinLevel)>;
    using CheckSdataState = std::function<bool()>;
    using CheckCount = std::function<int()>;
    CheckStageState CheckState;
    CheckWinLevel IsWinLevel;
    CheckSdataState IsScatterHit;
    CheckCount CheckScatterCount;
    CheckSdataState IsShutdownWait;
    CheckCount GetBetLevel;
    CheckCount GetBetMoney;
    // Every hook answers false or 0.
    void ResetStageHooks();

    GlobalData();
    ~GlobalData() override;

    // --- Popup stack ---
    // A popup of this exact type keeps the stage's sound playing (bonus start and result, free-spin result).
    static void RegisterFeaturePopup(std::type_index type);
    template <class T>
    static void RegisterFeaturePopup() {
        RegisterFeaturePopup(std::type_index(typeid(T)));
    }

    void PushPopup(IPopup* popup);
    // Takes the top popup off (nullptr when none). The last one clears Es_Popup and, in a stage with
    // `soundResume`, has the sound resume one frame later.
    IPopup* PopupRemove(bool soundResume);
    [[nodiscard]] IPopup* PeekPopup();
    [[nodiscard]] bool IsLastPopup();
    [[nodiscard]] int PopupCount();
    void ClosePopup();
    void ClearPopup();

    // --- Scene and layout ---
    // Puts the top bar back under its canvas as the first child, at scale (1, 1, 0), anchored at (0, 0)
    // with size (0, 77), and clears Es_Popup.
    void ChangeScene();
    [[nodiscard]] float CanvasToOrtho(float c) const { return OrthoSizeInv * c; }
    [[nodiscard]] engine::Vector2 CanvasToOrtho(float x, float y) const { return {CanvasToOrtho(x), CanvasToOrtho(y)}; }
    [[nodiscard]] engine::Vector3 CanvasToOrtho(float x, float y, float z) const {
        return {CanvasToOrtho(x), CanvasToOrtho(y), CanvasToOrtho(z)};
    }
    void ChangeLanguage(const std::string& langcode);
    // Relaunches the app through the device bridge; the game's code after it does not expect to go on.
    void RestartApp();

    // --- Stage records ---
    // The record of `sno` (-1: the selected stage), made with its defaults when missing; nullptr when no
    // stage is selected, or (reported) when the stage is not in the stage list.
    UserStageData* GetUserStage(int sno);
    // Puts the stage's add-ons into every room-class part the record already has.
    void StageAdd(UserStageData& val, int sNo) const;

    // --- Persistence (the write is asked for through KeepOnDevice) ---
    void DeserializeUserData() {}

    // --- Formulas ---
    // In single precision as the level curves are defined, then whole in 64 bits: never wrapped.
    [[nodiscard]] std::int64_t GetNextExp(int level) const;
    [[nodiscard]] std::int64_t GetNextSExp(int level) const;
    [[nodiscard]] std::int64_t GetLevupReward(int level) const;

    // --- The error ring, reports and the watchdog (the server link's error handler does the work) ---
    // The registered component type of the error handler that the store adds to its object as it comes up.
    static constexpr const char* kErrorHandlerType = "ErrorHandlerCor";

    void WriteEvent(EnumEvent e);
    void WriteButton(const std::string& buttonname);
    void WriteAction(EnumActionState action, bool isStart);
    // Any thread; never blocks, never fails towards the caller.
    static void SendError(const std::string& log);

    void ActionStart(EnumActionState action, float limit);
    void ActionExtend(EnumActionState action, float seconds);
    void ActionExtendAll(float waittime);
    void ActionFinish(EnumActionState action);
    void AbortAll();
    void UdpCheckStart(EnumActionState action, float limit) { ActionStart(action, limit); }
    void UdpCheckExtend(EnumActionState action, float seconds) { ActionExtend(action, seconds); }
    void UdpCheckExtendAll(float waittime) { ActionExtendAll(waittime); }
    void UdpCheckFinish(EnumActionState action) { ActionFinish(action); }
    void UdpCheckAbortAll() { AbortAll(); }
    void UDPError(EnumActionState action);
    // Handles an error by scene: the title's quit popup; in a stage (or the loading scene entered from the
    // lobby) the stage goes under maintenance for the day and the back-to-lobby popup opens.
    void ActionOnError();
    // The engine log hook; any thread. Errors and exceptions go into the ring, are reported and handled like
    // an overrun (on the main thread: at once, from another thread: at this object's next update).
    void EngineLogCallback(const std::string& condition, const std::string& stacktrace, engine::LogType type);

    // What a report made now carries (main thread).
    [[nodiscard]] ReportContext MakeReportContext() const;
    // Whether `c` is what MakeReportContext would make now, without making it.
    [[nodiscard]] bool ReportContextIs(const ReportContext& c) const;
    // The same from any thread: fresh on the store's main thread, the last frame's snapshot elsewhere,
    // empty while no store is up.
    [[nodiscard]] static ReportContext ReportContextNow();

    // The start-up restore from preferences: the maintenance lists and every stored stage record.
    void RestoreFromPreferences(platform::Preferences& prefs);

    // Internal to the store's sources (GlobalDataErrorState.h).
    struct ErrorState;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    friend bool KeepOnDevice(GlobalData* store, KeepWhat what);

    // The one writer of the player's records: the player, the selected stage's record and the list of
    // stage numbers to preferences, saved together; nothing before a player record is loaded (pf -1). True
    // once the write is on disk.
    bool SerializeUserData();

    struct PopupEntry {
        IPopup* popup = nullptr;
        engine::ObjectId owner{}; // the popup's object, when it is one: a dead entry is dropped
        std::type_index type = std::type_index(typeid(void));
        std::string typeName;
    };

    void PrunePopups();
    void MarkStageMaintenance();
    void StoreMaintenance();
    void RemoveLogHook();

    std::vector<PopupEntry> popupStack_;
    float orthoSize_ = 0;
    std::shared_ptr<ErrorState> errorState_;
    int logHook_ = 0;
};

} // namespace Tarvo::Lib
