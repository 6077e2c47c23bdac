// Where the renderer's window appears: aligned to the view that opened it,
// flipped above the opener near the bottom of the work area, kept on its
// monitor's work area, and back where the user left it ("winpos-" items of
// the plug-in's application data, machine-wide when the root view asks).
#include "UI/Window/CWindowRenderer.h"

#include "Core/CAppData.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Core/CSharedAttribute.h"
#include "Core/CWriteSeqBuffer.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowPlacement.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/Placement.h>
#include <platform/gui/Window.h>

#include <cmath>

namespace nrv {
namespace {
// Both strings go into each error record made below, so that a failure here names the renderer's
// source position.
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowRenderer";
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr std::uint32_t kStringId = blockId("dstr");

CError* fail(const CWindowRenderer& r, int line, const char* message, const CTextString& arg = sharedEmptyString())
{
    return addError(nullptr, kSourcePath, line, r.getFullName(), CTextString(message), arg);
}

// A null error passes through as null, so callers can wrap a call and return the result directly;
// a real error gets this position added to its chain.
CError* pass(const CWindowRenderer& r, int line, CError* error)
{
    return error ? addError(error, kSourcePath, line, r.getFullName(), sharedEmptyString()) : nullptr;
}

// Halves go away from zero on both sides: 2.5 becomes 3 and -2.5 becomes -3. Plain floor(v + 0.5)
// would give -2 for the latter, and windows left of or above the primary monitor do have negative
// coordinates.
double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(-v + 0.5);
}

CRealRect areaOf(const CView* view)
{
    const CViewArea* area = view ? view->area() : nullptr;
    return area ? area->totalRect() : CRealRect{};
}

/// The work area of the monitor holding the point; false when none does.
bool workAreaAt(double x, double y, platform::gui::Rect& out)
{
    // Floor, not a bare cast: a cast truncates toward zero and would put -0.5 on pixel 0, which
    // may belong to the neighbouring monitor, instead of pixel -1.
    const std::int32_t ix = std::int32_t(std::floor(x)), iy = std::int32_t(std::floor(y));
    // Right and bottom edges are exclusive, so a point on the border shared by two monitors
    // belongs to the one that starts there.
    for (const platform::gui::Monitor& m : platform::gui::Monitors::list())
        if (ix >= m.bounds.left && ix < m.bounds.right && iy >= m.bounds.top && iy < m.bounds.bottom) {
            // The search uses the full bounds but hands out the work area, so a point under a task
            // bar still finds its monitor.
            out = m.workArea;
            return true;
        }
    return false;
}

CAppData& storeFor(bool globally)
{
    return globally ? appDataGlobal() : appDataLocal();
}

// An absent item and one that can't be decoded both come back as an empty text, which
// restoreWindowPosition takes as "nothing stored".
CTextString readItem(CAppData& store, const CTextString& name)
{
    CByteArray data;
    store.readData(name, data, kStringId, false);
    CTextString value;
    if (data.size() > 0) {
        CMemoryReaderStatic reader(data.data(), std::int32_t(data.size()));
        if (CError* error = reader.readString(value)) {
            discardError(error);
            value = CTextString();
        }
    }
    return value;
}

// Counterpart of readItem: the same string encoding and the same block id, so a change to one
// needs the same change in the other. If encoding fails, the error is logged and the store isn't
// touched.
void writeItem(CAppData& store, const CTextString& name, const CTextString& text, const void* sender)
{
    CWriteSeqBuffer buffer(64);
    if (CError* error = buffer.writeString(text)) {
        logError(error);
        discardError(error);
        return;
    }
    CByteArray block;
    buffer.detachData(block);
    store.writeData(name, block, sender, kStringId);
}

} // namespace

