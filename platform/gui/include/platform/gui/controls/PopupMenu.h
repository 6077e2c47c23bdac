// The drawn popup menu: submenus, separators, checks, greyed items, "&"
// mnemonics ("&&" a literal ampersand), keyboard navigation, Escape one
// level. Each level is an override-redirect popup root (the X11 back end
// grabs pointer and keyboard for it); the menu takes the keyboard focus
// while open and gives it back when it closes. The result is the position
// path of the chosen item (indices from the top level down, separators
// counted), or none: Escape at the top, a press outside, close().
#pragma once

#include <platform/gui/Fonts.h>
#include <platform/gui/Window.h>
#include <platform/gui/controls/Text.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::gui::controls {

struct MenuItem {
  std::string text; ///< "&" before the mnemonic, "&&" for "&"
  bool separator = false;
  bool checked = false;
  bool grayed = false;
  std::vector<MenuItem> submenu; ///< not empty: the item opens it

  static MenuItem line() {
    MenuItem m;
    m.separator = true;
    return m;
  }
};

using MenuPath = std::vector<int>;

/// The mnemonic of a text (lower-cased ASCII letter or digit after a single
/// "&"), 0 when it has none; menuLabel(text) is the text as shown.
char32_t menuMnemonic(std::string_view text);

/// UI thread only.
class PopupMenu {
public:
  static constexpr const char* kClassName = "LmxPopupMenu";
  static constexpr std::int32_t kItemHeight = 20;
  static constexpr std::int32_t kSeparatorHeight = 7;
  using Done = std::function<void(std::optional<MenuPath>)>;

  /// Opens the menu with its top-left corner at a screen point (kept on
  /// the monitor's work area); done runs once when it closes, after its
  /// windows are gone. nullptr (done not called) for no items or when the
  /// popup cannot be made.
  static std::shared_ptr<PopupMenu> open(UiThread& thread, std::vector<MenuItem> items, std::int32_t screenX,
                                         std::int32_t screenY, Done done);
  /// TrackPopupMenu: opens and runs a nested loop until the menu closes;
  /// none also when the loop is asked to end.
  static std::optional<MenuPath> track(UiThread& thread, std::vector<MenuItem> items, std::int32_t screenX,
                                       std::int32_t screenY);

  ~PopupMenu();
  /// Closes every level with none (nothing when already closed).
  void close();
  bool isOpen() const { return !mLevels.empty(); }
  /// Open levels, the top one first.
  int depth() const { return static_cast<int>(mLevels.size()); }
  Window* levelWindow(int level) const;
  /// The highlighted position of a level, -1 for none.
  int highlighted(int level) const;
  /// The rectangle of an item in its level window's client coordinates
  /// (empty when scrolled out of view or out of range).
  Rect itemRect(int level, int index) const;

private:
  struct Level {
    Window* window = nullptr;
    const std::vector<MenuItem>* items = nullptr;
    int hot = -1;
    int first = 0; // the first item shown (long menus scroll)
    int visible = 0;
  };

  PopupMenu() = default;
  bool openLevel(const std::vector<MenuItem>& items, std::int32_t x, std::int32_t y, std::int32_t flipX);
  void closeLevelsFrom(int level);
  void finish(std::optional<MenuPath> result);
  std::int64_t handle(int level, Window& w, const Msg& m);
  void paint(int level);
  int itemAt(int level, std::int32_t y) const;
  void setHot(int level, int index);
  void activate(int level, int index, bool byKey);
  void moveHot(int level, int step);
  void focusDeepest();
  int levelOf(const Window& w) const;

  std::vector<MenuItem> mItems;
  std::vector<Level> mLevels;
  Done mDone;
  Font mFont;
  UiThread* mThread = nullptr;
  WindowHandle mPreviousFocus = 0;
  std::weak_ptr<PopupMenu> mSelf;
  bool mFinished = false;
};

} // namespace platform::gui::controls
