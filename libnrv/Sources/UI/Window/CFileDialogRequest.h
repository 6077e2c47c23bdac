#pragma once
// What a view asks of the file dialog (CFileDialog::createDialog): open one
// or more files (0), save to a file (1) or choose a folder (2); the folder
// to start in ("." none), the proposed file name, the default extension
// (without the dot; empty: the smallest filter's), the filters (extension
// without "*." to description, always shown in ascending extension order),
// multi-select, the event raised on the asking view with the result and the
// arguments copied into it, and the app-data item that remembers the folder
// (a leading "/" makes it machine-wide; empty: nothing remembered).
#include "Core/CAttrValue.h"
#include "Core/CTextString.h"

#include <utility>
#include <vector>

namespace nrv {

struct CFileDialogRequest {
    enum Mode : std::int32_t { kOpen = 0, kSave = 1, kFolder = 2 };
    std::int32_t mode = kOpen;
    CTextString folder = CTextString(".");
    CTextString fileName;
    CTextString defaultExtension;
    std::vector<std::pair<CTextString, CTextString>> filters;
    bool multiSelect = false;
    CTextString resultEvent;
    std::vector<std::pair<CTextString, CTextString>> eventArgs;
    CTextString folderItem;
};

} // namespace nrv
