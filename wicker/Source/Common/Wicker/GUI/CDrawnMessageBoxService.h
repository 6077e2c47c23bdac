#pragma once

#include "Wicker/System/IMessageBoxService.h"

#include <platform/gui/dialogs/DialogService.h>

namespace Wicker::System {

/// The framework's message boxes drawn by the windowing layer: a laid-out
/// box (its caption, message, icon bits, buttons and auto-close) becomes a
/// request of the platform's dialog service, run modally on the calling UI
/// thread; the answer goes back through the box (a button id, Escape as
/// the box's cancel, the auto-close as -1). Without a UI thread, or with
/// dialogs switched off, the service answers at once (and writes the box to
/// stderr). The owner is a window handle of the toolkit, or null.
class CDrawnMessageBoxService : public virtual IMessageBoxService {
public:
  /// service: where the requests go (not owned); null: the platform's
  /// current dialog service at each box.
  explicit CDrawnMessageBoxService(platform::gui::dialogs::DialogService* service = nullptr) : mService(service) {}

  int Run(CXDialogTemplate& box, void* owner) override;
  /// True when the UI thread's loops were asked to end as the last box
  /// returned (a depth-0 host call waits).
  bool WasInterrupted() const override;

  /// The platform request a box makes.
  static platform::gui::dialogs::MessageRequest RequestOf(const CXDialogTemplate& box, void* owner);

private:
  platform::gui::dialogs::DialogService* mService;
};

/// Installs the module's drawn service with SetMessageBoxService, and the
/// drawn file dialogs with InstallDrawnFileDialogService (once; the editors'
/// UI thread does it when it starts), and returns the box service.
IMessageBoxService& InstallDrawnMessageBoxService();

} // namespace Wicker::System
