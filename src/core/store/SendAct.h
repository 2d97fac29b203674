#pragma once
// The one door of every act to the in-app server: the act's number (and its kind, when the act has one)
// go into the store's request fields, then EvNet_Send is raised. The server settles the act inside the
// raise, so its reply is in the store when the call returns; with NextFrame the fields are written now
// and the raise comes one frame later. Without a store the raise still happens and nothing is written.

#include <optional>

namespace Tarvo::Lib {

class GlobalData;

enum class ActRaise { Now, NextFrame };

// What an act carries besides its number.
struct ActArgs {
    std::optional<int> ty; // GlobalData::ty; kept as it is when not given
    ActRaise raise = ActRaise::Now;
};

void SendAct(GlobalData* store, int act, const ActArgs& args = {});
inline void SendAct(GlobalData& store, int act, const ActArgs& args = {}) { SendAct(&store, act, args); }

// What waited for the spin batch's settlement, in this order, each sent (and so settled and applied)
// before the next: the bet class the bar changed to, the player's level-up, the stage's level-up.
void SendActsAfterBatch(GlobalData& store);

// The spin cycle's level-up step: an open batch is settled, and its reply sends on what waited for it.
// A batch already settled in this spin (a plot's catch settles it) has no reply to give, so what waited
// goes at once; otherwise the level-up would wait for ever.
void SettleBatchForLevelUp(GlobalData& store, bool batchOpen);

} // namespace Tarvo::Lib
