#pragma once
// The plot of stage 800: Ali (row 0) and Kasim (row 1) walk towards their rocks as their symbols land,
// each rock sliding open with its character. A finished walk opens the rock and sets up that character's
// pick game: Ali's catches as many bandits as the in-app server decided and fills a bandit gauge whose
// full state turns the next Ali game into the big bonus; Kasim's collects gold and lights one sesame lamp,
// the gold paid out when every lamp is lit. After each game the counts go to the in-app server, the N-step
// bookkeeping runs and the rock rolls back. The plot also keeps the reels' coin values coming and stands
// still during free spins.
//
// Main thread only. The component sits under the stage's skin, where the reply to the pick count finds it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_v2/data/PlotPickTarget.h"
#include "stage_v2/plots/framework/PlotSaved.h"
#include "stage_v2/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::Lib {
class GlobalData;
struct UserStageClass;
} // namespace Tarvo::Lib
namespace Tarvo::StageScene_v2 {
class StageSceneData;
}
namespace Tarvo::StageScene_v2::Bonus {
class BonusGame;
}

namespace Tarvo::StageScene_v2::Play {

class Plot800 : public Plot_Base, public PlotPickTarget {
public:
    // The script's part of the saved plot state.
    struct Saved {
        int banditcount = 0;
        int sesamecount = 0;
        std::optional<PlotPosition> alirock, kasimrock; // absent: the rock keeps its place
        int kasimmoney = 0;
        bool alibonus = true;
        int bigbonus = 0;
        int aSelPick = 0;
        int kFailCnt = 0;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("banditcount", s.banditcount);
            v("sesamecount", s.sesamecount);
            v("alirock", s.alirock);
            v("kasimrock", s.kasimrock);
            v("kasimmoney", s.kasimmoney);
            v("alibonus", s.alibonus);
            v("bigbonus", s.bigbonus);
            v("aSelPick", s.aSelPick);
            v("kFailCnt", s.kFailCnt);
        }
    };

    struct JsonData {
        float move = 0, spd = 0, rock = 0;
    };

    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    engine::Ref<engine::Transform> aliRock;
    float aliRockStart = 0, aliRockEnd = 0;
    engine::Ref<engine::Animator> aliRockAni;
    engine::Ref<engine::Transform> kasimRock;
    float kasimRockStart = 0, kasimRockEnd = 0;
    engine::Ref<engine::Animator> kasimRockAni;
    engine::Ref<engine::Animator> ali, kasim;
    engine::Ref<engine::Text> banditCountText;
    std::vector<engine::Ref<engine::SpriteRenderer>> sesameCount;
    engine::Ref<engine::Animator> plotRockAni;
    int banditCount = 0;
    int kasimCount = 0;
    int lastbanditCount = 0;
    float aliRockMoveUnit = 0, aliMoveUnit = 0, aliMoveSpd = 0;
    float kasimRockMoveUnit = 0, kasimMoveUnit = 0, kasimMoveSpd = 0;
    JsonData aliDataNormal, kasimDataNormal, aliDataNstep;
    std::vector<int> aSelCnt;
    std::vector<float> aSelPer;
    std::vector<int> aSelCntRefNormal;
    std::vector<float> aSelPerNormal;
    std::vector<std::vector<int>> aSelPerNumNormal;
    std::vector<int> aSelCntRefNstep;
    std::vector<float> aSelPerNstep;
    std::vector<std::vector<int>> aSelPerNumNstep;
    int aSelPick = 0;
    std::vector<float> bigSelPer;
    int kFailCount = 0;
    engine::SysRandom selCntRnd{0};
    std::vector<float> respinCoin;
    std::vector<int> respinSelData;
    bool alibonus = true;
    std::int16_t bigbonus = 0;
    std::vector<float> aliSelPer{0, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    std::vector<float> kSelPer{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0};
    std::vector<std::vector<int>> aSelPerNum;
    std::vector<int> selcntlst;
    std::string sesameHash = "sesame", moveHash = "move";
    Json exportObj = Json::object();

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData&) override {}
    [[nodiscard]] bool PlotCondition_Custom() override { return false; }
    void SetExternal() override;
    [[nodiscard]] Json Export() override;
    [[nodiscard]] std::string ImportProblem(const Json& token) const override;
    void Import(const Json& token) override;
    [[nodiscard]] bool IsInitState() override;
    bool ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData& data, int val) override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Other operations ---
    void SetCounts();
    void SetAliBonus();
    // Tops the reels' coin values up to at least 15.
    void SetRespinCoin();
    engine::Routine RockMoveEnd(engine::Ref<engine::Animator> animator, engine::Ref<engine::Transform> rock,
                                float lastpos, float rate);
    [[nodiscard]] static bool IsSelCntEmpty(const std::vector<int>& bag);
    // A local draw among the positions of `bag` with a count above 0 (nothing of the game calls it).
    int GetSelCnt(std::vector<int>& bag);
    void SetKasimBonus() {}
    // The reply to the pick count of an Ali bonus.
    void SetPickCount(int pickNo) override { aSelPick = pickNo; }
    void Ev_FreeSpin();
    void Ev_FreeSpinEn();
    void EventUnregister();

    [[nodiscard]] Bonus::BonusGame* AliGame() const;
    [[nodiscard]] Bonus::BonusGame* KasimGame() const;
    [[nodiscard]] bool AliGaugeFull() const;
    // The record of the room class in play, made when missing; null without a stage record.
    [[nodiscard]] Lib::UserStageClass* RoomClass();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting_ = true; }

private:
    [[nodiscard]] PlotData* Row(int i) const;
    void SetStep(int step);
    void NormalAli();
    bool listening_ = false;
    bool isquitting_ = false;
};

// Registers Plot800 for scene descriptions.
void RegisterPlot800(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
