// The host's window around an embedded main window. A host may give the
// editor a little more room than its rectangle (Ardour's Linux VST window
// asks for the rectangle's height plus a fixed allowance for its tool bar,
// which takes less): the margin is the host's own window, bare. Growing the
// editor's window into it is no way out, since such a host reads every
// size change of the child as the editor asking for that size and grows
// its window again. So the host's window is given the colour of the
// editor's bottom edge instead, and the margin continues it.
#include "UI/Window/CWindowRenderer.h"

#include <platform/gui/Backend.h>
#include <platform/gui/PaintContext.h>
#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
    const platform::gui::SharedImage& target = paintContext->target();
    const std::int32_t ty = height - 1 + paintContext->originY();
    const std::int32_t ox = paintContext->originX();
    if (ty < 0 || ty >= target.height() || ox < 0 || ox + width > target.width())
        return;
    std::unordered_map<std::uint32_t, std::int32_t> counts;
    std::uint32_t commonest = 0;
    std::int32_t most = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        // The window shows opaque: its back buffer's alpha is no part of it.
        const std::uint32_t argb = target.pixel(ox + x, ty) | 0xFF000000u;
        const std::int32_t n = ++counts[argb];
        if (n > most) {
            most = n;
            commonest = argb;
        }
    }
    if (commonest == mHostEdgeColour)
        return;
    platform::gui::UiThread* ui = platform::gui::UiThread::current();
    if (ui && ui->backend().setForeignBackground(mOwnerWindow, commonest))
        mHostEdgeColour = commonest;
}

} // namespace nrv
