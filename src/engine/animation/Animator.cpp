/*
 * Plays an animator controller on its object: each presentation frame the runner advances through
 * its states and the curves of the shown states are written to the object's fields. AnimatorSystem
 * owns the frame hook and steps the animators that OnEnable added; events the runner fires during
 * a step come back through DeliverEvent and may change or destroy the animator. Queries, the
 * recorder and the dump read the state through Shown, so during playback a recorded step stands in
 * for the live one. Recorded steps hold state indices, so they mean something only for the
 * controller they were made with.
 */
#include "engine/animation/Animator.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/DumpFormat.h"
#include "engine/object/GameObject.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (!controller) {
        runner_.reset();
        samplers_.clear();
        return;
    }
    // The argument is moved into the runner, so from here on the controller is reached through
    // runner_->Controller().
    runner_ = std::make_unique<AnimatorControllerRunner>(std::move(controller));
    runner_->SetSpeed(speed);
    // Clearing before the resize gives fresh samplers, one per state index; none stays bound to a
    // clip of the previous controller.
    samplers_.clear();
    samplers_.resize(runner_->Controller().States().size());
    // The recorded views index the old controller's states, so a recording or playback ends here
    // and its frames are dropped.
    recorderMode_ = AnimatorRecorderMode::Offline;
    frames_.clear();
    capacity_ = head_ = count_ = 0;
    Ref<Animator> self(this);
    // The sink holds a Ref instead of `this`, so an event that arrives once the animator is gone
    // finds null and is dropped.
    runner_->SetEventSink([self](const AnimatorEvent& ev) {
        if (Animator* a = self.get()) a->DeliverEvent(ev);
    });
}

void Animator::Awake() {
    // A controller set in code before the animator wakes wins over controllerPath. When the load
    // fails the animator stays without a runner, which the other methods test for.
    if (!runner_ && !controllerPath.empty()) {
        RegisterAnimatorControllerLoader(); // an animator made in code, without the floor's list
        auto c = Assets::Get().Load<AnimatorController>(kAnimatorControllerKind, controllerPath);
        if (!c) Log::Error("animator on '" + gameObject()->Path() + "': " + c.error());
        else SetController(c.value());
    }
}

void Animator::OnEnable() {
    // The flag is set only by OnDisable, so the first enable keeps whatever was set up before it,
    // such as a Play call; only a later enable goes back to the default state.
    if (rebindOnEnable_ && runner_) runner_->Rebind();
    rebindOnEnable_ = false;
    engine()->System<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    rebindOnEnable_ = true;
    if (Engine* e = engine()) e->System<AnimatorSystem>().Remove(this);
}

void Animator::OnDestroy() {
    if (Engine* e = engine())
        if (auto* s = e->FindSystem<AnimatorSystem>()) s->Remove(this);
}

void Animator::DeliverEvent(const AnimatorEvent& ev) { SendAnimationEvent(gameObject(), this, ev); }

void Animator::Step(float delta) {
    if (!runner_) return;
    // Playback leaves the runner untouched and ignores the delta. The chosen step is written again
    // each frame, and the playback time moves only through SetPlaybackTime.
    if (recorderMode_ == AnimatorRecorderMode::Playback) {
        SampleCurves(playbackView_);
        return;
    }
    // `speed` is a plain public field that can change at any moment, so it is passed on before
    // each update.
    runner_->SetSpeed(speed);
    runner_->Update(delta);
    // An event may have removed the controller or destroyed the object.
    if (!runner_ || !gameObject() || IsDestroyed()) return;
    // What to show and the recorder mode are read after the update, because an event may have
    // changed either.
    SampleCurves(Shown());
    if (recorderMode_ == AnimatorRecorderMode::Record) {
        // The clock adds the frame's scaled delta without the animator's speed: at speed 2, a step
        // of 0.1 still advances it by 0.1.
        recordClock_ += delta;
        Record();
    }
}

const AnimatorState* Animator::StateAt(int index) const {
    // An index of -1 stands for no state, so callers can pass a View's fields straight in and test
    // the result for null.
    if (!runner_ || index < 0) return nullptr;
    const auto& states = runner_->Controller().States();
    return static_cast<std::size_t>(index) < states.size() ? &states[static_cast<std::size_t>(index)] : nullptr;
}

Animator::View Animator::Shown() const {
    if (recorderMode_ == AnimatorRecorderMode::Playback) return playbackView_;
    View v;
    // Without a runner the view keeps its -1 indices, and the queries built on it come back empty.
    if (!runner_) return v;
    v.state = runner_->CurrentStateIndex();
    v.time = runner_->CurrentStateTime();
    v.next = runner_->NextStateIndex();
    v.nextTime = runner_->NextStateTime();
    v.nextWeight = runner_->NextWeight();
    return v;
}

