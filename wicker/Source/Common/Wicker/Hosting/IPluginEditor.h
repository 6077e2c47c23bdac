#pragma once

#include "Wicker/GUI/I2DSize.h"

namespace Wicker::Audio::Plugin {

/// A hosted plug-in's editor. GetSize is 0 by 0 while closed; the size event
/// fires on every change, also while it opens and closes.
class IPluginEditor : public virtual Graphics::IConst2DSize {
public:
  /// Opens it as a child of the native window (an X11 window id on Linux);
  /// false when it could not be opened. Callers close it before reopening.
  virtual bool Open(void* parent) = 0;
  /// Nothing when closed.
  virtual void Close() = 0;
  /// Hosted editors keep their own scale: false, size unchanged.
  virtual bool SetScaleFactor(double factor) = 0;
  /// Called periodically on the thread of the window that shows it.
  virtual void Idle() = 0;
};

} // namespace Wicker::Audio::Plugin
