// A second X client for the clipboard tests, written here from the selection
// conventions alone: on a thread and a connection of its own it owns
// CLIPBOARD with given targets (INCR above 64 KiB), reads what another owner
// offers (INCR too), misbehaves on request, and can play a clipboard manager
// that saves the owner's targets on SAVE_TARGETS and then owns them itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace platform::gui::test {

class SelectionPeer {
public:
  using Items = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

  enum class Behaviour {
    Normal,
    Silent,       ///< never answers a request
    StallIncr,    ///< sends the INCR header and one piece, then nothing
    MoreThanSaid, ///< announces half the size it sends through INCR
    HugeAnnounce, ///< announces 300 MiB through INCR (and sends what it has)
  };

  SelectionPeer();
  ~SelectionPeer();

  bool ok() const { return mDisplay != nullptr; }

  /// Owns a selection (CLIPBOARD unless named) with these items (by their
  /// names as targets).
  void own(Items items, Behaviour behaviour = Behaviour::Normal, const std::string& selection = "CLIPBOARD");
  /// The peer's window (an X id): the XDND source of the drop tests.
  unsigned long window() const { return mWindow; }
  /// The client messages received, as "name l1 l2 l4" lines (XDND replies).
  std::vector<std::string> messages();
  /// Gives CLIPBOARD up (no owner afterwards).
  void disown();
  /// The owner's bytes of a target; false with no answer in 2 s. Runs on the
  /// peer's thread; the caller keeps serving its own side meanwhile (poll).
  std::future<std::pair<bool, std::vector<std::uint8_t>>> fetch(const std::string& target);
  /// The owner's TARGETS as names.
  std::future<std::vector<std::string>> targets();
  /// Becomes the clipboard manager (owns CLIPBOARD_MANAGER).
  void actAsManager();
  /// What the manager saved, once a hand-off completed.
  Items saved();
  /// How many requests the owner side received for a target.
  int requestsFor(const std::string& target);

private:
  template <class T> std::future<T> call(std::function<T()> body);
  void loop();
  void handle(const _XEvent& event);
  void serve(const _XEvent& event);
  bool convert(unsigned long selection, unsigned long target, std::vector<std::uint8_t>& bytes, int& format);
  void saveFromOwner(const _XEvent& request);

  _XDisplay* mDisplay = nullptr;
  unsigned long mWindow = 0;
  std::thread mThread;
  std::atomic<bool> mStop{false};
  std::mutex mMutex;
  std::deque<std::function<void()>> mCommands;

  // Peer-thread state.
  Items mItems;
  Behaviour mBehaviour = Behaviour::Normal;
  bool mManager = false;
  Items mSaved;
  std::vector<std::pair<std::string, int>> mRequests;
  struct Out {
    unsigned long requestor, property, type;
    std::vector<std::uint8_t> bytes;
    std::size_t sent;
    bool done;
  };
  std::vector<Out> mOut;
  std::vector<std::string> mMessages;
  bool mReplied = false;
  unsigned long mReplyProperty = 0;
  bool mNewValue = false;
};

/// The source's side of an XDND conversation: a 32-bit client message of
/// that type with its five data words, sent from display to the window and
/// flushed.
void sendClientMessage(_XDisplay* display, unsigned long window, const char* type, long l0, long l1, long l2, long l3,
                       long l4);

} // namespace platform::gui::test