namespace {

// A state's time as a time of its clip: a looping state wraps, another holds its end.
float ClipTime(const AnimatorState& st, float time) {
    // The state's loop flag decides whether time wraps; the clip's wrap mode only picks ping-pong
    // over a plain loop. With a length of 2, a time of 2.5 gives 2 without looping, 0.5 looping
    // and 1.5 in ping-pong.
    const float length = st.motion->length();
    if (length <= 0) return 0;
    if (!st.loop) return std::min(time, length);
    return WrapTime(time, 0, length, st.motion->wrapMode() == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop);
}

} // namespace

void Animator::SampleCurves(const View& view) {
    GameObject* go = gameObject();
    // Samples one state's clip at a weight. A missing state or a clip without curves writes
    // nothing.
    const auto sample = [&](int index, float time, float weight) {
        const AnimatorState* st = StateAt(index);
        if (!st || st->motion->empty() || static_cast<std::size_t>(index) >= samplers_.size()) return;
        ClipSampler& s = samplers_[static_cast<std::size_t>(index)];
        // Binding waits until a state is first shown, and is repeated only if the clip or the
        // object differs from the bound one.
        if (!s.IsBoundTo(st->motion.get(), go)) s.Bind(st->motion, go);
        s.Sample(ClipTime(*st, time), weight);
    };
    // The order matters: the current state is written at full weight first, then the next state is
    // blended over it.
    sample(view.state, view.time, 1);
    if (view.next >= 0) sample(view.next, view.nextTime, view.nextWeight);
}

// ---- recorder ---------------------------------------------------------------------------------------

void Animator::StartRecording(int frameCount) {
    if (!runner_) {
        Log::Warning("animator on '" + name() + "': nothing to record without a controller");
        return;
    }
    // Zero, negative and too large counts all become kMaxRecordedFrames.
    capacity_ = static_cast<std::size_t>(frameCount <= 0 || frameCount > kMaxRecordedFrames ? kMaxRecordedFrames
                                                                                            : frameCount);
    // The whole ring is allocated here, so recording a step later only overwrites a slot.
    frames_.assign(capacity_, RecordedFrame{});
    head_ = count_ = 0;
    recordClock_ = 0;
    // The mode must change before the first Record: while it was still Playback, Shown would
    // return the old playback view instead of the live state. This first step has time 0 and
    // counts toward the capacity.
    recorderMode_ = AnimatorRecorderMode::Record;
    Record();
}

void Animator::Record() {
    if (capacity_ == 0) return;
    RecordedFrame f{recordClock_, Shown()};
    if (count_ < capacity_) {
        frames_[(head_ + count_) % capacity_] = f;
        ++count_;
    } else {
        frames_[head_] = f;
        head_ = (head_ + 1) % capacity_;
    }
}

void Animator::StopRecording() {
    // The frames stay, ready for StartPlayback, until a new recording or another controller
    // replaces them.
    if (recorderMode_ == AnimatorRecorderMode::Record) recorderMode_ = AnimatorRecorderMode::Offline;
}

float Animator::recorderStartTime() const { return count_ ? static_cast<float>(frames_[head_].at) : -1.0f; }

float Animator::recorderStopTime() const {
    // The newest step sits count_ - 1 slots after the oldest, wrapped around the ring; testing
    // count_ first keeps that subtraction from underflowing.
    return count_ ? static_cast<float>(frames_[(head_ + count_ - 1) % capacity_].at) : -1.0f;
}

void Animator::StartPlayback() {
    if (count_ == 0) {
        Log::Warning("animator on '" + name() + "': no recording to play back");
        return;
    }
    // The mode comes first, since SetPlaybackTime refuses to work outside playback. The start may
    // lie above 0 when the ring has dropped early steps.
    recorderMode_ = AnimatorRecorderMode::Playback;
    SetPlaybackTime(recorderStartTime());
}

void Animator::StopPlayback() {
    if (recorderMode_ == AnimatorRecorderMode::Playback) recorderMode_ = AnimatorRecorderMode::Offline;
}

float Animator::playbackTime() const {
    return recorderMode_ == AnimatorRecorderMode::Playback ? static_cast<float>(playbackTime_) : -1.0f;
}

