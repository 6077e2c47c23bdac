// The CLIPBOARD selection on one X display: owned from a hidden InputOnly
// window, offering TARGETS, TIMESTAMP, MULTIPLE and every item's format by
// its own atom, INCR for large items both ways, XFixes events for the
// sequence number, and the hand-off to a clipboard manager.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <platform/gui/Clipboard.h>

struct _XDisplay;
union _XEvent;

namespace platform::gui {

/// UI thread only (the display's thread). The display's events that
/// concern the clipboard must reach handleEvent (the back end's drain hands
/// them on) or be taken by processPending; reads and the hand-off wait for
/// their answers in a loop of their own that takes only such events, so
/// other windows' events stay queued for the back end.
class X11Clipboard final : public Clipboard {
public:
  /// Items above this go out in INCR pieces of this size.
  static constexpr std::size_t kIncrChunk = 256 * 1024;
  /// How long a read waits for the owner, and for each INCR piece.
  static constexpr std::chrono::milliseconds kReplyLimit{1000};

  explicit X11Clipboard(_XDisplay* display);
  ~X11Clipboard() override;
  X11Clipboard(const X11Clipboard&) = delete;
  X11Clipboard& operator=(const X11Clipboard&) = delete;

  bool set(std::vector<ClipboardItem> items) override;
  bool clear() override;
  /// When we own the clipboard, what we offer, without a round trip.
  std::vector<std::string> formats() override;
  /// When we own the clipboard, our items, without a round trip.
  bool get(std::string_view format, std::vector<std::uint8_t>& bytes) override;
  /// Takes the events already sent (one round trip) before answering.
  std::uint32_t sequenceNumber() override;

  /// True when the event concerned the clipboard and was handled.
  bool handleEvent(const _XEvent& event);
  /// Handles the clipboard's events waiting on the connection, leaving others queued.
  void processPending();
  /// At the module's last instance: when we own the clipboard and a
  /// clipboard manager runs, asks it to save our formats (SAVE_TARGETS) and
  /// serves its requests until it answers or limit passes. True when it
  /// took them; false at once without a manager or when not owning.
  bool handOff(std::chrono::milliseconds limit = kReplyLimit);
  bool owned() const;
  /// The hidden window (an X id), for tests.
  std::uint64_t window() const;

private:
  struct State;
  std::unique_ptr<State> mState;
};

} // namespace platform::gui
