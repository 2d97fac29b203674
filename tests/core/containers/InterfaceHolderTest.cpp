/*
 * Checks a holder that keeps a component as its target and offers it as an interface. The
 * interface view follows the target: it is null when the target has been destroyed or does not
 * implement the interface. An implementation that is not a component can be set too, and then the
 * view and the target differ.
 */
#include "core/containers/InterfaceHolder.h"

#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"

using namespace Tarvo::Lib;

namespace {

struct IPayline {
    virtual ~IPayline() = default;
    virtual int Lines() const = 0;
};

class PaylineStage : public engine::Component, public IPayline {
public:
    int Lines() const override { return 25; }
};

class Unrelated : public engine::Component {};

class PlainLines : public IPayline {
public:
    int Lines() const override { return 9; }
};

} // namespace

TEST(InterfaceHolder, ViewsTheTargetAndForgetsItWhenDestroyed) {
    engine::Engine e;
    auto* go = engine::GameObject::Create("stage");
    auto* stage = go->AddComponent<PaylineStage>();
    InterfaceHolderBase base;
    base.target = stage;
    InterfaceHolder<IPayline> holder(base);
    ASSERT_TRUE(holder.TargetAsInterface());
    EXPECT_EQ(holder.TargetAsInterface()->Lines(), 25);
    e.Destroy(go);
    // The view is asked for again after Destroy; a pointer kept from the earlier call would not
    // have turned null.
    EXPECT_EQ(holder.TargetAsInterface(), nullptr);
}

TEST(InterfaceHolder, ANonComponentValueLeavesTheTargetAlone) {
    engine::Engine e;
    auto* go = engine::GameObject::Create("stage");
    auto* stage = go->AddComponent<PaylineStage>();
    InterfaceHolder<IPayline> holder;
    holder.SetTargetAsInterface(stage);
    EXPECT_EQ(holder.target.get(), stage);
    PlainLines plain;
    holder.SetTargetAsInterface(&plain);
    // The target can hold components, which PlainLines is not, so the earlier stage stays there
    // while the view gives the plain object.
    EXPECT_EQ(holder.target.get(), stage);
    EXPECT_EQ(holder.TargetAsInterface(), &plain);
    // Converting to the base keeps the component target.
    EXPECT_EQ(static_cast<InterfaceHolderBase>(holder).target.get(), stage);
}

TEST(InterfaceHolder, TargetThatIsNotTheInterfaceViewsAsNothing) {
    engine::Engine e;
    auto* go = engine::GameObject::Create("other");
    InterfaceHolder<IPayline> holder;
    holder.target = go->AddComponent<Unrelated>();
    EXPECT_EQ(holder.TargetAsInterface(), nullptr);
}
