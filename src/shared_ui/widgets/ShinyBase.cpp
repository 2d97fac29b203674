/*
 * Puts a shine material on the object's sprite or UI image and refreshes its properties on each
 * step. OnEnable puts the material on, Start fills in curves, ratios and play state, and Step
 * swaps materials when ForceMaterial comes or goes, before it writes. Target and PutOnTarget both
 * look for the sprite renderer first, so writes reach the object that was given the material.
 */
#include "shared_ui/widgets/ShinyBase.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"

namespace Tarvo::Lib {

engine::Material* ShinyBase::Target() {
    if (auto* r = GetComponent<engine::SpriteRenderer>()) return &r->EditSharedMaterial();
    if (engine::Image* img = CanvasImage.get()) return &img->material;
    return nullptr;
}

void ShinyBase::PutOnTarget(const engine::Material& material) {
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->SetSharedMaterial(material);
    else if (engine::Image* img = CanvasImage.get()) img->material = material;
}

engine::Material ShinyBase::MadeFromShader() const {
    engine::Material m;
    m.shader = shader;
    return m;
}

void ShinyBase::TakeImage() {
    // An image already bound is kept. Step repeats the lookup, so one added later is still picked
    // up.
    if (CanvasImage) return;
    if (auto* img = GetComponent<engine::Image>()) CanvasImage = img;
}

engine::Texture2D ShinyBase::ImageTexture() const {
    const engine::Image* img = CanvasImage.get();
    return img ? engine::TextureOf(img->sprite()) : engine::Texture2D{};
}

void ShinyBase::SetTextures(engine::Material& target) const { target.SetTexture("_MainTex2", __LightTex); }

void ShinyBase::OnEnable() {
    TakeImage();
    // Made once and kept across later enables, for OnDisable to put back.
    if (!defaultMaterial) defaultMaterial = engine::Material(engine::Shader::Find(engine::kDefaultSpriteShader));
    if (!ForceMaterial) {
        ActiveChange = true;
        tempMaterial = MadeFromShader();
        PutOnTarget(*tempMaterial);
    } else {
        ForceMaterial->shader = shader;
        PutOnTarget(*ForceMaterial);
    }
    if (__LightTex) {
        __LightTex.SetWrapMode(engine::TextureWrapMode::Repeat);
        if (engine::Material* t = Target()) SetTextures(*t);
    }
}

void ShinyBase::Start() {
    ShaderChange = 0;
    if (engine::Material* t = Target()) SetTextures(*t);
    DefaultCurves();
    if (__LightTex) ComputeRatios();
    isPlaying = autoPlay;
}

void ShinyBase::OnDisable() {
    // Switched off on a live object: the sprite or image gets its plain material back.
    if (!gameObject()->activeInHierarchy() || !defaultMaterial) return;
    PutOnTarget(*defaultMaterial);
}

void ShinyBase::Step() {
    TakeImage();
    // ShaderChange records which side is in use, so each swap runs once: setting ForceMaterial
    // moves it from 0 to 1 and drops the driver's own material; clearing it moves it back to 0 and
    // makes a new one.
    if (ShaderChange == 0 && ForceMaterial) {
        ShaderChange = 1;
        tempMaterial.reset();
        ForceMaterial->shader = shader;
        PutOnTarget(*ForceMaterial);
    }
    if (!ForceMaterial && ShaderChange == 1) {
        tempMaterial = MadeFromShader();
        PutOnTarget(*tempMaterial);
        ShaderChange = 0;
    }
    if (!ActiveChange) return;
    engine::Material* t = Target();
    if (!t) return;
    t->SetFloat("_Alpha", 1 - _Alpha);
    if (!pause) {
        if (UseShinyCurve) {
            // Both curves are read at the same time value, before it moves on. After Stop that
            // time is 0, so the curves' value at 0 keeps being written unless paused.
            t->SetFloat("_Distortion", ShinyLightCurveX.Evaluate(ShinyLightCurveTime));
            t->SetFloat("_DistortionY", ShinyLightCurveY.Evaluate(ShinyLightCurveTime));
            if (isPlaying) ShinyLightCurveTime += engine::Time::deltaTime() * AnimationSpeedReduction;
        } else {
            t->SetFloat("_Distortion", Light);
            t->SetFloat("_DistortionY", Light);
        }
    }
    // Outside the pause check: a paused shine keeps its last distortion but still follows changes
    // to intensity and ratios.
    t->SetFloat("_Value3", Intensity);
    WriteBeforeRatios(*t);
    t->SetFloat("_xRatio", xRatio);
    t->SetFloat("_yRatio", yRatio);
    WriteAfterRatios(*t);
}

} // namespace Tarvo::Lib
