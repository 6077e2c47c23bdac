#pragma once
#include "Wicker/Core/IEventProvider.h"

namespace Wicker::DataModel::Objects {
class IConstAction;
}

namespace Wicker::GUI {

/// The native handle of a menu: the menu's identity.
using HMENU = const void*;

/// A list of items shown by the platform: commands, items bound to actions,
/// separators and submenus. Positions are zero-based; an adding operation
/// returns the new item's position. GUI thread only.
class IMenu {
public:
  virtual const char* GetTitle() const = 0;
  /// "&" shows as itself; a key text is shown after a tab as "Ctrl+<key>"
  /// (nothing is registered).
  virtual int AddItem(const char* text, const char* keyText) = 0;
  /// Named after the action's description, greyed and ungreyed with the
  /// action; choosing it runs the action.
  virtual int AddActionItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyText) = 0;
  virtual int AddSeparator() = 0;
  virtual int AddSubMenu(IMenu* submenu, bool owned) = 0;
  /// Removes every item (last first); recursive empties submenus first.
  virtual void Clear(bool recursive) = 0;
  /// Drops the listeners on actions and submenus; the items stay.
  virtual void Disconnect(bool recursive) = 0;
  virtual int GetItemCount() const = 0;
  virtual bool SetItemChecked(int index, bool checked) = 0;
  virtual bool SetItemEnabled(int index, bool enabled) = 0;
  /// Raised when an item of this menu or of a submenu is chosen.
  virtual Core::IEventProvider* GetItemChosenEvent() = 0;
  virtual HMENU GetHandle() const = 0;
  virtual ~IMenu() = default;
};

} // namespace Wicker::GUI
