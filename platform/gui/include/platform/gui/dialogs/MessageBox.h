// The drawn message box: caption, wrapped text, an icon, a row of buttons.
// Enter presses the default button (Left, Right and Tab move it), Escape
// answers as escapeAnswerOf() says, a timeout ends it with kTimedOut once
// that much event time passed, the close request of the window manager
// counts as Escape. It is a tool window centred over its owner's root (or
// the screen) and holds the owner's input while it is open.
#pragma once

#include <platform/gui/UiThread.h>
#include <platform/gui/dialogs/DialogService.h>

#include <functional>
#include <memory>

namespace platform::gui::controls {
class Button;
}

namespace platform::gui::dialogs {

namespace detail {
class ModalHold;
}

/// UI thread only.
class MessageBox {
public:
  static constexpr const char* kClassName = "LmxMessageBox";
  using Done = std::function<void(int answer)>;

  /// Opens the box and returns at once; done runs once with the answer,
  /// after the box's window is gone. nullptr (done not called) when the
  /// window cannot be made.
  static std::shared_ptr<MessageBox> open(UiThread& thread, const MessageRequest& request, Done done);
  /// Opens the box and runs a nested loop until it is answered. When the
  /// loops are asked to end (the host closes the editor) it closes with
  /// unattendedAnswer(); so it does when the window cannot be made.
  static int run(UiThread& thread, const MessageRequest& request);

  ~MessageBox();
  /// Ends the box with this answer (nothing when already ended).
  void close(int answer);
  bool isOpen() const;
  Window* window() const { return mRoot; }
  const MessageRequest& request() const { return mRequest; }
  /// The buttons, left to right, and the one Enter presses.
  const std::vector<controls::Button*>& buttons() const { return mButtons; }
  int defaultIndex() const { return mDefault; }
  /// The text as laid out (what was drawn), one line each.
  const std::vector<std::string>& lines() const { return mLines; }

private:
  MessageBox() = default;
  bool build(UiThread& thread);
  std::int64_t handle(Window& w, const Msg& m);
  bool key(const Msg& m);
  void paint(Window& w);
  void checkTime(std::uint32_t now);
  void setDefault(int index);

  MessageRequest mRequest;
  std::vector<ButtonSpec> mSpecs;
  std::vector<controls::Button*> mButtons;
  std::vector<std::string> mLines;
  Window* mRoot = nullptr;
  Done mDone;
  std::unique_ptr<detail::ModalHold> mHold;
  std::weak_ptr<MessageBox> mSelf;
  int mDefault = 0;
  int mAnswer = 0;
  bool mFinished = false;
  std::uint32_t mLastTime = 0;
  std::uint64_t mElapsed = 0;
  Rect mIconRect;
  std::int32_t mTextLeft = 0;
  std::int32_t mTextTop = 0;
  std::int32_t mCaption = 0; ///< the caption strip's height (none under a window manager)
  std::int32_t mLineHeight = 0;
};

} // namespace platform::gui::dialogs
