#pragma once
// The pay-table popup of a stage: picture pages that explain the stage's pays and features, one shown at a
// time, changed by the left and right buttons or a horizontal swipe, cyclic both ways. It sits on the
// global popup stack while open; closing it lets auto play or free spins that were running go on.

#include <vector>

#include "core/store/IPopup.h"
#include "engine/animation/Animator.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Input.h"
#include "engine/object/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::PayInfo {

class PayInfo : public engine::Component, public Lib::IPopup {
public:
    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    float pageMoveSpeed = 1;
    engine::Ref<engine::Animator> appearAni;
    std::vector<engine::Ref<engine::RectTransform>> pages;
    std::vector<engine::Ref<engine::Image>> content;
    std::vector<engine::Sprite> contentSprite;
    bool bInit = false;
    bool bMove = false;
    engine::Ref<engine::RectTransform> currentPage;
    int pagePos = 0, pagePrePos = 1;
    int contentPos = 0;
    int maxContent = 0, maxPage = 0;
    float pageWidth = 0;
    engine::Vector2 stDrag{};

    // What a swipe at this angle does (degrees in [0, 360)): +1 next picture, -1 previous, 0 nothing.
    [[nodiscard]] static int SwipeStep(float degrees);

    void Appear();
    void BtnRight();
    void BtnLeft();
    void BeginDrag(const engine::PointerEventData& data);
    void EndDrag(const engine::PointerEventData& data);
    void BtnBack();
    void ClosePopup() override;
    void DisablePopup() override;
    void Init();

    [[nodiscard]] int PreContent() const { return contentPos <= 0 ? maxContent : contentPos - 1; }
    [[nodiscard]] int NextContent() const { return contentPos >= maxContent ? 0 : contentPos + 1; }
    [[nodiscard]] int PrePage() const { return pagePos <= 0 ? maxPage : pagePos - 1; }
    [[nodiscard]] int NextPage() const { return pagePos >= maxPage ? 0 : pagePos + 1; }

    // The page slide and the show routine: kept for scenes that bind them, nothing starts them.
    engine::Routine MovePage(float endPos);
    engine::Routine ShowPage(float targetY);

private:
    engine::Routine CloseCor();
    void ShowContent();
    bool closing_ = false;
};

// Registers PayInfo for scene descriptions (part of RegisterCyclePeripheryComponents).
void RegisterPayInfo(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::PayInfo
