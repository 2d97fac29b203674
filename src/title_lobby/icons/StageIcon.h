#pragma once
// One stage of the lobby: its picture, its banner (new, hot, jackpot), its animated action icon and its
// look, decided from the stage list entry, the player's level and bought stages, the app's bundle level
// and the bundle file on the device. A tap becomes the next step: the room class selection, a download,
// the chip unlock or the update question.
//
// It also downloads its stage's bundle, one stage at a time through the lobby's queue: the bytes are
// proved by a test load with the bundle's CRC before anything is written, written on a worker thread
// while the icon polls once a frame, and only then recorded in the download list. A failed request, a
// corrupt bundle or a failed write each leave the download look and no file behind.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/records/stage/AssetBundleInfo.h"
#include "core/records/stage/StageListData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "title_lobby/bundles/BundleFile.h"
#include "title_lobby/bundles/StageBundleStore.h"
#include "title_lobby/lobby/ILobbyIcon.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class StageIcon : public engine::Component, public ILobbyIcon {
public:
    static constexpr const char* kTypeName = "StageIcon";
    enum class IconState : int {
        None = 0,
        Normal = 1,
        Download = 2,
        Downloading = 3,
        Locked = 4,
        Update = 5,
        NormalDownload = 6
    };
    enum class IconBanner : int { None = 0, New = 1, Maintain = 2, Hot = 3, Event = 4, Jackpot = 5 };
    static constexpr const char* kOrigVerKey = "origver";

    // The download list of the stage bundle store, shared with the mission popups.
    static inline std::map<int, int>& downloaded = StageBundleStore::downloaded;
    static constexpr const char* downloadCheckString = StageBundleStore::downloadCheckString;
    static void SetDownloadList() { StageBundleStore::SetDownloadList(); }
    // Whether the lobby's pages are moving under a swipe (taps wait); the lobby puts its answer here.
    static inline std::function<bool()> IsPageMoving;

    // --- Scene objects and state ---
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::GameObject> contentRoot;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> banner, newBanner, hotBanner;
    engine::Ref<engine::GameObject> maintenance, comingSoon, updateNow, darkBack, lockImage, downloadImage;
    engine::Ref<engine::Text> level;
    engine::Ref<engine::GameObject> gaugeObject;
    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::GameObject> downloadMsg;
    float downloadProgress = 0;
    bool gaugeFull = false;
    std::optional<Lib::AssetBundleInfo> downloadBundleInfo;
    std::string downloadPath;
    std::string status = "Waiting for user interaction";
    bool isTutorial = false;
    engine::Ref<engine::GameObject> jackpotBanner;
    engine::Ref<engine::Animator> jackpotTextAni;
    engine::Ref<engine::Text> jackpotText;
    engine::RoutineHandle jackpotTimeCor, jackpotBannerCor;
    bool jackpotBannerOn = false;
    std::int64_t timeleft = 0; // ticks of 100 ns
    int sNo = 0;
    int version = 0;
    IconState state = IconState::None;
    IconBanner bannerState = IconBanner::None;
    bool isActive = true;
    bool writeComplete = false;

    // The icon of a bare lobby slot: its picture, its button (whose tap is the icon's) and the icon.
    static StageIcon* MakeOn(engine::GameObject& slot);

    StageIcon* Init(const Lib::StageListData& data) override;
    void UpdateState() override { (void)SetBanner(); }
    bool SetBanner();
    void SetIcon();
    void OnClick();
    void TutorialClick() override;
    void Download() override;
    void PlayAni() override;
    void StageLocked() {}
    void JackpotTimeSet(std::int64_t ticks);
    [[nodiscard]] bool Active() const { return isActive; }
    void SetActive(bool active) override;
    engine::Component* IconComponent() override { return this; }

    // What the last background write ended in (tests and reports).
    [[nodiscard]] BundleFile::Outcome LastWrite() const { return lastWrite_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct WriteJob {
        std::atomic<bool> done{false};
        BundleFile::WriteResult result;
    };
    engine::Routine DownloadCor();
    engine::Routine RequestCor(std::string url, std::uint32_t crc);
    engine::Routine GaugeCor();
    engine::Routine PlayAniCor();
    engine::Routine JackpotTimeCor();
    engine::Routine TutorialCor();
    void TutorialEntry();
    void DownloadLook();
    void PlayableLook();
    void StartWrite(std::string bytes);
    void JoinWriter();
    [[nodiscard]] const Lib::StageListData* Entry() const;
    [[nodiscard]] Lib::StageListData* Entry();

    std::thread writer_;
    std::shared_ptr<WriteJob> job_;
    BundleFile::Outcome lastWrite_ = BundleFile::Outcome::Failed;
    engine::RoutineHandle gaugeCor_;
};

void RegisterStageIcon(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
