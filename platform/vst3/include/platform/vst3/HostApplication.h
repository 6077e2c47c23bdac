// The host's IHostApplication: the host's name, and the messages and
// attribute lists plug-ins create through it.
#pragma once

#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace platform::vst3 {

/// The name every hosted plug-in reads.
constexpr const char* kHostName = "Fennick's VST3 Host";

class HostApplication : public Object<IHostApplication> {
public:
  HostApplication() = default;

  /// kHostName into name (at most 127 units and the terminator).
  tresult getName(String128 name) override;
  /// cid and iid both IMessage's: a new HostMessage; both IAttributeList's:
  /// a new HostAttributeList; each with one reference for the caller.
  /// Anything else: *obj null and kResultFalse.
  tresult createInstance(TUID cid, TUID iid, void** obj) override;

protected:
  ~HostApplication() override = default;
};

} // namespace platform::vst3
