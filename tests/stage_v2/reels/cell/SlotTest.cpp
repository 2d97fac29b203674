#include <gtest/gtest.h>

#include "engine/tween/Tweens.h"
#include "stage_v2/reels/ReelFixture.h"

namespace Tarvo::StageScene_v2::Play::testing {
namespace {

class SlotView : public ReelFixture {
protected:
    Slot* MakeCell() {
        engine::GameObject* go = engine::GameObject::Create("Cell");
        auto* img = engine::GameObject::Create("Normal", go)->AddComponent<engine::SpriteRenderer>();
        auto* cell = go->AddComponent<Slot>();
        cell->normal = img;
        return cell;
    }
};

TEST_F(SlotView, StillAndBlurredSpritesAndBlankCells) {
    Slot* cell = MakeCell();
    cell->Init(3);
    EXPECT_EQ(cell->symbolId, 3);
    EXPECT_EQ(StillSprite(cell), SpriteName(3));
    EXPECT_EQ(cell->normal->color(), engine::Color::white());
    EXPECT_FLOAT_EQ(cell->normal->transform()->localScale().x, 1.0f); // 100 pixels a unit at 1/100
    cell->ChangeFastSymbol(kTallSymbol);
    EXPECT_EQ(StillSprite(cell), SpriteName(kTallSymbol, true));
    EXPECT_FLOAT_EQ(cell->normal->transform()->localPosition().y, 1.0f);
    cell->SetEmptySlot(8);
    EXPECT_EQ(cell->symbolId, 8);
    EXPECT_FALSE(cell->normal->sprite().valid());
    EXPECT_FLOAT_EQ(cell->normal->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(cell->normal->color(), engine::Color::clear());
}

TEST_F(SlotView, DimmingOutlivesASymbolChangeExceptForSymbolsThatStayOpaque) {
    sd->symbolTransparency = 0.4f;
    sd->nonTransparentSymbols = {2};
    Slot* cell = MakeCell();
    cell->Init(1);
    cell->Transparent(true);
    e.RunFor(1.1);
    EXPECT_FLOAT_EQ(cell->normal->color().a, 0.4f);
    cell->Change(3);
    EXPECT_FLOAT_EQ(cell->normal->color().a, 0.4f);
    cell->Change(2);
    EXPECT_EQ(cell->normal->color(), engine::Color::white());
    cell->Change(3);
    cell->Transparent(false);
    e.RunFor(1.1);
    EXPECT_EQ(cell->normal->color(), engine::Color::white());
}

TEST_F(SlotView, ASymbolWithoutAPictureIsReportedAndShownBlank) {
    Slot* cell = MakeCell();
    cell->Init(42);
    EXPECT_TRUE(Reported("symbol 42 has no picture"));
    EXPECT_EQ(cell->symbolId, 42);
    EXPECT_FALSE(cell->normal->sprite().valid());
}

class SlotActionView : public ReelFixture {
protected:
    SlotAction* Spawn(int id) {
        engine::GameObject* holder = engine::GameObject::Create("Holder");
        engine::GameObject* obj = pool->Spawn(std::to_string(id), holder);
        return obj ? obj->GetComponent<SlotAction>() : nullptr;
    }
};

TEST_F(SlotActionView, ActivePlaysOnceAndASymbolWithoutAnimationHandsBackItsStill) {
    SlotAction* a = Spawn(2);
    ASSERT_NE(a, nullptr);
    a->Reset();
    EXPECT_EQ(a->ActionPlay(EnumSymbolActionType::Active, true), nullptr);
    EXPECT_TRUE(a->active->activeSelf());
    EXPECT_TRUE(a->activeAni->enabled());
    EXPECT_EQ(a->normal->color(), engine::Color::clear());
    EXPECT_TRUE(a->isPlaying);
    a->active->SetActive(false);
    EXPECT_EQ(a->ActionPlay(EnumSymbolActionType::Active, true), nullptr);
    EXPECT_FALSE(a->active->activeSelf()) << "a copy already playing changes nothing";

    SlotAction* plain = Spawn(3);
    plain->active.Reset();
    plain->Reset();
    engine::SpriteRenderer* still = plain->ActionPlay(EnumSymbolActionType::Active, true);
    ASSERT_EQ(still, plain->normal.get());
    EXPECT_TRUE(still->gameObject()->activeSelf());
    EXPECT_EQ(still->color(), engine::Color::white());
}

TEST_F(SlotActionView, StopOfALockedCopyKeepsItsAnimationAndMoneyText) {
    SlotAction* a = Spawn(kMoneySymbol);
    a->Reset();
    a->SetMoney(1500);
    EXPECT_EQ(a->normalMoneyText->text(), a->activeMoneyText->text());
    a->ImportSetMoney(1500);
    a->isLocked = true;
    a->ActionPlay(EnumSymbolActionType::Active, true);
    a->ActionStop();
    EXPECT_TRUE(a->active->activeSelf());
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(a->normalMoneyText->gameObject()->activeSelf());
    EXPECT_FALSE(a->isPlaying);
    EXPECT_TRUE(log_.Contains("jumbo lock symbol 6"));

    a->isLocked = false;
    a->ActionPlay(EnumSymbolActionType::Active, true);
    a->ActionStop();
    EXPECT_FALSE(a->active->activeSelf());
    EXPECT_TRUE(a->gameObject()->activeSelf()) << "a money symbol stays on with its still image";
    EXPECT_TRUE(a->normal->gameObject()->activeSelf());
    EXPECT_FALSE(a->normalMoneyText->gameObject()->activeSelf());

    SlotAction* plain = Spawn(2);
    plain->ActionPlay(EnumSymbolActionType::Active, true);
    plain->ActionStop();
    EXPECT_FALSE(plain->gameObject()->activeSelf());
    EXPECT_FALSE(plain->normal->gameObject()->activeSelf());
}

TEST_F(SlotActionView, ANudgeOfMinusOneCellMovesTheRowUpAndTheStopBringsItBack) {
    sd->optNudgingTime = 6; // world units a second
    SlotAction* a = Spawn(kTallSymbol);
    engine::Transform* holder = a->transform()->parent();
    const float start = holder->position().y;
    auto h = a->StartCoroutine(a->Nudge(-1.0f));
    (void)h;
    e.RunFor(0.5);
    EXPECT_FLOAT_EQ(holder->position().y, start + 1.0f);
    EXPECT_TRUE(a->isNudged);
    EXPECT_FLOAT_EQ(a->movedistance, -1.0f);
    a->NudgingStop();
    EXPECT_FLOAT_EQ(holder->position().y, start);
    EXPECT_FALSE(a->isNudged);
    EXPECT_FLOAT_EQ(a->movedistance, 0.0f);
}

TEST_F(SlotActionView, OrdersOfAReusedCopyCountFromItsOwn) {
    SlotAction* a = Spawn(2);
    a->ActiveSymbol(20);
    EXPECT_EQ(a->active->GetComponent<engine::SpriteRenderer>()->sortingOrder, 21);
    a->ActiveSymbol(10);
    EXPECT_EQ(a->active->GetComponent<engine::SpriteRenderer>()->sortingOrder, 11);
}

struct FormCase {
    EnumSymbolActionType form;
    bool noMask;
    const char* expected; // the form's material after the row's masked materials are given
};

class SlotActionForms : public SlotActionView, public ::testing::WithParamInterface<FormCase> {};

// A form taken later is gathered as the scene's are: a copy without the row's mask gives it back the
// materials it came with, any other copy lets it take the row's.
TEST_P(SlotActionForms, AFormTakenLaterKeepsOrTakesMaterialsAsTheCopyDoes) {
    using T = EnumSymbolActionType;
    const FormCase c = GetParam();
    SlotAction* a = Spawn(2);
    ASSERT_NE(a, nullptr);
    a->noMask = c.noMask;
    engine::GameObject* form = engine::GameObject::Create("Later", a->gameObject());
    auto* r = engine::GameObject::Create("Body", form)->AddComponent<engine::SpriteRenderer>();
    r->SetSharedMaterials({engine::Material("Own", "Sprites/Default")});
    auto* ani = form->AddComponent<engine::Animator>();
    a->SetAction(form, c.form);
    EXPECT_FALSE(ani->enabled()) << "held off until the form plays";
    const engine::Ref<engine::GameObject>& taken = c.form == T::Active           ? a->active
                                                   : c.form == T::ActiveFreeSpin ? a->activeFS
                                                                                 : a->stopActive;
    EXPECT_EQ(taken.get(), form);
    r->SetSharedMaterials({engine::Material("Worn", "Sprites/Default")});
    a->SetMaterial({engine::Material("Masked", "Sprites/Masked")});
    ASSERT_EQ(r->sharedMaterials().size(), 1u);
    EXPECT_EQ(r->sharedMaterials()[0].name, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, SlotActionForms,
                         ::testing::Values(FormCase{EnumSymbolActionType::Active, true, "Own"},
                                           FormCase{EnumSymbolActionType::Active, false, "Masked"},
                                           FormCase{EnumSymbolActionType::ActiveFreeSpin, true, "Own"},
                                           FormCase{EnumSymbolActionType::ActiveFreeSpin, false, "Masked"},
                                           FormCase{EnumSymbolActionType::StopActive, true, "Own"},
                                           FormCase{EnumSymbolActionType::StopActive, false, "Masked"}));

} // namespace
} // namespace Tarvo::StageScene_v2::Play::testing
