#pragma once
// A module's editor opened in a host window that the program's window
// manager (WindowManager.h) manages, as the tests of the editor's managed
// dialogs need it.
#include "EditorInHost.h"

#include <functional>

namespace lmx::test {

/// The server, the module and the host window (EditorInHost::makeHost);
/// then beforeEditor (when given: what a host does to the plug-in before
/// the editor opens, such as giving it a saved state; false fails the
/// opening); then, once the window manager manages the host window (so the
/// editor's dialogs find the host's top-level in its frame), the editor
/// opened, its window mapped and its first frames drawn. False with a test
/// failure at the first step that fails.
bool openManaged(EditorInHost& e, const EditorOpening& how, const std::function<bool()>& beforeEditor = {});

} // namespace lmx::test
