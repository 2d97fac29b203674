/*
 * Steps coroutines and deferred calls, keeping each in a slot that is reused under a new
 * generation. An awaiter records in the current entry what to wait for; RunPhase later walks the
 * list in start order, asks Ready and resumes what is due. AfterStep then decides whether a
 * coroutine waits on, has ended or has failed, and hands control to an outer routine awaiting it.
 * A step can start routines and so grow slots_, which is why entries are looked up again by index
 * after one.
 */
#include "engine/object/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/SlotAlloc.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"

#include <cassert>
#include <exception>

namespace engine {

namespace {
// Slack for rounding: 0.1f widens to about 0.1000000015, so a clock standing at 0.1 would
// otherwise miss the wait and run it a frame late.
constexpr double kTimeEpsilon = 1e-6;

RoutineScheduler* CurrentScheduler() {
    Engine* e = Engine::Current();
    return e ? &e->routines() : nullptr;
}

std::string Describe(const std::exception_ptr& p) {
    try {
        std::rethrow_exception(p);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}
} // namespace

// ---- awaiters ---------------------------------------------------------------------------------------

bool Routine::NestedAwaiter::await_suspend(std::coroutine_handle<>) {
    RoutineScheduler* s = CurrentScheduler();
    if (!s) {
        // The awaiter took the child over through Release, so it must destroy it here; returning
        // false lets the outer routine go on at once.
        child.destroy();
        return false;
    }
    return s->StartNested(child);
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::Current();
    return e && e->serial() == engine && e->routines().IsRunning(*this);
}

void RoutineHandle::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitHandle(*this);
}
void NextFrame::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitFrame();
}
void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitSeconds(seconds, false);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitSeconds(seconds, true);
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitEndOfFrame();
}
void WaitUntil::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitPredicate(&pred, true);
}
void WaitWhile::await_suspend(std::coroutine_handle<>) const {
    if (auto* s = CurrentScheduler()) s->SetWaitPredicate(&pred, false);
}

// ---- scheduler --------------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {
    slots_.emplace_back(); // index 0 means none
    order_.reserve(64);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

// Registers h under owner; a deferred call passes an empty h. The live count is kept per owner
// index and belongs to one generation at a time: if generation 3 still has 2 routines when
// generation 4 of that index starts one, the new entry is a stray, counted in strays_ and not in
// n.
std::uint32_t RoutineScheduler::Alloc(Routine::Handle h, ObjectId owner) {
    const std::uint32_t index = TakeSlot(slots_, free_);
    // Room for every slot in the free list, so that ending routines never grows it.
    if (free_.capacity() < slots_.size()) free_.reserve(slots_.capacity());
    Entry& e = slots_[index];
    const std::uint32_t gen = e.gen;
    e.h = h;
    e.owner = owner;
    e.alive = true;
    order_.push_back({index, gen});
    ++live_;
    if (owner.index >= liveByOwner_.size()) liveByOwner_.resize(owner.index + 1);
    OwnerCount& c = liveByOwner_[owner.index];
    if (c.n == 0) c.gen = owner.gen;
    e.stray = c.gen != owner.gen;
    if (e.stray) ++strays_;
    else ++c.n;
    return index;
}

// Ends an entry. The bookkeeping comes before destroy, because unwinding the frame's locals can
// run code that calls back into the scheduler, and the slot must read as ended by then. The raised
// generation makes old handles and order_ items stale.
void RoutineScheduler::Free(std::uint32_t index) {
    Entry& e = slots_[index];
    if (!e.alive) return;
    Routine::Handle h = e.h;
    e.alive = false;
    e.h = {};
    e.call = nullptr;
    ++e.gen;
    free_.push_back(index);
    --live_;
    if (e.stray) --strays_;
    else --liveByOwner_[e.owner.index].n;
    if (h) h.destroy();
}

RoutineHandle RoutineScheduler::HandleOf(std::uint32_t index) const {
    return RoutineHandle{engine_.serial(), index, slots_[index].gen};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    // A handle of another engine's routine never names one of these.
    if (handle.engine != engine_.serial() || handle.index == 0 || handle.index >= slots_.size()) return false;
    const Entry& e = slots_[handle.index];
    return e.alive && e.gen == handle.gen;
}

