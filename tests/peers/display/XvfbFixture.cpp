/*
 * Swaps $DISPLAY around a private server's life, touching it only after startXvfb succeeds.
 */
#include "XvfbFixture.h"

#include <cstdlib>

namespace lmx::peers {

bool XvfbFixture::start(std::string& error, int width, int height) {
  if (running())
    return true;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  if (!startXvfb({"-screen", "0", screen}, mServer, error))
    return false;
  if (const char* previous = std::getenv("DISPLAY")) {
    // Tells an unset $DISPLAY from an empty one, so stop() knows whether to unset it.
    mHadDisplay = true;
    mPreviousDisplay = previous;
  }
  setenv("DISPLAY", mServer.display.c_str(), 1);
  return true;
}

void XvfbFixture::stop() {
  if (!running())
    return;
  stopXvfb(mServer);
  if (mHadDisplay)
    setenv("DISPLAY", mPreviousDisplay.c_str(), 1);
  else
    unsetenv("DISPLAY");
  // Otherwise a restart with $DISPLAY unset would end by restoring the stale name.
  mHadDisplay = false;
}

} // namespace lmx::peers
