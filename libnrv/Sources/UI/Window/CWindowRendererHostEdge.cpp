// The host's window around an embedded main window takes the colour of the
// editor's bottom edge (platform/gui/HostEdge.h says why), read from the
// paint that reached its last row.
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/PaintContext.h>

#include <cmath>

namespace nrv {

void CWindowRenderer::showEdgeOnHost(const platform::gui::Rect& painted)
{
    if (!paintContext || !mIsChildWindow || mOwnerWindow == 0)
        return;
    const auto width = std::int32_t(std::lround(windowWidth()));
    const auto height = std::int32_t(std::lround(windowHeight()));
    // Only a paint of the whole last row tells its colours.
    if (width < 1 || height < 1 || painted.left > 0 || painted.right < width || painted.top > height - 1 ||
        painted.bottom < height)
        return;
    mHostEdge.follow(paintContext->target(), paintContext->originX(), height - 1 + paintContext->originY(), width,
                     mOwnerWindow);
}

} // namespace nrv
