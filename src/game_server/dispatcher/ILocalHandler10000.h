#pragma once
// A stage act handler: settles the acts of the running stage that the dispatcher does not settle itself.
// The stage's data hub makes one when the stage comes up and attaches it with LocalHandler::StageIn;
// nothing detaches it, so acts sent after the stage has closed still reach the handler of the stage last
// played.

namespace Tarvo::Lib {

class LocalHandler;

class ILocalHandler10000 {
public:
    virtual ~ILocalHandler10000() = default;

    // Takes the dispatcher's player copy and stage copy and reads the stage tuning; a bad tuning throws to
    // the caller.
    virtual void Init(LocalHandler& handler) = 0;
    // Settles one stage act and applies its reply; an act it does not know is dropped without reply.
    virtual void Send(int actid) = 0;
    // The stage's part of a player level-up, and of applying it.
    virtual void F_11200() = 0;
    virtual void R11200() = 0;
    // The room's experience per spin, once the hub has read the stage's line experience.
    virtual void SetExpRate() = 0;
    // Applies the reply of the stage act just settled.
    virtual void OnMessage() = 0;
};

} // namespace Tarvo::Lib
