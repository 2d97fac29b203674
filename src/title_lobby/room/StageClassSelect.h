#pragma once
// The room class popup: a stage is played in one of three room classes, class k multiplying every bet by
// 10^k, the higher ones opening at higher player levels. It shows the stage's title, its level and
// experience, per class the jackpot amount and the bet range and which classes are still locked; a class
// chosen fills the bet table and the room fields of the global store and loads the loading scene, which
// reads them. It opens on the jackpot reply that follows a tap on a playable stage icon.

#include <string>
#include <vector>

#include "core/store/IPopup.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"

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

class StageClassSelect : public engine::Component, public Lib::IPopup {
public:
    engine::Ref<Lib::GlobalData> gData;
    engine::Ref<engine::GameObject> darkBack;
    engine::Ref<engine::GameObject> popup; // the panel that shows and hides
    engine::Ref<engine::Image> titleImage;
    std::vector<engine::Sprite> titleSpr; // by stage number / 100 - 1
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> stageLevel;
    engine::Ref<engine::Image> gauge;
    engine::Ref<engine::Text> exp;
    std::vector<engine::Ref<engine::Text>> jackpotValues, betValues; // one per room class
    std::vector<int> lockLevels{5, 10, 15};                          // entry 0 unused: class 0 is always open
    std::vector<engine::Ref<engine::Text>> unlockLevels;             // classes 1 and 2 (index class - 1)
    std::vector<engine::Ref<engine::Button>> joinButtons;            // classes 1 and 2 (index class - 1)
    engine::Sprite normalBack, suitedBack;
    std::vector<engine::Ref<engine::Image>> levelBack; // one per class
    std::vector<engine::Ref<engine::GameObject>> recommends;
    engine::Ref<engine::Animator> popupAni;
    int suitedClass = 0;
    bool selected = false;
    float closeWait = 1;

    // The popup of the engine's lobby, or null.
    [[nodiscard]] static StageClassSelect* Current();

    void Init();
    void SelectClass(int classid);
    // Joins the class played last.
    void SelectClass();
    void SelectCancel();
    void ClosePopup() override;
    void DisablePopup() override;

    [[nodiscard]] bool IsOpen() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend void RegisterStageClassSelect(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    engine::Routine WaitLoading();
    engine::Routine Closing();
    int disappearHash_ = 0;
};

void RegisterStageClassSelect(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