RoutineScheduler::Entry* RoutineScheduler::Current() { return current_ ? &slots_[current_] : nullptr; }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const std::uint32_t index = Alloc(h, owner.Id());
    // Made before the first step, since ending raises the slot's generation and a handle made
    // afterwards would not name this routine.
    const RoutineHandle handle = HandleOf(index);
    Resume(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

RoutineHandle RoutineScheduler::CallNextFrame(Component& owner, Call call, std::uint32_t arg) {
    if (!call) return {};
    const std::uint32_t index = Alloc({}, owner.Id());
    Entry& e = slots_[index];
    e.call = call;
    e.arg = arg;
    SetWaitFrameOf(e); // as a routine's first step awaiting the next frame leaves it
    return HandleOf(index);
}

void RoutineScheduler::RunCall(std::uint32_t index) {
    const std::uint32_t previous = current_;
    current_ = index;
    Entry& e = slots_[index];
    e.wait = Wait::None;
    // Copied out before the call, which may start routines and grow slots_, leaving e dangling.
    const Call call = e.call;
    const std::uint32_t arg = e.arg;
    // Owners are always components, and the phase has just found this one alive and active.
    auto* owner = static_cast<Component*>(engine_.Resolve(e.owner));
    try {
        if (owner) call(*owner, arg);
    } catch (...) {
        GameObject* go = owner ? owner->gameObject() : nullptr;
        Log::Exception("routine on '" + (go ? go->Path() : std::string("?")) +
                       "' threw: " + Describe(std::current_exception()));
    }
    current_ = previous;
    Free(index); // ended, whether it ran, stopped itself or threw
}

// Runs child under the routine being stepped and returns what await_suspend needs: true keeps the
// outer routine suspended, false lets it go on. While syncStart is set, the child's first step
// runs inside the outer one's await, so AfterStep and Fail leave the outer routine to this method
// instead of resuming or destroying it.
bool RoutineScheduler::StartNested(Routine::Handle child) {
    const std::uint32_t parent = current_;
    if (parent == 0) {
        child.destroy();
        return false;
    }
    const std::uint32_t index = Alloc(child, slots_[parent].owner);
    slots_[index].parent = parent;
    slots_[index].parentGen = slots_[parent].gen;
    slots_[index].syncStart = true;
    slots_[parent].wait = Wait::Child;
    slots_[parent].child = index;
    // The child's slot may be freed and taken by another routine during Resume, so alive alone
    // would not prove that this child still runs.
    const std::uint32_t childGen = slots_[index].gen;
    Resume(index);
    // Ended (or failed) inside its first step: the outer routine goes on (or is failed) without waiting.
    const bool childRunning = slots_[index].alive && slots_[index].gen == childGen;
    if (childRunning) {
        slots_[index].syncStart = false;
        return true;
    }
    if (slots_[parent].failed) return true; // suspend; the stepping loop ends it
    slots_[parent].wait = Wait::None;
    slots_[parent].child = 0;
    return false;
}

// Steps one coroutine. The wait is cleared first so that AfterStep can tell a step that suspended
// without setting one. current_ goes back to its old value before AfterStep, because StopChain
// only marks the current entry and does not free it.
void RoutineScheduler::Resume(std::uint32_t index) {
    const std::uint32_t previous = current_;
    current_ = index;
    slots_[index].wait = Wait::None;
    Routine::Handle h = slots_[index].h;
    h.resume();
    current_ = previous;
    AfterStep(index);
}

void RoutineScheduler::AfterStep(std::uint32_t index) {
    Entry& e = slots_[index];
    if (!e.alive) return;
    // A failed mark without a stored error comes from a routine that stopped itself or from a
    // nested one that failed in its first step; only a stored error is logged.
    if (e.failed || (e.h.done() && e.h.promise().error)) {
        if (e.h.done() && e.h.promise().error) {
            GameObject* go = nullptr;
            if (auto* c = dynamic_cast<Component*>(engine_.ResolveAny(e.owner))) go = c->gameObject();
            Log::Exception("routine on '" + (go ? go->Path() : std::string("?")) +
                           "' threw: " + Describe(e.h.promise().error));
        }
        Fail(index);
        return;
    }
    if (!e.h.done()) {
        if (e.wait == Wait::None) SetWaitFrameOf(e); // a foreign awaitable: treat as one frame
        return;
    }
    // Read before Free gives the slot up. With syncStart set, StartNested is still on the stack
    // and continues the outer routine itself.
    const std::uint32_t parent = ParentAlive(e) ? e.parent : 0;
    const bool sync = e.syncStart;
    Free(index);
    if (parent && !sync) {
        Entry& p = slots_[parent];
        if (p.wait == Wait::Child && p.child == index) {
            p.child = 0;
            Resume(parent); // the outer routine goes on in the same frame
        }
    }
}

// A failure ends the whole chain of nested routines it belongs to.
void RoutineScheduler::Fail(std::uint32_t index) {
    // Climbs to the outermost living routine: if A awaits B and B awaits C, a failure in C finds
    // A, and StopChain then ends C, B and A in that order.
    std::uint32_t top = index;
    while (ParentAlive(slots_[top])) top = slots_[top].parent;
    if (top != index && slots_[index].syncStart) {
        // The outer routine is inside its await; mark it, its stepping loop ends it.
        slots_[slots_[index].parent].failed = true;
        Free(index);
        return;
    }
    StopChain(top);
}

// Ends a routine and those nested in it, innermost first. The child must point back to this slot
// and generation, as a stale index could name an unrelated routine in a reused slot.
void RoutineScheduler::StopChain(std::uint32_t index) {
    if (!slots_[index].alive) return;
    const std::uint32_t child = slots_[index].wait == Wait::Child ? slots_[index].child : 0;
    if (child && slots_[child].alive && slots_[child].parent == index && slots_[child].parentGen == slots_[index].gen)
        StopChain(child);
    if (index == current_) {
        // Stopping itself from inside its own step: end when the step returns.
        slots_[index].failed = true;
        return;
    }
    Free(index);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    std::uint32_t index = handle.index;
    const std::uint32_t parent = ParentAlive(slots_[index]) ? slots_[index].parent : 0;
    StopChain(index);
    // An outer routine waiting on a stopped nested one goes on next frame.
    if (parent && slots_[parent].wait == Wait::Child && slots_[parent].child == index) {
        slots_[parent].child = 0;
        SetWaitFrameOf(slots_[parent]);
    }
}

// A nested routine takes its outer one's owner, so stopping from the top ends the whole chain.
void RoutineScheduler::StopAllOf(ObjectId owner) {
    if (LiveCountOf(owner) == 0) return;
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (!slots_[i].alive || slots_[i].owner != owner) continue;
        std::uint32_t top = i;
        while (ParentAlive(slots_[top])) top = slots_[top].parent;
        StopChain(top);
    }
}