void Animator::SetPlaybackTime(float seconds) {
    if (recorderMode_ != AnimatorRecorderMode::Playback) {
        Log::Warning("animator on '" + name() + "': the playback time is set only in playback");
        return;
    }
    playbackTime_ = std::clamp(static_cast<double>(seconds), static_cast<double>(recorderStartTime()),
                               static_cast<double>(recorderStopTime()));
    // The last kept step at or before the playback time.
    std::size_t lo = 0, hi = count_;
    // Binary search over positions counted from the oldest step, with head_ added to reach the
    // slot. Steps at 0, 0.1, 0.2 and 0.3 with a time of 0.25: mid 2 moves lo to 2, mid 3 moves hi
    // to 3, and the step at 0.2 is shown. The small tolerance keeps a step whose time fell
    // slightly short when rounded to float.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (frames_[(head_ + mid) % capacity_].at <= playbackTime_ + 1e-6) lo = mid;
        else hi = mid;
    }
    // A step is shown as recorded, without interpolating toward the following one.
    playbackView_ = frames_[(head_ + lo) % capacity_].view;
}

// The layer argument is ignored here and in the queries below. An unknown state name is warned
// about, while the hash overload stays silent.
void Animator::Play(std::string_view state, int, std::optional<float> t) {
    if (runner_ && !runner_->Play(state, t))
        Log::Warning("animator on '" + name() + "' has no state " + std::string(state));
}
void Animator::Play(int hash, int, std::optional<float> t) {
    if (runner_) runner_->Play(hash, t);
}
// Parameter calls go to the live runner in every recorder mode, so a value set during playback is
// there when the controller resumes.
void Animator::SetTrigger(std::string_view n) {
    if (runner_) runner_->SetTrigger(n);
}
void Animator::SetTrigger(int h) {
    if (runner_) runner_->SetTrigger(h);
}
void Animator::ResetTrigger(std::string_view n) {
    if (runner_) runner_->ResetTrigger(n);
}
void Animator::ResetTrigger(int h) {
    if (runner_) runner_->ResetTrigger(h);
}
void Animator::SetBool(std::string_view n, bool v) {
    if (runner_) runner_->SetBool(n, v);
}
void Animator::SetBool(int h, bool v) {
    if (runner_) runner_->SetBool(h, v);
}
void Animator::SetInteger(std::string_view n, int v) {
    if (runner_) runner_->SetInteger(n, v);
}
void Animator::SetInteger(int h, int v) {
    if (runner_) runner_->SetInteger(h, v);
}
void Animator::SetFloat(std::string_view n, float v) {
    if (runner_) runner_->SetFloat(n, v);
}
void Animator::SetFloat(int h, float v) {
    if (runner_) runner_->SetFloat(h, v);
}
bool Animator::GetBool(std::string_view n) const { return runner_ && runner_->GetBool(n); }
int Animator::GetInteger(std::string_view n) const { return runner_ ? runner_->GetInteger(n) : 0; }
float Animator::GetFloat(std::string_view n) const { return runner_ ? runner_->GetFloat(n) : 0.0f; }
void Animator::Rebind() {
    if (runner_) runner_->Rebind();
}

bool Animator::HasParameter(int hash) const {
    // Only the object's own flag counts, not its parents'. HasState has no such test.
    if (!gameObject() || !gameObject()->activeSelf()) return false;
    return runner_ && runner_->HasParameter(hash);
}

AnimatorParameterType Animator::ParameterType(int hash) const {
    if (!gameObject() || !gameObject()->activeSelf() || !runner_) return AnimatorParameterType::None;
    return runner_->ParameterType(hash);
}

bool Animator::HasState(int, int stateHash) const { return runner_ && runner_->HasState(stateHash); }

AnimatorStateInfo Animator::InfoOf(int state, float time) const {
    AnimatorStateInfo info;
    const AnimatorState* st = StateAt(state);
    if (!st) return info;
    info.name = st->name;
    info.shortNameHash = st->hash;
    info.fullPathHash = st->fullPathHash;
    info.length = st->length;
    // Time is divided as it comes, without wrapping: 3 seconds in a state of length 2 gives 1.5. A
    // state of length 0 reports 1, which also avoids dividing by zero.
    info.normalizedTime = st->length > 0 ? time / st->length : 1.0f;
    info.speed = st->speed;
    info.loop = st->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    const View v = Shown();
    return InfoOf(v.state, v.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int) const {
    const View v = Shown();
    return InfoOf(v.next, v.nextTime);
}

bool Animator::IsInTransition(int) const { return Shown().next >= 0; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int) const {
    const View v = Shown();
    const AnimatorState* st = StateAt(v.state);
    if (!st) return {};
    // The two shares add up to 1 in a crossfade: a next weight of 0.25 leaves 0.75 for the current
    // clip.
    return {AnimatorClipInfo{st->motion, v.next >= 0 ? 1 - v.nextWeight : 1.0f}};
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int) const {
    const View v = Shown();
    const AnimatorState* st = StateAt(v.next);
    if (!st) return {};
    return {AnimatorClipInfo{st->motion, v.nextWeight}};
}

int Animator::GetCurrentAnimatorClipInfoCount(int) const { return StateAt(Shown().state) ? 1 : 0; }

int Animator::GetNextAnimatorClipInfoCount(int) const { return StateAt(Shown().next) ? 1 : 0; }

void RegisterAnimatorComponent() { RegisterAnimatorComponent(ComponentRegistry::Global()); }

void RegisterAnimatorComponent(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator", [](ComponentBuilder<Animator>& b) {
        b.Field("controllerPath", &Animator::controllerPath).Field("speed", &Animator::speed);
    });
    RegisterAnimatorControllerLoader();
}

