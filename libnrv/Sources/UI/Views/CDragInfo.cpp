/*
 * Turns pointer movement into offsets for one or more items between start() and stop(). start()
 * resets the drag's state, notes the pointer position and registers with the window's input
 * updates; each update() takes the movement since the last noted position, scales it, optionally
 * bends it through a modifier curve and hands it to applyItem(), which applies limits and holds. A
 * linked drag supplies its movement instead of the pointer. Limits, modifier and extra items have
 * to be set after start(), which clears them. The list keeps at least one item, so the first can
 * be used unchecked.
 */
#include "UI/Views/CDragInfo.h"

#include "Core/CDebugLog.h"
#include "UI/Views/CDragModifier.h"
#include "UI/ViewArea/CRealRect.h"
#include "UI/Views/CView.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Views/CViewWindowService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace nrv {
namespace {

/// The window's coordinate scale (1 without a window).
double windowScaleOf(CView* view)
{
    auto* service = view ? dynamic_cast<CViewWindowService*>(view->windowClock()) : nullptr;
    CObject* window = view ? view->findWindow() : nullptr;
    CViewWindowInfo info;
    // The negated comparison also catches a NaN scale, not just zero and negative ones.
    if (!service || !window || !service->windowInfo(window, info) || !(info.scale > 0.0))
        return 1.0;
    return info.scale;
}

} // namespace

CDragInfo::CDragInfo()
{
    resetItems();
}

CDragInfo::~CDragInfo()
{
    CTeardownProbe::report(CTeardownProbe::Step::First, this, "stop the drag");
    // stop() still asks the settings for tablet mode and puts a fresh item into the list, so
    // settings and items are released only afterwards.
    stop();
    globalSettings.reset();
    for (Item* i : items)
        delete i;
}

// Ends with exactly one new item. References obtained from addItem() are dead after this, and
// start() and stop() both come through here.
void CDragInfo::resetItems()
{
    for (Item* i : items)
        delete i;
    items.clear();
    items.add(new Item);
}

// The list holds pointers, so the returned reference survives later growth and stays valid until
// the next resetItems().
CDragInfo::Item& CDragInfo::addItem()
{
    // Growth 2n + 1 keeps the number of reallocations logarithmic.
    if (items.size() == items.capacity())
        items.reserve(items.capacity() * 2 + 1);
    items.add(new Item);
    return *items[items.size() - 1];
}

void CDragInfo::clearBounds()
{
    hasMinX = hasMinY = hasMaxX = hasMaxY = false;
    minX = minY = maxX = maxY = 0.0;
}

CGlobalSettings* CDragInfo::settings()
{
    return view ? globalSettings.resolve() : nullptr;
}

// Without a view or resolved settings the answer is false, so the cursor is handled as on a
// desktop.
bool CDragInfo::isTabletMode()
{
    CGlobalSettings* s = settings();
    return s && s->tabletMode();
}

CError* CDragInfo::start(CView* v, CDragInfo* linked, bool vertical, bool hide, bool restore)
{
    // A restart on another view leaves the first view's window.
    if (isActive && view && view != v)
        if (auto* service = dynamic_cast<CViewWindowService*>(view->windowClock()))
            service->removeInputUpdateHandler(this);
    hideCursor = hide;
    view = v;
    restoreCursorOnStop = restore;
    isVertical = vertical;
    linkedDrag = linked;
    clearBounds();
    isAccumulatedLimits = isHoldX = isHoldY = false;
    // A restart while hidden must not leave the pointer hidden for good.
    if (isCursorHidden && view)
        view->showCursor(true);
    isCursorHidden = false;
    valueScale = 1.0;
    modifierValue = 0.0;
    dragModifier = nullptr;
    resetItems();
    globalSettings.init(view, CTextString("ui.global-settings"), CTextString(), nullptr, CTextString());
    globalSettings.isRequired = true;
    if (linked) {
        startX = linked->startX;
        startY = linked->startY;
    } else {
        getPointerPosition(startX, startY);
    }
    if (auto* service = view ? dynamic_cast<CViewWindowService*>(view->windowClock()) : nullptr)
        service->addInputUpdateHandler(this);
    lastX = startX;
    lastY = startY;
    isActive = true;
    return nullptr;
}

// Gives window coordinates: a mouse at 500 with the window's origin at 300 and scale 2 is at 400.
// Without a created window both values are -1.
void CDragInfo::getPointerPosition(double& x, double& y) const
{
    auto* service = view ? dynamic_cast<CViewWindowService*>(view->windowClock()) : nullptr;
    CObject* window = view ? view->findWindow() : nullptr;
    CViewWindowInfo info;
    if (!service || !window || !service->windowInfo(window, info) || !info.created) {
        x = y = -1.0;
        return;
    }
    const CInputState& m = service->mouseState();
    x = (m.x - info.originX) * info.scale;
    y = (m.y - info.originY) * info.scale;
}

