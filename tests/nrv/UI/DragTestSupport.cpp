/*
 * Turns a drag test's window events into changes of a mouse record that the test can read back.
 * The handlers look up the shared data on each call, write the pointer position there and append a
 * text to the window's moves. The tags have to be registered before a tree made from the XML text
 * is loaded.
 */
#include "DragTestSupport.h"

#include "NrvTagRegistration.h"
#include "UI/Views/CGlobalSettings.h"

#include <gtest/gtest.h>

namespace dragtest {

void CDragWindow::registerClass(nrv::CClassRecord& record)
{
    nrv::registerObjectClass(record);
    record.addArgEvent("move-mouse-cursor", [](nrv::CObject* o, nrv::CAttrMap& args) -> nrv::CError* {
        auto* w = static_cast<CDragWindow*>(o);
        // A coordinate missing from the arguments counts as 0.
        double x = 0, y = 0;
        if (auto* e = args.find(nrv::CTextString("x")))
            e->value.toReal(x);
        if (auto* e = args.find(nrv::CTextString("y")))
            e->value.toReal(y);
        if (auto* data = dynamic_cast<CDragWindowData*>(w->findObject(nrv::CTextString("ui.window-shared-data")))) {
            data->mouse.x = x;
            data->mouse.y = y;
        }
        // Noted even when the shared data was not found. The casts cut off fractions, so 12.9 is
        // listed as 12 while the mouse record keeps 12.9.
        w->moves.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)));
        return nullptr;
    });
    // What a root view tells its window; nothing to do here.
    for (const char* name : {"close-window", "content-ready", "focus-lost", "popup-close", "update-window-bounds"})
        record.addArgEvent(name, [](nrv::CObject*, nrv::CAttrMap&) -> nrv::CError* { return nullptr; });
    record.addEvent("update-window-origin", [](nrv::CObject*) -> nrv::CError* { return nullptr; });
    record.addEvent("wrap-around-mouse-cursor", [](nrv::CObject* o) -> nrv::CError* {
        auto* w = static_cast<CDragWindow*>(o);
        if (auto* data = dynamic_cast<CDragWindowData*>(w->findObject(nrv::CTextString("ui.window-shared-data")))) {
            // A wrap shifts the pointer by an offset, whereas a move sets an absolute position.
            data->mouse.x += w->wrapX;
            data->mouse.y += w->wrapY;
        }
        w->moves.push_back("wrap");
        return nullptr;
    });
}

void registerDragTags()
{
    // The static runs the registration on the first call only; later calls just check the stored
    // result again.
    static const std::string refused = nrvtest::registerTags({
        {"test:drag-window-data", &CDragWindowData::create, &nrv::registerObjectClass},
        {"test:drag-window", &CDragWindow::create, &CDragWindow::registerClass},
        {"test:global-settings", &nrv::CGlobalSettings::create, &nrv::CGlobalSettings::registerHandlers},
    });
    ASSERT_EQ(refused, "");
}

std::string dragTreeXml(const std::string& views, const std::string& settingsAttrs)
{
    // The position 100, 50 equals the default origin in CDragWindowData; change both together. The
    // settings text goes into the tag as it is, so it must be well-formed attributes.
    return R"(<test:drag-window name="win" actual-x="100" actual-y="50"/>)"
           R"(<test:global-settings name="global-settings" )" +
           settingsAttrs + R"(/><ui:view name="root" is-root-view="true" window="ui.win" width="400" height="300">)" +
           views + "</ui:view>";
}

} // namespace dragtest
