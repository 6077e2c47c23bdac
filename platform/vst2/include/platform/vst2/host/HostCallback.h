// The host side's one audioMaster callback and how it finds the object that
// answers for a given plug-in.
#pragma once

#include "platform/vst2/Vst2Abi.h"

namespace platform::vst2::host {

/// Answers the host callback for the plug-ins bound to it. Called on whatever
/// thread the plug-in calls from (its audio thread for automation, time and
/// events; its editor's thread for gestures and sizes), also during the
/// module's entry call, before the plug-in's AEffect is known.
class HostHandler {
 public:
  virtual ~HostHandler() = default;
  virtual VstIntPtr onHostCall(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                               void* ptr, float opt) = 0;
};

/// The callback handed to every module's entry point. It routes a call to
/// the handler bound to the effect (its resvd1 field), else to the handler
/// of an entry call running on this thread (EntryScope), else answers alone:
/// audioMasterVersion 2400, everything else 0.
VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                       void* ptr, float opt);

/// Binds effect to handler (null unbinds): later calls from it reach handler.
void bindEffect(AEffect* effect, HostHandler* handler);

/// While alive, calls of this thread from unbound effects (the entry call
/// and a plug-in's effOpen before binding) reach handler. Nests.
class EntryScope {
 public:
  explicit EntryScope(HostHandler* handler);
  ~EntryScope();
  EntryScope(const EntryScope&) = delete;
  EntryScope& operator=(const EntryScope&) = delete;

 private:
  HostHandler* mPrevious;
};

}  // namespace platform::vst2::host
