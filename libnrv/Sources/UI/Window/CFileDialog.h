#pragma once
// The editor's file dialog: any view asks for a file to open, a name to save
// to or a folder without blocking the handler that asks. createDialog keeps
// an adjusted copy of the request and posts its showing to the UI thread's
// queue; when the loop runs it, the GUI platform's dialog (the drawn one, in
// a nested loop) shows, and the choice comes back as the request's event on
// the requester ("path", "filename", "extension", or the numbered forms and
// "filecount"), delivered through the requester's notify server and event
// bridge, so the listeners run from the UI loop and never under a lock of
// the dialog or of the server registry. A cancelled dialog, one ended with
// the editor (its loops asked to end), or a requester whose tree is gone
// raises nothing; every request is closed either way.
//
// One process-wide object; UI thread only (its lock only guards the map).
#include "Core/CAppData.h"
#include "Core/CError.h"
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"
#include "UI/Window/CFileDialogRequest.h"

#include <platform/gui/dialogs/DialogService.h>

#include <string>
#include <vector>

namespace nrv {

class CFileDialog {
public:
    /// Requests waiting to show at most; more are refused (a stuck loop must
    /// not let them pile up).
    static constexpr std::int32_t kMaxPending = 8;

    /// Adjusts a copy of the request (forbidden characters of a proposed
    /// save name become blanks, the default extension, the remembered
    /// folder), registers it and posts its showing. Fails without a UI
    /// thread, with too many pending, or on a damaged remembered folder.
    static CError* createDialog(CObject& requester, CFileDialogRequest request);
    /// Shows the dialog of a pending request and reports its outcome; an
    /// unknown id does nothing; an invalid mode is an error (closed).
    static CError* handleEvent(std::int32_t id);
    /// Raises the result event (nothing for no path), remembers the folder,
    /// closes the request.
    static void sendResult(std::int32_t id, const CTextStringArray& paths);
    static void closeDialog(std::int32_t id);
    static std::int32_t pendingCount();

    // The pieces, for tests.
    /// Every "|", "\", "/", "*", '"', ">", "<" and "?" as a blank.
    static CTextString blankForbidden(const CTextString& name);
    /// The request as createDialog keeps it, before the folder memory.
    static CFileDialogRequest adjusted(const CFileDialogRequest& request);
    /// The result arguments of the paths (backslashes read as "/").
    static void resultArgs(const CFileDialogRequest& request, const CTextStringArray& paths, CAttrMap& args);
    /// The platform dialog's request: filters in ascending extension order
    /// (with "All supported files" first when there are several), the
    /// default extension, the folder (none for "."), the proposed name.
    static platform::gui::dialogs::FileRequest platformRequest(const CFileDialogRequest& request);
    /// The folder-memory store of a key and the item name (null for empty).
    static CAppData* folderStore(const CTextString& key, CTextString& item);
    /// One store for both kinds of app data, for tests; null: the plug-in's.
    static void setStoreOverride(CAppData* store);
};

} // namespace nrv
