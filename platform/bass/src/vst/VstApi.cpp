// The bass_vst C API: instance handles and the calls of the GUI thread.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "FpuGuard.h"
#include "detail/ApiCall.h"
#include "VstInstance.h"
#include "bass_vst.h"

namespace platform::bass::detail {
void setError(int code);  // the core's per-thread error (BASS_ErrorGetCode)
}

namespace platform::bass::vst {
namespace {

using detail::setError;

/// Instance handles. The mutex is held around plug-in calls of the API (GUI
/// thread); the processing thread never takes it.
struct Registry {
  // Never deleted, so no static destructor unloads plug-ins at exit while other code may still
  // call in.
  static Registry& instance() {
    static Registry* registry = new Registry;  // lives to exit, like the modules
    return *registry;
  }
  // Recursive: a plug-in call made under the lock may lead back into this API on the same thread.
  std::recursive_mutex mutex;
  // Owns the instances. The DSP chain holds raw Instance pointers, which stay valid when the map
  // changes because only the unique_ptr moves.
  std::map<DWORD, std::unique_ptr<Instance>> instances;
  // Candidate for the next handle; 0 is never given out, as it means failure to the caller.
  DWORD next = 1;
};

// Sets the error and passes the result through, so a failing check is one return statement. T
// comes from the argument, hence the casts at the calls.
template <typename T>
T fail(int code, T result) {
  setError(code);
  return result;
}

/// The instance of a handle, or null with BASS_ERROR_HANDLE. Mutex held.
Instance* find(Registry& r, DWORD handle) {
  const auto it = r.instances.find(handle);
  if (it == r.instances.end()) return fail(BASS_ERROR_HANDLE, static_cast<Instance*>(nullptr));
  return it->second.get();
}

/// The registry locked for the life of this object, with the instance of a
/// handle (null, BASS_ERROR_HANDLE set, when there is none).
class LockedInstance {
public:
  // The lookup runs with the mutex already held. On an unknown handle the object still holds the
  // lock and converts to null, so callers test it before using the arrow.
  explicit LockedInstance(DWORD handle)
      : mRegistry(Registry::instance()), mLock(mRegistry.mutex), mInstance(find(mRegistry, handle)) {}
  operator Instance*() const { return mInstance; }
  Instance* operator->() const { return mInstance; }
  Registry& registry() const { return mRegistry; }

private:
  // Declaration order is initialization order: registry, then lock, then lookup. Moving mInstance
  // above mLock would search the map unlocked.
  Registry& mRegistry;
  std::lock_guard<std::recursive_mutex> mLock;
  Instance* mInstance;
};

// Zeroes the whole field, then copies at most size - 1 bytes, so the text always ends in a zero:
// an 8-byte field keeps "Resonan" of "Resonance". The size must be at least 1.
void copyField(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

}  // namespace
}  // namespace platform::bass::vst

using namespace platform::bass::vst;
using platform::bass::detail::ApiCall;

extern "C" {

// Loads a plug-in and returns its handle, or 0 with the error set. With channel 0 the format keeps
// its defaults and no DSP is set. With BASS_VST_DETACHED the instance takes the channel's format
// but stays out of the chain until BASS_VST_ChannelAttach.
DWORD BASS_VST_ChannelSetDSP(DWORD channel, const char* file, DWORD flags, int priority) {
  ApiCall call;
  Registry& r = Registry::instance();
  std::lock_guard<std::recursive_mutex> lock(r.mutex);
  ChannelFormat format;
  if (channel != 0) {
    BASS_CHANNELINFO info;
    if (!BASS_ChannelGetInfo(channel, &info)) return 0;  // error set by the core
    format.rate = info.freq;
    format.channels = info.chans;
    format.isFloat = (info.flags & BASS_SAMPLE_FLOAT) != 0;
  }
  int code = 0;
  auto instance = Instance::load(file ? file : "", format, code);
  if (!instance) return fail(code, DWORD(0));
  instance->channel = channel;
  if (channel != 0 && !(flags & BASS_VST_DETACHED)) {
    // From here the chain may call back with this raw pointer, so the instance has to be fully
    // loaded. Moving the unique_ptr into the map later does not change the address.
    instance->dsp = BASS_ChannelSetDSP(channel, &Instance::CALLBACK_dsp, instance.get(), priority);
    // Returning destroys the local instance; no handle was made for it yet.
    if (!instance->dsp) return 0;  // the chain's error stands
  }
  while (r.next == 0 || r.instances.count(r.next)) ++r.next;
  // The loop above skipped 0 and handles still in use. After 0xFFFFFFFF the counter wraps to 0,
  // and the next load goes on from 1 or the first free number.
  const DWORD handle = r.next++;
  r.instances.emplace(handle, std::move(instance));
  setError(BASS_OK);
  return handle;
}

// Puts a detached instance into the chain of the channel it was loaded for. One loaded without a
// channel has no chain to join and gets BASS_ERROR_HANDLE.
BOOL BASS_VST_ChannelAttach(DWORD vstHandle, int priority) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (instance->channel == 0) return fail(BASS_ERROR_HANDLE, FALSE);
  if (instance->dsp) return fail(BASS_ERROR_ALREADY, FALSE);
  // The instance is whole by now: one publication of the chain puts it in.
  instance->dsp =
      BASS_ChannelSetDSP(instance->channel, &Instance::CALLBACK_dsp, static_cast<Instance*>(instance), priority);
  if (!instance->dsp) return FALSE;  // the chain's error stands
  setError(BASS_OK);
  return TRUE;
}

// Takes the instance out of the chain and also destroys it, so the handle is dead afterwards. The
// channel must be the one given at load, 0 for an instance without one.
BOOL BASS_VST_ChannelRemoveDSP(DWORD channel, DWORD vstHandle) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (instance->channel != channel) return fail(BASS_ERROR_HANDLE, FALSE);
  if (instance->dsp) {
    // Waits for a block in progress; a freed channel took its chain along.
    if (!BASS_ChannelRemoveDSP(channel, instance->dsp) && BASS_ErrorGetCode() == BASS_ERROR_BUSY)
      return FALSE;  // called from inside a read of this channel: keep it
  }
  // Only after the chain has let go: its callback holds a pointer to this object. The instance
  // must not be touched past this line, though the lock is still held.
  instance.registry().instances.erase(vstHandle);
  setError(BASS_OK);
  return TRUE;
}

