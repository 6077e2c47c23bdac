#pragma once
// The mouse-drag state a control embeds. While the button is held the
// control calls update on every move; the record turns the pointer's travel
// since the last update into per-item deltas (times the item's factors, the
// Shift factor of "ui.global-settings" when asked, the window's scale when
// asked), runs the main axis through an optional response curve, bounds the
// items and keeps their positions. It can hide the pointer during the drag,
// put it back where the drag began, let the window wrap it around, and
// follow another drag (a linked drag copies that drag's first item's
// deltas). The record changes no value: the control reads the items.
//
// Pointer positions are window coordinates of the view's window (drawing
// units). In tablet mode the pointer is never hidden, moved or wrapped.
// UI thread only.
#include "Core/CSmallArray.h"
#include "Core/CTarget.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Views/CHIDInfoUpdateHandler.h"

namespace nrv {

class CDragModifier;
struct CRealRect;
class CView;

class CDragInfo : public CHIDInfoUpdateHandler {
public:
    /// One dragged thing: this step's movement, its multipliers, its
    /// bounded position, the unbounded and total travel, and where a held
    /// axis stays.
    struct Item {
        double deltaX = 0, deltaY = 0;
        double factorX = 1, factorY = 1;
        double x = 0, y = 0;
        double rawX = 0, rawY = 0;
        double totalX = 0, totalY = 0;
        double holdX = 0, holdY = 0;
        double holdTotalX = 0, holdTotalY = 0;
    };

    CDragInfo();
    /// Stops a running drag first.
    ~CDragInfo() override;
    CDragInfo(const CDragInfo&) = delete;
    CDragInfo& operator=(const CDragInfo&) = delete;

    /// Begins (or begins again): clears bounds, holds, the curve and the
    /// items (one fresh item); the start position is the linked drag's or
    /// the pointer's. Never fails.
    CError* start(CView* view, CDragInfo* linked, bool isVertical, bool hideCursor, bool restoreCursorOnStop);
    /// This step's deltas; nothing unless active. Hides the pointer at the
    /// first update when asked to.
    void update(bool useFineFactor, bool useWindowScale);
    /// Ends the drag: one fresh item, the pointer back at the start when
    /// asked, shown again when this drag hid it. Nothing unless active.
    void stop();

    /// Accumulated bounds on the main axis: raw travel past them is kept
    /// but not applied.
    void setLimits(double minimum, double maximum);
    /// A direct bound on the main axis at the first item's position, on its
    /// side of zero.
    void limitTowardsZero();
    /// Direct bounds that keep rect, displaced by an item, touching bounds.
    void setLimitsByRects(const CRealRect& bounds, const CRealRect& rect);
    /// A direct bound on the main axis at the first item's position: its
    /// maximum when the item is past it in the positive direction
    /// (travelPositive), else its minimum. The other bound stays. Used to pin
    /// a drag at the end of its value range so that turning back moves at
    /// once.
    void limitAtOffset(double position, bool travelPositive);
    /// Asks the window to wrap the pointer around the screen, then re-reads
    /// the pointer so the jump is no travel.
    void enableMouseWrap();
    /// Moves the pointer to the centre of a rectangle of the view and starts
    /// measuring from there.
    void centerCursorOn(const CRealRect& rect);
    void returnCursorToStart();
    double distanceFromStart();
    /// Appends an item (factors 1, all else 0); the record owns it.
    Item& addItem();
    void onHIDInfoUpdate() override;
    /// The pointer in the view's window coordinates; (-1, -1) without a
    /// window.
    void getPointerPosition(double& x, double& y) const;

    /// Asks the response curve for the change of value + delta against value.
    double modifierDelta(double value, double delta) const;

    Item& item(std::uint32_t index) { return *items[index]; }
    const Item& item(std::uint32_t index) const { return *items[index]; }
    std::uint32_t itemCount() const { return items.size(); }

    double valueScale = 1.0;
    double modifierValue = 0.0;
    bool hasMinX = false, hasMinY = false, hasMaxX = false, hasMaxY = false;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    CDragModifier* dragModifier = nullptr;
    bool isAccumulatedLimits = false;
    bool isHoldX = false, isHoldY = false;
    bool isCursorHidden = false;
    bool restoreCursorOnStop = false;
    bool isActive = false;
    bool isVertical = false;
    double lastX = 0, lastY = 0;
    CDragInfo* linkedDrag = nullptr;
    bool hideCursor = false;
    double startX = 0, startY = 0;
    CView* view = nullptr;

private:
    void resetItems();
    void clearBounds();
    void applyItem(Item& item);
    bool isTabletMode();
    CGlobalSettings* settings();

    /// Owned; at least one at all times.
    CSmallArray<Item*, 3> items;
    CTarget<CGlobalSettings*> globalSettings;
};

} // namespace nrv