// Spares the entry being stepped: destroying a coroutine that is not suspended is undefined
// behaviour.
void RoutineScheduler::StopAll() {
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].alive && i != current_) Free(i);
    // A routine that asks from inside a pass goes on, and the pass walks its list to the end: the ended
    // entries are dropped by the pass's own compaction, or here when no pass runs.
    if (inPhase_) return;
    std::erase_if(order_, [this](const OrderItem& item) {
        return !slots_[item.index].alive || slots_[item.index].gen != item.gen;
    });
}

void RoutineScheduler::StopAllBut(const std::vector<ObjectId>& kept) {
    if (live_ == 0) return;
    const auto keep = [&kept](ObjectId owner) { return std::find(kept.begin(), kept.end(), owner) != kept.end(); };
    for (std::uint32_t i = 1; i < slots_.size(); ++i) {
        if (!slots_[i].alive || keep(slots_[i].owner)) continue;
        std::uint32_t top = i;
        while (ParentAlive(slots_[top])) top = slots_[top].parent;
        // A chain goes with its outermost routine's owner.
        if (!keep(slots_[top].owner)) StopChain(top);
    }
}

// Without strays the per-index count answers at once, and another generation there means this
// owner has none. While a stray lives, n can leave routines out, so the slots are counted one by
// one.
std::size_t RoutineScheduler::LiveCountOf(ObjectId owner) const {
    if (strays_ == 0) {
        if (owner.index >= liveByOwner_.size()) return 0;
        const OwnerCount& c = liveByOwner_[owner.index];
        return c.gen == owner.gen ? c.n : 0;
    }
    std::size_t n = 0;
    for (std::uint32_t i = 1; i < slots_.size(); ++i)
        if (slots_[i].alive && slots_[i].owner == owner) ++n;
    return n;
}

