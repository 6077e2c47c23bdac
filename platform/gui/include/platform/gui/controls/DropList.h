// The drawn drop-down list (CBS_DROPDOWNLIST): a box showing the current
// item that opens a scrolling popup list. Command notifications, in the
// orders the Win32 box keeps:
//  - opening: CBN_DROPDOWN;
//  - a mouse choice (or Enter) in the open list: CBN_SELENDOK, CBN_CLOSEUP,
//    then CBN_SELCHANGE when the selection changed;
//  - Escape or a press outside: CBN_SELENDCANCEL, CBN_CLOSEUP, the
//    selection as it was;
//  - wheel or arrow keys while closed: CBN_SELCHANGE only;
//  - setCurrentSelection: nothing.
// Only the rows in view are drawn, so 100 000 items cost what 10 do.
#pragma once

#include <platform/gui/controls/Control.h>

#include <string>
#include <vector>

namespace platform::gui::controls {

/// Notification codes (Command's high word).
namespace cbn {
inline constexpr std::uint32_t kSelChange = 1;
inline constexpr std::uint32_t kDropDown = 7;
inline constexpr std::uint32_t kCloseUp = 8;
inline constexpr std::uint32_t kSelEndOk = 9;
inline constexpr std::uint32_t kSelEndCancel = 10;
} // namespace cbn

class DropList final : public Control {
public:
  static constexpr const char* kClassName = "LmxDropList";
  static constexpr const char* kListClassName = "LmxDropListPopup";
  static constexpr std::int32_t kRowHeight = 18;
  /// Rows the open list shows before it scrolls.
  static constexpr int kVisibleRows = 12;

  static DropList* create(const ControlPlace& place);

  /// CB_ADDSTRING: the new item's index (at the end).
  int addString(std::string text);
  /// CB_INITSTORAGE: room for this many more items.
  void reserve(std::size_t items);
  /// CB_RESETCONTENT: no items, no selection (the list closes silently).
  void resetContent();
  int count() const { return static_cast<int>(mItems.size()); }
  /// CB_GETLBTEXT; empty out of range.
  const std::string& itemText(int index) const;

  /// CB_GETCURSEL; -1 for none.
  int currentSelection() const { return mSelection; }
  /// CB_SETCURSEL: index, or -1 (and no selection) when out of range, as
  /// Win32 answers. Notifies nothing.
  int setCurrentSelection(int index);

  /// CB_SHOWDROPDOWN.
  void showDropDown(bool open);
  bool isDropped() const { return mList != nullptr; }
  /// The open list's popup root; nullptr when closed.
  Window* listWindow() const { return mList; }
  /// The first row in view and the highlighted row of the open list.
  int topIndex() const { return mTop; }
  int highlighted() const { return mHot; }
  /// A row's rectangle in the list window (empty when out of view or closed).
  Rect rowRect(int index) const;

  ~DropList() override;

private:
  DropList() = default;
  std::optional<std::int64_t> handle(const Msg& msg) override;
  std::int64_t handleList(Window& list, const Msg& msg);
  void paint();
  void paintList();
  void open();
  /// Closes the list; ok picks the highlighted row.
  void closeUp(bool ok);
  /// A change while closed: SELCHANGE when it moved.
  void stepSelection(int to);
  void setHot(int index);
  int visibleRows() const;

  std::vector<std::string> mItems;
  int mSelection = -1;
  Window* mList = nullptr;
  int mTop = 0;
  int mHot = -1;
  int mSelectionAtOpen = -1;
  bool mFocused = false;
};

} // namespace platform::gui::controls
