/*
 * Opens the editor in stages, polling the X side between them with a time limit; a failed stage
 * returns at once and leaves in e whatever was already made.
 */
#include "ManagedEditor.h"

#include "EditorTestHost.h"
#include "WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace lmx::test {

bool openManaged(EditorInHost& e, const EditorOpening& how, const std::function<bool()>& beforeEditor) {
  using namespace std::chrono_literals;
  if (!e.makeHost(how))
    return false;
  if (beforeEditor && !beforeEditor())
    return false;
  platform::vst2::host::EditorHostWindow& host = *e.host;
  // The window manager is another process and lists the window in its own time, so the list is
  // read afresh on each try.
  if (!waitFor(
          [&] {
            host.pump();
            const auto clients = managedClients();
            return std::find(clients.begin(), clients.end(), host.windowId()) != clients.end();
          },
          10s)) {
    ADD_FAILURE() << "the window manager did not manage the host window";
    return false;
  }
  if (!e.openEditor())
    return false;
  if (!waitFor(
          [&] {
            host.pump();
            platform::vst2::host::WindowGeometry g;
            return host.geometry(e.child, g) && g.mapped;
          },
          5s)) {
    ADD_FAILURE() << "the editor's window was not mapped";
    return false;
  }
  // Mapped does not yet mean painted, hence a fixed wait for the first frames.
  std::this_thread::sleep_for(500ms);
  return true;
}

} // namespace lmx::test
