#pragma once
// What a slot asks of the window its hosted plug-in's editor is shown in,
// and of the slot's widget that makes such windows: the slot keeps no
// toolkit types, so it runs (and is tested) without a display.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Hosting/IPluginEditor.h"

#include <memory>

namespace Wicker::Audio::PluginHost {

class IPluginEditorWindow {
public:
  /// Closes the shown editor (if any) and opens editor in a new native
  /// window, owned by the slot's widget; false when it could not be opened.
  /// productName may be null ("Plug-In").
  virtual bool ShowEditor(Plugin::IPluginEditor* editor, const char* productName) = 0;
  /// Closes the editor and destroys the native window; the object stays.
  virtual void CloseEditor() = 0;
  /// The native window exists.
  virtual bool IsOpen() = 0;
  /// The title is the prefix followed by the plug-in's name.
  virtual void SetTitlePrefix(const char* prefix) = 0;
  /// Marks it shown or hidden (shown once it is open).
  virtual void SetShown(bool shown) = 0;
  virtual Core::C2DPoint GetPosition() = 0;
  virtual void SetPosition(Core::C2DPoint position) = 0;
  /// Centred over the slot's widget.
  virtual void CenterOverOwner() = 0;
  /// position moved so that the window lies on the virtual screen.
  virtual Core::C2DPoint ClampToVirtualScreen(Core::C2DPoint position) = 0;
  virtual void MakeTopMost() = 0;
  virtual void BringToFront() = 0;
  /// Stands under the slot widget's present owner window; false when the
  /// widget has none (nothing changed).
  virtual bool FollowOwner() { return false; }
  /// Fires when the user closed the window.
  virtual Core::IEventProvider* GetClosedEvent() = 0;
  /// Fires when the window moved.
  virtual Core::IEventProvider* GetMovedEvent() = 0;
  virtual ~IPluginEditorWindow() = default;
};

/// The slot's widget as the slot sees it: it makes editor windows it owns
/// and shows the slot's information and warning boxes.
class IPluginEditorWindowFactory {
public:
  virtual std::unique_ptr<IPluginEditorWindow> CreateEditorWindow() = 0;
  virtual void ShowInfoMessage(const char* text, const char* caption) = 0;
  virtual void ShowWarningMessage(const char* text, const char* caption) = 0;
  virtual ~IPluginEditorWindowFactory() = default;
};

} // namespace Wicker::Audio::PluginHost