void RegisterAnimatorControllerLoader() {
    // Makes repeated calls harmless, which Awake relies on since it calls this whenever it loads a
    // controller.
    if (Assets::HasLoader(kAnimatorControllerKind)) return;
    // Parsing a controller loads its clips through the assets, so the clip loader has to be
    // registered as well.
    RegisterAnimationClipLoader();
    Assets::RegisterLoader<AnimatorController>(
        kAnimatorControllerKind,
        [](const std::string& text, const std::string& path) -> Result<std::shared_ptr<const AnimatorController>> {
            // A state's clip asset is "<clip>.anim" beside the controller, else from the top.
            const auto slash = path.rfind('/');
            // Keeps the trailing slash: "ui/menu.json" gives "ui/", so a clip "open" is looked for
            // in "ui/" first. A path without a slash gives an empty prefix, and both candidates
            // are then the same.
            const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
            const auto resolve = [&dir](const std::string& clip) -> Result<std::shared_ptr<const AnimationClip>> {
                Assets& assets = Assets::Get();
                for (const std::string& candidate : {dir + clip + kAnimationClipEnding, clip + kAnimationClipEnding})
                    if (assets.resources().Exists(candidate))
                        return assets.Load<AnimationClip>(kAnimationClipKind, candidate);
                // A null clip is a success, not an error: the state then has to bring its own
                // length. A clip that exists but fails to load does fail the controller.
                return std::shared_ptr<const AnimationClip>();
            };
            AnimatorControllerParse parsed = AnimatorController::Parse(text, path, resolve);
            if (!parsed.controller) return Error{parsed.error};
            return parsed.controller;
        });
}

// The current state and its clip time: "animator": state, "clipTime": seconds into its clip,
// " ani=<state>@<seconds>" on the line; "recorder": "playback" while a recording is shown.
bool Animator::DumpState(nlohmann::ordered_json& part) const {
    if (!hasController()) return false;
    const View v = Shown();
    const AnimatorState* st = StateAt(v.state);
    part["animator"] = st ? st->name : std::string();
    // This is the time wrapped or held within the clip, not the raw state time that normalizedTime
    // is made from.
    part["clipTime"] = st ? ClipTime(*st, v.time) : 0.0f;
    if (recorderMode_ == AnimatorRecorderMode::Playback) part["recorder"] = "playback";
    return true;
}

std::string Animator::DumpText(const nlohmann::ordered_json& part) const {
    // Works from the dumped part alone, not from the animator's present state. Each key is tested
    // first, as reading a missing one from a const JSON object is not allowed.
    if (!part.contains("animator")) return {};
    std::string text = " ani=" + part["animator"].get<std::string>();
    if (part.contains("clipTime")) text += "@" + dump::Number(part["clipTime"].get<float>());
    if (part.contains("recorder")) text += "(playback)";
    return text;
}

// ---- system -----------------------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    animators_.reserve(64);
    // Only the scaled delta is used. The hook captures `this`, so the destructor has to take it
    // back.
    hook_ = engine_.AddFrameHook(FramePhase::Presentation, [this](float scaled, float) { Step(scaled); });
}

AnimatorSystem::~AnimatorSystem() {
    // An engine that is no longer the current one is left untouched.
    if (Engine::Current() == &engine_) engine_.RemoveFrameHook(hook_);
}

void AnimatorSystem::Add(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    // The slot is emptied, not erased, because an event can disable an animator while Step is
    // walking the list by index; Step erases empty slots after its loop.
    for (auto& r : animators_)
        if (r.get() == a) r.Reset();
}

void AnimatorSystem::Step(float delta) {
    // Index loop: an event may enable another animator, which joins next frame.
    const std::size_t n = animators_.size();
    bool dead = false;
    for (std::size_t i = 0; i < n; ++i) {
        // The slot is read afresh on each turn and copied to a pointer, since Add may reallocate
        // the list during an animator's step.
        Animator* a = animators_[i].get();
        if (!a) {
            dead = true;
            continue;
        }
        if (a->isActiveAndEnabled()) a->Step(delta);
    }
    if (dead) std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

} // namespace engine
