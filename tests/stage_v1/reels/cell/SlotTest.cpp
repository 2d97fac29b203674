// Reel cells, animated symbols and the two rings of an engine-v1 reel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteSkin.h"
#include "stage_v1/reels/ReelFixture.h"

namespace Tarvo::StageScene::Play::testing {
namespace {

using T = EnumSymbolActionType;

class Cells : public V1ReelFixture {
protected:
    Slot* MakeCell() {
        engine::GameObject* go = engine::GameObject::Create("Cell");
        auto* img = engine::GameObject::Create("Normal", go)->AddComponent<engine::SpriteRenderer>();
        auto* c = go->AddComponent<Slot>();
        c->normal = img;
        return c;
    }
    // A pooled copy of the symbol, as the reel takes it.
    SlotAction* Spawn(int id) {
        engine::GameObject* o = pool->Spawn(std::to_string(id), nullptr);
        return o ? o->GetComponent<SlotAction>() : nullptr;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
};

// A symbol of 3 cells and 300 canvas units is raised by one cell; a symbol of 1 cell stays at 0.
TEST_F(Cells, ATallSymbolsImageIsRaisedOverTheCellsAboveIt) {
    Slot* c = MakeCell();
    c->Init(kTallSymbol);
    EXPECT_FLOAT_EQ(c->normal->transform()->localPosition().y, 1.0f);
    EXPECT_EQ(StillSprite(c), SpriteName(kTallSymbol));
    c->Init(2);
    EXPECT_FLOAT_EQ(c->normal->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(c->normal->color(), engine::Color::white());
    c->ChangeFastSymbol(3);
    EXPECT_EQ(StillSprite(c), SpriteName(3, true));
    EXPECT_EQ(c->symbolId, 3);
}

TEST_F(Cells, ASymbolWithoutAPictureLeavesTheCellTransparentWithItsScale) {
    Slot* c = MakeCell();
    c->Init(2);
    const engine::Vector3 scale = c->normal->transform()->localScale();
    c->Init(42);
    EXPECT_EQ(c->symbolId, 42);
    EXPECT_EQ(c->normal->color(), engine::Color::clear());
    EXPECT_EQ(c->normal->transform()->localScale(), scale);
    c->SetEmptySlot(3);
    EXPECT_EQ(c->symbolId, 3);
    EXPECT_EQ(c->normal->color(), engine::Color::clear());
}

TEST_F(Cells, ACellsOwnAnimationLiftsItAndStopReturnsIt) {
    Slot* c = MakeCell();
    engine::GameObject* home = engine::GameObject::Create("Home");
    engine::GameObject* lift = engine::GameObject::Create("Lift");
    c->transform()->SetParent(home->transform(), false);
    c->Init(2);
    c->activeParent = lift->transform();
    SlotAction* a = Spawn(2);
    c->action = a;
    c->ActionPlay(T::Active, true);
    EXPECT_EQ(c->transform()->parent(), lift->transform());
    EXPECT_TRUE(Shown(a->active));
    EXPECT_EQ(c->normal->color(), engine::Color::clear());
    c->ActionStop();
    EXPECT_EQ(c->transform()->parent(), home->transform());
    EXPECT_FALSE(Shown(a->active));
    EXPECT_EQ(c->normal->color(), engine::Color::white());
}

struct PlayCase {
    const char* name;
    int symbol;
    T type;
    bool on;
    bool returnsImage;
    bool imageClear;
};

TEST_F(Cells, ActionPlayByFormTable) {
    const PlayCase cases[] = {
        {"active", 2, T::Active, true, false, true},
        {"stop form", kStopSymbol, T::StopActive, true, false, true},
        {"no stop form", 2, T::StopActive, true, false, false},
        {"change", kChangeSymbol, T::Change, true, false, true},
        {"front without the form", 2, T::ActiveFront, true, false, false},
        {"free spin falls back on active", 2, T::ActiveFreeSpin, true, false, true},
        {"normal", 2, T::Normal, true, false, false},
    };
    for (const PlayCase& c : cases) {
        SlotAction* a = Spawn(c.symbol);
        ASSERT_NE(a, nullptr) << c.name;
        a->Reset();
        EXPECT_EQ(a->ActionPlay(c.type, c.on) != nullptr, c.returnsImage) << c.name;
        EXPECT_EQ(a->normal->color() == engine::Color::clear(), c.imageClear) << c.name;
        EXPECT_TRUE(a->gameObject()->activeSelf()) << c.name;
    }
}

TEST_F(Cells, WithoutAnActiveFormTheStillImageIsReturnedWhiteAndShown) {
    SlotAction* a = Spawn(2);
    a->active.Reset();
    a->Reset();
    engine::SpriteRenderer* img = a->ActionPlay(T::Active, true);
    EXPECT_EQ(img, a->normal.get());
    EXPECT_EQ(img->color(), engine::Color::white());
    EXPECT_TRUE(img->gameObject()->activeSelf());
}

TEST_F(Cells, ASecondPlayWhileTheFirstRunsChangesNothing) {
    SlotAction* a = Spawn(kStopSymbol);
    a->Reset();
    (void)a->ActionPlay(T::Active, true);
    EXPECT_EQ(a->ActionPlay(T::StopActive, true), nullptr);
    EXPECT_FALSE(Shown(a->stopActive));
    EXPECT_EQ(a->currentActive, a->active);
}

TEST_F(Cells, EndingTheChangeFormAlsoHidesTheStillImage) {
    SlotAction* a = Spawn(kChangeSymbol);
    a->Reset();
    a->normal->gameObject()->SetActive(true);
    (void)a->ActionPlay(T::Change, true);
    (void)a->ActionPlay(T::Change, false);
    EXPECT_FALSE(Shown(a->changeAni.get()));
    EXPECT_FALSE(a->normal->gameObject()->activeSelf());
    EXPECT_FALSE(a->changeAni->enabled());
}

struct StopCase {
    const char* name;
    int symbol;
    bool locked, nudged, expanded, spinning, expandSpin;
    bool objectShown; // after the stop
    bool activeShown; // the win form
    bool imageShown;
};

TEST_F(Cells, ActionStopTable) {
    const StopCase cases[] = {
        {"plain", 2, false, false, false, false, false, false, false, false},
        {"money symbol", kMoneySymbol, false, false, false, false, false, true, false, true},
        {"nudged", 2, false, true, false, false, false, true, false, true},
        {"locked keeps playing", 2, true, false, false, false, false, true, true, false},
        {"expanded between spins", 2, false, false, true, false, true, true, true, false},
        {"expanded while spinning", 2, false, false, true, true, true, false, false, false},
        {"expanded without keeping", 2, false, false, true, false, false, false, false, false},
    };
    for (const StopCase& c : cases) {
        SlotAction* a = Spawn(c.symbol);
        a->Reset();
        a->isLocked = c.locked;
        a->isNudged = c.nudged;
        a->isExpand = c.expanded;
        sd->expandSpin = c.expandSpin;
        sd->stageSceneState = c.spinning ? EnumStageSceneState::Es_Spin : EnumStageSceneState::Es_None;
        (void)a->ActionPlay(T::Active, true);
        a->ActionStop();
        EXPECT_EQ(a->gameObject()->activeSelf(), c.objectShown) << c.name;
        EXPECT_EQ(Shown(a->active), c.activeShown) << c.name;
        EXPECT_EQ(a->normal->gameObject()->activeSelf(), c.imageShown) << c.name;
        if (c.name != std::string("expanded between spins")) EXPECT_FALSE(a->isPlaying) << c.name;
        pool->Despawn(a->gameObject());
    }
}

TEST_F(Cells, ALockedSymbolToldToStopWarnsAndKeepsItsAnimation) {
    SlotAction* a = Spawn(kLockSymbol);
    a->Reset();
    (void)a->ActionPlay(T::Active, true);
    a->isLocked = true;
    a->ActionStop();
    EXPECT_TRUE(Shown(a->active));
    EXPECT_TRUE(a->activeAni->enabled());
    EXPECT_TRUE(log_.Contains("jumbo lock symbol 5"));
    a->actionInLock = false;
    a->ActionStop();
    EXPECT_FALSE(Shown(a->active));
    EXPECT_TRUE(a->normal->gameObject()->activeSelf());
}

TEST_F(Cells, ActiveSymbolAddsToTheOrdersEachTime) {
    SlotAction* a = Spawn(2);
    auto* r = a->active->GetComponent<engine::SpriteRenderer>();
    const int before = r->sortingOrder;
    a->ActiveSymbol(10);
    a->ActiveSymbol(10);
    EXPECT_EQ(r->sortingOrder, before + 20);
}

// A symbol whose win form holds a plain sprite and a boned character (a skinned sprite mesh), and whose
// landing form holds only a plain sprite.
class SkinnedForms : public Cells {
protected:
    SkinnedForms() {
        engine::GameObject* go = engine::GameObject::Create("Symbol");
        go->SetActive(false);
        action = go->AddComponent<SlotAction>();
        engine::GameObject* win = engine::GameObject::Create("Active", go);
        plain = engine::GameObject::Create("Frame", win)->AddComponent<engine::SpriteRenderer>();
        plain->sortingOrder = 3;
        skin = engine::GameObject::Create("Character", win)->AddComponent<engine::SpriteSkin>();
        skin->sortingOrder = 7;
        engine::GameObject* land = engine::GameObject::Create("StopActive", go);
        landing = land->AddComponent<engine::SpriteRenderer>();
        action->active = win;
        action->stopActive = land;
        go->SetActive(true);
    }
    SlotAction* action = nullptr;
    engine::SpriteRenderer* plain = nullptr;
    engine::SpriteSkin* skin = nullptr;
    engine::SpriteRenderer* landing = nullptr;
};

TEST_F(SkinnedForms, TheSkinnedMeshesStandBesideTheirRenderersOnlyWhereAFormHasOne) {
    ASSERT_EQ(action->activeSprites.size(), 2u);
    ASSERT_TRUE(action->activeSpriteMesh.has_value());
    ASSERT_EQ(action->activeSpriteMesh->size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const bool isSkin = action->activeSprites[i].get() == skin;
        EXPECT_EQ((*action->activeSpriteMesh)[i].get(), isSkin ? skin : nullptr) << i;
    }
    EXPECT_FALSE(action->stopActiveSpriteMesh.has_value()) << "no skinned renderer in the landing form";
    EXPECT_FALSE(action->activeFSSpriteMesh.has_value());
    EXPECT_FALSE(action->changeSpriteMesh.has_value());
    // A form set later is gathered with its parallel list.
    engine::GameObject* fs = engine::GameObject::Create("ActiveFS", action->gameObject());
    engine::GameObject::Create("Boned", fs)->AddComponent<engine::SpriteSkin>();
    action->SetAction(fs, T::ActiveFreeSpin);
    ASSERT_TRUE(action->activeFSSpriteMesh.has_value());
    EXPECT_EQ(action->activeFSSpriteMesh->size(), 1u);
}

TEST_F(SkinnedForms, OrdersAndMaterialsReachThePlainAndTheSkinnedRenderers) {
    action->ActiveSymbol(10);
    EXPECT_EQ(plain->sortingOrder, 13);
    EXPECT_EQ(skin->sortingOrder, 17) << "through its mesh";
    EXPECT_EQ(landing->sortingOrder, 10);
    const std::vector<engine::Material> masked{engine::Material("Material2", "Sprites/Masked")};
    action->SetMaterial(masked);
    ASSERT_EQ(plain->sharedMaterials().size(), 1u);
    EXPECT_EQ(plain->sharedMaterials()[0].name, "Material2");
    ASSERT_EQ(skin->sharedMaterials().size(), 1u);
    EXPECT_EQ(skin->sharedMaterials()[0].name, "Material2");
    ASSERT_EQ(landing->sharedMaterials().size(), 1u);
}

TEST_F(Cells, TheCoinValueHasThousandsSeparators) {
    SlotAction* a = Spawn(kMoneySymbol);
    a->SetMoney(1234567);
    EXPECT_EQ(a->activeMoneyText->text(), "1,234,567");
    a->SetMoney(4);
    EXPECT_EQ(a->activeMoneyText->text(), "4");
}

TEST_F(Cells, ANudgeUpIsUndoneByTheNudgeStop) {
    sd->nudgingTime = 6; // a tenth of a unit a frame
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform()->SetPosition({0, 2, 0});
    SlotAction* a = Spawn(kTallSymbol);
    a->transform()->SetParent(holder->transform(), false);
    a->NudgingStop(); // no nudge yet: nothing
    EXPECT_FLOAT_EQ(holder->transform()->position().y, 2.0f);
    a->StartCoroutine(a->Nudge(-1.0f));
    for (int f = 0; f < 30; ++f) e.Step();
    EXPECT_FLOAT_EQ(holder->transform()->position().y, 3.0f);
    EXPECT_TRUE(a->isNudged);
    EXPECT_FLOAT_EQ(a->movedistance, -1.0f);
    a->NudgingStop();
    EXPECT_FLOAT_EQ(holder->transform()->localPosition().y, 2.0f);
    EXPECT_FALSE(a->isNudged);
    EXPECT_FLOAT_EQ(a->movedistance, 0.0f);
}

TEST_F(Cells, ANudgeDownStepsAtTheNudgingSpeed) {
    sd->nudgingTime = 6;
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    SlotAction* a = Spawn(kTallSymbol);
    a->transform()->SetParent(holder->transform(), false);
    a->StartCoroutine(a->Nudge(1.0f));
    EXPECT_NEAR(holder->transform()->position().y, -0.1f, 1e-4f);
    e.Step();
    EXPECT_NEAR(holder->transform()->position().y, -0.2f, 1e-4f);
    EXPECT_FALSE(a->isNudged);
    for (int f = 0; f < 20; ++f) e.Step();
    EXPECT_FLOAT_EQ(holder->transform()->position().y, -1.0f);
    EXPECT_TRUE(a->isNudged);
}

TEST_F(Cells, TheRingWrapsOnceEachWay) {
    // The scene gives the ring its cells; set-up counts them.
    std::vector<Slot*> cells;
    CircularArray ring;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(MakeCell());
        ring.slots.emplace_back(cells.back());
    }
    ring.Init(5);
    ring.Add(MakeCell()); // a full ring takes no more
    EXPECT_EQ(ring.Count(), 5);
    EXPECT_EQ(ring.slots.size(), 5u);
    for (int i = 0; i < 4; ++i) ring.Move();
    EXPECT_EQ(ring.Bottom(), 4);
    ring.Move();
    EXPECT_EQ(ring.Bottom(), 0);
    EXPECT_EQ(ring.GetSlot(-1), cells[4]);
    EXPECT_EQ(ring.GetSlot(7), cells[2]);
    EXPECT_EQ(ring.GetBottomSlot(), cells[0]);
}

TEST_F(Cells, TheLinkedRingLinksThreeCellsBothWays) {
    CircularList list(3);
    std::vector<Slot*> cells;
    for (int i = 0; i < 3; ++i) {
        cells.push_back(MakeCell());
        list.Add(cells.back());
    }
    EXPECT_EQ((std::vector<int>{cells[0]->Next, cells[1]->Next, cells[2]->Next}), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ((std::vector<int>{cells[0]->Pre, cells[2]->Pre, cells[1]->Pre}), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(list.Top, 2);
    EXPECT_EQ(list.Bottom, 0);
}

TEST_F(Cells, TheExpansionIgnoresItsDistanceAndEndsAfterAFrame) {
    SlotAction* a = Spawn(2);
    a->Reset();
    bool ended = false;
    auto watch = [](SlotAction* s, bool& flag) -> engine::Routine {
        co_await s->Expansion(123.0f);
        flag = true;
    };
    a->StartCoroutine(watch(a, ended));
    EXPECT_TRUE(Shown(a->active));
    EXPECT_TRUE(a->activeAni->enabled());
    EXPECT_FALSE(a->normal->gameObject()->activeSelf());
    EXPECT_FALSE(ended);
    e.Step();
    e.Step();
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace Tarvo::StageScene::Play::testing
