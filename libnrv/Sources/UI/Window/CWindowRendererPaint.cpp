// The render pass and paint of CWindowRenderer.
#include "UI/Window/CWindowRenderer.h"

#include "Core/CIdleWatch.h"

#include "Core/CDebugLog.h"
#include "Core/CWorkerThreadPool.h"
#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Render/CViewPass.h"
#include "UI/Views/CViewRepaintRequests.h"
#include "UI/Window/CWindowRendererThread.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/Window.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <thread>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRenderer";

double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

double secondsNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::int32_t processors()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : std::int32_t(n);
}

/// Hands the repaint requests of every view that asked for one since the
/// last pass (a whole-view invalidation or dirty rectangles) to the sector
/// map, depth first: a view that changes after the first paint (a knob
/// turned, a state fading in) is drawn again at the next pass.
void collectRepaints(CView& view)
{
    if (view.isInvalid() || view.dirtyRectCount() != 0)
        view.render().reportDirty();
    for (std::uint32_t i = 0; i < view.childCount(); ++i)
        if (auto* child = dynamic_cast<CView*>(view.getChild(i)))
            collectRepaints(*child);
}
} // namespace

extern std::int32_t gRendererProcessorsForTesting;

CError* CWindowRenderer::onRenderTimer()
{
    return render(true);
}

CError* CWindowRenderer::render(bool invalidate)
{
    if (!mIsRenderingEnabled)
        return nullptr;
    ++mRenderCount;
    // Made once: the render timer names it 40 times a second.
    static const CTextString& kRender = *new CTextString("render");
    if (CError* error = notify(kRender))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    if (CWindowSharedData* shared = sharedData()) {
        shared->updateClock();
        shared->previousCursorX = shared->cursorX;
        shared->previousCursorY = shared->cursorY;
    }
    // Bounds a geometry change left pending reach the window first.
    applyWindowBounds();
    if (!mSectorMap || mSectorMap->isResizing())
        return nullptr;
    // A view whose layout follows outside data (a ruler whose range arrived
    // from the parameters) marks its area changed outside any input event:
    // lay out before the pass, so it shows in this frame rather than after
    // the next mouse or key event. Other queued work waits for its event.
    if (mRootView && mRootView->area() && mRootView->area()->hasChangedAreaQueued())
        if (CError* error = mRootView->area()->flushPendingUpdates())
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The walk over every view only when one may have asked since the last
    // one (each report clears its view's marks): an idle editor's passes
    // then cost no visit of its views.
    const std::uint64_t requests = viewRepaintRequests();
    if (mRootView && (mRootView != mWalkedRoot || requests != mWalkedRequests)) {
        collectRepaints(*mRootView);
        mWalkedRoot = mRootView;
        mWalkedRequests = requests;
    }
    // Every view of a sector prepares its state for this pass first.
    std::vector<CSectorAddress> dirty = mSectorMap->takeDirtySectors();
    for (const CSectorAddress& a : dirty) {
        if (CSector* s = mSectorMap->sector(a))
            for (auto& layer : s->zLayers)
                for (CSectorView* v : layer.second)
                    if (auto* pv = dynamic_cast<CPassView*>(v))
                        prepareForPass(*pv, mRenderCount);
    }
    if (dirty.empty()) {
        mSectorMap->finishDrawing();
        return nullptr;
    }
    // A frame that draws (an animation, a change) keeps the timers running.
    CIdleWatch::noteActivity();
    {
        std::lock_guard<std::mutex> hold(mPassLock);
        mDirty = std::move(dirty);
        mDrawn.clear();
    }
    const std::int32_t cpus = gRendererProcessorsForTesting > 0 ? gRendererProcessorsForTesting : processors();
    const double share = getAttrDouble(CTextString("num-threads"));
    const std::int32_t workers = workerCount(share, cpus, std::int32_t(mDirty.size()));
    mLastWorkers = workers;
    CRenderCompletion completion;
    CWorkerThreadArray threads;
    CError* error = nullptr;
    for (std::int32_t i = 0; i < workers && !error; ++i) {
        auto* job = new CWindowRendererThread(*this, completion);
        if (CError* e = CWorkerThreadPool::acquire(threads, job)) {
            delete job;
            error = e;
        }
    }
    if (!error) {
        {
            std::lock_guard<std::mutex> hold(completion.lock);
            completion.running = std::int32_t(threads.size());
        }
        CWorkerThreadPool::startJobs(threads);
        // This thread draws too, then sleeps until the last job is done.
        bool more = true;
        while (more && !error)
            error = renderNextSector(more);
        if (threads.size() != 0) {
            completion.waitAll();
            if (CError* jobError = CWorkerThreadPool::waitJobs(threads)) {
                if (error)
                    discardError(jobError);
                else
                    error = jobError;
            }
        }
    }
    CWorkerThreadPool::releaseAll(threads);
    mSectorMap->finishDrawing();
    if (error) {
        // What was not drawn stays dirty for the next pass.
        std::lock_guard<std::mutex> hold(mPassLock);
        for (const CSectorAddress& a : mDirty) {
            if (CSector* s = mSectorMap->sector(a))
                s->isWhollyDirty = true;
            mSectorMap->listDirty(a);
        }
        mDirty.clear();
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    }
    if (invalidate)
        invalidateDrawnSectors();
    return nullptr;
}

