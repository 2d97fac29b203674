#pragma once
// The plot of stage 1800: nobles of four kinds walk to and fro on a strip above the reels, each with a
// coin value and a stay time. A noble symbol on a played line lets a noble of its kind in from the right;
// a run of counted spins drops a free noble in from above; the gauge's mid-action marks bring the rich
// noble. A noble whose time is up walks off to the left. After five spins in a row without the first
// noble symbol the result generator is asked to place it.
//
// Main thread only. Every random number of the script comes from its own generator.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EnumEvent.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shared_ui/sound/PlayType.h"
#include "stage_v2/bonus/BonusGame.h"
#include "stage_v2/data/StageStateLevel.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
class SpriteMask;
} // namespace engine
namespace Tarvo::Lib {
class GlobalData;
}
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Plot1800 : public Plot_Base {
public:
    // The script's part of the saved plot state: the nobles on the strip and the counters; an archery game
    // in play adds its own record and hit marks (SavedGame).
    struct SavedNoble {
        int index = 0;
        int coin = 0;
        WideFloat time;
        std::optional<WidePosition> pos; // absent: the noble starts where it spawns
        int order = 0;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("index", s.index);
            v("coin", s.coin);
            v("time", s.time);
            v("pos", s.pos);
            v("order", s.order);
        }
    };
    struct Saved {
        std::vector<SavedNoble> nobles;
        bool hitBonus = false;
        std::optional<int> coin; // absent: the counter keeps its value
        int noblefree = 0;
        std::vector<WideFloat> point;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("nobles", s.nobles);
            v("hitBonus", s.hitBonus);
            v("coin", s.coin);
            v("noblefree", s.noblefree);
            v("point", s.point);
        }
    };
    struct SavedGame {
        std::vector<WidePosition> hitpos;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("hitpos", s.hitpos);
        }
    };

    struct Noble {
        int id = 0; // 0-2: the row's collect symbols in order; 3: the rich noble
        float time = 0;
        int coin = 0;
        float speed = 1;
        engine::Ref<engine::GameObject> nobletrans;
        engine::Ref<engine::GameObject> treasuretrans;
        engine::Ref<engine::Animator> anim;
        engine::Ref<engine::SortingGroup> layer;
        float footpos = 0;
    };

    // Tier of `b` against the thresholds `p`.
    [[nodiscard]] static int Tier(float b, const std::vector<float>& p);

    // --- Strip geometry ---
    float startPosition = 2.2f, lastPosition = -2.22f, topmax = 0.5f, bottommax = -0.9f, areaWidth = 1;
    std::vector<float> noblepos{-0.789f, -0.527f, -0.511f};
    float noblescale = 0.8f;

    // --- Tables from the tuning ---
    std::vector<int> coinData{300, 200, 100, 100};
    std::vector<float> maxtime{60, 60, 60, 40};
    std::vector<float> speedTable;
    std::vector<int> speedSelCntOrg, speedSelCnt;
    std::vector<float> vPosTable;
    std::vector<int> vPosSelCntOrg, vPosSelCnt;
    std::vector<float> hPosLeft, hPosRight;
    std::vector<int> hPosLeftSelCntOrig, hPosLeftSelCnt, hPosRightSelCntOrig, hPosRightSelCnt;
    std::vector<float> timeAdd, timeAddPer;
    std::vector<float> fruitPer, fruitTbm, fruitCoin;
    std::vector<int> fruitSelCntOrig, fruitSelCnt;
    std::vector<float> pointOrig{10, 20, 30, 40, 50}, points{10, 20, 30, 40, 50};
    float pointUp = 0, pointDown = 0;
    int arrowMinTbm = 0;
    std::int64_t tbm2first = 0;

    // --- Free nobles ---
    int nobleMin = 2, nobleFreeO = 30, nobleFreeN = 2, nobleFree = 30, nobleFreeMin = 5;
    int noNobleCnt = 0, nobleFreeIdx = 0;
    float arrowAmount = 0, arrowAmountNstep = 0;
    std::vector<float> selPer{0.1f, 0.1f, 0.2f, 0.3f, 0.5f};

    // --- Meter and flags ---
    int sbm = 0;
    float currentval = 0;
    int coinAdd = 0;
    engine::Ref<engine::Text> cointext, coinAddText;
    bool nobleMove = true, isbonus = false, hitBonus = false, isArrowBonus = false;
    int checkCnt = 0;

    // --- Nobles ---
    std::vector<Noble*> nobles;
    std::vector<Noble*> noblePool;
    int poolSize = 20;
    std::vector<std::string> noble1Colors, noble2Colors, noble3Colors; // mesh variants of kinds 0-2
    std::vector<std::vector<std::string>> nobleColors;                 // the three joined
    std::vector<int> nobleColorIdx{0, 0, 0}, nobleColorMax{0, 0, 0};
    engine::Vector3 noblescaleVec{0.8f, 0.8f, 1}, noblescalerev{-0.8f, 0.8f, 1};

    // --- Scene ---
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Animator> plotAni;
    engine::SpriteMask* nobleMask = nullptr;
    std::vector<engine::Material> maskMaterials;
    std::string poolname = "noblePool", richname = "rich", winpool = "winpool", effectPoolName = "effectPool";
    engine::Ref<engine::GameObject> fruitParent;
    std::vector<engine::Ref<engine::Animator>> trees; // one per bonus letter
    engine::Ref<engine::Animator> bow;
    engine::RoutineHandle textchangeCor;

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    engine::SysRandom rnd{0};

    // --- Hooks ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData& data) override;
    void PlotAction_MidAction(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override { return false; }
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    // More nobles (or arrow marks) than the strip ever holds at once: a saved list longer is forged.
    static constexpr std::size_t kMostNobles = 256;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    [[nodiscard]] bool IsInitState() override { return nobles.empty(); }
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData& data, int val) override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Completion and the meter ---
    struct FruitDrop {
        std::vector<int> kinds; // fruit shown, in order
        int money = 0;
    };
    // The fruit of a completion with the nobles now on the strip; the stage pool pays it.
    FruitDrop DropFruit();
    // Every noble on the strip hands over coin x level (its treasure flies into the meter) and goes;
    // returns the sum.
    int PayNobles();
    // The meter counts up to `end` in one second; a treasure replaces a running count, a fruit waits.
    void CountMeter(int end, bool replace);
    [[nodiscard]] bool MeterCounting() const { return textchangeCor.IsRunning(); }
    // A bonus payout lowers the meter.
    void EndBigBonus();
    // --- Archery scoring ---
    BonusState bonusState;
    // The ring of a hit at `d` (distance from the board's centre in 1/72 units): 4 is the centre.
    [[nodiscard]] static int Ring(float d);
    // The coins of a hit on `ring`, added to the game's total.
    int ScoreHit(int ring);
    // The last arrow is shot: the secondary pool pays the total and the ring factors are steered.
    void SetBonusEndData();

    // --- Archery game ---
    engine::Ref<engine::Animator> Robin;
    engine::Ref<engine::GameObject> robinArrow;
    std::vector<engine::Ref<engine::GameObject>> arrows; // the quiver: one shot each
    std::vector<float> arrowPos;
    float arrowX = 75.5f;
    engine::Vector2 arrowMoveEnd{-96, -216}, arrowStart{-89, -254}, arrowEnd{890, -240.1f};
    float arrowSpd = 1;
    engine::Ref<engine::GameObject> target;
    float targetStart = 0, targetEnd = 0;
    engine::Vector2 resultCenter{5, 22};
    float hitRange = 30;
    std::vector<engine::Ref<engine::Image>> hitMarks;
    engine::Sprite hitRed, hitBlack;
    std::vector<engine::Ref<engine::Image>> lastHitMarks;
    std::vector<engine::Vector3> hitPositions;
    engine::Ref<engine::Button> shoot;
    engine::Ref<engine::Text> pointText, hitText, resultText;
    engine::Ref<engine::Animator> perfectMent;
    engine::Ref<engine::GameObject> resultPopup;
    std::optional<StageScene_v2::Bonus::BonusGame::BonusResultPopup> arrowResultPopup;
    bool isimport = false;
    engine::RoutineHandle moveTargetCor;
    float shootwait = 0.2f, waithalf = 0.5f;

    // Called by the game's animations: the board and quiver are laid out, then the archer steps in.
    void InitBonus();
    void BonusAppear();
    // The shoot button.
    void Shoot();
    // The result popup's close: the total is paid like a free-spin total.
    void CloseArrowResult();
    // The payout's count-up is over: the reels take over again.
    void EvCa_PlayEn();
    // The ring of a shot whose aim point lies `offset` (world units) from the board's centre.
    [[nodiscard]] static int RingAt(float offset) { return Ring(offset * 72); }
    // Dormant: nothing in the stage calls them.
    void ArrowHit(engine::GameObject* arrow);
    engine::Routine SetResult();

    // The stage's regular bonus game, set aside while the plot bonus runs.
    engine::Ref<engine::GameObject> scatterBonus;

    // Dormant: a rich noble that walks the strip at one unit a second, and the scale refresh.
    void RichAppear();
    void SetNobleScale();

    // --- Other entry points ---
    void Init();
    [[nodiscard]] int ForceCheck() const;
    void EvNgPl_Check();

    // Whether nobles stand still this frame.
    [[nodiscard]] bool Paused() const;
    // The next colour variant of kind k (empty when the kind has none).
    std::string NextColor(int k);
    void SortNobles();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting_ = true; }

