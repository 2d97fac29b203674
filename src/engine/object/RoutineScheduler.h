#pragma once
// Runs routines for one engine: starts them (first step at once), resumes each whose wait is over in
// the routine phase or at the end of the frame, and ends them with their owners.

#include "engine/object/Object.h"
#include "engine/object/Routine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Engine;

class RoutineScheduler {
public:
    enum class Wait : std::uint8_t { None, Frame, Scaled, Real, EndOfFrame, Until, While, Child, Handle };

    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    // A call one frame later: it runs where a routine started now that waits one frame would go on (the
    // next frame's routine phase, in start order), and it ends with its owner as that routine would. No
    // coroutine is made for it. `call` gets the owner and `arg`.
    using Call = void (*)(Component& owner, std::uint32_t arg);
    RoutineHandle CallNextFrame(Component& owner, Call call, std::uint32_t arg);
    void Stop(RoutineHandle handle);
    void StopAllOf(ObjectId owner);
    void StopAll();
    // Ends every routine but those of the `kept` owners (with the routines nested under them).
    void StopAllBut(const std::vector<ObjectId>& kept);
    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    [[nodiscard]] std::size_t LiveCount() const { return live_; }
    [[nodiscard]] std::size_t LiveCountOf(ObjectId owner) const;

    // endOfFrame false: the routine phase after Update; true: the end-of-frame phase.
    void RunPhase(bool endOfFrame);

    // For the awaiters: the wait of the routine being stepped.
    void SetWaitFrame();
    void SetWaitSeconds(float seconds, bool realtime);
    void SetWaitEndOfFrame();
    void SetWaitPredicate(const std::function<bool()>* pred, bool until);
    void SetWaitHandle(RoutineHandle target);
    // Starts a nested routine under the one being stepped; false when it ended in its first step.
    bool StartNested(Routine::Handle child);

private:
    struct Entry {
        Routine::Handle h{};
        ObjectId owner{};
        std::uint32_t gen = 1;
        bool alive = false;
        bool syncStart = false; // inside its first step, started nested
        bool failed = false;
        bool stray = false; // not in its owner's count: another owner held the count of that slot
        Wait wait = Wait::None;
        std::int64_t frame = 0; // the frame it was suspended in, or the frame it waits for
        double until = 0;
        const std::function<bool()>* pred = nullptr;
        RoutineHandle target{};
        std::uint32_t child = 0;
        std::uint32_t parent = 0;
        std::uint32_t parentGen = 0;
        Call call = nullptr; // a call one frame later in place of a coroutine
        std::uint32_t arg = 0;
    };
    struct OrderItem {
        std::uint32_t index;
        std::uint32_t gen;
    };

    std::uint32_t Alloc(Routine::Handle h, ObjectId owner);
    void Free(std::uint32_t index);
    void Resume(std::uint32_t index);
    void RunCall(std::uint32_t index);
    void AfterStep(std::uint32_t index);
    void StopChain(std::uint32_t index);
    void Fail(std::uint32_t index);
    bool Ready(const Entry& e, bool endOfFrame) const;
    bool OwnerOk(const Entry& e) const;
    Entry* Current();
    RoutineHandle HandleOf(std::uint32_t index) const;
    void SetWaitFrameOf(Entry& e);
    [[nodiscard]] bool ParentAlive(const Entry& e) const {
        return e.parent && slots_[e.parent].alive && slots_[e.parent].gen == e.parentGen;
    }

    Engine& engine_;
    std::vector<Entry> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<OrderItem> order_;
    std::uint32_t current_ = 0;
    std::size_t live_ = 0;
    // Live routines by owner's slot, so that asking after one owner's routines walks none of the others.
    // A slot's count belongs to one owner at a time; an owner's routines started while an earlier owner
    // of its slot still had some are strays, and while there are any, a count walks every routine.
    struct OwnerCount {
        std::uint32_t gen = 0;
        std::uint32_t n = 0;
    };
    std::vector<OwnerCount> liveByOwner_;
    std::size_t strays_ = 0;
    bool inPhase_ = false;
};

} // namespace engine