CError* CWindowRenderer::renderNextSector(bool& more)
{
    CSectorAddress address;
    CSector* sector = nullptr;
    {
        std::lock_guard<std::mutex> hold(mPassLock);
        for (;;) {
            if (mDirty.empty()) {
                more = false;
                return nullptr;
            }
            address = mDirty.back();
            mDirty.pop_back();
            sector = mSectorMap->sector(address);
            if (sector)
                break;
        }
        mDrawn.push_back(address);
        more = !mDirty.empty();
    }
    drawSector(address, *sector);
    return nullptr;
}

void CWindowRenderer::drawSector(const CSectorAddress& address, CSector& sector)
{
    CSectorDrawContext context;
    context.target = &sector.picture;
    context.sectorX = address.column * CSector::kWidth;
    context.sectorY = address.row * CSector::kHeight;
    context.sectorColumn = address.column;
    context.sectorRow = address.row;
    context.clipRect = {0, 0, CSector::kWidth, CSector::kHeight};
    // A sector drawn before whose change has a rectangle draws only that
    // rectangle again, rounded out to whole pixels (a knob dragged along
    // its track is a few columns of the sector); the views clip every
    // operation to it, so its pixels come out as a full redraw draws them.
    if (sector.isDrawn && !sector.isWhollyDirty && !sector.dirtyRect.isEmpty()) {
        const CRealRect& d = sector.dirtyRect;
        const auto clampTo = [](double v, std::int32_t size) {
            return std::int32_t(std::fmax(0.0, std::fmin(double(size), v)));
        };
        const std::int32_t left = clampTo(std::floor(d.x) - context.sectorX, CSector::kWidth);
        const std::int32_t right = clampTo(std::ceil(d.x + d.width) - context.sectorX, CSector::kWidth);
        const std::int32_t top = clampTo(std::floor(d.y) - context.sectorY, CSector::kHeight);
        const std::int32_t bottom = clampTo(std::ceil(d.y + d.height) - context.sectorY, CSector::kHeight);
        context.clipRect = {left, top, right - left, bottom - top};
    }
    const CSectorRect& c = context.clipRect;
    // The views by z-index, each list in order, onto cleared pixels.
    if (c.width == CSector::kWidth && c.height == CSector::kHeight) {
        std::memset(sector.picture.pixels(), 0, std::size_t(sector.picture.stride()) * sector.picture.height());
    } else {
        for (std::int32_t y = c.y; y < c.y + c.height; ++y)
            std::memset(sector.picture.pixelAt(c.x, y), 0, std::size_t(c.width) * 4);
    }
    for (auto& layer : sector.zLayers)
        for (CSectorView* v : layer.second)
            if (auto* pv = dynamic_cast<CPassView*>(v); pv && pv->passState().hasContent)
                renderSector(*pv, context);
    sector.dirtyRect = CRealRect();
    sector.isWhollyDirty = false;
    sector.isDrawn = true;
}

