#pragma once
// The plot of stage 800 on this engine: two plot rows push two rocks. Row 0's symbols push the bandits'
// rock (ali, towards lower x) and count bandits, row 1's push the sesame rock (kasim, towards higher x)
// and light sesame marks; each row ends in its own pick game. The script moves the rocks, shows the two
// counts, gives the rows their pick percentages, opens the rock when a row's bonus starts, rolls it home
// after, and keeps its part of the plot state.
//
// Main thread only. It sits on the plot component's object, which drives it through its hooks.

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/PlotSaved.h"
#include "stage_v1/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::StageScene {
class StageSceneData;
}
namespace Tarvo::StageScene::Bonus {
class BonusGame;
}

namespace Tarvo::StageScene::Play {

class Plot_Common;

class Plot800 : public Plot_Base {
public:
    // The script's part of the saved plot state.
    struct Saved {
        int banditcount = 0;
        int sesamecount = 0;
        std::optional<StageKernel::PlotPosition> alirock, kasimrock; // absent: the rock keeps its place
        int kasimmoney = 0;
        bool alibonus = true;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("banditcount", s.banditcount);
            v("sesamecount", s.sesamecount);
            v("alirock", s.alirock);
            v("kasimrock", s.kasimrock);
            v("kasimmoney", s.kasimmoney);
            v("alibonus", s.alibonus);
        }
    };

    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;
    engine::Ref<engine::Transform> aliRock, kasimRock;
    float aliRockStart = 0, aliRockEnd = 0, kasimRockStart = 0, kasimRockEnd = 0;
    engine::Ref<engine::Animator> ali, kasim;
    engine::Ref<engine::Text> banditCountText;
    std::vector<engine::Ref<engine::SpriteRenderer>> sesameCount;
    engine::Ref<engine::Animator> plotRockAni;
    engine::Ref<engine::Animator> aliRockAni, kasimRockAni;
    int banditCount = 0;
    int kasimCount = 0;
    float aliMoveUnit = 0, kasimMoveUnit = 0;
    bool alibonus = true; // the last bonus that started was row 0's
    std::vector<float> aliSelPer{0, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    std::vector<float> kasimSelPer{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0};
    std::string sesameHash = "sesame", moveHash = "move";

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData&) override {}
    [[nodiscard]] bool PlotCondition_Custom() override { return false; }
    void SetExternal() override {}
    [[nodiscard]] Json Export() override;
    void Import(const Json& token) override;
    [[nodiscard]] bool IsInitState() override;
    void ResetPlot() override;
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData& data, int val) override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Other operations ---
    // The bandit count as "x {0}"; the first kasimCount sesame marks white, the others dark.
    void SetCounts();
    engine::Routine RockMoveEnd(engine::Ref<engine::Animator> animator, engine::Ref<engine::Transform> rock,
                                float lastpos, float rate);
    [[nodiscard]] Bonus::BonusGame* AliGame() const;
    [[nodiscard]] Bonus::BonusGame* KasimGame() const;

protected:
    void Awake() override;
    void Start() override { SetCounts(); }

private:
    [[nodiscard]] PlotData* Row(int i) const;
    // A row belongs to the ali rock when its marker is named "ali".
    [[nodiscard]] static bool IsAli(const PlotData& data);
};

// Registers Plot800 for this engine's scene descriptions, under the engine's scope.
void RegisterPlot800(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
