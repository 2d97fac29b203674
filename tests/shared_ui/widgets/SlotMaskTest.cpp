/*
 * Checks how SlotMask gives the sprites of a reel materials that are cut off by a mask. ApplyMask
 * takes a holder, finds the material of its empty_sprite, hands a numbered copy to the holder's
 * renderers and then turns the materials in the mask's area into masked ones. The returned list
 * holds the copy, while the renderers show the final result, so the tests look at both. Repeated
 * calls, a missing mask, a skinned character, lacking shaders and the form without masking each
 * take another path. The materials are changed in place on the renderers, so every test starts
 * from a freshly built reel.
 */
#include "shared_ui/SharedUiFixture.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSkin.h"
#include "engine/render/Texture.h"
#include "shared_ui/widgets/SlotMask.h"
#include "shared_ui/widgets/WidgetComponents.h"

namespace Tarvo::Lib {
namespace {

// A reel area: a slot holder with its "empty_sprite" and two symbols, the mask, a frame drawn unlit, a
// glow already masked (by another mask texture) and a label of its own shader.
class SlotMaskTest : public testing::SharedUiFixture {
protected:
    // The mask is a sibling of the holder, which puts frame, glow and label inside its area as
    // well. Each of them carries another shader and so takes another branch of the masking. The
    // mask texture is not set on the SpriteMask but comes from the main texture of the renderer
    // beside it.
    SlotMaskTest() {
        AddSharedUiShaders(engine::RenderSystem::Of(e).shaders());
        auto& textures = engine::RenderSystem::Of(e).textures();
        maskTex = textures.Add("reelmask", 256, 512);
        otherTex = textures.Add("oldmask", 8, 8);
        reel = engine::GameObject::Create("Reel");
        holder = engine::GameObject::Create("holder0", reel);
        empty = Sprite("empty_sprite", holder, engine::Material("Sprites-Default", engine::kDefaultSpriteShader));
        sym0 = Sprite("sym0", holder, engine::Material("Symbols", engine::kDefaultSpriteShader));
        sym1 = Sprite("sym1", holder, engine::Material("Symbols", engine::kDefaultSpriteShader));
        auto* maskGo = engine::GameObject::Create("mask", reel);
        engine::Material maskMat("Mask", engine::kDefaultSpriteShader);
        maskMat.SetMainTexture(maskTex);
        maskGo->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(maskMat);
        mask = maskGo->AddComponent<engine::SpriteMask>();
        // The two clamp settings differ on purpose, so swapping them on the way to the material
        // would be noticed.
        mask->clampHorizontally = false;
        mask->clampVertically = true;
        mask->useAlphaChannel = true;
        frame = Sprite("frame", reel, engine::Material("Frame", engine::kUnlitTransparentShader));
        engine::Material glowMat("Glow", SlotMask::kMaskedSpriteShader);
        // Starts with a foreign mask texture, so that the test can tell replacing it from leaving
        // it.
        glowMat.SetTexture(engine::kMaskTexture, otherTex);
        glow = Sprite("glow", reel, glowMat);
        label = Sprite("label", reel, engine::Material("Label", engine::kDefaultUiShader));
    }
    engine::SpriteRenderer* Sprite(const char* name, engine::GameObject* parent, engine::Material m) {
        auto* r = engine::GameObject::Create(name, parent)->AddComponent<engine::SpriteRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // Reads the first material slot; at throws if a renderer has none.
    static const engine::Material& Mat(const engine::SpriteRenderer* r) { return r->sharedMaterials().at(0); }

    engine::Texture2D maskTex, otherTex;
    engine::GameObject* reel = nullptr;
    engine::GameObject* holder = nullptr;
    engine::SpriteRenderer *empty = nullptr, *sym0 = nullptr, *sym1 = nullptr, *frame = nullptr, *glow = nullptr,
                           *label = nullptr;
    engine::SpriteMask* mask = nullptr;
};

TEST_F(SlotMaskTest, TheSlotHolderGetsItsOwnCopyAndTheAreaOneMaskedCopyPerSource) {
    // Number 2 ends up in the name of the copy, Material2. The list returns it with its plain
    // shader, because masking makes a further copy named Material2 Masked for the renderers.
    const std::vector<engine::Material> set = SlotMask::ApplyMask(holder->transform(), 2, mask);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].name, "Material2");
    EXPECT_EQ(set[0].shader, engine::kDefaultSpriteShader);
    // Every sprite of the holder drew with the copy, so they share its one masked copy.
    for (const auto* r : {empty, sym0, sym1}) {
        EXPECT_EQ(Mat(r).name, "Material2 Masked");
        EXPECT_EQ(Mat(r).shader, SlotMask::kMaskedSpriteShader);
        EXPECT_EQ(Mat(r).GetTexture(engine::kMaskTexture), maskTex);
        // Compares with sym0 as a whole, properties included, which would fail if one sprite had
        // received different mask settings.
        EXPECT_EQ(Mat(r), Mat(sym0));
    }
    EXPECT_EQ(Mat(frame).name, "Frame Masked");
    // The masked shader follows the source: an unlit material gets the masked unlit shader, a
    // default sprite the masked sprite shader.
    EXPECT_EQ(Mat(frame).shader, SlotMask::kMaskedUnlitShader);
    // Already masked: keeps its material, takes the mask's texture and settings.
    EXPECT_EQ(Mat(glow).name, "Glow");
    EXPECT_EQ(Mat(glow).GetTexture(engine::kMaskTexture), maskTex);
    EXPECT_FLOAT_EQ(Mat(glow).GetFloat(engine::kMaskClampHorizontal), 0);
    EXPECT_FLOAT_EQ(Mat(glow).GetFloat(engine::kMaskClampVertical), 1);
    EXPECT_FLOAT_EQ(Mat(glow).GetFloat(engine::kMaskUseAlphaChannel), 1);
    EXPECT_TRUE(Mat(glow).properties().contains(engine::kMaskAxis));
    EXPECT_FLOAT_EQ(Mat(frame).GetFloat(engine::kMaskClampVertical), 1);
    EXPECT_EQ(Mat(label).name, "Label") << "other shaders are left alone";
    EXPECT_FALSE(Mat(label).properties().contains(engine::kMaskTexture));
    // The mask's own renderer keeps its material.
    EXPECT_EQ(mask->GetComponent<engine::SpriteRenderer>()->sharedMaterials().at(0).name, "Mask");
}

TEST_F(SlotMaskTest, EveryCallMakesANewCopyAndMasksAnew) {
    (void)SlotMask::ApplyMask(holder->transform(), 2, mask);
    // The empty sprite already draws with Material2 Masked, and the new copy is made from that. It
    // takes the name Material2 but inherits the masked shader, so no second copy with the suffix
    // is made.
    const auto again = SlotMask::ApplyMask(holder->transform(), 2, mask);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].name, "Material2");
    // The holder's sprite now draws masked, so the new copy is masked already and is only given the mask.
    EXPECT_EQ(again[0].shader, SlotMask::kMaskedSpriteShader);
    EXPECT_EQ(Mat(sym0).name, "Material2");
    EXPECT_EQ(Mat(sym0).GetTexture(engine::kMaskTexture), maskTex);
    EXPECT_EQ(Mat(frame).name, "Frame Masked") << "a masked copy is masked again in place, not copied";
}