void CWindowRenderer::invalidateDrawnSectors()
{
    if (!mWindow || !mWindow->isAlive())
        return;
    const std::int32_t columns = mSectorMap->columns();
    const std::int32_t rows = mSectorMap->rows();
    std::vector<std::uint8_t> grid(std::size_t(columns) * rows, 0);
    std::vector<CSectorAddress> drawn;
    {
        std::lock_guard<std::mutex> hold(mPassLock);
        drawn = mDrawn;
    }
    for (const CSectorAddress& a : drawn)
        if (a.column >= 0 && a.column < columns && a.row >= 0 && a.row < rows)
            grid[std::size_t(a.row) * columns + a.column] = 1;
    const auto marked = [&](std::int32_t c, std::int32_t r) { return grid[std::size_t(r) * columns + c] != 0; };
    const double g = mPixelFactor;
    // Grow rectangles of marked cells, a column right and a row down in turn.
    for (std::int32_t r = 0; r < rows; ++r) {
        for (std::int32_t c = 0; c < columns; ++c) {
            if (!marked(c, r))
                continue;
            std::int32_t w = 1, h = 1;
            for (bool grew = true; grew;) {
                grew = false;
                if (c + w < columns) {
                    bool all = true;
                    for (std::int32_t y = r; y < r + h && all; ++y)
                        all = marked(c + w, y);
                    if (all) {
                        ++w;
                        grew = true;
                    }
                }
                if (r + h < rows) {
                    bool all = true;
                    for (std::int32_t x = c; x < c + w && all; ++x)
                        all = marked(x, r + h);
                    if (all) {
                        ++h;
                        grew = true;
                    }
                }
            }
            for (std::int32_t y = r; y < r + h; ++y)
                for (std::int32_t x = c; x < c + w; ++x)
                    grid[std::size_t(y) * columns + x] = 0;
            const std::int32_t left = std::int32_t(roundHalfAway(c * 256 / g));
            const std::int32_t top = std::int32_t(roundHalfAway(r * 128 / g));
            const platform::gui::Rect rect{left, top, left + std::int32_t(roundHalfAway(w * 256 / g)),
                                           top + std::int32_t(roundHalfAway(h * 128 / g))};
            mWindow->invalidate(&rect);
        }
    }
}

CError* CWindowRenderer::onPaint(CAttrMap& args)
{
    double x = getMapInteger(args, "x"), y = getMapInteger(args, "y");
    double width = getMapInteger(args, "width"), height = getMapInteger(args, "height");
    if (mRenderCount == 0) {
        mIsRenderingEnabled = true;
        const double start = secondsNow();
        if (CError* error = render(false))
            return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
        char line[256];
        std::snprintf(line, sizeof line, "First render time: %.4f s @ %.4f s", secondsNow() - start, secondsNow());
        const std::string name = getFullName().toUtf8();
        if (!name.empty()) {
            char both[768];
            std::snprintf(both, sizeof both, "%s // %s", line, name.c_str());
            logText(both, true);
        } else {
            logText(line, true);
        }
        x = 0;
        y = 0;
        width = windowWidth();
        height = windowHeight();
    }
    if (!mSectorMap || mSectorMap->isResizing() || !paintContext)
        return nullptr;
    const double g = mPixelFactor;
    const double bx = x * g, by = y * g, bw = width * g, bh = height * g;
    if (bw < 0.00001 || bh < 0.00001)
        return nullptr;
    const auto column = [](double v) { return std::max(0, std::int32_t(roundHalfAway(v)) >> 8); };
    const auto row = [](double v) { return std::max(0, std::int32_t(roundHalfAway(v)) >> 7); };
    const std::int32_t c0 = column(bx), c1 = column(bx + bw - 1);
    const std::int32_t r0 = row(by), r1 = row(by + bh - 1);
    for (std::int32_t r = r0; r <= r1; ++r) {
        for (std::int32_t c = c0; c <= c1; ++c) {
            CSector* s = mSectorMap->sector({c, r});
            if (!s || !s->isDrawn)
                continue;
            s->picture.blitTo(*paintContext, std::int32_t(roundHalfAway(c * 256 / g)),
                              std::int32_t(roundHalfAway(r * 128 / g)), std::int32_t(roundHalfAway(256 / g)),
                              std::int32_t(roundHalfAway(128 / g)));
        }
    }
    showEdgeOnHost(platform::gui::Rect{std::int32_t(x), std::int32_t(y), std::int32_t(std::ceil(x + width)),
                                       std::int32_t(std::ceil(y + height))});
    return nullptr;
}

} // namespace nrv
