#include "engine/render/Material.h"
#include "engine/EngineComponents.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneLoader.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/presentation/SceneDump.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

#include "../tween/TweenTestAllocations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Material, KeepsEachKindOfPropertyByName) {
    Engine e;
    const Texture2D mask = TextureTable::Current().Add("reel_mask", 256, 128);
    Material m(Shader::Find("Sprites/Default"));
    m.SetFloat("_Alpha", 0.25f);
    m.SetInt("_ClampHoriz", 1);
    m.SetColor("_Tint", {1, 0, 0, 1});
    m.SetColor("_Color", {0, 1, 0, 0.5f});
    m.SetVector("_MaskWorldRect", {1, 2, 3, 4});
    m.SetTexture("_AlphaTex", mask);
    EXPECT_EQ(m.GetFloat("_Alpha"), 0.25f);
    EXPECT_EQ(m.GetInt("_ClampHoriz"), 1);
    EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.color, (Color{0, 1, 0, 0.5f})); // "_Color" is the tint colour itself
    EXPECT_EQ(m.GetVector("_MaskWorldRect"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(m.GetTexture("_AlphaTex"), mask);
    EXPECT_EQ(m.GetTexture("_AlphaTex").width(), 256);
    // Absent, or of another kind: the kind's empty value.
    EXPECT_EQ(m.GetFloat("_Tint"), 0);
    EXPECT_EQ(m.GetColor("_Nothing"), Color::white());
    EXPECT_FALSE(m.GetTexture("_Alpha"));
    EXPECT_TRUE(m.HasProperty("_Alpha"));
    EXPECT_FALSE(m.HasProperty("_Distortion"));
    EXPECT_TRUE(m.ClearProperty("_Alpha"));
    EXPECT_FALSE(m.ClearProperty("_Alpha"));
    EXPECT_EQ(m.GetFloat("_Alpha"), 0);
}

TEST(Material, AShaderGivesItsDefaultsAndUnknownShadersAreEmpty) {
    Engine e;
    EXPECT_TRUE(Shader::Find("Sprites/Default"));
    EXPECT_TRUE(Shader::Find("Unlit/Transparent"));
    EXPECT_FALSE(Shader::Find("UI/Shiny_Reflect"));
    RenderSystem::Current().shaders().Add("UI/Shiny_Reflect", {{"_Alpha", 1}, {"_Value5", 0.05f}});
    const Shader shiny = Shader::Find("UI/Shiny_Reflect");
    ASSERT_TRUE(shiny);
    Material m(shiny);
    EXPECT_EQ(m.GetFloat("_Value5"), 0.05f);
    EXPECT_TRUE(m.HasProperty("_Alpha"));
    m.SetFloat("_Alpha", 0);
    EXPECT_EQ(m.GetFloat("_Alpha"), 0);
    // A fresh engine has only the built-in list.
    Engine other;
    EXPECT_FALSE(Shader::Find("UI/Shiny_Reflect"));
}

TEST(Material, WritingThroughMaterialMakesOneInstanceForThatRendererOnly) {
    Engine e;
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    const Material shared("Shine", "UI/Alpha_Mask");
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    a->material().SetFloat("_Alpha", 0.5f);
    a->material().SetFloat("_Value3", 2);
    EXPECT_EQ(a->material().name, "Shine (Instance)");
    EXPECT_EQ(a->sharedMaterial().GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(a->sharedMaterial().GetFloat("_Value3"), 2);
    EXPECT_TRUE(b->sharedMaterial().properties().empty());
    EXPECT_EQ(b->sharedMaterial().name, "Shine");
    EXPECT_FALSE(b->hasOwnMaterial());
    // In place: no instance, the name stays.
    b->EditSharedMaterial().SetFloat("_Alpha", 0.75f);
    EXPECT_FALSE(b->hasOwnMaterial());
    EXPECT_EQ(b->sharedMaterial().name, "Shine");
    EXPECT_EQ(b->sharedMaterial().GetFloat("_Alpha"), 0.75f);
    // Without any material, editing in place gives the default one.
    auto* c = GameObject::Create("C")->AddComponent<SpriteRenderer>();
    c->EditSharedMaterial().SetFloat("_Alpha", 1);
    EXPECT_EQ(c->sharedMaterials().size(), 1u);
    EXPECT_EQ(c->sharedMaterial().shader, "Sprites/Default");
}

TEST(Material, RewritingAPropertyEachFrameAllocatesNothing) {
    Engine e;
    const Texture2D light = TextureTable::Current().Add("light", 64, 64);
    Material m("Shine", "UI/Alpha_Mask");
    m.SetFloat("_Alpha", 0);
    m.SetFloat("_Distortion", 0);
    m.SetColor("_Tint", Color::white());
    m.SetTexture("_MainTex2", light);
    test::StartCountingAllocations();
    for (int i = 0; i < 100; ++i) {
        m.SetFloat("_Alpha", static_cast<float>(i));
        m.SetFloat("_Distortion", m.GetFloat("_Alpha") * 2);
        m.SetColor("_Tint", {1, 1, 1, 0.5f});
        m.SetTexture("_MainTex2", light);
    }
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

// A copy shares its bag with the original: copying allocates nothing for the properties, writing what a
// property already holds keeps the bag shared, and the first real change gives the writer its own bag
// while the original keeps its values.
TEST(Material, CopiesShareTheirPropertiesUntilOneOfThemChangesThem) {
    Engine e;
    Material original("Symbol Mask With A Long Name", "UI/Alpha_Mask");
    for (int k = 0; k < 8; ++k) original.SetFloat("_Property" + std::to_string(k) + "WithALongName", 1.0f);
    original.SetColor("_Tint", Color{1, 0, 0, 1});
    std::vector<Material> list(3, original);
    test::StartCountingAllocations();
    const std::vector<Material> copy = list; // as a renderer takes its list on each symbol change
    Material same = original;
    same.SetFloat("_Property0WithALongName", 1.0f);
    same.SetColor("_Tint", Color{1, 0, 0, 1});
    const long sharing = test::StopCountingAllocations();
    EXPECT_LE(sharing, 7); // the list and the names, never the bags' entries
    EXPECT_EQ(copy, list);
    EXPECT_EQ(same, original);

    same.SetFloat("_Property0WithALongName", 2.0f);
    same.SetColor("_Tint", Color{0, 1, 0, 1});
    EXPECT_EQ(same.GetFloat("_Property0WithALongName"), 2.0f);
    EXPECT_EQ(original.GetFloat("_Property0WithALongName"), 1.0f);
    EXPECT_EQ(original.GetColor("_Tint"), (Color{1, 0, 0, 1}));
    EXPECT_NE(same, original);
    EXPECT_TRUE(list[1].ClearProperty("_Property3WithALongName"));
    EXPECT_FALSE(list[1].HasProperty("_Property3WithALongName"));
    EXPECT_TRUE(list[0].HasProperty("_Property3WithALongName"));
    EXPECT_FALSE(list[1].ClearProperty("_Property3WithALongName"));
    // Equal bags held apart compare equal.
    Material rebuilt("Symbol Mask With A Long Name", "UI/Alpha_Mask");
    rebuilt.SetProperties(original.properties());
    EXPECT_EQ(rebuilt, original);
}

TEST(Texture, SizeAndWrapModeAreSharedByEveryHandleAndGoneHandlesReadEmpty) {
    Engine e;
    TextureTable& textures = TextureTable::Current();
    const Texture2D light = textures.Add("shine_light", 128, 32);
    Texture2D again = textures.Find("shine_light");
    EXPECT_EQ(again, light);
    EXPECT_EQ(light.wrapMode(), TextureWrapMode::Clamp);
    again.SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_EQ(light.wrapMode(), TextureWrapMode::Repeat);
    EXPECT_EQ(light.width(), 128);
    EXPECT_EQ(light.height(), 32);
    Material m;
    m.SetTexture("_MainTex2", light);
    EXPECT_TRUE(textures.Remove(light));
    EXPECT_FALSE(textures.Remove(light));
    EXPECT_FALSE(light.valid());
    EXPECT_EQ(light.width(), 0);
    EXPECT_EQ(light.name(), "");
    EXPECT_FALSE(m.GetTexture("_MainTex2"));
    // The slot's next texture is not the old handle's.
    const Texture2D next = textures.Add("other", 4, 4);
    EXPECT_TRUE(next.valid());
    EXPECT_FALSE(light.valid());
    EXPECT_FALSE(textures.Add("", 1, 1));
    EXPECT_FALSE(textures.Add("negative", -1, 1));
}

TEST(Texture, ASpriteFindsTheTextureItLiesIn) {
    Engine e;
    const Texture2D page = TextureTable::Current().Add("logo_page", 512, 256);
    EXPECT_EQ(TextureOf(Sprite{"logo", "logo_page", {0, 0, 100, 50}}), page);
    EXPECT_EQ(TextureOf(Sprite{"logo", "logo_page", {0, 0, 100, 50}}).width(), 512);
    EXPECT_FALSE(TextureOf(Sprite{"badge", "unknown_page", {}}));
    EXPECT_FALSE(TextureOf(Sprite{}));
}

TEST(Texture, AHandleFromAnotherEngineReadsEmpty) {
    Texture2D kept;
    {
        Engine first;
        kept = TextureTable::Current().Add("mask", 8, 8);
        EXPECT_TRUE(kept.valid());
    }
    Engine second;
    TextureTable::Current().Add("mask", 8, 8);
    EXPECT_FALSE(kept.valid());
}

TEST(Texture, MetadataAddsAllOrNothing) {
    Engine e;
    TextureTable& textures = TextureTable::Current();
    auto ok = textures.LoadJson(
        R"({"textures": [{"name": "reel_mask", "width": 256, "height": 512, "wrapMode": "Repeat"},
                                                 {"name": "light", "width": 64, "height": 64, "filterMode": "Point"}]})",
        "textures.json");
    ASSERT_TRUE(ok.ok()) << ok.error();
    EXPECT_EQ(ok.value(), 2);
    EXPECT_EQ(textures.Find("reel_mask").wrapMode(), TextureWrapMode::Repeat);
    EXPECT_EQ(textures.Find("light").filterMode(), FilterMode::Point);
    const char* bad[] = {R"({"textures": [{"name": "a", "width": 4}, {"name": "b", "wrapMode": "Tile"}]})",
                         R"({"textures": [{"name": "a", "width": -4}]})", R"({"textures": [{"width": 4}]})",
                         R"({"name": "a", "depth": 3})", "not json"};
    for (const char* text : bad) {
        auto r = textures.LoadJson(text, "bad.json");
        ASSERT_FALSE(r.ok()) << text;
        EXPECT_NE(r.error().find("bad.json"), std::string::npos) << r.error();
        EXPECT_FALSE(textures.Find("a")) << text;
    }
}

