#pragma once
// What the two shine drivers (Alpha_Mask, Shiny_Reflect) share: they give a sprite or a UI image a
// material of their shader and write its properties every frame: the opacity, a light distortion along
// two looping curves (or a fixed one), the intensity and the texture ratios. The target is the sprite
// renderer's material when the object has one, else the UI image's; with neither nothing is written.

#include <optional>
#include <string>

#include "engine/animation/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace Tarvo::Lib {

class ShinyBase : public engine::Component {
public:
    std::optional<engine::Material> ForceMaterial; // used instead of a material of its own
    bool ActiveChange = true;                      // while false, nothing is written each frame
    engine::Texture2D __LightTex;                  // set as "_MainTex2"
    std::string shader;
    float _Alpha = 1; // written as 1 - _Alpha
    float Light = 1;  // the distortion while the curves are off
    bool UseShinyCurve = true;
    engine::AnimationCurve ShinyLightCurveX, ShinyLightCurveY;
    bool autoPlay = true;
    float AnimationSpeedReduction = 1; // curve time per second
    float Intensity = 1;
    float ShinyLightCurveTime = 0;
    int ShaderChange = 0; // 1 while ForceMaterial is in use
    std::optional<engine::Material> tempMaterial, defaultMaterial;
    engine::Ref<engine::Image> CanvasImage;
    float xRatio = 0, yRatio = 0;
    bool isPlaying = true;
    bool pause = false;

    void Pause() { pause = !pause; }
    void Stop() {
        isPlaying = false;
        ShinyLightCurveTime = 0;
    }
    void Resume() {
        isPlaying = true;
        pause = false;
    }
    void CallUpdate() { Step(); }

    // The material written each frame: the sprite renderer's, else the image's; null with neither.
    [[nodiscard]] engine::Material* Target();

protected:
    explicit ShinyBase(std::string shaderName) : shader(std::move(shaderName)) {}

    void OnEnable() override;
    void Start() override;
    void Update() override { Step(); }
    void OnDisable() override;

    // "_MainTex2" (and the alpha texture of the reflecting shine).
    virtual void SetTextures(engine::Material& target) const;
    virtual void DefaultCurves() = 0;
    virtual void ComputeRatios() = 0;
    // Written after the intensity, and after the ratios.
    virtual void WriteBeforeRatios(engine::Material& target) const { (void)target; }
    virtual void WriteAfterRatios(engine::Material& target) const { (void)target; }
    // The main texture of the UI image, if any.
    [[nodiscard]] engine::Texture2D ImageTexture() const;

private:
    void Step();
    void TakeImage();
    void PutOnTarget(const engine::Material& material);
    [[nodiscard]] engine::Material MadeFromShader() const;
};

} // namespace Tarvo::Lib
