#pragma once
// Every popup on the global store's popup stack. A popup closes itself (with its animation) through
// ClosePopup and takes itself off the stack with GlobalData::PopupRemove; DisablePopup hides it at once
// when the whole stack is cleared.

namespace Tarvo::Lib {

class IPopup {
public:
    virtual ~IPopup() = default;
    virtual void ClosePopup() = 0;
    virtual void DisablePopup() = 0;
};

} // namespace Tarvo::Lib
