#include "engine/presentation/SpawnPool.h"
#include "engine/EngineComponents.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/presentation/PoolManager.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

// A pool "slotAction" with one child per symbol id and a template "20" that draws a sprite.
struct PoolFixture {
    Engine e;
    GameObject* poolObject;
    SpawnPool* pool;
    GameObject* cell;

    PoolFixture() {
        RegisterEngineComponents();
        SpriteAtlas::Current().Add(Sprite{"sym20", "", {0, 0, 100, 100}});
        SpriteAtlas::Current().Add(Sprite{"sym21", "", {0, 0, 100, 100}});
        poolObject = GameObject::Create("slotAction");
        for (int i = 0; i < 3; ++i) GameObject::Create(std::to_string(i), poolObject);
        pool = poolObject->AddComponent<SpawnPool>();
        const Json tpl = {{"name", "action20"},
                          {"transform", {{"scale", {0.5, 0.5, 1}}}},
                          {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "sym20"}}}}}}};
        EXPECT_TRUE(pool->AddTemplate("20", tpl));
        cell = GameObject::Create("Cell");
        cell->transform()->SetLocalScale({2, 2, 1});
    }
};

TEST(SpawnPool, SpawnUnderAParentKeepsTheTemplatesLocalScale) {
    PoolFixture f;
    GameObject* a = f.pool->Spawn("20", f.cell);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), f.cell);
    EXPECT_EQ(a->name(), "20");
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->localScale(), (Vector3{0.5f, 0.5f, 1}));
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->sprite().name, "sym20");
    EXPECT_TRUE(f.pool->IsSpawned(a));
    EXPECT_EQ(f.poolObject->childCount(), 3); // templates are kept elsewhere
}

TEST(SpawnPool, DespawnParksUnderThePoolOrANamedChildAndSpawnReusesIt) {
    struct Case {
        int parkIndex; // -1: the pool itself
    };
    for (Case c : {Case{-1}, Case{2}}) {
        PoolFixture f;
        GameObject* a = f.pool->Spawn("20", f.cell);
        a->transform()->SetLocalScale({3, 3, 3}); // a user grew it
        GameObject* park = c.parkIndex < 0 ? nullptr : f.poolObject->GetChild(c.parkIndex);
        EXPECT_TRUE(f.pool->Despawn(a, park));
        EXPECT_FALSE(a->activeSelf());
        EXPECT_EQ(a->parent(), park ? park : f.poolObject);
        EXPECT_FALSE(f.pool->IsSpawned(a));
        EXPECT_EQ(f.pool->RestingCount("20"), 1);
        GameObject* b = f.pool->Spawn("20", f.cell);
        EXPECT_EQ(b, a);
        EXPECT_EQ(b->transform()->localScale(), (Vector3{0.5f, 0.5f, 1}));
        EXPECT_EQ(f.pool->SpawnedCount(), 1);
    }
}

TEST(SpawnPool, ChangingATemplateReachesLaterSpawns) {
    PoolFixture f;
    GameObject* tpl = f.pool->GetTemplate("20");
    ASSERT_NE(tpl, nullptr);
    EXPECT_FALSE(tpl->activeInHierarchy());
    tpl->GetComponent<SpriteRenderer>()->SetSprite(*SpriteAtlas::Current().Find("sym21"));
    GameObject* a = f.pool->Spawn("20", f.cell);
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->sprite().name, "sym21");
}

// A cell that names an object inside its own tree and one outside it.
struct PoolLink : Component {
    Ref<GameObject> inner, outer;
    int coins = 0;
};

void RegisterPoolLink() {
    ComponentRegistry::Global().Register<PoolLink>("PoolTestLink", [](ComponentBuilder<PoolLink>& b) {
        b.Field("inner", &PoolLink::inner).Field("outer", &PoolLink::outer).Field("coins", &PoolLink::coins);
    });
}

// The prototype a pool keeps for a template, found without handing it out.
GameObject* KeptPrototype(const Engine& e, const std::string& pool, const std::string& name) {
    for (GameObject* root : e.roots())
        if (root->name() == "(templates) " + pool)
            for (GameObject* c : root->children())
                if (c->name() == name) return c;
    return nullptr;
}

// Every spawn is the copy a fresh copy of the prototype would be, at each spawn: references inside
// point into the new copy, one outside follows the outside object while it lives and reads empty after.
TEST(SpawnPool, EverySpawnIsTheCopyAFreshCopyOfItsTemplateIs) {
    PoolFixture f;
    RegisterPoolLink();
    GameObject* lamp = GameObject::Create("Lamp");
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    GameObject* original = GameObject::Create("T30", shelf);
    GameObject* glow = GameObject::Create("Glow", original);
    auto* link = original->AddComponent<PoolLink>();
    link->inner = glow;
    link->outer = lamp;
    link->coins = 7;
    ASSERT_TRUE(f.pool->AddTemplateObject("30", original));
    GameObject* proto = KeptPrototype(f.e, "slotAction", "30");
    ASSERT_NE(proto, nullptr);

    const auto fresh = [&] {
        GameObject* copy = SceneLoader::Instantiate(proto, f.cell).value();
        copy->SetName("30");
        return SceneLoader::Describe(copy);
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 2) f.e.DestroyImmediate(lamp); // gone between two spawns
        GameObject* a = f.pool->Spawn("30", f.cell);
        ASSERT_NE(a, nullptr);
        const auto* got = a->GetComponent<PoolLink>();
        ASSERT_NE(got, nullptr);
        ASSERT_EQ(a->childCount(), 1);
        EXPECT_EQ(got->inner.get(), a->GetChild(0));
        EXPECT_EQ(got->outer.get(), round == 2 ? nullptr : lamp);
        EXPECT_EQ(got->coins, 7);
        EXPECT_EQ(SceneLoader::Describe(a), fresh());
    }
}