// Strings are cut to their fields, and whatever the plug-in does not supply stays 0 from the
// memset.
BOOL BASS_VST_GetInfo(DWORD vstHandle, BASS_VST_INFO* info) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (!info) return fail(BASS_ERROR_ILLPARAM, FALSE);
  FpuGuard fpu;
  auto& p = instance->plugin();
  std::memset(info, 0, sizeof *info);
  info->channelHandle = instance->channel;
  info->uniqueID = DWORD(p.uniqueId());
  copyField(info->effectName, sizeof info->effectName, p.effectName());
  copyField(info->productName, sizeof info->productName, p.productString());
  copyField(info->vendorName, sizeof info->vendorName, p.vendorString());
  info->effectVersion = DWORD(p.effect()->version);
  info->effectVstVersion = DWORD(p.vstVersion());
  info->hostVstVersion = kVstVersion;
  info->vendorVersion = DWORD(p.vendorVersion());
  // A negative count becomes 0; cast directly, -1 would read as 4294967295 channels.
  info->chansIn = DWORD(std::max(p.numInputs(), 0));
  info->chansOut = DWORD(std::max(p.numOutputs(), 0));
  info->initialDelay = DWORD(std::max(p.effect()->initialDelay, 0));
  info->hasEditor = p.hasEditor() ? 1 : 0;
  if (p.hasEditor()) {
    ERect rect{};
    // An empty or inverted rectangle is ignored and leaves the size at 0.
    if (p.editorRect(rect) && rect.right > rect.left && rect.bottom > rect.top) {
      info->editorWidth = DWORD(rect.right - rect.left);
      info->editorHeight = DWORD(rect.bottom - rect.top);
    }
    // A plug-in that resized its editor since: the size it asked for.
    if (instance->host().requestedWidth() > 0) {
      info->editorWidth = DWORD(instance->host().requestedWidth());
      info->editorHeight = DWORD(instance->host().requestedHeight());
    }
  }
  // The plug-in's own structure, not a copy.
  info->aeffect = p.effect();
  info->isInstrument = p.hasFlag(effFlagsIsSynth) ? 1 : 0;
  info->dspHandle = instance->dsp;
  setError(BASS_OK);
  return TRUE;
}