TEST(SpriteMask, WritesItsTextureMappingAndSettingsIntoAMaskedMaterial) {
    Engine e;
    const Texture2D maskTex = TextureTable::Current().Add("reel_window", 200, 600);
    GameObject* maskObject = GameObject::Create("mask");
    maskObject->transform()->SetLocalPosition({1, -2, 0});
    maskObject->transform()->SetLocalScale({2, 3, 1});
    auto* sr = maskObject->AddComponent<SpriteRenderer>();
    sr->EditSharedMaterial().SetMainTexture(maskTex);
    auto* mask = maskObject->AddComponent<SpriteMask>();
    mask->Resize({1.5f, 4});
    mask->clampVertically = false;
    EXPECT_EQ(mask->maskTexture(), maskTex);

    Material masked("Default Masked", "Alpha Masked/Sprites Alpha Masked - World Coords");
    masked.SetTexture(kMaskTexture, mask->maskTexture());
    mask->ApplyAxisToMaterial(masked);
    SpriteMask::SetMaterialFlag(masked, kMaskClampHorizontal, mask->clampHorizontally);
    SpriteMask::SetMaterialFlag(masked, kMaskClampVertical, mask->clampVertically);
    SpriteMask::SetMaterialFlag(masked, kMaskUseAlphaChannel, mask->useAlphaChannel);
    EXPECT_EQ(masked.GetTexture("_AlphaTex").height(), 600);
    EXPECT_EQ(masked.GetFloat("_MaskAxis"), 0);
    EXPECT_EQ(masked.GetVector("_MaskWorldRect"), (Vector4{1, -2, 3, 12}));
    EXPECT_EQ(masked.GetFloat("_ClampHoriz"), 1);
    EXPECT_EQ(masked.GetFloat("_ClampVert"), 0);
    EXPECT_EQ(masked.GetFloat("_UseAlphaChannel"), 0);

    mask->mappingAxis = MaskMappingAxis::XZ;
    maskObject->transform()->SetLocalPosition({1, -2, 5});
    mask->ApplyAxisToMaterial(masked);
    EXPECT_EQ(masked.GetFloat("_MaskAxis"), 1);
    EXPECT_EQ(masked.GetVector("_MaskWorldRect"), (Vector4{1, 5, 3, 4}));
    // Without a renderer on the mask there is no mask texture.
    EXPECT_FALSE(GameObject::Create("bare")->AddComponent<SpriteMask>()->maskTexture());
}

