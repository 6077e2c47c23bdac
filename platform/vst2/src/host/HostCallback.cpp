#include "platform/vst2/host/HostCallback.h"

namespace platform::vst2::host {
namespace {

// The handler of an entry call in progress on this thread. A plug-in calls
// the host from its entry before it has returned its AEffect, so there is no
// record to find the handler through yet.
thread_local HostHandler* tEntryHandler = nullptr;

}  // namespace

VstIntPtr hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                       void* ptr, float opt) {
  HostHandler* handler = nullptr;
  if (effect && effect->resvd1) handler = reinterpret_cast<HostHandler*>(effect->resvd1);
  if (!handler) handler = tEntryHandler;
  if (handler) return handler->onHostCall(effect, opcode, index, value, ptr, opt);
  // Nobody to ask: a plug-in that only wants to know it runs in a 2.4 host.
  return opcode == audioMasterVersion ? kVstVersion : 0;
}

void bindEffect(AEffect* effect, HostHandler* handler) {
  if (effect) effect->resvd1 = reinterpret_cast<VstIntPtr>(handler);
}

EntryScope::EntryScope(HostHandler* handler) : mPrevious(tEntryHandler) {
  tEntryHandler = handler;
}

EntryScope::~EntryScope() { tEntryHandler = mPrevious; }

}  // namespace platform::vst2::host
