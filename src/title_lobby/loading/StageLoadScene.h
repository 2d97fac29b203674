#pragma once
// The loading scene between the lobby and a stage, both ways. As it comes up it lets go of the bundles
// of the scene left, closes every popup and watch and puts the stage hooks back to their defaults; then,
// by the scene left and the scene asked for, it sends the acts that close the one and open the other
// (10200 out of a stage, 20100 into the lobby, 21100 into a stage), waits for the stage info document,
// adds the stage's scene from its bundle and shows a gauge that the stage's own start-up fills through
// ProgressAdd. It takes itself away only once the shown gauge is full. Towards the lobby it loads the
// lobby bundles and the lobby scene in its place.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/containers/TipSprite.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"

namespace engine {
class AssetBundle;
class Camera;
class ComponentRegistry;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LoadScene::StageLoad {

// The tip pictures of one stage.
struct StageTip {
    int sNo = 0;
    Lib::TipSprite tip;
    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("sNo", s.sNo), v("tip", s.tip);
    }
};

class StageLoadScene : public engine::Component {
public:
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Image> gauge, gaugeEffect;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Image> TitleImg;
    std::vector<engine::Sprite> titleSpr; // 0: the lobby's; i + 1: stage stageId[i]'s
    std::vector<int> stageId;
    engine::Ref<engine::Image> tip;
    std::vector<StageTip> tipSprites;
    std::string lobbyloadingStr = "LOBBY LOADING";
    float halfSeconds = 0.5f;
    // How long a stage waits for its stage info document before the player goes back to the lobby.
    float stageInfoWait = 30;

    // The gauge target and the shown gauge's end, one pair for every loading scene of the engine.
    [[nodiscard]] static float currentGaugeSize();
    static void SetCurrentGaugeSize(float value);
    [[nodiscard]] static bool gaugeFull();
    static void SetGaugeFull(bool full);
    // What the stage start-ups call as they set themselves up.
    static void ProgressAdd(float val);

    // The one loading scene up now, or null.
    [[nodiscard]] static StageLoadScene* Current();

    void SetGauge();
    void Load();
    engine::Routine SceneLoad(std::string sceneName, std::string localpath);
    engine::Routine SceneLoad(std::string sceneName);
    engine::Routine WaitChecker();
    engine::Routine Progress();
    engine::Routine ShowTip(int sno);
    void LobbyLoad();

    // Ways out that no path takes: the scene at build position 2 goes (the form with a number also
    // waits that many frames first); a scene loads while its progress goes to the callback.
    engine::Routine StageLoadFinish();
    engine::Routine StageLoadFinish(int frames);
    engine::Routine UnLoad();
    engine::Routine LoadSceneAsyncByName(std::string sceneName, std::function<void(float)> callback);
    void OnLoadLevelProgressUpdate(float progress);

    // "{0}/Games/{1}/stage/{2}/{3}_stage{2}" of the persistent folder and the package code in lower case.
    [[nodiscard]] static std::string StageBundlePath(const std::string& package, int sno, int version);
    // "{0}/Games/{1}/lobby/{2}_{kind}", kind "lobby", "lobbyicons" or "advert".
    [[nodiscard]] static std::string LobbyBundlePath(const std::string& package, int version, const std::string& kind);

    // What the scene shows, for the run's report and the tests.
    [[nodiscard]] std::string TitleText() const;
    [[nodiscard]] int TipIndex() const { return tipShown_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend void RegisterStageLoadScene(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    void LobbyTitle();
    void StageTitle(int sno);
    [[nodiscard]] const StageTip* TipsOf(int sno) const;
    void TipPick(int sno);
    void StageEntry();
    void BeginLobbyLoad();
    void BeginGauge();
    void ShowTipPicture(int index);
    // A bundle file by path, over frames, with the gauge following `low + span * progress`; null when the
    // file is not there or does not load (logged).
    engine::Routine LoadBundleFile(std::string path, float low, float span, bool required,
                                   std::shared_ptr<const engine::AssetBundle>* out);

    engine::RoutineHandle progressCor_, tipCor_;
    std::vector<int> tipOrder_;
    int tipPos_ = 0;
    int tipShown_ = -1;
};

void RegisterStageLoadScene(engine::ComponentRegistry& registry);

} // namespace Tarvo::LoadScene::StageLoad
