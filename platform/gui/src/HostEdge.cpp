/*
 * Finds the commonest colour in one row of our image and gives it to the host's window as its
 * background, through the current UI thread's backend.
 */
#include "platform/gui/HostEdge.h"

#include "platform/gui/Backend.h"
#include "platform/gui/UiThread.h"

#include <unordered_map>

namespace platform::gui {

std::uint32_t commonestRowColour(const SharedImage& image, std::int32_t x, std::int32_t y, std::int32_t width) {
  if (width < 1 || x < 0 || y < 0 || y >= image.height() || x + width > image.width())
    return 0;
  std::unordered_map<std::uint32_t, std::int32_t> counts;
  std::uint32_t commonest = 0;
  std::int32_t most = 0;
  for (std::int32_t i = 0; i < width; ++i) {
    // Alpha is forced to full, so 0 can only mean an invalid row.
    const std::uint32_t argb = image.pixel(x + i, y) | 0xFF000000u;
    const std::int32_t n = ++counts[argb];
    // On a tie the colour that reached the count first stays.
    if (n > most) {
      most = n;
      commonest = argb;
    }
  }
  return commonest;
}

void HostEdge::follow(const SharedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                      std::uint64_t hostWindow) {
  const std::uint32_t commonest = commonestRowColour(image, x, y, width);
  if (hostWindow == 0 || commonest == 0 || commonest == mColour)
    return;
  UiThread* ui = UiThread::current();
  // The colour is remembered only once the backend has accepted it, so a failed attempt is
  // repeated on the next call.
  if (ui && ui->backend().setForeignBackground(hostWindow, commonest))
    mColour = commonest;
}

} // namespace platform::gui
