#pragma once
// The stage-100 plot built in code on the plot fixture's stage: row 0 the wolf (symbol 2, caught by the
// script's test, bonus with its pick game), row 1 the pig (one pig symbol, completes at the house into
// the escape). Track geometry: the wolf 2 units wide starting at x 0, the house 2 units wide at x 10.5,
// so the track runs from 0.5 to 10 (9.5 long) and each character is half a unit "wide".

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Sprite.h"
#include "stage_v2/bonus/BigBonusLevel.h"
#include "stage_v2/bonus/GameLevel.h"
#include "stage_v2/plots/framework/PlotFixture.h"
#include "stage_v2/plots/stage100/Plot100.h"

namespace Tarvo::StageScene_v2::Play::testing {

class Plot100Fixture : public PlotFixture {
protected:
    Plot100Fixture() {
        sd->selPer = {{0.1f}, {0.2f}, {0.3f}, {0.4f}};
        sd->payRate = {1.0f, 1.5f, 2.0f, 3.0f};
        sd->nStep = -1;
        Hear(EnumEvent::EvMs_Plot1, "mission1");
        Hear(EnumEvent::EvMs_Plot2, "mission2");
        Hear(EnumEvent::EvMs_Plot3, "mission3");
        Hear(EnumEvent::EvNg_ActionBonus, "actionBonus");
        Hear(EnumEvent::Ev_StartBonus, "startBonus");
    }

    static engine::Sprite Picture(const std::string& name, float widthPixels) {
        engine::Sprite s;
        s.name = name;
        s.rect = {0, 0, widthPixels, 100};
        s.pixelsPerUnit = 100;
        return s;
    }
    engine::SpriteRenderer* Character(const std::string& name, float x) {
        engine::SpriteRenderer* r = Mover(name, x);
        r->SetSprite(Picture(name, 200));
        r->gameObject()->AddComponent<engine::Animator>();
        return r;
    }

    // The rows and the script, then the plot comes up; `build` may change the scene first.
    void Build(bool up = true) {
        engine::GameObject* houseObj = engine::GameObject::Create("house");
        houseObj->transform()->SetLocalPosition({10.5f, 0, 0});
        house = houseObj->AddComponent<engine::SpriteRenderer>();
        house->SetSprite(Picture("house", 200));
        houseObj->AddComponent<engine::Animator>();

        game = Game("wolfGame");
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* lo = engine::GameObject::Create("level" + std::to_string(i));
            lo->SetActive(false);
            game->gameLevels.push_back(lo->AddComponent<Bonus::GameLevel>());
        }
        engine::GameObject* bo = engine::GameObject::Create("big");
        bo->SetActive(false);
        game->bigBonusLevel = bo->AddComponent<Bonus::BigBonusLevel>();

        PlotData w = MoveRow({2}, Character("wolf", 0), 0, 10, 10);
        w.plotCondition = EnumPlotCondition::Etc;
        w.plotComplete = EnumPlotComplete::Bonus;
        w.mb1 = true;
        w.targetBonusGame = game;
        PlotData p = MoveRow({3}, Character("pig", 0), 0, 10, 10);
        p.plotComplete = EnumPlotComplete::Restart;
        p.mc1 = true;
        plot->plotData = {w, p};
        plot->st1 = true;
        plot->levelInitState = true; // the level is not a lit letter here

        s100 = plotObject->AddComponent<Plot100>();
        // Walks of a unit a second (the scene's track is 10 units long).
        s100->wolfSpd = s100->pigSpd = {100, 100, 100, 100};
        s100->houseSpr = house;
        s100->house = houseObj->GetComponent<engine::Animator>();
        for (int i = 0; i < 4; ++i) {
            s100->pigs.push_back(Picture("pig" + std::to_string(i), 200));
            s100->houses.push_back(Picture("house" + std::to_string(i), 200));
        }
        engine::GameObject* catchObj = engine::GameObject::Create("catch");
        s100->catchAnim = catchObj->AddComponent<engine::Animator>();
        for (auto* ref :
             {&s100->catchAnimWolfTo, &s100->catchAnimPigTo, &s100->catchAnimWolfFrom, &s100->catchAnimPigFrom})
            *ref = engine::GameObject::Create("catchPart", catchObj)->AddComponent<engine::SpriteRenderer>();
        catchObj->SetActive(false);
        s100->spinButton = engine::GameObject::Create("spin")->AddComponent<engine::Button>();
        engine::GameObject* tut = engine::GameObject::Create("tutorial");
        s100->tutorial = tut;
        s100->tutorialButton = engine::GameObject::Create("tutorialClose", tut);
        s100->tutorialButton->SetActive(false);
        s100->tutorialBetText = engine::GameObject::Create("bet", tut)->AddComponent<engine::Text>();
        tut->SetActive(false);
        if (up) Up();
    }

    [[nodiscard]] float WolfX() const { return s100->wolfTrans->localPosition().x; }
    [[nodiscard]] float PigX() const { return s100->pigTrans->localPosition().x; }
    void PlaceWolf(float x) { s100->wolfTrans->SetLocalPosition({x, 1.5f, 0}); }
    void PlacePig(float x) { s100->pigTrans->SetLocalPosition({x, 1.5f, 0}); }
    [[nodiscard]] int Count(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // The level start scene has played and the plot runs.
    void Settle() {
        ASSERT_TRUE(e.RunUntil([&] { return !HasFlag(sd->enumStageState, SS::Es_PlotStop); }, 2000));
    }

    engine::Ref<engine::SpriteRenderer> house;
    engine::Ref<Bonus::BonusGame> game;
    engine::Ref<Plot100> s100;
};

} // namespace Tarvo::StageScene_v2::Play::testing
