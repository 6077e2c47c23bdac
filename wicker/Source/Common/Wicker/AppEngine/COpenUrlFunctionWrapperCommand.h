#pragma once

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/DataModel/CaptureTypes.h"

/// Opens the text of a string object with the desktop's default handler.
/// Skins come from outside: only texts beginning "http://", "https://" or
/// "mailto:" are handed on, as one argument and never through a shell.
class COpenUrlFunctionWrapperCommand : public virtual Wicker::Core::ICommand, public virtual Wicker::Core::IDisconnect {
public:
  /// Opens one URL; true when it started.
  using TOpener = bool (*)(const char* url);

  /// opener null: the system's shell opening.
  explicit COpenUrlFunctionWrapperCommand(TOpener opener = nullptr);
  /// The string whose text is opened (not owned; null disconnects).
  void Connect(Wicker::DataModel::IConstCaptureString* url) { mUrl = url; }
  void Execute() override;
  void Disconnect() override { mUrl = nullptr; }

  /// True for the texts that may reach the desktop.
  static bool IsOpenable(const char* url);

private:
  Wicker::DataModel::IConstCaptureString* mUrl = nullptr;
  TOpener mOpener;
};
