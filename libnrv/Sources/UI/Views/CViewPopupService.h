#pragma once
// What a view needs of its window's shared data ("ui.window-shared-data") to
// open a popup window: the popup counter that names popup windows and the
// request that hands the popup to the window opener. The window layer's
// shared-data object implements it beside the window clock; the view finds
// it on the same object, and a window without it opens no popups (the view
// logs the request it could not make).
#include "Core/CAttrValue.h"
#include "Core/CError.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CViewPopupService {
public:
    virtual ~CViewPopupService() = default;
    /// Counts one more popup request and answers the new count (1 first).
    virtual std::int32_t nextPopupNumber() = 0;
    /// Asks the window opener for a popup window from the template the tag
    /// names, created later under the parent object (full name) with the
    /// window name and the arguments; closedWindow names the window just
    /// asked to close (empty when none). Errors are the opener's.
    virtual CError* openPopup(const CTextString& parentName, const CTextString& popupTag, const CTextString& windowName,
                              CAttrMap& args, const CTextString& closedWindow, bool showErrors) = 0;
};

} // namespace nrv
