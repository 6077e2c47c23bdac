#pragma once
// A window as a drag sees it, without a platform: the shared data
// ("test:drag-window-data") answers the window service with a window at a
// fixed screen origin and scale, keeps the mouse record and counts the
// system pointer's hides and shows; the window ("test:drag-window") moves
// that pointer on "move-mouse-cursor" and records the wrap requests.
#include "Core/CObject.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Views/CViewWindowService.h"

#include <string>
#include <vector>

namespace dragtest {

class CDragWindowData : public nrv::CObject, public nrv::CViewWindowClock, public nrv::CViewWindowService {
public:
    static nrv::CObject* create() { return new CDragWindowData; }
    double windowTime() const override { return now; }
    bool windowInfo(nrv::CObject*, nrv::CViewWindowInfo& out) override
    {
        out.created = true;
        out.originX = originX;
        out.originY = originY;
        out.scale = scale;
        return true;
    }
    nrv::CInputState& mouseState() override { return mouse; }
    void showSystemCursor(bool show) override { shown.push_back(show); }
    bool monitorAt(double, double, double&, double&) override { return false; }

    /// Puts the pointer at a point of the window (window coordinates).
    void pointAt(double x, double y)
    {
        mouse.x = originX + x / scale;
        mouse.y = originY + y / scale;
    }
    double windowX() const { return (mouse.x - originX) * scale; }
    double windowY() const { return (mouse.y - originY) * scale; }
    /// True while the system pointer is hidden.
    bool hidden() const { return mouse.cursorHidden; }

    double originX = 100.0, originY = 50.0, scale = 1.0;
    /// The window clock, seconds.
    double now = 0.0;
    nrv::CInputState mouse;
    std::vector<bool> shown;
};

class CDragWindow : public nrv::CObject {
public:
    static nrv::CObject* create() { return new CDragWindow; }
    static void registerClass(nrv::CClassRecord& record);
    /// "x,y" (screen) per pointer move, "wrap" per wrap request.
    std::vector<std::string> moves;
    /// How far a wrap request moves the pointer (screen pixels).
    double wrapX = 0.0, wrapY = 0.0;
};

/// Registers both tags and "test:global-settings" once.
void registerDragTags();

/// The tree of a drag test: shared data, window, global settings and the
/// views given inside a root view "ui.root" of 400 × 300 on "ui.win".
std::string dragTreeXml(const std::string& views, const std::string& settingsAttrs = "");

} // namespace dragtest
