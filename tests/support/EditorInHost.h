#pragma once
// The opening every test of a plug-in editor in the test host shares: the
// program's private X server, the module loaded into a recording host, a
// host window of the editor's size and effEditOpen on it. A test that does
// something between the window and the opening (binds keys, moves the
// pointer, sets a chunk, skips without XTest) calls makeHost and
// openEditor; the others call open.
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <memory>
#include <string>

namespace lmx::test {

/// How an editor opens.
struct EditorOpening {
  const char* module = nullptr;
  /// The host window's size; 0 × 0 for the editor's effEditGetRect.
  int width = 0, height = 0;
  std::string title;
  /// setup(48000, 256) and resume before the host window is made.
  bool running = false;
  /// Fails the opening when the server has no XTest.
  bool xtest = false;
};

/// A module with its editor in a host window. The members go in the order
/// a host tears down: the window, then the plug-in, then the recorder.
struct EditorInHost {
  platform::vst2::host::RecordingHost recorder;
  std::unique_ptr<platform::vst2::host::Plugin> plugin;
  std::unique_ptr<platform::vst2::host::EditorHostWindow> host;
  /// The editor's window: the host window's only child once it is open.
  unsigned long child = 0;

  /// The server, the module and the host window; false with a test failure
  /// at the first step that fails.
  bool makeHost(const EditorOpening& how);
  /// effEditOpen on the host window; false with a test failure when it
  /// fails or leaves no one child window.
  bool openEditor();
  /// makeHost, then openEditor.
  bool open(const EditorOpening& how) { return makeHost(how) && openEditor(); }
};

} // namespace lmx::test
