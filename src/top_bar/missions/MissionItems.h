#pragma once
// The rows of the mission popup: a page-1 row per mission list (its stage icon and the missions ready to
// collect against those not yet collected), and a page-2 row per mission of the open list, collapsed or
// expanded with its gauge and collect button.

#include "core/records/mission/MissionItemData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Button;
class ComponentRegistry;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Tarvo::Top {

class MissionNew;

class MissionItem1 : public engine::Component {
public:
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> countText;
    engine::Ref<MissionNew> missionRoot;
    int page = 0; // the list's position in today's lists
    int sNo = 0;
    int maxStep = 0;
    int currentStep = 0;

    void Init(int sno, int listPage, MissionNew* root);
    void Refresh();
    // Opens page 2 for this list.
    void OnClick();
};

class MissionItem2 : public engine::Component {
public:
    int sno = 0, mId = 0, page = 0, id = 0;
    Lib::MissionItemData missionItemData;
    engine::Ref<MissionNew> missionRoot;
    engine::Ref<engine::GameObject> smallObj, bigObj;
    engine::Ref<engine::Image> titleImage, gauge;
    engine::Ref<engine::Text> contentText_small, contentText_big, gaugeText, rewardText;
    engine::Ref<engine::Button> collectButton;

    void Init(const Lib::MissionItemData& data, MissionNew* root, int listNo, int listPage, int index, bool expanded);
    void Refresh(bool expanded);
    // The row's collect button: the mission's experience, then the row folds away.
    void Complete();
    [[nodiscard]] bool IsComplete() const { return false; }

private:
    engine::Routine Disappear();
};

void RegisterMissionItems(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
