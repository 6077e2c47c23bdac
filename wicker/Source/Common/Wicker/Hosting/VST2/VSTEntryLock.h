#pragma once

#include <cstdint>
#include <mutex>

namespace Wicker::Audio::VSTHost {

/// The process-wide lock around every VST2 entry call and every walk of a
/// shell's plug-ins: the shell id that audioMasterCurrentId answers is one
/// value for the whole process, so two loads on two threads must not
/// overlap. Recursive: a plug-in that loads another from its entry call on
/// the same thread does not deadlock.
std::recursive_mutex& GetEntryMutex();

/// The id audioMasterCurrentId answers: a shell's chosen sub-plug-in while
/// its entry call runs under CShellIDScope, 0 at every other time.
std::int32_t GetShellPluginID();

/// Sets the shell id for its lifetime and back to 0 after; hold the entry
/// mutex around it.
class CShellIDScope {
public:
  explicit CShellIDScope(std::int32_t shellID);
  ~CShellIDScope();
  CShellIDScope(const CShellIDScope&) = delete;
  CShellIDScope& operator=(const CShellIDScope&) = delete;
};

} // namespace Wicker::Audio::VSTHost
