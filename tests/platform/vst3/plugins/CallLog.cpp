/*
 * Gathers log lines into one text buffer that tests fetch and clear through exported C functions.
 * A mutex guards the text; the fault bits are atomic, so testing them takes no lock.
 */
#include "CallLog.h"

#include <atomic>
#include <mutex>

#include "TestIds.h"

namespace lmx::vst3test {
namespace {
std::mutex gMutex;
std::string gLog;
std::string gCopy;
std::atomic<uint32_t> gFaults{0};
} // namespace

bool faultOn(uint32_t fault) {
  return (gFaults.load() & fault) != 0;
}

void logCall(const std::string& line) {
  std::lock_guard<std::mutex> lock(gMutex);
  gLog += line;
  gLog += '\n';
}

} // namespace lmx::vst3test

extern "C" __attribute__((visibility("default"))) const char* lmxVst3TestLog() {
  using namespace lmx::vst3test;
  std::lock_guard<std::mutex> lock(gMutex);
  // The returned pointer shows this copy until the next call here overwrites it.
  gCopy = gLog;
  return gCopy.c_str();
}

extern "C" __attribute__((visibility("default"))) void lmxVst3TestLogClear() {
  using namespace lmx::vst3test;
  std::lock_guard<std::mutex> lock(gMutex);
  gLog.clear();
}

extern "C" __attribute__((visibility("default"))) void lmxVst3TestSetFaults(uint32_t faults) {
  lmx::vst3test::gFaults.store(faults);
}