// Keeps three copies of the position in step: the fields, the "x" and "y" attributes and the
// system window. A child window gets the first two only, since its place belongs to the host.
void CWindowRenderer::moveWindowTo(double x, double y)
{
    mX = x;
    mY = y;
    for (const auto& [name, value] : {std::pair<const char*, double>{"x", x}, {"y", y}})
        if (CAttrValue* attr = findAttr(CTextString(name)))
            attr->setReal(value);
    if (mWindow && mWindow->isAlive() && !mIsChildWindow) {
        // The size comes from the current bounds, and both edges move together: x = 99.5 with a
        // width of 300 gives left 100 and right 400.
        const platform::gui::Rect b = mWindow->bounds();
        const std::int32_t ix = std::int32_t(roundHalfAway(x)), iy = std::int32_t(roundHalfAway(y));
        mWindow->setBounds({ix, iy, ix + b.width(), iy + b.height()});
    }
}

// The argument serves only as a check that a finite number was given. Fractions are cut toward
// zero, so 10.7 becomes 10 and -10.7 becomes -10.
CError* CWindowRenderer::attrXY(CAttrValue* value)
{
    double given = 0;
    if (!value || !value->toReal(given) || !std::isfinite(given))
        return nullptr;
    // The new value is stored already: both come from the attributes.
    mX = std::trunc(getAttrDouble(CTextString("x")));
    mY = std::trunc(getAttrDouble(CTextString("y")));
    if (!mWindow)
        return nullptr; // before the window exists the placement decides
    return pass(*this, __LINE__, updateWindowBounds(true));
}

CError* CWindowRenderer::onUpdateWindowBounds()
{
    return pass(*this, __LINE__, updateWindowBounds(false));
}

// Works out the bounds and marks them pending. With apply false the system window isn't resized
// here to the new size; that waits for a later applyWindowBounds.
CError* CWindowRenderer::updateWindowBounds(bool apply)
{
    if (getInitStage() < 3 || !mSectorMap || !mRootView || rootWidth() < 1 || rootHeight() < 1)
        return nullptr;
    // Comes before the child window test because an embedded window needs its sectors to match the
    // root size too.
    if (CError* error = mSectorMap->resize(&mRootView->render(), rootWidth(), rootHeight()))
        return pass(*this, __LINE__, error);
    if (mIsChildWindow)
        return nullptr;
    // This flip counts when automatic alignment is off. When it is on, alignWindow starts again
    // from the base position and does its own flip.
    flipPopupAboveOpener();
    if (mRootView->getAttrBool(CTextString("is-window-alignment-auto")))
        if (CError* error = alignWindow())
            return pass(*this, __LINE__, error);
    mIsBoundsPending = true;
    if (apply)
        applyWindowBounds();
    return nullptr;
}

void CWindowRenderer::applyWindowBounds()
{
    // Without a live window the pending flag stays set, so the bounds aren't lost and a later call
    // can apply them.
    if (!mIsBoundsPending || !mWindow || !mWindow->isAlive())
        return;
    // Cleared before setBounds, so a nested call made during the resize finds nothing pending and
    // returns.
    mIsBoundsPending = false;
    const std::int32_t w = std::int32_t(roundHalfAway(windowWidth()));
    const std::int32_t h = std::int32_t(roundHalfAway(windowHeight()));
    const platform::gui::Rect b = mWindow->bounds();
    // A child window keeps its place in the host's window.
    const std::int32_t x = mIsChildWindow ? b.left : std::int32_t(roundHalfAway(mX));
    const std::int32_t y = mIsChildWindow ? b.top : std::int32_t(roundHalfAway(mY));
    if (b.left != x || b.top != y || b.width() != w || b.height() != h)
        mWindow->setBounds({x, y, x + w, y + h});
}

