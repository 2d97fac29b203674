#pragma once
// A plot of bonus letters alone: the scene lights the letters one by one, the full set makes a plot bonus
// pending, and the engine's bonus action then starts the stage's pick game with the first pay rate and
// pick percentages. It keeps no progress of its own and saves nothing. Main thread only.

#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class ComponentRegistry;
}
namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

class Plot_Mahjong : public engine::Component {
public:
    engine::Ref<StageSceneData> sData;
    std::vector<engine::Ref<engine::GameObject>> bonusLetters;
    int currentBonusCount = 0;
    bool isBonus = false;
    bool isquitting = false;

    // Lights the next letter; the last one makes the plot bonus pending. With every letter lit there is
    // none left to light.
    void BonusOn();

    void EvNgPl_Check();
    void EvNgPl_Bonus();
    void EvRgPl_Action() {}
    void Ev_ResetPlot();
    void Ev_ImportPlot() {}
    void Ev_ExportPlot() {}
    void EvPl_ExternalData() {}

    engine::Routine BonusCor();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    bool listening_ = false;
};

void RegisterPlot_Mahjong(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
