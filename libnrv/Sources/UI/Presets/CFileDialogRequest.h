#pragma once
// What a view asks of the file dialog: open or save, the proposed file name,
// the filters (extension to description; the first extension is the default
// one), the event the dialog runs on the asking view with the result
// ("path": the folder ending with "/", "filename": the chosen name, empty
// when the dialog was left without a file) and the app-data item that
// remembers the folder to start in (a leading "/" makes it machine-wide).
#include "Core/CTextString.h"

#include <utility>
#include <vector>

namespace nrv {

struct CFileDialogRequest {
    enum Mode : std::int32_t { kOpen = 0, kSave = 1 };
    std::int32_t mode = kOpen;
    CTextString fileName;
    std::vector<std::pair<CTextString, CTextString>> filters;
    CTextString resultEvent;
    CTextString folderItem;
};

} // namespace nrv
