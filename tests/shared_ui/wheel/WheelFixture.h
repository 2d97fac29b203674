#pragma once
// A prize wheel built in code, as a wheel's layout would hold it: the disc with one label, prize picture,
// jackpot mark and hit image per segment, the pointer, two light groups, the caption, the arrow, the
// overlay and the skip button. Frames run at 30 or 60 a second; the sound codes and wheel events heard
// are recorded in order ("play 138", "button", "endWheel").

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/store/GlobalData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "shared_ui/SharedUiFixture.h"
#include "shared_ui/sound/SoundManager.h"
#include "shared_ui/wheel/Wheel2.h"
#include "shared_ui/widgets/SpriteButton.h"

namespace Tarvo::Lib::testing {

class WheelFixture : public SharedUiFixture {
protected:
    WheelFixture() {
        EventBag::AddListening(EnumEvent::EvSn_Play, [this] {
            heard.push_back("play " + std::to_string(static_cast<int>(SoundManager::type())));
        });
        EventBag::AddListening(EnumEvent::EvSn_Button, [this] { heard.push_back("button"); });
        EventBag::AddListening(EnumEvent::Ev_EndWheel, [this] {
            heard.push_back("endWheel");
            endAt = e.time().unscaledTime;
        });
        EventBag::AddListening(EnumEvent::Ev_EndBoostWheel, [this] {
            heard.push_back("endBoostWheel");
            endAt = e.time().unscaledTime;
        });
        heard.reserve(64);
    }

    void SetFps(int fps) {
        e.time().fixedStep = 1.0f / static_cast<float>(fps);
        e.time().smoothDeltaTime = e.time().fixedStep;
    }

    // A wheel of `n` segments: the disc carries the labels, pictures, marks and hit images.
    Wheel2& Build(int n, int startSlot = 0, bool withHitImages = true) {
        engine::GameObject* root = engine::GameObject::Create("Wheel");
        root->SetActive(false);
        engine::GameObject* disc = engine::GameObject::Create("Disc", root);
        wheel = root->AddComponent<Wheel2>();
        wheel->rainbow = disc->transform();
        wheel->startSlot = startSlot;
        for (int i = 0; i < n; ++i) {
            const std::string k = std::to_string(i);
            wheel->numbers.emplace_back(engine::GameObject::Create("Number" + k, disc)->AddComponent<engine::Text>());
            wheel->slotItemImages.emplace_back(engine::GameObject::Create("Item" + k, disc));
            wheel->additionals.emplace_back(engine::GameObject::Create("Jackpot" + k, disc));
            if (withHitImages) wheel->hitImages.emplace_back(engine::GameObject::Create("Hit" + k, disc));
            wheel->amounts.push_back(100 * (i + 1));
            wheel->slotTypes.push_back(EnumWheelSlotType::Coin);
        }
        wheel->pointer = engine::GameObject::Create("Pointer", root)->transform();
        wheel->lightGroup1 = engine::GameObject::Create("Lights1", root);
        wheel->lightGroup2 = engine::GameObject::Create("Lights2", root);
        wheel->SpinText = engine::GameObject::Create("SpinText", root)->AddComponent<engine::SpriteRenderer>();
        wheel->arrow = engine::GameObject::Create("Arrow", root)->AddComponent<engine::SpriteRenderer>();
        wheel->shadowOther = engine::GameObject::Create("Shadow", root)->AddComponent<engine::SpriteRenderer>();
        wheel->resultPopup = engine::GameObject::Create("Result", root);
        wheel->resultPopup->SetActive(false);
        engine::GameObject* skip = engine::GameObject::Create("Skip", root);
        skip->AddComponent<engine::SpriteRenderer>();
        wheel->skipButton = skip->AddComponent<SpriteButton>();
        root->SetActive(true);
        return *wheel;
    }

    // Init on `result`, then a spin (the caller has put the last result panel away).
    void Spin(int result) {
        wheel->resultPopup->SetActive(false);
        wheel->Init(result);
        wheel->spin = true;
        startAt = e.time().unscaledTime;
        wheel->StartSpin();
    }
    // Runs until the spin has fully ended (the result panel shows); false after `seconds`.
    bool RunToEnd(double seconds = 15) {
        const int frames = static_cast<int>(seconds / e.time().fixedStep);
        return e.RunUntil([this] { return wheel->resultPopup->activeSelf(); }, frames);
    }
    // Runs until the constant phase has begun (the skip button switched on).
    bool RunToConstantPhase() {
        return e.RunUntil([this] { return wheel->skipButton->IsActive(); }, 2000);
    }
    [[nodiscard]] int Heard(const std::string& what) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), what));
    }
    void OpenPopup(bool open) {
        gd().topState = open ? gd().topState | EnumTopState::Es_Popup : gd().topState & ~EnumTopState::Es_Popup;
    }

    Wheel2* wheel = nullptr;
    std::vector<std::string> heard;
    double startAt = 0, endAt = -1;
};

} // namespace Tarvo::Lib::testing