bool RoutineScheduler::OwnerOk(const Entry& e) const {
    // Owners are always components: no dynamic cast on the per-frame path.
    auto* c = static_cast<Component*>(engine_.Resolve(e.owner));
    return c && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// The end-of-frame pass serves only EndOfFrame waits, the other pass the rest. Child is never
// ready, since the nested routine's end resumes its parent. Frame stores the next frame's number
// and compares with >=; timed and polled waits store the current one and need >, so
// WaitForSeconds(0) awaited in frame 10 goes on no earlier than frame 11.
bool RoutineScheduler::Ready(const Entry& e, bool endOfFrame) const {
    const TimeState& t = engine_.time();
    switch (e.wait) {
    case Wait::EndOfFrame: return endOfFrame && t.frameCount >= e.frame;
    case Wait::Child: return false;
    default: break;
    }
    if (endOfFrame) return false;
    switch (e.wait) {
    case Wait::None:
    case Wait::Frame: return t.frameCount >= e.frame;
    case Wait::Scaled: return t.frameCount > e.frame && t.time + kTimeEpsilon >= e.until;
    case Wait::Real: return t.frameCount > e.frame && t.unscaledTime + kTimeEpsilon >= e.until;
    case Wait::Until: return t.frameCount > e.frame && (*e.pred)();
    case Wait::While: return t.frameCount > e.frame && !(*e.pred)();
    case Wait::Handle: return t.frameCount > e.frame && !IsRunning(e.target);
    default: return false;
    }
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    // A nested pass would compact order_ under the outer loop's index.
    if (inPhase_) return;
    inPhase_ = true;
    const std::size_t n = order_.size(); // routines started during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        // Copied because a step can append to order_ and move its storage. The generation exposes
        // a reused slot: item {7, 3} is skipped once slot 7 is at generation 4, which has its own
        // item.
        const OrderItem item = order_[i];
        if (!slots_[item.index].alive || slots_[item.index].gen != item.gen) continue;
        if (!OwnerOk(slots_[item.index])) {
            StopChain(item.index);
            continue;
        }
        if (!Ready(slots_[item.index], endOfFrame)) continue;
        if (slots_[item.index].call) RunCall(item.index);
        else Resume(item.index);
    }
    // Compact in place: no allocation on frames where nothing starts. Every live routine stands in the
    // list once, so a list as long as the live count holds no ended one.
    if (order_.size() != live_) {
        // w never passes r, so live items only move forward and keep their start order: when B of
        // A, B, C has ended, C lands at position 1.
        std::size_t w = 0;
        for (std::size_t r = 0; r < order_.size(); ++r) {
            const OrderItem item = order_[r];
            if (slots_[item.index].alive && slots_[item.index].gen == item.gen) order_[w++] = item;
        }
        order_.resize(w);
    }
    inPhase_ = false;
}

void RoutineScheduler::SetWaitFrameOf(Entry& e) {
    e.wait = Wait::Frame;
    e.frame = engine_.time().frameCount + 1;
}

void RoutineScheduler::SetWaitFrame() {
    if (Entry* e = Current()) SetWaitFrameOf(*e);
}

void RoutineScheduler::SetWaitSeconds(float seconds, bool realtime) {
    Entry* e = Current();
    if (!e) return;
    const TimeState& t = engine_.time();
    e->wait = realtime ? Wait::Real : Wait::Scaled;
    e->frame = t.frameCount;
    e->until = (realtime ? t.unscaledTime : t.time) + seconds;
}

void RoutineScheduler::SetWaitEndOfFrame() {
    Entry* e = Current();
    if (!e) return;
    e->wait = Wait::EndOfFrame;
    const FramePhase p = engine_.phase();
    // Before this frame's end pass the wait can be met in the same frame; from that pass on, or
    // when idle, it is put off. Awaited in frame 10, it stores 10 or 11.
    const bool beforeEnd = p != FramePhase::Idle && p != FramePhase::EndOfFrame && p != FramePhase::Destroy;
    e->frame = beforeEnd ? engine_.time().frameCount : engine_.time().frameCount + 1;
}

void RoutineScheduler::SetWaitPredicate(const std::function<bool()>* pred, bool until) {
    Entry* e = Current();
    if (!e) return;
    e->wait = until ? Wait::Until : Wait::While;
    // Only a pointer is kept: the predicate lives in the awaiter, which a co_await temporary holds
    // in the suspended coroutine's frame, so it is good only until the routine resumes or is
    // freed.
    e->pred = pred;
    e->frame = engine_.time().frameCount;
}

void RoutineScheduler::SetWaitHandle(RoutineHandle target) {
    Entry* e = Current();
    if (!e) return;
    e->wait = Wait::Handle;
    // The target carries its generation, so the wait still ends if a later routine takes that
    // slot.
    e->target = target;
    e->frame = engine_.time().frameCount;
}

} // namespace engine
