#pragma once
// The plot of stage 1800 on this engine: a noble symbol on a winning line sends a noble of its kind
// walking to and fro across the plot area, worth its coins and allowed its seconds; a noble whose time is
// up hurries off to the left. When the plot row completes, the bow fires, the tree of the level moves on,
// every noble still walking dies and its coins join the plot's coin label.
//
// Main thread only. It sits on the plot component's object, which drives it through its hooks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteMask.h"
#include "engine/ui/Text.h"
#include "stage_kernel/plots/PlotSaved.h"
#include "stage_v1/plots/framework/Plot_Base.h"

namespace engine {
class ComponentRegistry;
class Renderer;
} // namespace engine
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Plot_Common;

class Plot1800 : public Plot_Base {
public:
    // One noble: its kind (the place of its symbol in the row's symbols), seconds of walking and coins.
    struct Nobel {
        int id = 0;
        int time = 0;
        int coin = 0;
        engine::Ref<engine::GameObject> nobeltrans;
        engine::Ref<engine::Animator> anim;
        engine::RoutineHandle walk; // its walk, stopped alone when the row completes
    };
    // The script's part of the saved plot state: the nobles walking, in order.
    struct SavedNobel {
        int index = 0;
        int coin = 0;
        int time = 0;
        std::optional<StageKernel::PlotPosition> pos; // absent: the noble starts where it spawns

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("index", s.index);
            v("coin", s.coin);
            v("time", s.time);
            v("pos", s.pos);
        }
    };
    struct Saved {
        std::vector<SavedNobel> nobels;

        template <class S, class V>
        static void Fields(S& s, V& v) {
            v("nobels", s.nobels);
        }
    };

    // --- Scene ---
    engine::Ref<engine::Text> cointext;
    engine::Ref<engine::GameObject> parent;           // the masked area the nobles walk in
    std::vector<engine::Ref<engine::Animator>> trees; // one per bonus level
    engine::Ref<engine::Animator> bow;
    float areaWidth = 1;
    engine::Ref<engine::SpriteMask> nobelMask;
    engine::Ref<engine::Component> scatterBonus; // the stage's pick game, put away by the plot's bonus

    // --- Tables ---
    std::vector<int> coinData{300, 200, 100};
    std::vector<int> maxtime{60, 60, 60};
    std::vector<float> selPer{0.5f, 0.3f, 0.2f, 0.1f, 0.1f};
    float lastPosition = -2.22f;
    std::string poolname = "nobelPool";
    int poolSize = 20;

    // --- State ---
    std::vector<Nobel*> nobels;    // walking, in arrival order
    std::vector<Nobel*> nobelPool; // spare records
    std::vector<engine::Material> maskMaterials;
    int savedCoins = 0;
    engine::Ref<StageSceneData> sData;
    engine::Ref<Plot_Common> commonPlot;

    // --- Hooks of the plot component ---
    void InitPlot(Plot_Common& commonplot) override;
    void PlotAction_Custom(PlotData& data) override;
    [[nodiscard]] bool PlotCondition_Custom() override { return false; }
    void SetExternal() override {}
    [[nodiscard]] Json Export() override;
    void Import(const Json& token) override;
    [[nodiscard]] bool IsInitState() override { return nobels.empty(); }
    void ResetPlot() override {}
    engine::Routine PlotStart() override;
    engine::Routine MoveAction(PlotData& data, int val) override;
    engine::Routine MoveComplete(PlotData& data) override;
    engine::Routine MoveBonus(PlotData& data) override;

    // --- Other operations ---
    // Stage start-up: the area's mask materials.
    void Init();
    // Every renderer given the mask materials (nothing without them).
    void SetMaterial(const std::vector<engine::Renderer*>& renderers) const;
    engine::Routine MoveNobel(Nobel* nobel);
    // Not launched by the plot: a sway of one-unit legs right and left, then the same leaving walk.
    engine::Routine MoveNobel_old(Nobel* nobel);
    engine::Routine NobelDisappear(Nobel* nobel);
    // The label rises from startval to endval over a second, in money format, and ends on endval.
    engine::Routine TextChangeCor(engine::Ref<engine::Text> text, int startval, int endval);

protected:
    void Awake() override;

private:
    Nobel* TakeRecord();
    // The noble's object from the pool under the area; false when the pool cannot give it.
    bool Spawn(Nobel* n);
    void Launch(Nobel* n);
    // The noble's object back to the pool and the record back to the spares.
    void Release(Nobel* n);
    engine::Routine Leave(Nobel* n, engine::Vector3 p);

    std::vector<std::unique_ptr<Nobel>> records_;
    engine::RoutineHandle countUp_;
};

// Registers Plot1800 for this engine's scene descriptions, under the engine's scope.
void RegisterPlot1800(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
