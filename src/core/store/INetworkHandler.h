#pragma once
// The in-app game server as the store holds it (GlobalData::networkHandler): the component that the title
// adds to the store's object and that settles every act raised with EvNet_Send. The core asks nothing of
// it itself; the stage data hubs that hand it their act handlers add here what they call.

namespace Tarvo::Lib {

class INetworkHandler {
public:
    virtual ~INetworkHandler() = default;
};

} // namespace Tarvo::Lib