// Returns how far the curve moves, not where it ends: with a curve that squares its input, value
// 0.5 and delta 0.1 give 0.36 - 0.25 = 0.11.
double CDragInfo::modifierDelta(double value, double delta) const
{
    if (!dragModifier)
        return delta;
    const double b = dragModifier->curveAt(value);
    const double c = dragModifier->curveAt(value + delta);
    char line[256];
    std::snprintf(line, sizeof line, "Value %1.4f Delta %1.4f NewValue1 %1.4f NewValue2 %1.4f FinalValue %1.4f", value,
                  delta, b, c, value + (c - b));
    std::string text = line;
    if (!dragModifier->getFullName().empty())
        text += " // " + dragModifier->getFullName().toUtf8();
    logText(text.c_str(), false);
    return c - b;
}

void CDragInfo::update(bool useFineFactor, bool useWindowScale)
{
    if (!isActive)
        return;
    if (linkedDrag) {
        // The other drag's delta is taken as its last step left it, so that drag has to be updated
        // first. Factors, window scale and curve are not applied again.
        items[0]->deltaX = linkedDrag->items[0]->deltaX;
        items[0]->deltaY = linkedDrag->items[0]->deltaY;
        lastX = linkedDrag->lastX;
        lastY = linkedDrag->lastY;
    } else {
        // The factors multiply: 30 units of movement with a shift factor of 0.1 and a window scale
        // of 2 become 6, before the item's own factor.
        double factor = 1.0;
        if (useFineFactor)
            if (CGlobalSettings* s = settings())
                factor = s->shiftFactor();
        if (useWindowScale)
            factor *= windowScaleOf(view);
        double px = 0, py = 0;
        getPointerPosition(px, py);
        const double dx = px - lastX, dy = py - lastY;
        // A zero value scale would divide the curve's answer by zero.
        const double scale = valueScale != 0.0 ? valueScale : 1.0;
        for (Item* i : items) {
            i->deltaX = dx * factor * i->factorX;
            i->deltaY = dy * factor * i->factorY;
            // Only the drag's main axis goes through the curve. The value scale converts to curve
            // units and back: with 0.01 a movement of 10 asks for 0.1, and an answer of 0.11
            // becomes 11.
            if (dragModifier) {
                double& main = isVertical ? i->deltaY : i->deltaX;
                main = modifierDelta(modifierValue, main * scale) / scale;
            }
        }
        getPointerPosition(lastX, lastY);
    }
    for (Item* i : items)
        applyItem(*i);
    // The cursor disappears with the first update, not in start(), so a press without movement
    // does not make it flicker.
    if (hideCursor && !isCursorHidden && !isTabletMode() && view) {
        view->showCursor(false);
        isCursorHidden = true;
    }
}

void CDragInfo::applyItem(Item& i)
{
    // The raw position takes each step in full, whatever the limits do. Accumulated limits test it
    // rather than x, so with a maximum of 10 and a raw position of 13 the pointer must come back 3
    // before the limit lets go.
    i.rawX += i.deltaX;
    i.rawY += i.deltaY;
    i.totalX += i.deltaX;
    i.totalY += i.deltaY;
    if (isAccumulatedLimits) {
        if (hasMaxX && i.rawX > maxX) {
            i.deltaX = std::max(0.0, maxX - i.x);
            i.x = maxX;
        }
        if (hasMaxY && i.rawY > maxY) {
            i.deltaY = std::max(0.0, maxY - i.y);
            i.y = maxY;
        }
        if (hasMinX && i.rawX < minX) {
            i.deltaX = std::min(0.0, minX - i.x);
            i.x = minX;
        }
        if (hasMinY && i.rawY < minY) {
            i.deltaY = std::min(0.0, minY - i.y);
            i.y = minY;
        }
    }
    // Holds come after the accumulated limits and override them; the zero delta keeps the
    // additions below from moving the held position.
    if (isHoldX) {
        i.deltaX = 0;
        i.x = i.holdX;
        i.totalX = i.holdTotalX;
    }
    if (isHoldY) {
        i.deltaY = 0;
        i.y = i.holdY;
        i.totalY = i.holdTotalY;
    }
    i.x += i.deltaX;
    i.y += i.deltaY;
    // Plain limits clamp only the position, so reversing takes effect at once: at 8 with a maximum
    // of 10, a step of 5 gives 10 and a following -1 gives 9. The maximum is applied last and wins
    // over a larger minimum.
    if (!isAccumulatedLimits) {
        if (hasMinX)
            i.x = std::max(i.x, minX);
        if (hasMinY)
            i.y = std::max(i.y, minY);
        if (hasMaxX)
            i.x = std::min(i.x, maxX);
        if (hasMaxY)
            i.y = std::min(i.y, maxY);
    }
}

