#pragma once
// A count of the views' redraw requests, for the render pass to tell an idle
// frame from one where some view asked to be drawn again.
#include <cstdint>

namespace nrv {

/// How many times any view was marked for redraw (CViewBasePlacement's
/// invalidate(), or a dirty rectangle added), in every thread. A render pass
/// that sees the same count as at its last walk over the views knows that no
/// view has asked since (each report clears its view's marks) and skips the
/// walk.
std::uint64_t viewRepaintRequests();

namespace detail {
/// Counts one request (CViewBasePlacement only).
void countViewRepaintRequest();
} // namespace detail

} // namespace nrv
