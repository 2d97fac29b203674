#include "shared_ui/debug/Recorder.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"
#include "shared_ui/debug/DebugComponents.h"

namespace Tarvo::Lib {

void Recorder::OnEnable() { DebugGui::Of(*engine()).Add(this); }

void Recorder::OnDisable() { DebugGui::Of(*engine()).Remove(this); }

void Recorder::Start() {
    m_Animator = GetComponent<engine::Animator>();
    StartRecord();
}

void Recorder::StartRecord() {
    isRecording = true;
    samples.clear();
    engine::Animator* a = m_Animator.get();
    if (!a) return;
    a->StopPlayback();
    a->StartRecording(FrameCount);
}

void Recorder::Update() {
    if (!isRecording) return;
    const engine::Animator* a = m_Animator.get();
    if (!a) return;
    if (samples.size() == static_cast<std::size_t>(FrameCount - 1)) samples.erase(samples.begin());
    samples.push_back(a->GetCurrentAnimatorStateInfo(0).fullPathHash);
}

void Recorder::OnGUI(DebugGui& gui) {
    engine::Animator* a = m_Animator.get();
    if (isRecording) {
        if (gui.Button("Pause")) {
            isRecording = false;
            if (a) {
                a->StopRecording();
                a->StartPlayback();
            }
        }
        return;
    }
    if (gui.Button("Prev") && a) a->SetPlaybackTime(a->playbackTime() - 0.03f);
    if (gui.Button("Play")) StartRecord();
    if (gui.Button("Next") && a) a->SetPlaybackTime(a->playbackTime() + 0.03f);
    if (!a) return;
    a = m_Animator.get();
    if (!a || a->recorderMode() != engine::AnimatorRecorderMode::Playback) return;
    const float width = static_cast<float>(engine()->screenWidth()) - 10;
    const float t = gui.HorizontalSlider(a->playbackTime(), a->recorderStartTime(), a->recorderStopTime(), width);
    if (t != a->playbackTime()) a->SetPlaybackTime(t);
}

void RegisterRecorder(engine::ComponentRegistry& registry) {
    registry.Register<Recorder>("Recorder", [](engine::ComponentBuilder<Recorder>& b) {
        b.Field("m_TimeLinePixelSize", &Recorder::m_TimeLinePixelSize);
    });
}

} // namespace Tarvo::Lib