// Builds the position in steps, where later ones win: base position, shift by the alignment,
// screen shift of an embedded opener, flip above the opener, and centring for a main window.
// moveWindowTo then publishes the result.
CError* CWindowRenderer::alignWindow()
{
    if (!mRootView || rootWidth() < 1 || rootHeight() < 1)
        return nullptr;
    // Without a window-alignment a window goes under its opener.
    CTextString alignment = mRootView->getAttrText(CTextString("window-alignment"));
    if (alignment.empty())
        alignment = CTextString("bottom");
    if (!CWindowPlacement::isValidAlignment(alignment))
        return fail(*this, __LINE__, "@nrvstr_CWindow_createWindow_InvalidWinAlign Invalid window alignment '%1'",
                    alignment);
    // Each run starts from the base, so repeated calls don't add up: base 100 with a shift of 40
    // gives 140 every time, not 180 on the second run.
    mX = mBaseX;
    mY = mBaseY;
    if (alignment == "cursor") {
        CWindowSharedData* shared = sharedData();
        // Slightly right of and below the pointer: a cursor at 200, 100 puts the window at 205,
        // 103. This returns early, so neither the flip nor the centring applies.
        moveWindowTo((shared ? shared->cursorX : 0) + 5, (shared ? shared->cursorY : 0) + 3);
        return nullptr;
    }
    auto* opener = dynamic_cast<CView*>(findObject(mRootView->getAttrText(CTextString("opener"))));
    auto* openerWindow = opener ? dynamic_cast<CWindowRenderer*>(opener->findWindow()) : nullptr;
    // For "bottom" the base position is used as it stands; a missing opener leaves it unshifted as
    // well.
    if (!(alignment == "bottom") && opener && openerWindow) {
        const CRealRect o = areaOf(opener);
        COpenerGeometry g{o.x,
                          o.y,
                          o.width,
                          o.height,
                          openerWindow->rootWidth(),
                          openerWindow->rootHeight(),
                          openerWindow->windowScale(),
                          mWindowScale};
        // The shift is divided by the pixel factor before it is added: a shift of 30 with a factor
        // of 2 moves the window 15 from its base.
        double sx = 0, sy = 0;
        if (CWindowPlacement::alignmentShift(alignment, rootWidth(), rootHeight(), g, sx, sy)) {
            if (std::fabs(sx) > kEpsilon)
                mX = sx / mPixelFactor + mBaseX;
            if (std::fabs(sy) > kEpsilon)
                mY = sy / mPixelFactor + mBaseY;
        }
    }
    // An opener in an editor embedded in a host's window has its places in
    // that window's coordinates: the window goes by the opener where the
    // system shows it (a keyboard by the field it types into).
    if (openerWindow && !(alignment == "cursor")) {
        double dx = 0, dy = 0;
        if (openerWindow->embeddedScreenShift(dx, dy)) {
            mX += dx;
            mY += dy;
        }
    }
    flipPopupAboveOpener();
    // Replaces whatever the alignment gave. In a work area from 0 to 1920 a window 800 wide lands
    // at 560; one wider than the area sticks out equally on both sides.
    if (mIsMainWindow && !mIsChildWindow) {
        const platform::gui::Rect k = platform::gui::Monitors::primary().workArea;
        mX = k.left + (k.width() - windowWidth()) / 2;
        mY = k.top + (k.height() - windowHeight()) / 2;
    }
    moveWindowTo(mX, mY);
    return nullptr;
}

