// A 1 MB clipboard transfer to a second client under a private Xvfb: our
// owner side serving, the peer (the tests' second X client) reading it
// through INCR; and the same read the other way.
#include <platform/gui/x11/X11Clipboard.h>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <poll.h>

#include "SelectionPeer.h"
#include "X11DataTestSupport.h"

namespace {

using namespace platform::gui;

// The bytes repeat every 256 positions, as 31 is odd: index 9 gives 279, stored as 23. The
// benchmarks check only the length of what arrives.
std::vector<std::uint8_t> megabyte() {
  std::vector<std::uint8_t> b(1 << 20);
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = std::uint8_t(i * 31);
  return b;
}

void BM_ClipboardMegabyteToSecondClient(benchmark::State& state) {
  Display* dpy = test::openTestDisplay();
  if (dpy == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  {
    // The inner block destroys the peer and the clipboard before XCloseDisplay, so the clipboard
    // never outlives the connection it was given.
    X11Clipboard clipboard(dpy);
    test::SelectionPeer peer;
    clipboard.set({{"_bench", megabyte()}});
    for (auto _ : state) {
      auto answer = peer.fetch("_bench");
      // The fetch completes only while this thread serves the clipboard, so calling get() straight
      // away would block the very thread that has to answer.
      while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        // Pending work is handled before the poll because Xlib may already hold events in its own
        // queue, which the socket would not show as readable.
        clipboard.processPending();
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        // The 1 ms limit lets the loop look at the future again even when no further event
        // arrives.
        poll(&fd, 1, 1);
      }
      const auto result = answer.get();
      if (!result.first || result.second.size() != (1u << 20))
        state.SkipWithError("transfer failed");
    }
  }
  XCloseDisplay(dpy);
}
BENCHMARK(BM_ClipboardMegabyteToSecondClient)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClipboardMegabyteFromSecondClient(benchmark::State& state) {
  Display* dpy = test::openTestDisplay();
  if (dpy == nullptr) {
    state.SkipWithError("no X server");
    return;
  }
  {
    X11Clipboard clipboard(dpy);
    test::SelectionPeer peer;
    peer.own({{"_bench", megabyte()}});
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
      if (!clipboard.get("_bench", bytes) || bytes.size() != (1u << 20))
        state.SkipWithError("transfer failed");
    }
  }
  XCloseDisplay(dpy);
}
BENCHMARK(BM_ClipboardMegabyteFromSecondClient)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
