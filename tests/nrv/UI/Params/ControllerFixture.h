#pragma once
// A window's view tree over the real parameter binding, for the controls
// that edit UI parameters: the editor fixture with a bridge on the gains
// (three elements, -12..12, default 0), the drag window and its shared data,
// the global settings, and a root view "ui.root" of 400 × 300 to which a
// test adds its controls.
#include "DragTestSupport.h"
#include "ParamBindingFixture.h"

#include "UI/Views/CView.h"
#include "UI/Params/CUIParam.h"

#include <string>
#include <vector>

namespace controltest {

constexpr const char* kGains = "plugin.modMain.gains";

struct Window {
    /// settings: attributes of the global settings. discrete: the gains'
    /// converter steps in whole values.
    explicit Window(const audiotest::Attrs& settings = {}, bool discrete = false);
    /// Adds a view of tag under parent (the root view when null) with
    /// attributes, and under it the children, then finishes it.
    nrv::CObject* addView(const char* tag, const char* name, const audiotest::Attrs& attrs,
                          const std::vector<uiparamtest::Editor::Child>& children = {}, nrv::CObject* parent = nullptr);
    /// Finishes the root view (lays the tree out).
    void finish();
    /// The gains in the audio side, normalized (−12..12 onto 0..1).
    double gain(std::int32_t element);
    /// Writes the gains from element 0; replacing drops the elements after
    /// them, as a program that stores fewer does.
    void setGains(const std::vector<double>& normalized, bool replacing = false);

    uiparamtest::Editor t;
    nrv::CView* root = nullptr;
    dragtest::CDragWindowData* data = nullptr;
    dragtest::CDragWindow* window = nullptr;
    /// The parameter the controls edit: "ui.gains-knob.value".
    nrv::CUIParam* gains = nullptr;
};

/// Registers the test tags of the controls once: "test:view", the controls
/// under test as "test:<name>", a fake surface "test:fake-surface" and a
/// plain "test:update-timer".
void registerControlTags();

} // namespace controltest
