/*
 * Answers the calls that hosted plug-ins make back into the host. HostCallback branches on the
 * opcode: requests that concern a particular plug-in go through ReadyAdapter, parameter
 * notifications further through NotifiedParam, and the rest are answered from constants or the
 * shell id. A plug-in may call before its adapter exists, so the adapter lookups can come back
 * empty, and each such case then has a fixed answer.
 */
#include "Wicker/Hosting/VST2/VSTHostCallback.h"

#include <cstring>

#include "Wicker/Hosting/VST2/CVSTAudioProcessor.h"
#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/VSTEntryLock.h"

namespace Wicker::Audio::VSTHost {
namespace {

// resvd1 carries the adapter's address as an integer. It must be 0 or point to a live adapter,
// because IsReady is called through it.
CVSTPluginAdapter* ReadyAdapter(AEffect* effect) {
  if (!effect || effect->resvd1 == 0)
    return nullptr;
  auto* adapter = reinterpret_cast<CVSTPluginAdapter*>(effect->resvd1);
  return adapter->IsReady() ? adapter : nullptr;
}

// The parameter a notification names, when the adapter is ready and the
// index is one of its parameters.
CVSTHostParamAdapter* NotifiedParam(AEffect* effect, VstInt32 index) {
  CVSTPluginAdapter* adapter = ReadyAdapter(effect);
  if (!adapter)
    return nullptr;
  CVSTHostParamsAdapter& params = adapter->GetVSTProcessor().GetVSTParams();
  // The index comes from the plug-in and is checked before use: with 8 parameters 0 to 7 pass,
  // while -1 and 8 give null.
  if (index < 0 || index >= params.GetCount())
    return nullptr;
  return &params[index];
}

// strncpy fills the rest of its 63 bytes with zeros, so even a short text writes all 64 bytes and
// ptr must have room for them.
VstIntPtr CopyIdentity(void* ptr, const char* text) {
  if (ptr) {
    auto* out = static_cast<char*>(ptr);
    // At most 63 characters and a zero in the last byte of the 64 the
    // interface gives these strings.
    std::strncpy(out, text, 63);
    out[63] = '\0';
  }
  return 0;
}

} // namespace

bool HostCanDo(const char* text) {
  if (!text)
    return false;
  for (const char* known : {"sizeWindow", "sendVstEvents", "sendVstMidiEvent", "receiveVstMidiEvent",
                            "receiveVstEvents", "shellCategory", "sendVstTimeInfo"})
    if (std::strcmp(text, known) == 0)
      return true;
  return false;
}

VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  (void)opt;
  switch (opcode) {
  case audioMasterAutomate:
    if (CVSTHostParamAdapter* param = NotifiedParam(effect, index))
      param->NotifyAutomated();
    return 0;
  case audioMasterVersion:
    return kVstVersion;
  case audioMasterCurrentId:
    return GetShellPluginID();
  case audioMasterGetTime:
    // The pointer to the time info travels back as an integer, VstIntPtr being wide enough to hold
    // one. value is the plug-in's mask of the time fields it wants.
    if (CVSTPluginAdapter* adapter = ReadyAdapter(effect))
      return reinterpret_cast<VstIntPtr>(adapter->GetVSTProcessor().TakeTimeInfo(value));
    return 0;
  case audioMasterProcessEvents:
    if (CVSTPluginAdapter* adapter = ReadyAdapter(effect))
      return adapter->GetVSTProcessor().TakeEvents(static_cast<const VstEvents*>(ptr)) ? 1 : 0;
    return 0;
  case audioMasterSizeWindow:
    // By the VST2 convention index holds the new width and value the new height.
    if (CVSTPluginAdapter* adapter = ReadyAdapter(effect))
      adapter->EditorSizeRequested(index, static_cast<int>(value));
    return 1;
  case audioMasterGetSampleRate:
    if (CVSTPluginAdapter* adapter = ReadyAdapter(effect))
      return static_cast<VstIntPtr>(static_cast<float>(adapter->GetVSTProcessor().GetSampleRate()));
    return kUnreadySampleRate;
  case audioMasterGetBlockSize:
    if (CVSTPluginAdapter* adapter = ReadyAdapter(effect)) {
      // A size of 0 or less means none has been set, and the plug-in then gets 1024 instead of a
      // size it might divide by or allocate from.
      const int blockSize = adapter->GetVSTProcessor().GetBlockSize();
      return blockSize > 0 ? blockSize : kUnsetBlockSize;
    }
    return kUnreadyBlockSize;
  case audioMasterGetVendorString:
    return CopyIdentity(ptr, kHostVendorString);
  case audioMasterGetProductString:
    return CopyIdentity(ptr, kHostProductString);
  case audioMasterGetVendorVersion:
    return kHostVendorVersion;
  case audioMasterCanDo: {
    const auto* text = static_cast<const char*>(ptr);
    // The question doubles as an announcement, so a ready adapter hears of it before the answer
    // goes out. The answer itself does not depend on the adapter.
    if (text && std::strcmp(text, "sizeWindow") == 0)
      if (CVSTPluginAdapter* adapter = ReadyAdapter(effect))
        adapter->EditorSizeAnnounced();
    return HostCanDo(text) ? 1 : 0;
  }
  case audioMasterGetLanguage:
    return kVstLangEnglish;
  case audioMasterBeginEdit:
    if (CVSTHostParamAdapter* param = NotifiedParam(effect, index))
      param->NotifyBeginEdit();
    return 0;
  case audioMasterEndEdit:
    if (CVSTHostParamAdapter* param = NotifiedParam(effect, index))
      param->NotifyEndEdit();
    return 0;
  default:
    return 0;
  }
}

} // namespace Wicker::Audio::VSTHost