// Does nothing on a drag that is not active, so repeated calls are harmless. The items are
// replaced, so final offsets must be read before.
void CDragInfo::stop()
{
    if (!isActive)
        return;
    if (auto* service = view ? dynamic_cast<CViewWindowService*>(view->windowClock()) : nullptr)
        service->removeInputUpdateHandler(this);
    linkedDrag = nullptr;
    resetItems();
    if (restoreCursorOnStop && !isTabletMode() && view) {
        // The cursor is hidden before it is moved and shown again below, so its jump back to the
        // start is not seen.
        if (hideCursor && !isCursorHidden) {
            view->showCursor(false);
            isCursorHidden = true;
        }
        view->moveMouseCursor(startX, startY);
    }
    if (isCursorHidden && view) {
        view->showCursor(true);
        isCursorHidden = false;
    }
    isActive = false;
}

// Bounds only the drag's axis; earlier bounds on the other axis are dropped.
void CDragInfo::setLimits(double minimum, double maximum)
{
    isAccumulatedLimits = true;
    clearBounds();
    if (isVertical) {
        hasMinY = hasMaxY = true;
        minY = minimum;
        maxY = maximum;
    } else {
        hasMinX = hasMaxX = true;
        minX = minimum;
        maxX = maximum;
    }
}

// Makes the first item's current offset the bound on the side away from zero: 5 becomes a maximum
// of 5, -3 a minimum of -3, and 0 a minimum of 0.
void CDragInfo::limitTowardsZero()
{
    const double v = isVertical ? items[0]->y : items[0]->x;
    isAccumulatedLimits = false;
    clearBounds();
    bool& hasMax = isVertical ? hasMaxY : hasMaxX;
    bool& hasMin = isVertical ? hasMinY : hasMinX;
    if (v > 0) {
        hasMax = true;
        (isVertical ? maxY : maxX) = v;
    } else {
        hasMin = true;
        (isVertical ? minY : minX) = v;
    }
}

// Other bounds are kept, so two calls can fix both ends. The first item is pulled in at once: an
// offset of 12 with a positive limit of 10 becomes 10.
void CDragInfo::limitAtOffset(double position, bool travelPositive)
{
    isAccumulatedLimits = false;
    double& p = isVertical ? items[0]->y : items[0]->x;
    if (travelPositive) {
        (isVertical ? hasMaxY : hasMaxX) = true;
        (isVertical ? maxY : maxX) = position;
        p = std::min(p, position);
    } else {
        (isVertical ? hasMinY : hasMinX) = true;
        (isVertical ? minY : minX) = position;
        p = std::max(p, position);
    }
}

// Lets r travel until it just touches b from outside: with b from 0 to 100 and r at 20, 30 wide,
// the horizontal offset ranges from -50 to 80.
void CDragInfo::setLimitsByRects(const CRealRect& b, const CRealRect& r)
{
    isAccumulatedLimits = false;
    hasMinX = hasMinY = hasMaxX = hasMaxY = true;
    minX = b.x - r.x - r.width;
    minY = b.y - r.y - r.height;
    maxX = b.x + b.width - r.x;
    maxY = b.y + b.height - r.y;
}

void CDragInfo::enableMouseWrap()
{
    if (!isActive || isTabletMode() || !view)
        return;
    if (CObject* window = view->findWindow())
        if (CError* error = window->runEvent(CTextString("wrap-around-mouse-cursor"))) {
            logError(error);
            discardError(error);
        }
    // The event may have moved the pointer; noting its place again keeps that jump out of the next
    // delta.
    getPointerPosition(lastX, lastY);
}

// The rectangle is relative to the view's area. The centre also becomes the new start, which
// stop() and distanceFromStart() then use.
void CDragInfo::centerCursorOn(const CRealRect& r)
{
    if (!view || isTabletMode())
        return;
    const CRealRect area = view->area() ? view->area()->totalRect() : CRealRect{};
    view->moveMouseCursor(area.x + r.x + r.width * 0.5, area.y + r.y + r.height * 0.5);
    getPointerPosition(startX, startY);
    // The window moved the pointer, not the user: the next step counts
    // from here, as the window's input-update report would have it.
    onHIDInfoUpdate();
}

// Only the pointer goes back; the items keep the offsets they have reached.
void CDragInfo::returnCursorToStart()
{
    if (!isActive || isTabletMode() || !view)
        return;
    if (hideCursor && !isCursorHidden) {
        view->showCursor(false);
        isCursorHidden = true;
    }
    view->moveMouseCursor(startX, startY);
    onHIDInfoUpdate();
}

double CDragInfo::distanceFromStart()
{
    if (!view)
        return 0.0;
    double x = 0, y = 0;
    getPointerPosition(x, y);
    return std::hypot(x - startX, y - startY);
}

// Movement up to this moment is left out of the next delta, while the items stay as they are.
void CDragInfo::onHIDInfoUpdate()
{
    getPointerPosition(lastX, lastY);
}

} // namespace nrv