// A template changed after spawns have been made from it: the next spawn follows the change.
TEST(SpawnPool, ATemplateChangedAfterASpawnReachesTheNextSpawn) {
    struct Case {
        const char* how;
        std::function<void(SpawnPool&)> change;
    };
    const Case cases[] = {
        {"through GetTemplate",
         [](SpawnPool& pool) {
             pool.GetTemplate("20")->GetComponent<SpriteRenderer>()->SetSprite(*SpriteAtlas::Current().Find("sym21"));
         }},
        {"held from before the spawn",
         [](SpawnPool&) {}}, // changed below through a pointer taken before the first spawn
        {"replaced by another template",
         [](SpawnPool& pool) {
             ASSERT_TRUE(pool.AddTemplate(
                 "20", Json{{"name", "action21"},
                            {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", "sym21"}}}}}}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        PoolFixture f;
        GameObject* held = std::string(c.how) == "held from before the spawn" ? f.pool->GetTemplate("20") : nullptr;
        GameObject* first = f.pool->Spawn("20", f.cell);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetComponent<SpriteRenderer>()->sprite().name, "sym20");
        c.change(*f.pool);
        if (held) held->GetComponent<SpriteRenderer>()->SetSprite(*SpriteAtlas::Current().Find("sym21"));
        GameObject* next = f.pool->Spawn("20", f.cell);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, first);
        EXPECT_EQ(next->GetComponent<SpriteRenderer>()->sprite().name, "sym21");
    }
}

TEST(SpawnPool, UnknownTemplatesAndStrangersAreRefusedWithAMessage) {
    PoolFixture f;
    LogCapture capture;
    EXPECT_EQ(f.pool->Spawn("99", f.cell), nullptr);
    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(f.pool->Despawn(stranger));
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_FALSE(f.pool->IsSpawned(stranger));
    EXPECT_TRUE(capture.Contains("has no template '99'"));
    EXPECT_TRUE(capture.Contains("did not spawn 'Stranger'"));
}

TEST(SpawnPool, TemplatesOutliveTheSceneThatWasActiveWhenThePoolWoke) {
    // A stage scene comes up additively behind a loading screen, which then unloads.
    Engine e;
    RegisterEngineComponents();
    SpriteAtlas::Current().Add(Sprite{"sym20", "", {0, 0, 100, 100}});
    e.scenes().AddSceneSource([](const std::string& name) -> std::optional<SceneText> {
        if (name == "Loading") return SceneText{R"({"objects": [{"name": "Screen"}]})", "loading", 1};
        if (name == "Stage")
            return SceneText{R"({"objects": [
              {"name": "Shelf", "active": false, "children": [
                {"name": "T20", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "sym20"}}]}]},
              {"name": "slotAction", "components": [{"type": "SpawnPool",
                "fields": {"templates": [{"name": "20", "object": {"ref": "Shelf/T20"}}]}}]}]})",
                             "stage"};
        return std::nullopt;
    });
    ASSERT_TRUE(e.scenes().LoadSceneNow("Loading"));
    ASSERT_TRUE(e.scenes().LoadSceneNow("Stage", LoadSceneMode::Additive));
    ASSERT_TRUE(e.scenes().UnloadSceneNow("Loading"));
    e.RunFrames(1);
    SpawnPool* pool = PoolManager::Get("slotAction");
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->HasTemplate("20"));
    GameObject* a = pool->Spawn("20", nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<SpriteRenderer>()->sprite().name, "sym20");

    // The holder still goes with its pool (the next scene replaces the stage).
    ASSERT_TRUE(e.scenes().LoadSceneNow("Loading"));
    e.RunFrames(1);
    EXPECT_EQ(GameObject::Find("(templates) slotAction"), nullptr);
}

TEST(PoolManager, PoolsAreFoundByNameWhileTheyLive) {
    PoolFixture f;
    EXPECT_TRUE(PoolManager::HasPools());
    EXPECT_EQ(PoolManager::Get("slotAction"), f.pool);
    EXPECT_FALSE(PoolManager::HasPool("effectPool"));
    f.e.Destroy(f.poolObject);
    f.e.Step();
    EXPECT_FALSE(PoolManager::HasPool("slotAction"));
    EXPECT_FALSE(PoolManager::HasPools());
}

} // namespace
} // namespace engine