private:
    [[nodiscard]] PlotData* Row(int i) const;
    [[nodiscard]] float GaugeFill(float fallback) const;
    [[nodiscard]] float DrawSpeed(bool tiered);
    [[nodiscard]] float Draw(const std::vector<float>& table, std::vector<int>& bag, const std::vector<int>& org,
                             float fallback);
    [[nodiscard]] float R() { return static_cast<float>(rnd.NextDouble()); }
    Noble* TakeRecord();
    engine::GameObject* SpawnNoble(Noble* n, const std::string& name, bool treasureChild);
    void ReleaseNoble(Noble* n);

    [[nodiscard]] engine::RectTransform* Rect(const engine::Ref<engine::GameObject>& go) const;
    [[nodiscard]] StageScene_v2::Bonus::BonusGame* CustomGame() const;
    [[nodiscard]] bool FlightPaused() const;
    void PlaySound(Lib::PlayType type, int clip, Lib::EnumEvent e);
    void StartTargetMotion();
    void StopTargetMotion();
    void ShowResult();
    void EndGame();
    // Each arrow counted and the payout go to the device at once, with the coins of that moment: a
    // process killed mid-game comes back to the arrows it had shot (a poor shot is not shot again), and
    // one killed after the payout does not pay it again.
    void KeepOnDevice();
    void ArmBonus();
    void ExportGame(Json& o);
    void ImportGame(const Json& token);
    engine::Routine LoadArrow();
    engine::Routine MoveTarget();
    engine::Routine Flight();
    engine::Routine ScoreText(int amount, float y);
    engine::Routine CountPoint(int from, int to);
    engine::Routine AutoClose();
    engine::Routine Perfect();

    void DressNoble(engine::GameObject* go, int kind);
    engine::Routine FruitShow(int kind);
    engine::Routine TreasureFlight(Noble* n, int w);
    engine::Routine Disappear(Noble* n);
    engine::Routine ShowCoinAdd(int amount);
    engine::Routine CollectEffect(engine::Vector3 from, engine::Ref<engine::GameObject> to);
    engine::Routine MeterCount(int end);
    engine::Routine MoveRich(Noble* n);

    engine::Routine Entry(std::vector<int> hits, std::vector<int> collect);
    engine::Routine FreeNoble();
    engine::Routine Walk(Noble* n);

    std::vector<std::unique_ptr<Noble>> records_;
    engine::RoutineHandle flight_;
    bool listening_ = false;
    bool isquitting_ = false;
};

void RegisterPlot1800(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
