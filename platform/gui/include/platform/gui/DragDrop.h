// Drag and drop inside the module: a DragSession carries data from a
// provider to the drop targets of every root of one UI thread (so across
// the editors of two instances); the X11 back end adds drops from other
// programs (x11/XdndTarget.h). The frameworks choose the operation; this
// layer hands them the modifier state and the operations allowed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <platform/gui/Backend.h>
#include <platform/gui/Cursor.h>

namespace platform::gui {

class Window;
class WindowTree;

/// Drop operations as bits, numbered as the frameworks number them.
namespace dropop {
inline constexpr std::uint32_t kNone = 0;
inline constexpr std::uint32_t kCopy = 1;
inline constexpr std::uint32_t kMove = 2;
inline constexpr std::uint32_t kLink = 4;
} // namespace dropop

/// The formats of drops from other programs (the X11 back end's XDND target).
namespace dragformat {
/// Files, as the dropped-files block (ClipboardData.h).
inline constexpr std::string_view kDroppedFiles = "DroppedFiles";
/// Text, as UTF-8.
inline constexpr std::string_view kText = "UTF8_STRING";
} // namespace dragformat

/// Where a drag's data comes from. Each format is asked for at most once a
/// session, and only when a target reads it.
class DragDataProvider {
public:
  virtual ~DragDataProvider() = default;
  virtual std::vector<std::string> formats() const = 0;
  virtual bool data(std::string_view format, std::vector<std::uint8_t>& bytes) = 0;
};

/// A drag's data as the targets see it: the formats, and the bytes fetched
/// from the provider on first read and kept.
class DragData {
public:
  explicit DragData(DragDataProvider& provider) : mProvider(provider) {}
  std::vector<std::string> formats() const { return mProvider.formats(); }
  bool has(std::string_view format) const;
  /// Null when the format is absent or the provider gives nothing.
  const std::vector<std::uint8_t>* get(std::string_view format);

private:
  DragDataProvider& mProvider;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> mFetched;
  std::map<std::string, bool, std::less<>> mAsked;
};

/// What a drag is over, in its window's client coordinates.
struct DragState {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t modifiers = 0; ///< mods:: bits (keys and buttons)
  std::uint32_t allowed = 0;   ///< dropop bits the source allows
};

/// A window's drop handling (bound to it with setDropTarget). Enter and Over
/// answer the operation the target would perform (one bit, or none); Drop
/// is called only after a last answer other than none, and answers what
/// was done.
class DropTarget {
public:
  virtual ~DropTarget() = default;
  virtual std::uint32_t dragEnter(DragData& data, const DragState& state) = 0;
  virtual std::uint32_t dragOver(DragData& data, const DragState& state) = 0;
  virtual void dragLeave() = 0;
  virtual std::uint32_t drop(DragData& data, const DragState& state) = 0;
};

/// Binds a drop target to a window (null unbinds); not owned.
void setDropTarget(Window& window, DropTarget* target);
DropTarget* dropTargetOf(const Window& window);

/// The drag loop's state: fed the pointer and keys while the pointer is
/// grabbed, it hit-tests every visible root of the tree (root bounds are
/// screen places, children by their bounds, the deepest window with a
/// target wins), tells targets enter, over and leave, and drops on release.
/// Escape cancels. feedback gives the cursor kind to show for an operation
/// (none: No, copy: Arrow; the caller maps it). UI thread only.
class DragSession {
public:
  DragSession(WindowTree& tree, DragDataProvider& provider, std::uint32_t allowed);
  ~DragSession();

  /// The pointer at a screen point with this modifier state.
  void pointerMoved(std::int32_t screenX, std::int32_t screenY, std::uint32_t modifiers);
  /// A modifier key went down or up: the target is asked again.
  void modifiersChanged(std::uint32_t modifiers);
  /// A key went down: Escape ends the drag with no operation.
  void keyDown(std::uint32_t vk);
  /// The button was released: a drop when the last answer was an operation.
  void released(std::int32_t screenX, std::int32_t screenY, std::uint32_t modifiers);

  /// One event of the grabbed pointer or the keyboard as a back end reports
  /// it for a root at (rootScreenX, rootScreenY): moves, the left button's
  /// release, keys (Escape, and modifier keys through the event's state).
  /// True when the event belonged to the drag.
  bool handleInput(const InputEvent& event, std::int32_t rootScreenX, std::int32_t rootScreenY);

  /// The pointer is over another program's window, which answered this
  /// operation (the X11 back end's XDND source): it becomes the current
  /// answer, for the cursor and the feedback.
  void answerFromOutside(std::uint32_t operation);
  /// The drag ended over another program's window, which performed this
  /// operation (none: it refused or failed).
  void finishOutside(std::uint32_t operation);

  /// The data the drag carries and the operations its source allows.
  DragData& data() { return mData; }
  std::uint32_t allowed() const { return mAllowed; }

  bool finished() const { return mFinished; }
  /// The operation performed (none when cancelled or refused).
  std::uint32_t result() const { return mResult; }
  /// The operation the current target answered.
  std::uint32_t currentOperation() const { return mOperation; }
  /// The cursor for the current answer.
  CursorKind feedbackCursor() const;
  /// The window under the pointer that has a target, or null.
  Window* currentWindow() const { return mWindow; }
  /// Told the operation each time the target's answer changes during the
  /// drag (the source's feedback; it may set the cursor). Empty: none.
  void setFeedback(std::function<void(std::uint32_t operation)> feedback) { mFeedback = std::move(feedback); }

private:
  Window* windowAt(std::int32_t screenX, std::int32_t screenY, std::int32_t& clientX, std::int32_t& clientY) const;
  void track(std::int32_t screenX, std::int32_t screenY, std::uint32_t modifiers);
  void leaveCurrent();
  void answered(std::uint32_t operation, std::uint32_t before);

  WindowTree& mTree;
  DragData mData;
  std::uint32_t mAllowed;
  Window* mWindow = nullptr;
  std::int32_t mScreenX = 0, mScreenY = 0;
  std::uint32_t mOperation = dropop::kNone;
  std::uint32_t mResult = dropop::kNone;
  bool mFinished = false;
  std::function<void(std::uint32_t)> mFeedback;
};

} // namespace platform::gui