struct SceneFixture {
    Engine e;
    SceneFixture() {
        RegisterEngineComponents();
        TextureTable::Current().Add("reel_mask", 256, 512);
    }
};

constexpr const char* kMaskedScene = R"({"objects": [
  {"name": "Symbol", "components": [{"type": "SpriteRenderer", "fields": {"materials": [
     {"name": "Material0 Masked", "shader": "Alpha Masked/Sprites Alpha Masked - World Coords",
      "properties": {"_AlphaTex": "reel_mask", "_ClampHoriz": 1, "_Tint": [1, 0.5, 0, 1],
                     "_MaskWorldRect": {"vector": [0, 0, 2, 3]}}}]}}]},
  {"name": "Logo", "components": [{"type": "Image", "fields": {"material": "LogoMat"}}]},
  {"name": "Mask", "components": [{"type": "SpriteMask", "fields": {"mappingAxis": "XZ", "useAlphaChannel": true}}]}]})";

TEST(MaterialScene, ASceneSetsPropertiesTexturesAndMaskSettingsAndWritesThemBack) {
    SceneFixture f;
    auto scene = f.e.scenes().LoadSceneFromText({kMaskedScene, "reel.json", -1}, "Reel", LoadSceneMode::Single);
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto* sr = GameObject::Find("Symbol")->GetComponent<SpriteRenderer>();
    const Material& m = sr->sharedMaterial();
    EXPECT_EQ(m.GetTexture("_AlphaTex").height(), 512);
    EXPECT_EQ(m.GetFloat("_ClampHoriz"), 1);
    EXPECT_EQ(m.GetColor("_Tint"), (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m.GetVector("_MaskWorldRect"), (Vector4{0, 0, 2, 3}));
    auto* image = GameObject::Find("Logo")->GetComponent<Image>();
    EXPECT_EQ(image->material.name, "LogoMat");
    EXPECT_EQ(image->material.shader, "UI/Default");
    auto* mask = GameObject::Find("Mask")->GetComponent<SpriteMask>();
    EXPECT_EQ(mask->mappingAxis, MaskMappingAxis::XZ);
    EXPECT_TRUE(mask->useAlphaChannel);

    auto copy = SceneLoader::Instantiate(GameObject::Find("Symbol"), nullptr);
    ASSERT_TRUE(copy.ok()) << copy.error();
    EXPECT_EQ(copy.value()->GetComponent<SpriteRenderer>()->sharedMaterial(), m);
}

TEST(MaterialScene, AnUnknownTextureOrABadPropertyFailsTheLoadNamingIt) {
    struct Case {
        const char* material;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"properties": {"_AlphaTex": "nope"}})", "unknown texture 'nope'"},
        {R"({"properties": {"_Alpha": true}})", "a material property is"},
        {R"({"properties": {"_Tint": [1, "red"]}})", "_Tint"},
        {R"({"shadr": "x"})", "unknown member 'shadr'"},
    };
    for (const Case& c : cases) {
        SceneFixture f;
        const std::string text =
            std::string(
                R"({"objects": [{"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"materials": [)") +
            c.material + "]}}]}]}";
        auto scene = f.e.scenes().LoadSceneFromText({text, "bad.json", -1}, "Bad", LoadSceneMode::Single);
        ASSERT_FALSE(scene.ok()) << c.material;
        EXPECT_NE(scene.error().find(c.expected), std::string::npos) << scene.error();
        EXPECT_EQ(GameObject::Find("A"), nullptr);
    }
}

