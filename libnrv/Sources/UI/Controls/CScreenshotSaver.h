#pragma once
// The screenshot saver (tag "ui:screenshot-saver"): a plain object, the
// child of a view of the window it pictures. "take-screenshot" copies the
// whole root view's composited picture (every sector of the window's map at
// its place) to the system clipboard as image/png, together with the text
// "<title> Screenshot <colour scheme>" (the per-user item "uicolor-name",
// "Gray" when none is stored), then shows the notification made from the
// template "notification-tag" under "notification-parent" until its child
// "timer" ticks. A second screenshot replaces the notification shown.
//
// The UI thread only; no lock.
#include "Core/CClassRecord.h"
#include "Core/CObject.h"
#include "Core/CTarget.h"

#include <cstdint>
#include <vector>

namespace platform::gui {
class Clipboard;
}

namespace nrv {

class CAppData;
class CWindowRenderer;

class CScreenshotSaver : public CObject {
public:
    static CObject* create();
    /// The object's tables plus "notification-timeout" and "take-screenshot".
    static void registerClass(CClassRecord& record);
    ~CScreenshotSaver() override;

    CError* init() override;
    static constexpr int kScreenshotSaverHandlersLine = __LINE__;
    virtual CError* onNotificationTimeout();
    /// copyScreenshot, then (when it worked) showNotification.
    virtual CError* onTakeScreenshot();
    CError* copyScreenshot();
    CError* showNotification();

    /// The window's picture: width × height pixels (native-order
    /// premultiplied ARGB32, rows top down) from the renderer's sectors;
    /// false when the window has no picture.
    static bool windowPicture(const CWindowRenderer& renderer, std::vector<std::uint32_t>& pixels, std::int32_t& width,
                              std::int32_t& height);
    /// "<title> Screenshot <scheme name>", the scheme read from store.
    static CTextString captionText(const CTextString& title, CAppData& store);
    /// The clipboard used instead of the UI thread's back end's (tests).
    static void setClipboardForTests(platform::gui::Clipboard* clipboard);
    /// The store read for the scheme name instead of the per-user one.
    static void setStoreForTests(CAppData* store);

    CObject* notification() const { return mNotification; }

private:
    CError* located(CError* error, int line) const;
    void dropNotification();

    CObject* mNotification = nullptr;
    CTarget<CObject*> mNotificationTimer;
};

} // namespace nrv
