#include "engine/tween/Tween.h"

#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

TweenManager* TweenHandle::Manager() const {
    const auto owner = owner_.lock();
    return owner ? *owner : nullptr;
}

bool TweenHandle::IsActive() const {
    const TweenManager* m = Manager();
    return m && m->Find(index_, gen_);
}

bool TweenHandle::IsPlaying() const {
    const TweenManager* m = Manager();
    const auto* s = m ? m->Find(index_, gen_) : nullptr;
    return s && s->phase == TweenManager::Phase::Running;
}

int TweenHandle::CompletedLoops() const {
    const TweenManager* m = Manager();
    const auto* s = m ? m->Find(index_, gen_) : nullptr;
    return s ? s->completed : 0;
}

std::uint64_t TweenHandle::TargetId() const {
    const TweenManager* m = Manager();
    const auto* s = m ? m->Find(index_, gen_) : nullptr;
    return s ? s->target : 0;
}

void TweenHandle::Kill(bool complete) {
    TweenManager* m = Manager();
    if (m && m->Find(index_, gen_)) m->Kill(index_, complete);
}

TweenBuilder& TweenBuilder::SetTarget(std::uint64_t targetId, std::function<bool()> alive) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->target = targetId;
    s->alive = std::move(alive);
    return *this;
}

TweenBuilder& TweenBuilder::SetDelay(float seconds) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    if (s->phase == TweenManager::Phase::Waiting) s->delayLeft = std::max(seconds, 0.0f);
    return *this;
}

TweenBuilder& TweenBuilder::SetEase(Ease ease) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->ease = ease;
    return *this;
}

TweenBuilder& TweenBuilder::SetLoops(int loops, LoopType type) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
    return *this;
}

TweenBuilder& TweenBuilder::SetRelative(bool relative) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    if (s->phase == TweenManager::Phase::Waiting) s->relative = relative;
    return *this;
}

TweenBuilder& TweenBuilder::SetUnscaled(bool unscaled) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->unscaled = unscaled;
    return *this;
}

TweenBuilder& TweenBuilder::SetJump(float power, int jumps) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    if (s->kind == TweenManager::Kind::Value && s->dims == 3) {
        s->jumpPower = power;
        s->jumps = std::max(jumps, 0);
    }
    return *this;
}

TweenBuilder& TweenBuilder::OnUpdate(std::function<void()> callback) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->onUpdate = std::move(callback);
    return *this;
}

TweenBuilder& TweenBuilder::OnStepComplete(std::function<void()> callback) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->onStepComplete = std::move(callback);
    return *this;
}

TweenBuilder& TweenBuilder::OnComplete(std::function<void()> callback) {
    auto* s = TweenManager::SlotOf(handle_);
    if (!s) return *this;
    s->onComplete = std::move(callback);
    return *this;
}

} // namespace engine