TEST_F(SlotMaskTest, WithoutAMaskGivenTheFirstMaskUnderTheHolderIsUsed) {
    // This mask lies under the holder, so its area is the holder and not the reel. That is why the
    // symbols are masked while frame keeps its material.
    auto* own = engine::GameObject::Create("ownMask", holder);
    engine::Material m("HolderMask", engine::kDefaultSpriteShader);
    m.SetMainTexture(otherTex);
    own->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(m);
    own->AddComponent<engine::SpriteMask>();
    const auto set = SlotMask::ApplyMask(holder->transform(), 0, nullptr);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].name, "Material0");
    EXPECT_EQ(Mat(sym0).name, "Material0 Masked");
    EXPECT_EQ(Mat(frame).name, "Frame") << "outside the holder's own mask area";
}

TEST_F(SlotMaskTest, ASpriteMeshTakesTheCopyInsteadOfTheSprites) {
    // With a SpriteSkin under the holder, the numbered copy goes to the skin. The sprites are
    // still in the mask's area, so they get masked copies of their own Symbols material.
    auto* skin = engine::GameObject::Create("character", holder)->AddComponent<engine::SpriteSkin>();
    const auto set = SlotMask::ApplyMask(holder->transform(), 1, mask);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(skin->sharedMaterials().at(0).name, "Material1 Masked");
    EXPECT_EQ(Mat(sym0).name, "Symbols Masked") << "the sprites keep their own material, masked";
}

