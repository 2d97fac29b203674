#pragma once
// Sends one act of the lobby's free-coin features to the in-app server and tells whether the server
// settled it. The server settles an act inside the raise of EvNet_Send, so its reply is known as soon as
// the raise returns; a feature credits or marks a reward only when it was settled, and a refused one shows
// the error popup and pays nothing.

#include <cstdint>

namespace Tarvo::LobbyScene {

class RewardAct {
public:
    // Sets GlobalData::actID and raises EvNet_Send; true when the server's reply succeeded. Without an
    // in-app server nothing is settled: false.
    static bool Send(int act);
    // The common error popup (EvPop_ErrorStop, next frame) telling the player the reward was not paid.
    static void ShowRefusal();
    // A prize the server's reply already put into the player's coins, shown arriving: the coins are
    // lowered by it and the count-up adds it back. Without a count-up listening the coins stay as the
    // server left them, so nothing is lost.
    static void ShowArriving(std::int64_t amount);
};

} // namespace Tarvo::LobbyScene
