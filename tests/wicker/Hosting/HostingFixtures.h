// The hosting tests' own VST2 plug-ins, held open so their call logs and
// controls outlive each load, and Debian's third-party plug-ins as peers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/SharedLibrary.h"
#include "platform/vst2/Vst2Abi.h"
#include "platform/vst2/host/Module.h"

namespace lmx::hosting_test {

/// One of our fixture modules, opened by the test itself: the adapter's
/// later loads map the same module, so its statics (log, settings) stay.
class FixtureModule {
public:
  explicit FixtureModule(const char* path) : mPath(path) {
    std::string error;
    mOpen = mLibrary.open(path, error);
    EXPECT_TRUE(mOpen) << error;
  }
  const std::string& path() const { return mPath; }
  template <typename F> F function(const char* name) const { return reinterpret_cast<F>(mLibrary.symbol(name)); }
  /// The text of a "<prefix>_log" export.
  std::string log(const char* logFunction) const {
    auto read = function<int (*)(char*, int)>(logFunction);
    if (!read)
      return {};
    std::vector<char> text(static_cast<std::size_t>(read(nullptr, 0)) + 1);
    read(text.data(), static_cast<int>(text.size()));
    return text.data();
  }

private:
  std::string mPath;
  platform::os::SharedLibrary mLibrary;
  bool mOpen = false;
};

/// Controls of the recording plug-in.
class Recorder : public FixtureModule {
public:
  Recorder() : FixtureModule(LMX_HOSTING_RECORDER) { reset(); }
  ~Recorder() { reset(); }
  void reset() {
    function<void (*)()>("lmx_recorder_clear")();
    function<void (*)(const char*)>("lmx_recorder_set_can_do")("bypass");
    function<void (*)(int)>("lmx_recorder_query_host_in_open")(0);
    function<void (*)(int)>("lmx_recorder_misbehave")(0);
    function<void (*)()>("lmx_recorder_reset_values")();
    setChannels(2, 2);
    setLatency(0);
    midiOutInProcess(false);
    quietProcess(false);
  }
  /// Non-empty: the next instance has chunks and this one.
  void setChunk(const char* chunk) { function<void (*)(const char*)>("lmx_recorder_set_chunk")(chunk); }
  /// The editor's size (0 by 0: no rectangle) and whether effEditOpen answers 1.
  void setEditor(int width, int height, bool opens = true) {
    function<void (*)(int, int, int)>("lmx_recorder_set_editor")(width, height, opens ? 1 : 0);
  }
  /// Whether the next instance announces an editor of its own.
  void setHasEditor(bool on) { function<void (*)(int)>("lmx_recorder_set_has_editor")(on ? 1 : 0); }
  /// The first input and output channel pointers of the last processReplacing call.
  std::pair<const float*, const float*> lastBuffers() {
    const float* in = nullptr;
    const float* out = nullptr;
    function<void (*)(const float**, const float**)>("lmx_recorder_last_buffers")(&in, &out);
    return {in, out};
  }
  void quietProcess(bool on) { function<void (*)(int)>("lmx_recorder_quiet_process")(on ? 1 : 0); }
  void setChannels(int inputs, int outputs) {
    function<void (*)(int, int)>("lmx_recorder_set_channels")(inputs, outputs);
  }
  void setLatency(int samples) { function<void (*)(int)>("lmx_recorder_set_latency")(samples); }
  void midiOutInProcess(bool on) { function<void (*)(int)>("lmx_recorder_midi_out_in_process")(on ? 1 : 0); }
  std::string log() const { return FixtureModule::log("lmx_recorder_log"); }
  void clear() { function<void (*)()>("lmx_recorder_clear")(); }
  void setCanDo(const char* list) { function<void (*)(const char*)>("lmx_recorder_set_can_do")(list); }
  void queryHostInOpen(bool on) { function<void (*)(int)>("lmx_recorder_query_host_in_open")(on ? 1 : 0); }
  void queryHostInEditClose(bool on) { function<void (*)(int)>("lmx_recorder_query_host_in_edit_close")(on ? 1 : 0); }
  /// 1 wrong magic, 2 no effect, 3 unterminated texts and negative counts, 4 no name.
  void misbehave(int mode) { function<void (*)(int)>("lmx_recorder_misbehave")(mode); }
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f) {
    return function<VstIntPtr (*)(VstInt32, VstInt32, VstIntPtr, void*, float)>("lmx_recorder_call_host")(
        opcode, index, value, ptr, opt);
  }
};

class Shell : public FixtureModule {
public:
  Shell() : FixtureModule(LMX_HOSTING_SHELL) { clear(); }
  std::string log() const { return FixtureModule::log("lmx_shell_log"); }
  void clear() { function<void (*)()>("lmx_shell_clear")(); }
};

/// Lines of a log that start with prefix, in order.
inline std::vector<std::string> linesStartingWith(const std::string& log, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = log.find('\n', start);
    const std::string line = log.substr(start, end - start);
    if (line.rfind(prefix, 0) == 0)
      lines.push_back(line);
    if (end == std::string::npos)
      break;
    start = end + 1;
  }
  return lines;
}

// Debian's plug-ins (lsp-plugins-vst, dragonfly-reverb-vst, dpf-plugins-vst).
inline constexpr const char* kDragonflyEarlyReflections = "/usr/lib/lxvst/DragonflyEarlyReflections-vst.so";
inline constexpr const char* kDragonflyRoom = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
inline constexpr const char* kLspFolder = "/usr/lib/vst/lsp-plugins/";
inline constexpr const char* kDpfKars = "/usr/lib/vst/Kars-vst.so";

/// Keeps a peer module (and the framework cores LSP modules load by
/// themselves from their folder) mapped past every unload, so the leak check
/// at exit can name the third-party library that leaked. Tests that count
/// what unloading leaves behind do not call it.
inline void keepPeerMapped(const std::string& path) {
  std::string error;
  EXPECT_TRUE(platform::vst2::host::Module::keepMapped(path, error)) << error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().rfind("lsp-plugins-vst2-", 0) == 0) {
      EXPECT_TRUE(platform::vst2::host::Module::keepMapped(entry.path().string(), error)) << error;
    }
  }
}

inline bool underCI() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}

} // namespace lmx::hosting_test

/// Skips (fails under CI=true) when a peer plug-in is not installed.
#define LMX_REQUIRE_PEER(path)                                                                                         \
  do {                                                                                                                 \
    if (!std::filesystem::exists(path)) {                                                                              \
      if (lmx::hosting_test::underCI())                                                                                \
        FAIL() << (path) << " is not installed";                                                                       \
      GTEST_SKIP() << (path) << " is not installed (Debian peer plug-in)";                                             \
    }                                                                                                                  \
  } while (0)
