#pragma once

// A MENU_ITEM or MENU_SEPARATOR of a POPUP_MENU: appended to its menu when
// the model links (its action and checked parameter may be declared after
// it), as a sub-menu when items are nested in it.

#include <string>

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::GUI {
class IMenu;
class IWindow;
class IWidget;
class CPopupMenu;
} // namespace Wicker::GUI

namespace Wicker::AppEngine {

class CObjectFinder;

class CSkinUIElementsHandler::CMenuItemConnect {
public:
  /// menu: the popup menu when there is no parent item. Nothing owned.
  CMenuItemConnect(const char* name, const char* actionId, const char* checkedParamId, bool separator, GUI::IMenu* menu,
                   CMenuItemConnect* parent, const CObjectFinder* finder, ISkinModel* model);
  ~CMenuItemConnect();
  CMenuItemConnect(const CMenuItemConnect&) = delete;
  CMenuItemConnect& operator=(const CMenuItemConnect&) = delete;

  /// Appends the item; false when its action or checked parameter is not
  /// found (the item is appended all the same).
  bool Execute();
  void SetHasChildren() { mHasChildren = true; }
  /// Created on first use, owned by the menu it is appended to.
  GUI::IMenu* GetSubMenu();

private:
  std::string mName;
  std::string mActionId;
  std::string mCheckedParamId;
  bool mSeparator;
  GUI::IMenu* mMenu;
  CMenuItemConnect* mParent;
  const CObjectFinder* mFinder;
  ISkinModel* mModel;
  GUI::IMenu* mSubMenu = nullptr;
  bool mSubMenuAppended = false;
  bool mHasChildren = false;
};

/// Keeps a menu item checked exactly while its parameter is not 0.
/// Disconnected by the model before its objects go.
class CMenuCheckBinding : public Core::IDisconnect {
public:
  CMenuCheckBinding(DataModel::IConstCaptureParam* param, GUI::IMenu* menu, int position);
  ~CMenuCheckBinding() override;
  /// Stops listening and forgets the parameter.
  void Disconnect() override;
  CMenuCheckBinding(const CMenuCheckBinding&) = delete;
  CMenuCheckBinding& operator=(const CMenuCheckBinding&) = delete;
  void Update();

private:
  DataModel::IConstCaptureParam* mParam;
  GUI::IMenu* mMenu;
  int mPosition;
  Core::TCommand<CMenuCheckBinding> mListener;
};

/// A skin's popup menu, owned: the model disconnects its items (from their
/// actions, sub-menus included) before the actions go, whatever order they
/// were declared in.
class CPopupMenuHolder : public Core::IDisconnect {
public:
  explicit CPopupMenuHolder(GUI::IMenu* menu) : mMenu(menu) {}
  ~CPopupMenuHolder() override;
  CPopupMenuHolder(const CPopupMenuHolder&) = delete;
  CPopupMenuHolder& operator=(const CPopupMenuHolder&) = delete;
  void Disconnect() override;

private:
  GUI::IMenu* mMenu;
};

/// The command behind "<id>.Popup": shows the menu over its owner window,
/// at the window's top-left (the toolkit reports no pointer position), or,
/// without a window (a skin inside a plug-in's widget), over the native
/// widget at its top-left; nothing while neither has a native handle.
/// Nothing owned.
class CPopupMenuCommand : public Core::ICommand {
public:
  CPopupMenuCommand(GUI::CPopupMenu* menu, GUI::IWindow* owner, GUI::IWidget* widget = nullptr)
      : mMenu(menu), mOwner(owner), mWidget(widget) {}
  void Execute() override;

private:
  GUI::CPopupMenu* mMenu;
  GUI::IWindow* mOwner;
  GUI::IWidget* mWidget;
};

} // namespace Wicker::AppEngine
