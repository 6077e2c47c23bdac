#pragma once
// Framework errors (CSystem::showError) shown in the GUI platform's message
// box on a UI thread instead of on stderr: once installed, every error of the
// module becomes an error box with the caption, the introduction and the
// details. The box never runs inside the call that reports: it is posted to
// the UI thread (the calling one when it is a UI thread, else the one the
// source names), so a host call that fails answers first and the box then
// runs modally on that thread's loop. Without a UI thread the request goes
// to the dialog service on the calling thread, which writes it to stderr
// when there is no display or LMX_NO_DIALOGS=1 (and records it in tests).
#include "Core/CTextString.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/dialogs/DialogService.h>

namespace nrv {

class CErrorMessageBox {
public:
    /// The UI thread errors of other threads are shown on, or null.
    using ThreadSource = platform::gui::UiThread* (*)();

    /// Makes present CSystem's presenter, with that source (null: only the
    /// calling thread's UI thread counts). Any thread; the last call wins.
    static void install(ThreadSource source);
    /// Back to CSystem's own presenter (stderr) and no source.
    static void uninstall();

    /// The box of one error: an error icon, one OK button, the text the
    /// introduction, a blank line and the details.
    static platform::gui::dialogs::MessageRequest
    requestFor(const CTextString& caption, const CTextString& introduction, const CTextString& details);
    /// Shows the box as described above. Any thread.
    static void present(const CTextString& caption, const CTextString& introduction, const CTextString& details);
};

} // namespace nrv
