// The drawn tooltip: tools bound to a window or to a rectangle of one; the
// owner relays its mouse messages (TTM_RELAYEVENT) and the tip shows after
// the initial delay at the pointer, moves to a neighbouring tool after the
// reshow delay, and hides at the autopop delay, on leaving the tool and on a
// press. All timing comes from the relayed events' timestamps and tick(); a
// timer of the tip's own calls tick() with the back end's clock, so tests
// never sleep. Text breaks into lines at "\n" and, with a maximum width, at
// spaces; a tip taller than the work area is cut there. The tip is an
// override-redirect popup root drawn as a rounded box.
#pragma once

#include <platform/gui/Fonts.h>
#include <platform/gui/Window.h>
#include <platform/gui/controls/Control.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::gui::controls {

/// TTM_SETDELAYTIME's which.
enum class TipDelay { Automatic = 0, Reshow = 1, AutoPop = 2, Initial = 3 };

/// UI thread only.
class Tooltip {
public:
  static constexpr const char* kClassName = "LmxTooltip";
  /// TTM_SETDELAYTIME's "use the default".
  static constexpr std::uint32_t kDefaultDelay = 0xFFFF;
  /// The defaults derive from the double-click time, as Win32's do.
  static constexpr std::uint32_t kDefaultInitialMs = kDoubleClickMs;
  static constexpr std::int32_t kPadding = 4;
  /// Below the pointer.
  static constexpr std::int32_t kPointerOffset = 20;

  /// The tip's popup root is made now, hidden. Destroy the tooltip on the UI
  /// thread before the thread stops.
  explicit Tooltip(UiThread& thread);
  ~Tooltip();
  Tooltip(const Tooltip&) = delete;
  Tooltip& operator=(const Tooltip&) = delete;

  /// TTM_ADDTOOL: a whole window (TTF_IDISHWND) or a rectangle of its
  /// client; a later tool with the same window and id replaces it.
  void addWindowTool(Window& window, std::string text);
  void addRectTool(Window& window, std::uint32_t id, const Rect& rect, std::string text);
  /// TTM_UPDATETIPTEXT; the shown tip changes at once. False for no such tool.
  bool updateText(Window& window, std::uint32_t id, std::string text);
  bool updateText(Window& window, std::string text) { return updateText(window, kWholeWindow, std::move(text)); }
  /// TTM_DELTOOL.
  void removeTool(Window& window, std::uint32_t id = kWholeWindow);

  /// TTM_ACTIVATE: inactive hides the tip and shows none.
  void activate(bool active);
  /// TTM_SETDELAYTIME; kDefaultDelay restores the default of which
  /// (Automatic: all three from the initial delay).
  void setDelay(TipDelay which, std::uint32_t ms);
  std::uint32_t delay(TipDelay which) const;
  /// TTM_SETMAXTIPWIDTH in pixels; -1 (the default) for none.
  void setMaxWidth(std::int32_t px);
  /// TTM_SETTIPBKCOLOR / TTM_SETTIPTEXTCOLOR (opaque ARGB).
  void setColors(std::uint32_t background, std::uint32_t text);
  void setFont(Font font);
  /// WM_GETFONT: the font the tip draws with (the default GUI font until set).
  const Font& font() const { return mFont; }

  /// TTM_RELAYEVENT: a mouse message as a window of a tool received it.
  void relayEvent(Window& from, const Msg& m);
  /// The clock moves on (from the tip's timer, or from tests).
  void tick(std::uint32_t now);

  bool isShown() const { return mShown; }
  /// The tip's popup root (hidden while no tip shows); nullptr when it could not be made.
  Window* tipWindow() const { return mTip; }
  /// The shown text's lines as drawn (after "\n" and the maximum width).
  const std::vector<std::string>& shownLines() const { return mLines; }
  /// The lines a text breaks into (the lines that fit the tip's height).
  std::vector<std::string> breakLines(const std::string& text) const;

  static constexpr std::uint32_t kWholeWindow = 0xFFFFFFFFu;

private:
  struct Tool {
    WindowHandle window = 0;
    std::uint32_t id = kWholeWindow;
    Rect rect;
    std::string text;
  };

  const Tool* toolAt(Window& from, std::int32_t x, std::int32_t y) const;
  void show(const Tool& tool, std::uint32_t now);
  void hide(std::uint32_t now);
  void schedule(std::uint32_t at, std::uint32_t now);
  void paint(Window& w);
  std::int32_t maxHeight() const;

  UiThread& mThread;
  std::vector<Tool> mTools;
  bool mActive = true;
  std::uint32_t mInitial = kDefaultInitialMs;
  std::uint32_t mAutoPop = kDefaultInitialMs * 10;
  std::uint32_t mReshow = kDefaultInitialMs / 5;
  std::int32_t mMaxWidth = -1;
  std::uint32_t mBackground = syscolor::kInfoBk;
  std::uint32_t mText = syscolor::kInfoText;
  Font mFont;

  // The tool under the pointer and what is due for it.
  WindowHandle mHotWindow = 0;
  std::uint32_t mHotId = 0;
  bool mHasHot = false;
  bool mPending = false;
  std::uint32_t mShowAt = 0;
  bool mSuppressed = false; // pressed or popped: nothing until the pointer leaves the tool
  std::int32_t mScreenX = 0;
  std::int32_t mScreenY = 0;
  Window* mTip = nullptr;
  bool mShown = false;
  std::uint32_t mShownAt = 0;
  std::uint32_t mHiddenAt = 0;
  bool mEverShown = false;
  std::vector<std::string> mLines;
  std::shared_ptr<Tooltip*> mAlive; // the tip window's handler sees nullptr once we are gone
};

} // namespace platform::gui::controls
