#pragma once
// A slot's pop-up menu, rebuilt from the slot's state at every opening:
// the editor, relocation and bypass items, the hosted plug-in's presets,
// cut, copy and paste, the load/save companions ("Save As...", "Select"),
// loading, the parameter map, MIDI routing, audio I/O, renaming and
// "Track Undo". Each item is an action bound to one of the
// slot's operations (CSlotOperations) or to the action itself.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWindow.h"
#include "Wicker/Hosting/CLoadAudioPluginAction.h"
#include "Wicker/Hosting/Menu/CSlotLoadSave.h"
#include "Wicker/Hosting/Menu/CSlotOperations.h"

#include <functional>
#include <memory>
#include <string>

namespace Wicker::Audio::PluginHost {

/// GUI (= skin model) thread.
class CSlotMenu {
public:
  /// Most items a menu lists flat; more are grouped into sub-menus of this
  /// many, each named after its first item and " ...".
  static constexpr int kGroupSize = 20;

  /// widget: the slot's widget (not owned, may be null: the menu is built
  /// but not shown); loadSave: the slot's load/save companions (not owned,
  /// null: none).
  CSlotMenu(CLoadAudioPluginAction& action, GUI::IWidget* widget, CSlotLoadSave* loadSave = nullptr)
      : mAction(action), mWidget(widget), mLoadSave(loadSave) {}

  /// The menu for the slot's state now (the caller owns it); null when the
  /// read-only plug-in property or the sample-rate parameter is missing.
  std::unique_ptr<GUI::CPopupMenu> Build();
  /// Builds the menu, keeps (x, y) as the menu point, shows it there over
  /// the widget and runs the chosen item; returns when it closed. A file
  /// chosen in "Select" is then loaded into the slot (its mapping cleared,
  /// its editor opened when it was not). The chosen position inside its own
  /// menu, or -1.
  int Show(std::int32_t x, std::int32_t y);
  Core::C2DPoint GetMenuPoint() const { return mMenuPoint; }
  /// The "Capture As Impulse" item of the last Build, bound to the slot's
  /// impulse capture: made with every menu, offered by none.
  DataModel::Objects::IConstAction* GetCaptureItem() const { return mCaptureItem.get(); }
  /// The rename dialog while it is open, else null.
  GUI::CWindow* GetRenameDialog() const { return mRename.get(); }

private:
  /// An item running body; greyed when not enabled.
  int AddItem(GUI::IMenu& menu, const char* text, std::function<void()> body, bool enabled = true);
  void AddPresets(GUI::CPopupMenu& menu, Plugin::IAudioPlugin& plugin);
  void AddParamsMap(GUI::CPopupMenu& menu, Plugin::IAudioPlugin& plugin);
  void AddMIDIInput(GUI::CPopupMenu& menu);
  void AddMIDIOutput(GUI::CPopupMenu& menu);
  void Assign(int index);
  void CenterEditor();
  void FlipBypass();
  void FlipTrackUndo();
  void Rename();
  void LoadChosenFile(const std::string& path);

  CLoadAudioPluginAction& mAction;
  GUI::IWidget* mWidget;
  CSlotLoadSave* mLoadSave;
  Core::C2DPoint mMenuPoint;
  std::unique_ptr<GUI::CWindow> mRename;
  std::unique_ptr<DataModel::Objects::IConstAction> mCaptureItem;
};

} // namespace Wicker::Audio::PluginHost