// Changes only mY and the "y" attribute. The system window moves later, through moveWindowTo or
// applyWindowBounds, so callers must follow up with one of them.
void CWindowRenderer::flipPopupAboveOpener()
{
    if (!mIsPopupWindow || !mRootView)
        return;
    CTextString alignment = mRootView->getAttrText(CTextString("window-alignment"));
    if (alignment.empty())
        alignment = CTextString("bottom");
    // The other alignments don't hang the popup below its opener, so they have nothing to flip.
    if (!(alignment == "bottom" || alignment == "bottom-local-center"))
        return;
    const double h = windowHeight();
    if (windowWidth() < 1 || h < 1)
        return;
    auto* opener = dynamic_cast<CView*>(findObject(mRootView->getAttrText(CTextString("opener"))));
    auto* openerWindow = opener ? dynamic_cast<CWindowRenderer*>(opener->findWindow()) : nullptr;
    if (!openerWindow || !openerWindow->window() || !openerWindow->window()->isAlive())
        return;
    platform::gui::Rect r = openerWindow->window()->bounds();
    double sx = 0, sy = 0;
    // An embedded opener reports bounds in its host's coordinates; they must be on the screen
    // before a monitor is chosen by them.
    if (openerWindow->embeddedScreenShift(sx, sy))
        r = r.offsetBy(std::int32_t(sx), std::int32_t(sy));
    const platform::gui::Rect k = platform::gui::placement::workAreaFor(openerWindow->window()->thread(), r);
    double y = 0;
    if (mRootView->getAttrBool(CTextString("is-manual-coords"))) {
        // With given coordinates the opener's area is ignored and 50 is kept free at both ends.
        // For a work area from 0 to 1000 and a height of 200, base 800 ends at 1000, past 950, so
        // the popup goes to 600. If the flipped top came out under 50, the popup would stay below.
        if (!(mBaseY + h > k.top + k.height() - 50))
            return;
        y = mBaseY - h;
        if (y < k.top + 50)
            return;
    } else {
        const CRealRect o = areaOf(opener);
        const double fo = openerWindow->windowScale() != 0 ? openerWindow->windowScale() : 1.0;
        // Brings lengths from the opener's scale to this window's and then to screen units: scales
        // 3 and 2 with a pixel factor of 1 give 1.5, so an opener at 100 counts as 150.
        const double toScreen = mWindowScale / fo / mPixelFactor;
        const double t = o.y * toScreen, ho = o.height * toScreen, windowH = openerWindow->rootHeight() * toScreen;
        // The fifth argument says whether the opener's middle lies in the lower half of its
        // window: top 300, height 20 and window height 600 give 310 > 300, so true.
        if (!CWindowPlacement::flipAbove(k, mY, h, r.top + t, t + ho / 2 > windowH / 2, y))
            return;
    }
    mY = y;
    if (CAttrValue* attr = findAttr(CTextString("y")))
        attr->setReal(y);
}

// Gives the distance from the root's own coordinates to its place on the screen: 500 on screen
// against 20 of its own gives 480. Both outputs are zero whenever the result is false.
bool CWindowRenderer::embeddedScreenShift(double& dx, double& dy) const
{
    dx = dy = 0;
    if (!mIsChildWindow || !mWindow || !mWindow->isAlive())
        return false;
    platform::gui::Rect onScreen;
    if (!platform::gui::placement::rootOnScreen(mWindow->thread(), mWindow->handle(), onScreen))
        return false;
    const platform::gui::Rect b = mWindow->root().bounds();
    dx = onScreen.left - b.left;
    dy = onScreen.top - b.top;
    return true;
}

// Works from the system window's real bounds rather than mX and mY, which may differ if the user
// or the window manager moved it.
CError* CWindowRenderer::constrainWindow()
{
    if (mIsChildWindow || !mWindow || !mWindow->isAlive())
        return nullptr;
    const platform::gui::Rect r = mWindow->bounds();
    const platform::gui::Rect k = platform::gui::placement::workAreaFor(mWindow->thread(), r);
    double nx = 0, ny = 0;
    if (!CWindowPlacement::constrain(k, r.left, r.top, r.width(), r.height(), nx, ny))
        return nullptr;
    if (std::fabs(nx - r.left) > kEpsilon || std::fabs(ny - r.top) > kEpsilon)
        moveWindowTo(nx, ny);
    return pass(*this, __LINE__, updateActualPosition(true));
}

// Parent id "main" and own id "eq" give "winpos-main-eq"; without a parent it is "winpos-eq".
// Stored data is found by this name, so another format would orphan the positions users already
// have.
CTextString CWindowRenderer::windowPositionItem() const
{
    std::string name = "winpos-";
    if (CWindowRenderer* parent = parentWindow(); parent && parent != this && parent->rootView())
        name += parent->rootView()->getAttrText(CTextString("window-position-id")).toUtf8() + "-";
    if (mRootView)
        name += mRootView->getAttrText(CTextString("window-position-id")).toUtf8();
    return CTextString(name.c_str());
}