TEST(MaterialScene, TheDumpShowsAMaterialsProperties) {
    SceneFixture f;
    GameObject* go = GameObject::Create("Logo");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite{"logo", "ui", {0, 0, 10, 10}});
    EXPECT_EQ(SceneDump::Text(go), "Logo (0,0) sprite=logo\n");
    sr->SetSharedMaterial(Material("Shine", "UI/Alpha_Mask"));
    sr->EditSharedMaterial().SetFloat("_Alpha", 0.25f);
    sr->EditSharedMaterial().SetTexture("_MainTex2", TextureTable::Current().Find("reel_mask"));
    EXPECT_EQ(SceneDump::Text(go), "Logo (0,0) sprite=logo material=Shine{_Alpha=0.25,_MainTex2=reel_mask}\n");
    EXPECT_EQ(SceneDump::Json(go)["parts"]["material"].dump(),
              R"({"name":"Shine","_Alpha":0.25,"_MainTex2":"reel_mask"})");
}

TEST(MaterialScene, TheDumpShowsAnImagesMaterialOnlyWithProperties) {
    SceneFixture f;
    GameObject* go = GameObject::Create("Gauge");
    auto* image = go->AddComponent<Image>();
    image->SetSprite(Sprite{"bar", "ui", {0, 0, 10, 10}});
    EXPECT_EQ(SceneDump::Text(go), "Gauge (0,0) image=bar\n");
    image->material.SetFloat("_Alpha", 0.5f);
    EXPECT_EQ(SceneDump::Text(go), "Gauge (0,0) image=bar material=Default UI Material{_Alpha=0.5}\n");
    EXPECT_EQ(SceneDump::Json(go)["parts"]["material"].dump(), R"({"name":"Default UI Material","_Alpha":0.5})");
}

} // namespace
} // namespace engine