// A bad handle gives -1, so 0 can only mean a plug-in without parameters.
int BASS_VST_GetParamCount(DWORD vstHandle) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return -1;
  setError(BASS_OK);
  return instance->plugin().numParams();
}

// 0.0 is also a valid value: the caller tells failure apart by the error code, which is BASS_OK on
// success.
float BASS_VST_GetParam(DWORD vstHandle, int paramIndex) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return 0.0f;
  if (paramIndex < 0 || paramIndex >= instance->plugin().numParams()) return fail(BASS_ERROR_ILLPARAM, 0.0f);
  FpuGuard fpu;
  setError(BASS_OK);
  return instance->plugin().getParameter(paramIndex);
}

// The index is checked, the value is passed on as given.
BOOL BASS_VST_SetParam(DWORD vstHandle, int paramIndex, float value) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (paramIndex < 0 || paramIndex >= instance->plugin().numParams()) return fail(BASS_ERROR_ILLPARAM, FALSE);
  FpuGuard fpu;
  instance->plugin().setParameter(paramIndex, value);
  setError(BASS_OK);
  return TRUE;
}

BOOL BASS_VST_GetParamInfo(DWORD vstHandle, int paramIndex, BASS_VST_PARAM_INFO* info) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (!info || paramIndex < 0 || paramIndex >= instance->plugin().numParams())
    return fail(BASS_ERROR_ILLPARAM, FALSE);
  FpuGuard fpu;
  auto& p = instance->plugin();
  copyField(info->name, sizeof info->name, p.parameterName(paramIndex));
  copyField(info->unit, sizeof info->unit, p.parameterLabel(paramIndex));
  copyField(info->display, sizeof info->display, p.parameterDisplay(paramIndex));
  // The stored defaults can be fewer than the parameters reported now: with 10 stored, index 11
  // answers 0.0 and not a read past the end.
  info->defaultValue = std::size_t(paramIndex) < instance->defaults.size() ? instance->defaults[std::size_t(paramIndex)] : 0.0f;
  setError(BASS_OK);
  return TRUE;
}

// Unlike the parameter count, a bad handle gives 0 here; the error code tells it from a plug-in
// without programs.
int BASS_VST_GetProgramCount(DWORD vstHandle) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return 0;
  setError(BASS_OK);
  return std::max(instance->plugin().numPrograms(), 0);
}

int BASS_VST_GetProgram(DWORD vstHandle) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return -1;
  FpuGuard fpu;
  setError(BASS_OK);
  return instance->plugin().program();
}

BOOL BASS_VST_SetProgram(DWORD vstHandle, int programIndex) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (programIndex < 0 || programIndex >= instance->plugin().numPrograms())
    return fail(BASS_ERROR_ILLPARAM, FALSE);
  FpuGuard fpu;
  instance->plugin().setProgram(programIndex);
  setError(BASS_OK);
  return TRUE;
}

