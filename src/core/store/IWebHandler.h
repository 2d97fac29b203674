#pragma once
// The web handler as the store holds it (GlobalData::webHandler): the component of the server link that
// the title adds to the store's object and that calls the game web server's endpoints. The core asks
// nothing of it itself; the floors that ask it for uploads add here what they call.

namespace Tarvo::Lib {

class IWebHandler {
public:
    virtual ~IWebHandler() = default;
};

} // namespace Tarvo::Lib
