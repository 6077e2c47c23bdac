#pragma once
// The VST3 test module as the hosting tests see it: its path, and its call
// log read through a handle of the tests' own, so that the log outlives
// the adapter's loading and unloading of the module (it shows the whole
// teardown, ModuleExit included).
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vst3/Module.h"
#include "plugins/TestIds.h"

namespace lmx::vst3host {

inline std::string TestModulePath() {
  return std::string(LMX_VST3_MODULE_DIR) + "/LanternTest.vst3";
}

inline std::string BrokenModulePath(const char* kind) {
  return std::string(LMX_VST3_MODULE_DIR) + "/Broken-" + kind + ".vst3";
}

/// Keeps the test module's library mapped (no entry call, no factory) and
/// reads and clears its log.
class CTestModuleLog {
public:
  CTestModuleLog() {
    mHandle = dlopen(platform::vst3::Module::libraryPath(TestModulePath()).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (mHandle) {
      mLog = reinterpret_cast<lmx::vst3test::LogProc>(dlsym(mHandle, lmx::vst3test::kLogExport));
      mClear = reinterpret_cast<lmx::vst3test::LogClearProc>(dlsym(mHandle, lmx::vst3test::kLogClearExport));
      mSetFaults = reinterpret_cast<lmx::vst3test::SetFaultsProc>(dlsym(mHandle, lmx::vst3test::kSetFaultsExport));
    }
  }
  ~CTestModuleLog() {
    SetFaults(0);
    if (mHandle)
      dlclose(mHandle);
  }
  CTestModuleLog(const CTestModuleLog&) = delete;
  CTestModuleLog& operator=(const CTestModuleLog&) = delete;

  bool IsValid() const { return mLog && mClear && mSetFaults; }
  /// The module's faults (lmx::vst3test::Fault bits) from now on.
  void SetFaults(std::uint32_t faults) const {
    if (mSetFaults)
      mSetFaults(faults);
  }
  std::string Text() const { return mLog ? mLog() : ""; }
  void Clear() const {
    if (mClear)
      mClear();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::istringstream in(Text());
    for (std::string line; std::getline(in, line);)
      out.push_back(line);
    return out;
  }

private:
  void* mHandle = nullptr;
  lmx::vst3test::LogProc mLog = nullptr;
  lmx::vst3test::LogClearProc mClear = nullptr;
  lmx::vst3test::SetFaultsProc mSetFaults = nullptr;
};

/// Each expected line appears, in this order (other lines may come between).
inline void ExpectInOrder(const CTestModuleLog& log, const std::vector<std::string>& expected) {
  const auto got = log.Lines();
  std::size_t at = 0;
  for (const std::string& want : expected) {
    while (at < got.size() && got[at] != want)
      ++at;
    ASSERT_LT(at, got.size()) << "missing in order: " << want << "\nlog:\n" << log.Text();
    ++at;
  }
}

/// How many lines equal line.
inline int CountLines(const CTestModuleLog& log, const std::string& line) {
  int n = 0;
  for (const std::string& got : log.Lines())
    n += got == line;
  return n;
}

} // namespace lmx::vst3host
