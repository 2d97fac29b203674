#pragma once
// What the sign-in asks of the web handler on the store's object: the picture of the player (no friend
// id) or of a friend in GlobalData::friends, whose good end for the player raises EvNet_LoginComplete
// again; and the hand-over of a Facebook token exchanged at the game web server.

#include <optional>
#include <string>

namespace Tarvo::Lib {

void DownloadSignInPortrait(const std::string& url, std::optional<std::string> friendId = std::nullopt);
// Makes Facebook::SetTokenInfo the web handler's token setter, once there is a handler without one.
void BindFacebookTokenSink();

} // namespace Tarvo::Lib