CError* CWindowRenderer::storeWindowPosition()
{
    if (!mIsWindowPositionStored || !mMouseSeen)
        return nullptr;
    // A failure is logged only; the last known actual position is stored then.
    if (CError* error = updateActualPosition(true)) {
        logError(error);
        discardError(error);
    }
    double x = mActualX, y = mActualY;
    CWindowRenderer* parent = parentWindow();
    if (parent == this)
        parent = nullptr;
    if (parent) {
        if (CError* error = parent->updateActualPosition(true)) {
            logError(error);
            discardError(error);
        }
        // With a parent the offset from it is stored, free of its scale, so the window follows
        // when the parent moves or is rescaled. Parent at 100, window at 400, pixel factor 1 and
        // scale 1.5 store 200. A scale of 0 counts as 1.
        const double fp = parent->windowScale() != 0 ? parent->windowScale() : 1.0;
        x = (x - parent->actualX()) * parent->pixelFactor() / fp;
        y = (y - parent->actualY()) * parent->pixelFactor() / fp;
    }
    writeItem(storeFor(mIsWindowPositionStoredGlobally), windowPositionItem(), CWindowPlacement::formatPosition(x, y),
              this);
    return nullptr;
}

CError* CWindowRenderer::restoreWindowPosition()
{
    if (!mIsWindowPositionStored || !mRootView ||
        !mRootView->getAttrBool(CTextString("is-window-position-storing-enabled")))
        return nullptr;
    CWindowRenderer* parent = parentWindow();
    if (parent == this)
        parent = nullptr;
    // A parent without an id only skips the restore with a log line, while a missing id of the
    // window itself is an error.
    if (parent && parent->rootView() && parent->rootView()->getAttrText(CTextString("window-position-id")).empty()) {
        const std::string line = "Parent window position ID is empty. // " + getFullName().toUtf8();
        logText(line.c_str(), true);
        return nullptr;
    }
    if (mRootView->getAttrText(CTextString("window-position-id")).empty())
        return fail(*this, __LINE__,
                    "@nrvstr_CWindowRenderer_restoreWindowPosition_NoWinPosId Window position ID is empty.");
    const CTextString text = readItem(storeFor(mIsWindowPositionStoredGlobally), windowPositionItem());
    if (text.empty())
        return nullptr;
    double baseX = 0, baseY = 0;
    platform::gui::Rect k;
    if (parent) {
        if (CError* error = parent->updateActualPosition(true)) {
            logError(error);
            discardError(error);
        }
        baseX = parent->actualX();
        baseY = parent->actualY();
        // With a parent, the monitor is the one under the parent's corner, so the window is
        // brought back to where its parent is now.
        if (!workAreaAt(baseX, baseY, k))
            return nullptr;
    }
    double x = 0, y = 0;
    if (!CWindowPlacement::parsePosition(text, x, y))
        return nullptr;
    if (parent) {
        const double gp = parent->pixelFactor() != 0 ? parent->pixelFactor() : 1.0;
        // Reverses the conversion in storeWindowPosition: 200 * 1.5 / 1 + 100 gives 400 again. The
        // two must change together.
        x = x * parent->windowScale() / gp + baseX;
        y = y * parent->windowScale() / gp + baseY;
    } else if (!workAreaAt(x, y, k)) {
        return nullptr; // a position on a monitor that is gone
    }
    // In a work area from 0 to 1920 a window 800 wide stored at 1500 is pulled back to 1120. The
    // outer max wins for a window larger than the area: its left and top edges stay visible.
    x = std::max(double(k.left), std::min(double(k.left) + k.width() - windowWidth(), x));
    y = std::max(double(k.top), std::min(double(k.top) + k.height() - windowHeight(), y));
    moveWindowTo(x, y);
    return nullptr;
}

} // namespace nrv