TEST_F(SlotMaskTest, NothingToDrawOrNoMaskedShadersMasksNothing) {
    auto* bare = engine::GameObject::Create("bare", reel);
    engine::GameObject::Create("empty_sprite", bare); // no renderer on it
    // Without a renderer on empty_sprite there is no material to copy. The call returns an empty
    // list before any masking, as the untouched frame shows.
    EXPECT_TRUE(SlotMask::ApplyMask(bare->transform(), 0, mask).empty());
    EXPECT_EQ(Mat(frame).name, "Frame");
    // In an engine whose list lacks the masked shaders the sprites keep their own copies.
    engine::Engine other;
    // These objects belong to the second engine, to which the shared shaders were never added. The
    // copy is still made and handed out, but it keeps the name Material4 without the suffix.
    auto* area = engine::GameObject::Create("Area");
    auto* h = engine::GameObject::Create("h", area);
    auto* es = engine::GameObject::Create("empty_sprite", h)->AddComponent<engine::SpriteRenderer>();
    es->SetSharedMaterial(engine::Material("Base", engine::kDefaultSpriteShader));
    auto* m = engine::GameObject::Create("m", area)->AddComponent<engine::SpriteMask>();
    const auto set = SlotMask::ApplyMask(h->transform(), 4, m);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(es->sharedMaterials().at(0).name, "Material4");
    // Makes the fixture's engine current again, so that whatever runs after the test body does not
    // work on the second one.
    e.MakeCurrent();
}

TEST_F(SlotMaskTest, TheUnmaskedFormHandsOutTheEmptySpriteMaterialItself) {
    // This overload takes no number and makes no copy: the holder's sprites all draw with the
    // empty sprite's material, and the area around them stays unmasked.
    const auto set = SlotMask::ApplyMask(holder->transform(), mask);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].name, "Sprites-Default");
    EXPECT_EQ(Mat(sym1).name, "Sprites-Default");
    EXPECT_EQ(Mat(frame).name, "Frame");
}

TEST_F(SlotMaskTest, ResizeScalesTheMaskToASlotInWorldUnits) {
    // The size is divided by this value: 180 / 100 = 1.8 and 450 / 100 = 4.5. Depth keeps a scale
    // of 1.
    gd().SetOrthoSize(100);
    SlotMask::ResizeMask(mask, 180, 450);
    EXPECT_FLOAT_EQ(mask->transform()->localScale().x, 1.8f);
    EXPECT_FLOAT_EQ(mask->transform()->localScale().y, 4.5f);
    EXPECT_FLOAT_EQ(mask->transform()->localScale().z, 1);
    SlotMask::ResizeMask(mask, 3); // the count form changes nothing
    EXPECT_FLOAT_EQ(mask->transform()->localScale().x, 1.8f);
}

} // namespace
} // namespace Tarvo::Lib
