#pragma once
// Menus over the platform's popup-menu model: every item keeps its record
// (tagged, with the bound action or submenu); a chosen position path runs
// the item's action and notifies the menus from the item's own outwards.
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TOwnership.h"
// The item records own their actions: the action's full type, so every
// translation unit that makes a record destroys it through its destructor.
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/IMenu.h"
#include "Wicker/GUI/NativeWindow.h"

#include <platform/gui/controls/PopupMenu.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Wicker::GUI {

class IObject;

class CMenuBase : public virtual IMenu {
public:
  /// The record of an item that is not a separator.
  struct CItemData {
    static constexpr std::uint32_t kTag = 0x49746D44; // "DmtI"
    CItemData(CMenuBase* owner, int position)
        : position(position), owner(owner), enableListener(this, &CItemData::OnEnableChanged) {}
    void OnEnableChanged();

    std::uint32_t tag = kTag;
    Core::TOwnership<DataModel::Objects::IConstAction> action;
    Core::TOwnership<IMenu> submenu;
    int position;
    int acceleratorId = -1;
    CMenuBase* owner;
    bool connected = false;
    Core::TCommand<CItemData> enableListener;
  };

  explicit CMenuBase(const char* title);
  CMenuBase(const CMenuBase&) = delete;
  CMenuBase& operator=(const CMenuBase&) = delete;
  /// Releases every item record, last first.
  ~CMenuBase() override;

  const char* GetTitle() const override { return mTitle.CStr(); }
  int AddItem(const char* text, const char* keyText) override;
  int AddActionItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyText) override;
  int AddSeparator() override;
  int AddSubMenu(IMenu* submenu, bool owned) override;
  void Clear(bool recursive) override;
  void Disconnect(bool recursive) override;
  int GetItemCount() const override { return static_cast<int>(mItems.size()); }
  bool SetItemChecked(int index, bool checked) override;
  bool SetItemEnabled(int index, bool enabled) override;
  Core::IEventProvider* GetItemChosenEvent() override { return &mItemChosen; }
  HMENU GetHandle() const override { return this; }

  /// The items as the platform's menu shows them (submenus inside).
  std::vector<platform::gui::controls::MenuItem> BuildModel() const;
  /// A chosen item by its position path: runs its action and notifies its
  /// menu (and so every enclosing one); the position inside its own menu, or
  /// -1 for a path that names no item of this framework.
  int HandleChoice(const platform::gui::controls::MenuPath& path);
  /// The record of an item (null for separators and positions outside).
  const CItemData* GetItemData(int index) const;
  /// The text of an item as given to the platform.
  const std::string* GetItemText(int index) const;

  /// Doubles every "&".
  static std::string EscapeAmpersands(const char* text);

private:
  struct CNativeItem {
    std::string text;
    bool separator = false;
    bool checked = false;
    bool grayed = false;
    std::unique_ptr<CItemData> data;
  };
  void ReleaseRecord(CItemData& record);
  void DisconnectRecord(CItemData& record);
  /// The menu's own listeners first, then the enclosing menus: those listen
  /// on a second event raised after the first.
  void NotifyChosen() {
    mItemChosen.Notify();
    mOuterChosen.Notify();
  }
  /// Where an enclosing menu of this framework listens.
  Core::IEventProvider* ChosenEventForParent(IMenu* submenu);

  Core::CEventProvider mItemChosen;
  Core::CEventProvider mOuterChosen;
  Core::CCharString mTitle;
  Core::TCommand<CMenuBase> mSubmenuListener;
  std::vector<CNativeItem> mItems;
};

/// A menu bar's menu (or a submenu).
class CMenu : public CMenuBase {
public:
  explicit CMenu(const char* title) : CMenuBase(title) {}
};

/// A popup menu that can be shown at a point and waited on.
class CPopupMenu : public CMenuBase {
public:
  /// Shows the menu and waits: the chosen path, or none when dismissed.
  using TTracker = std::function<std::optional<platform::gui::controls::MenuPath>(
      platform::gui::UiThread&, std::vector<platform::gui::controls::MenuItem>, std::int32_t, std::int32_t)>;

  CPopupMenu() : CMenuBase("") {}
  /// Shows the menu at a screen point over the owner window (its thread's
  /// popup) and returns the position of the chosen item inside its own
  /// menu, or -1 (dismissed, no items, no UI thread, or another menu of the
  /// thread still open: one menu at a time, the second refused).
  int TrackAt(HWND owner, std::int32_t x, std::int32_t y);
  /// The same over a widget's or a window's native window.
  int Track(IObject* owner, std::int32_t x, std::int32_t y);

  /// The process-wide way menus are shown (the platform's drawn popup menu
  /// by default); returns the previous one. Tests script choices through it.
  static TTracker SetTracker(TTracker tracker);
};

} // namespace Wicker::GUI
