/*
 * Builds the tree that the control tests run in and converts gains between decibels and the 0..1
 * scale. The constructor registers the tags, adds the bridge, shared data, window, settings and
 * parameter, and last a root view that it leaves unfinished. Tests then hang their controls under
 * that root with addView and call finish, which lays out the tree. setGains and gain work on the
 * audio side directly, so a test can set and read values without going through a control.
 */
#include "ControllerFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "FakeSurface.h"
#include "UI/Controls/CUIParamController.h"

#include <gtest/gtest.h>

namespace controltest {

void registerControlTags()
{
    // The static keeps the first result, so repeated calls do not register these tags twice and
    // check the same answer again.
    static const std::string refused = nrvtest::registerTags({
        {"test:view", &nrv::CView::create, &nrv::CView::registerHandlers},
        {"test:ui-param-controller", &nrv::CUIParamController::create, &nrv::CUIParamController::registerHandlers},
        {"test:fake-surface", &FakeSurface::create, &nrv::CView::registerHandlers},
        {"test:update-timer", [] { return new nrv::CObject; }, &nrv::registerObjectClass},
    });
    ASSERT_EQ(refused, "");
    dragtest::registerDragTags();
}

Window::Window(const audiotest::Attrs& settings, bool discrete)
{
    registerControlTags();
    if (discrete) {
        // The converter reads its flag when its children are done.
        nrv::CObject* real = t.ui.root->findChild(nrv::CTextString("real"));
        EXPECT_EQ(
            audiotest::message(real->setAttrText(nrv::CTextString("is-discrete"), nrv::CTextString("true"), false)),
            "");
        EXPECT_EQ(audiotest::message(real->initChilds()), "");
    }
    t.addBridge("gains-bridge", kGains);
    data =
        dynamic_cast<dragtest::CDragWindowData*>(t.add(t.ui.bridge, "test:drag-window-data", "window-shared-data", {}));
    window = dynamic_cast<dragtest::CDragWindow*>(
        t.add(t.ui.bridge, "test:drag-window", "win", {{"actual-x", "100"}, {"actual-y", "50"}}));
    t.add(t.ui.bridge, "test:global-settings", "global-settings", settings);
    gains = t.addUIParam("gains-knob", {{"bridge", "gains-bridge"}});
    root = dynamic_cast<nrv::CView*>(
        t.add(t.ui.bridge, "test:view", "root",
              {{"is-root-view", "true"}, {"window", "ui.win"}, {"width", "400"}, {"height", "300"}}, false));
    t.poll();
    EXPECT_EQ(t.error, "");
    // Drags start from here: a test that moves the pointer to (200, 110) has dragged 40 px up.
    data->pointAt(200, 150);
}

nrv::CObject* Window::addView(const char* tag, const char* name, const audiotest::Attrs& attrs,
                              const std::vector<uiparamtest::Editor::Child>& children, nrv::CObject* parent)
{
    nrv::CObject* view = t.add(parent ? parent : root, tag, name, attrs, false);
    if (!view)
        return nullptr;
    // Children go in before initChilds, so they are in place when the view finishes. If that step
    // fails, the view is still returned and t.error holds the message.
    for (const auto& c : children)
        t.add(view, c.tag, c.name, c.attrs);
    if (nrv::CError* error = view->initChilds())
        t.error = audiotest::message(error);
    return view;
}

void Window::finish()
{
    t.error = audiotest::message(root->initChilds());
}

double Window::gain(std::int32_t element)
{
    return (t.audio.value(kGains, 0, element) + 12.0) / 24.0;
}

void Window::setGains(const std::vector<double>& normalized, bool replacing)
{
    // The inverse of gain: 0.3 becomes 0.3 × 24 − 12 = −4.8, and 0.5 becomes the default 0.
    std::vector<double> plain;
    for (double v : normalized)
        plain.push_back(v * 24.0 - 12.0);
    nrv::CAudioParamChange change = audiotest::realChange(0, 0, plain);
    change.truncate = replacing;
    t.audio.param(kGains)->applyChange(change, nullptr, nullptr);
    t.poll();
}

} // namespace controltest
