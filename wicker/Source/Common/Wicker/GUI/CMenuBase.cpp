/*
 * Holds a menu as a list of items and turns a chosen position path into an executed action plus
 * notifications. Items are only appended at the end and removed from it, so the position stored in
 * a record stays equal to its index in mItems. BuildModel copies the items one for one into the
 * platform's model; TrackAt hands that copy to the tracker and passes the resulting path to
 * HandleChoice. Enable changes come in through the actions' listeners, and choices in submenus
 * climb outwards through mSubmenuListener.
 */
#include "Wicker/GUI/CMenuBase.h"

#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CWin32AcceleratorRegistry.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/IWindow.h"

#include <platform/gui/UiThread.h>

#include <mutex>

namespace Wicker::GUI {

using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;

// Reads the state from the action itself, so a repeated notification just sets the same value
// again.
void CMenuBase::CItemData::OnEnableChanged() {
  if (action.Get() != nullptr)
    owner->SetItemEnabled(position, action.Get()->IsEnabled());
}

CMenuBase::CMenuBase(const char* title)
    : mTitle(title != nullptr ? title : ""), mSubmenuListener(this, &CMenuBase::NotifyChosen) {}

// A menu of this class offers its second event, raised after its own listeners have run; any other
// IMenu has only the public one. Adding and removing the listener must both go through here to hit
// the same event.
Core::IEventProvider* CMenuBase::ChosenEventForParent(IMenu* submenu) {
  if (auto* own = dynamic_cast<CMenuBase*>(submenu))
    return &own->mOuterChosen;
  return submenu->GetItemChosenEvent();
}

CMenuBase::~CMenuBase() {
  Clear(false);
}

// Menus take a single "&" as a mnemonic mark, so "R&D" becomes "R&&D" to show as typed. Null gives
// an empty text.
std::string CMenuBase::EscapeAmpersands(const char* text) {
  std::string out;
  if (text == nullptr)
    return out;
  for (const char* p = text; *p != '\0'; ++p) {
    out += *p;
    if (*p == '&')
      out += '&';
  }
  return out;
}

int CMenuBase::AddItem(const char* text, const char* keyText) {
  const int index = GetItemCount();
  CNativeItem item;
  item.text = EscapeAmpersands(text);
  if (keyText != nullptr && *keyText != '\0')
    item.text += std::string("\tCtrl+") + keyText;
  item.data = std::make_unique<CItemData>(this, index);
  mItems.push_back(std::move(item));
  return index;
}

int CMenuBase::AddActionItem(DataModel::Objects::IConstAction* action, bool owned, const char* keyText) {
  const int index = GetItemCount();
  CNativeItem item;
  const DataModel::Objects::IConstActionInfo* info = action != nullptr ? action->GetInfo() : nullptr;
  item.text = EscapeAmpersands(info != nullptr ? info->GetName() : nullptr);
  item.data = std::make_unique<CItemData>(this, index);
  // The record lives on the heap, so this reference and the listener address registered below stay
  // valid when the item moves into mItems and when the vector grows.
  CItemData& record = *item.data;
  record.action.Set(action, owned);
  // Accelerators only with a registry, and the toolkit makes none: action
  // items show no key text.
  if (keyText != nullptr && *keyText != '\0' && action != nullptr) {
    if (CWin32AcceleratorRegistry* registry = CWin32AcceleratorRegistry::GetInstance()) {
      const char c = keyText[0];
      record.acceleratorId = registry->AddAccelerator(c, action);
      const bool upper = c >= 'A' && c <= 'Z';
      // Only the first character of the key text counts, and its case selects Shift: "o" gives
      // "Ctrl+O", "O" gives "Ctrl+Shift+O", "5" gives "Ctrl+5".
      item.text += std::string("\tCtrl+") + (upper ? "Shift+" : "") +
                   static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
  }
  mItems.push_back(std::move(item));
  if (action != nullptr) {
    // Must follow the push_back, since SetItemEnabled refuses an index that is not in the list
    // yet. The listener only reports later changes, so the starting state is read here.
    SetItemEnabled(index, action->IsEnabled());
    action->GetEnabledChangedEvent()->AddListener(&record.enableListener);
    record.connected = true;
  }
  return index;
}

int CMenuBase::AddSeparator() {
  const int index = GetItemCount();
  CNativeItem item;
  item.separator = true;
  mItems.push_back(std::move(item));
  return index;
}

int CMenuBase::AddSubMenu(IMenu* submenu, bool owned) {
  const int index = GetItemCount();
  CNativeItem item;
  item.text = EscapeAmpersands(submenu != nullptr ? submenu->GetTitle() : nullptr);
  item.data = std::make_unique<CItemData>(this, index);
  item.data->submenu.Set(submenu, owned);
  if (submenu != nullptr) {
    ChosenEventForParent(submenu)->AddListener(&mSubmenuListener);
    item.data->connected = true;
  }
  mItems.push_back(std::move(item));
  return index;
}

// The connected flag makes a second call do nothing, so Clear or the destructor may follow
// Disconnect.
void CMenuBase::DisconnectRecord(CItemData& record) {
  if (!record.connected)
    return;
  if (DataModel::Objects::IConstAction* action = record.action.Get())
    action->GetEnabledChangedEvent()->RemoveListener(&record.enableListener);
  if (IMenu* submenu = record.submenu.Get())
    ChosenEventForParent(submenu)->RemoveListener(&mSubmenuListener);
  record.connected = false;
}

// Listeners and accelerator go first, while the record still holds its action and submenu; after
// the Set calls they could no longer be reached through it.
void CMenuBase::ReleaseRecord(CItemData& record) {
  DisconnectRecord(record);
  if (record.acceleratorId != -1) {
    if (CWin32AcceleratorRegistry* registry = CWin32AcceleratorRegistry::GetInstance())
      registry->RemoveAccelerator(record.acceleratorId);
  }
  record.submenu.Set(nullptr, false);
  record.action.Set(nullptr, false);
}

void CMenuBase::Clear(bool recursive) {
  while (!mItems.empty()) {
    CNativeItem& item = mItems.back();
    if (item.data) {
      // The submenu is emptied before its record is released, because releasing drops the pointer
      // to it.
      if (recursive && item.data->submenu.Get() != nullptr)
        item.data->submenu.Get()->Clear(true);
      ReleaseRecord(*item.data);
    }
    mItems.pop_back();
  }
}

// Items, texts and bindings stay and can still be chosen here; only enable changes and submenu
// choices stop arriving.
void CMenuBase::Disconnect(bool recursive) {
  for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
    if (!it->data)
      continue;
    if (recursive && it->data->submenu.Get() != nullptr)
      it->data->submenu.Get()->Disconnect(true);
    DisconnectRecord(*it->data);
  }
}

bool CMenuBase::SetItemChecked(int index, bool checked) {
  if (index < 0 || index >= GetItemCount())
    return false;
  mItems[static_cast<std::size_t>(index)].checked = checked;
  return true;
}

bool CMenuBase::SetItemEnabled(int index, bool enabled) {
  if (index < 0 || index >= GetItemCount())
    return false;
  mItems[static_cast<std::size_t>(index)].grayed = !enabled;
  return true;
}

const CMenuBase::CItemData* CMenuBase::GetItemData(int index) const {
  if (index < 0 || index >= GetItemCount())
    return nullptr;
  return mItems[static_cast<std::size_t>(index)].data.get();
}

const std::string* CMenuBase::GetItemText(int index) const {
  if (index < 0 || index >= GetItemCount())
    return nullptr;
  // Points into the vector's element, so it holds only until items are added or removed.
  return &mItems[static_cast<std::size_t>(index)].text;
}

std::vector<MenuItem> CMenuBase::BuildModel() const {
  std::vector<MenuItem> model;
  model.reserve(mItems.size());
  for (const CNativeItem& item : mItems) {
    // A separator keeps its place in the model, so positions in a chosen path match indices in
    // mItems.
    if (item.separator) {
      model.push_back(MenuItem::line());
      continue;
    }
    MenuItem m;
    m.text = item.text;
    m.checked = item.checked;
    m.grayed = item.grayed;
    // The tab separates the key text the drawn menu does not show.
    if (const std::size_t tab = m.text.find('\t'); tab != std::string::npos)
      m.text.resize(tab);
    if (item.data && item.data->submenu.Get() != nullptr) {
      // A submenu of another IMenu class appears as a plain item without children.
      if (const auto* sub = dynamic_cast<const CMenuBase*>(item.data->submenu.Get()))
        m.submenu = sub->BuildModel();
    }
    model.push_back(std::move(m));
  }
  return model;
}

// Each step but the last must lead into a submenu of this class. Path {2, 0} takes item 2 here,
// enters its submenu, runs item 0 there and returns 0, the index in the inner menu. An empty path
// gives -1.
int CMenuBase::HandleChoice(const MenuPath& path) {
  CMenuBase* menu = this;
  for (std::size_t level = 0; level < path.size(); ++level) {
    const int index = path[level];
    if (index < 0 || index >= menu->GetItemCount())
      return -1;
    CNativeItem& item = menu->mItems[static_cast<std::size_t>(index)];
    // Separators have no record, so a path that names one ends here.
    if (!item.data || item.data->tag != CItemData::kTag)
      return -1;
    if (level + 1 < path.size()) {
      menu = dynamic_cast<CMenuBase*>(item.data->submenu.Get());
      if (menu == nullptr)
        return -1;
      continue;
    }
    CItemData& record = *item.data;
    if (DataModel::Objects::IConstAction* action = record.action.Get())
      action->Execute();
    // The record's menu first; its submenu listeners carry it outwards.
    record.owner->NotifyChosen();
    return index;
  }
  return -1;
}

namespace {

std::mutex gTrackerLock;

CPopupMenu::TTracker& Tracker() {
  static CPopupMenu::TTracker tracker = [](platform::gui::UiThread& thread, std::vector<MenuItem> items, std::int32_t x,
                                           std::int32_t y) {
    return platform::gui::controls::PopupMenu::track(thread, std::move(items), x, y);
  };
  return tracker;
}

} // namespace

CPopupMenu::TTracker CPopupMenu::SetTracker(TTracker tracker) {
  // Reading the old tracker and storing the new one happen under one lock, so no other replacement
  // slips between them.
  std::lock_guard lock(gTrackerLock);
  TTracker previous = Tracker();
  Tracker() = std::move(tracker);
  return previous;
}

int CPopupMenu::TrackAt(HWND owner, std::int32_t x, std::int32_t y) {
  (void)owner; // the popup takes the owner thread's focus and gives it back
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr || GetItemCount() == 0)
    return -1;
  // One menu at a time on a thread: a skin's timer asking for its menu
  // every 20 ms ran inside the open menu's loop and stacked a new menu on
  // it each time.
  thread_local bool tTracking = false;
  if (tTracking)
    return -1;
  TTracker tracker;
  {
    // Works on a copy, so the lock is not held for as long as the menu stays open.
    std::lock_guard lock(gTrackerLock);
    tracker = Tracker();
  }
  std::optional<MenuPath> path;
  {
    tTracking = true;
    // Clears the flag even if the tracker throws, and before HandleChoice runs, so a chosen action
    // can open a menu on this thread.
    struct SLeave {
      ~SLeave() { tTracking = false; }
    } leave;
    path = tracker(*thread, BuildModel(), x, y);
  }
  // The choice runs once the menu is gone: it may open another.
  return path && !path->empty() ? HandleChoice(*path) : -1;
}

// A null owner, or one that is neither widget nor window, leaves kNoWindow and the menu is still
// tracked.
int CPopupMenu::Track(IObject* owner, std::int32_t x, std::int32_t y) {
  HWND handle = kNoWindow;
  if (auto* widget = dynamic_cast<IWidget*>(owner))
    handle = widget->GetHandle();
  else if (auto* window = dynamic_cast<IWindow*>(owner))
    handle = window->GetHandle();
  return TrackAt(handle, x, y);
}

} // namespace Wicker::GUI
