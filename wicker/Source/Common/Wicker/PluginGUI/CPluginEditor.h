#pragma once
// The editor shell's skin GUI as a hosted plug-in's editor: what a slot's
// editor window opens, closes and sizes.

#include "Wicker/Core/TCommand.h"
#include "Wicker/Hosting/IPluginEditor.h"

#include <platform/gui/Window.h>

namespace Wicker::Audio::Plugin {

class CAudioPluginSkinGUI;

/// Refers to the GUI and does not own it; the GUI outlives it. Runs on the
/// thread of the GUI's windows. The size is the GUI's (its skin's), the
/// size event the GUI's.
class CPluginEditor : public virtual IPluginEditor {
public:
  explicit CPluginEditor(CAudioPluginSkinGUI& gui);
  /// Closes first.
  ~CPluginEditor() override;
  CPluginEditor(const CPluginEditor&) = delete;
  CPluginEditor& operator=(const CPluginEditor&) = delete;

  /// Opens the GUI in a root of its own inside the native window parent,
  /// sized to the skin, and shows it; false for a null parent, off the
  /// toolkit's thread, or when the root cannot be made.
  bool Open(void* parent) override;
  /// The GUI closed (its skin stays loaded) and the root destroyed.
  void Close() override;
  /// Hands the factor to the GUI, which reloads for a new one; true.
  bool SetScaleFactor(double factor) override;
  /// Nothing: the GUI paints without idle calls.
  void Idle() override {}
  Core::C2DSize GetSize() override;
  Core::IEventProvider* GetSizeChangedEvent() override;
  bool IsOpen() const { return mRoot != 0; }

private:
  /// The root follows the skin's size.
  void OnSizeChanged();
  platform::gui::Window* Root() const;

  CAudioPluginSkinGUI& mGui;
  platform::gui::WindowHandle mRoot = 0;
  Core::TCommand<CPluginEditor> mSizeListener{this, &CPluginEditor::OnSizeChanged};
};

} // namespace Wicker::Audio::Plugin
