// The host's window around an embedded editor. A host may give the editor a
// little more room than its rectangle (Ardour's Linux VST window asks for
// the rectangle's height plus a fixed allowance for its tool bar, which
// takes less): the margin is the host's own window, bare. Growing the
// editor's window into it is no way out, since such a host reads every
// size change of the child as the editor asking for that size and grows
// its window again. So the host's window takes the colour of the editor's
// bottom edge instead, and the margin continues it. The nrv renderer and
// the window tree's embedded roots (Window::setEdgeOnHost) both use it.
#pragma once

#include "platform/gui/SharedImage.h"

#include <cstdint>

namespace platform::gui {

/// The commonest colour, made opaque (a window shows opaque: a back
/// buffer's alpha is no part of it), of width pixels of row y from x; 0
/// when they are not all inside the image.
std::uint32_t commonestRowColour(const SharedImage& image, std::int32_t x, std::int32_t y, std::int32_t width);

/// One editor's host window kept in the colour of the editor's bottom edge.
/// UI thread (the thread's back end gives the colour).
class HostEdge {
public:
  /// After a paint that reached the editor's whole last row (width pixels
  /// of row y of image from x): the host's window takes the row's commonest
  /// colour as its background when it is not that colour already.
  void follow(const SharedImage& image, std::int32_t x, std::int32_t y, std::int32_t width, std::uint64_t hostWindow);
  /// The colour last given (0: none yet).
  std::uint32_t colour() const { return mColour; }

private:
  std::uint32_t mColour = 0;
};

} // namespace platform::gui