// The text lives in the instance: the pointer holds until the next call for this handle or until
// the instance is removed.
const char* BASS_VST_GetProgramName(DWORD vstHandle, int programIndex) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return nullptr;
  auto& p = instance->plugin();
  if (programIndex < 0 || programIndex >= p.numPrograms()) return fail(BASS_ERROR_ILLPARAM, static_cast<const char*>(nullptr));
  FpuGuard fpu;
  std::string name = p.programNameIndexed(programIndex);
  // The plain name call knows only the current program, so it can stand in for that index alone;
  // other unnamed programs return an empty string.
  if (name.empty() && programIndex == p.program()) name = p.programName();
  instance->programName = name.substr(0, 24 * 4);
  setError(BASS_OK);
  return instance->programName.c_str();
}

// The length is zeroed before any check, so every failure leaves it at 0. The returned bytes are
// the plug-in's own buffer, not a copy, and the caller must not free them.
char* BASS_VST_GetChunk(DWORD vstHandle, BOOL isPreset, DWORD* length) {
  ApiCall call;
  if (length) *length = 0;
  LockedInstance instance(vstHandle);
  if (!instance) return nullptr;
  auto& p = instance->plugin();
  if (!p.hasFlag(effFlagsProgramChunks)) return fail(BASS_ERROR_NOTAVAIL, static_cast<char*>(nullptr));
  FpuGuard fpu;
  void* data = nullptr;
  const VstIntPtr size = p.dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
  // A size no DWORD holds is garbage, not a state to hand on.
  if (size <= 0 || size > VstIntPtr(0x7fffffff) || !data) return fail(BASS_ERROR_NOTAVAIL, static_cast<char*>(nullptr));
  if (length) *length = DWORD(size);
  setError(BASS_OK);
  return static_cast<char*>(data);
}

// Failure is DWORD(-1), or 0xFFFFFFFF; otherwise the plug-in's own answer is returned, with
// BASS_OK set whatever it says.
DWORD BASS_VST_SetChunk(DWORD vstHandle, BOOL isPreset, const char* chunk, DWORD length) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return DWORD(-1);
  auto& p = instance->plugin();
  if (!p.hasFlag(effFlagsProgramChunks)) return fail(BASS_ERROR_NOTAVAIL, DWORD(-1));
  if (!chunk || length == 0 || length > 0x7fffffffu) return fail(BASS_ERROR_ILLPARAM, DWORD(-1));
  FpuGuard fpu;
  // The plug-in gets a pointer it may write through; it reads a copy, so the
  // caller's bytes stay as they were.
  std::vector<char> copy(chunk, chunk + length);
  // The copy is freed on return, so its pointer is good for this call only.
  const VstIntPtr answer = p.dispatch(effSetChunk, isPreset ? 1 : 0, VstIntPtr(length), copy.data());
  setError(BASS_OK);
  return DWORD(answer);
}

// Closes an open editor first, then opens it in the new parent. A null parent means close only and
// succeeds even if nothing was open. If opening fails, the former editor is already gone.
BOOL BASS_VST_EmbedEditor(DWORD vstHandle, void* parentWindow) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  auto& p = instance->plugin();
  FpuGuard fpu;
  if (p.editorOpen()) p.closeEditor();
  if (!parentWindow) {
    setError(BASS_OK);
    return TRUE;
  }
  // The pointer's value is the window's number; nothing is read through it.
  if (!p.hasEditor() || !p.openEditor(reinterpret_cast<unsigned long>(parentWindow)))
    return fail(BASS_ERROR_NOTAVAIL, FALSE);
  setError(BASS_OK);
  return TRUE;
}

// Gives the editor one idle turn per call; nothing here repeats it, so the caller has to keep
// calling while the editor is open.
BOOL BASS_VST_EditorIdle(DWORD vstHandle) {
  ApiCall call;
  LockedInstance instance(vstHandle);
  if (!instance) return FALSE;
  if (!instance->plugin().editorOpen()) return fail(BASS_ERROR_NOTAVAIL, FALSE);
  FpuGuard fpu;
  instance->plugin().idleEditor();
  setError(BASS_OK);
  return TRUE;
}

}  // extern "C"
