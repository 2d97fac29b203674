#pragma once
// Records its animator's playback and lets a developer scrub it with on-screen controls: "Pause" while
// recording; "Prev", "Play", "Next" and a time-line slider while playing the recording back. It keeps
// the newest 499 state ids it saw.

#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "shared_ui/debug/DebugGui.h"

namespace Tarvo::Lib {

class Recorder : public engine::Component, public IDebugGuiClient {
public:
    Recorder() = default;

    engine::Ref<engine::Animator> m_Animator;
    static constexpr int FrameCount = 500;
    bool isRecording = false;
    float m_TimeLinePixelSize = 0;
    static constexpr float buttonBorderWidth = 4.0f;
    std::vector<std::int32_t> samples;

    void StartRecord();
    void OnGUI(DebugGui& gui) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
};

} // namespace Tarvo::Lib
