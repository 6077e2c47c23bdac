/*
 * Prepares what an editor needs in order, the X server, the module and the host window, then opens
 * the editor in that window. openEditor dereferences the plugin and host that makeHost stores, so
 * it may run only after makeHost returned true.
 */
#include "EditorInHost.h"

#include "EditorTestHost.h"

#include <gtest/gtest.h>

namespace lmx::test {

bool EditorInHost::makeHost(const EditorOpening& how) {
  if (privateServer() == nullptr)
    return false;
  plugin = loadModule(how.module, recorder);
  if (plugin == nullptr)
    return false;
  if (how.running) {
    plugin->setup(48000.0f, 256);
    plugin->resume(true);
  }
  int width = how.width, height = how.height;
  // One missing dimension discards both: 800 × 0 takes width and height from the plug-in's rect.
  if (width <= 0 || height <= 0) {
    ERect rect{};
    if (!plugin->editorRect(rect)) {
      ADD_FAILURE() << how.module << ": no editor rect";
      return false;
    }
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  host = lmx::test::makeHost(width, height, how.title);
  if (host == nullptr)
    return false;
  if (how.xtest && !host->hasXTest()) {
    ADD_FAILURE() << "no XTest on the private server";
    return false;
  }
  return true;
}

bool EditorInHost::openEditor() {
  if (!plugin->openEditor(host->windowId())) {
    ADD_FAILURE() << "effEditOpen failed";
    return false;
  }
  // There as soon as effEditOpen returns: no pump, no idle.
  const auto kids = host->children();
  // Zero stands for no window, so none and several children fail alike below.
  child = kids.size() == 1 ? kids[0] : 0;
  if (child == 0) {
    ADD_FAILURE() << "the host window has " << kids.size() << " children, not the editor's one";
    return false;
  }
  return true;
}

} // namespace lmx::test
