/*
 * Loads a VST 2 module, calls its entry for an AEffect and turns method calls into calls on that
 * record. Most traffic goes through dispatch; parameter values and audio go straight to the
 * record's function pointers. Callbacks find the handler through resvd1, set once load accepts the
 * record, or through the thread's entry scope. Flags remember what is open, resumed, started or
 * showing an editor, so repeated calls do nothing and the destructor knows what to unwind before
 * effClose.
 */
#include "platform/vst2/host/Plugin.h"

#include <cstring>

namespace platform::vst2::host {
namespace {

// Room for texts of plug-ins that write past the field the interface gives
// them (many write parameter names longer than 8 bytes); the zero filling
// ends any text that lacks its terminating zero.
constexpr std::size_t kTextBuffer = 512;
// A chunk larger than this is taken for garbage rather than copied.
constexpr VstIntPtr kMaxChunkBytes = VstIntPtr{1} << 30;

}  // namespace

std::unique_ptr<Plugin> Plugin::load(const std::string& path, HostHandler& handler,
                                     std::string& error, LoadOptions options) {
  std::unique_ptr<Module> module = Module::load(path, error, options.keepModuleLoaded);
  if (!module) return nullptr;
  AEffect* effect = nullptr;
  {
    // The inner block ends this scope as soon as the entry returns, which puts the thread's
    // previous handler back before the record is examined.
    EntryScope scope(&handler);
    effect = module->entry()(&hostCallback);
  }
  if (!effect) {
    error = path + ": " + module->entryName() + " returned no effect";
    return nullptr;
  }
  // Checked before anything is written to the record or dispatched through it, so a pointer to
  // something else is refused unmodified.
  if (effect->magic != kEffectMagic) {
    error = path + ": the effect record has no 'VstP' magic";
    return nullptr;
  }
  // Bound before open, so callbacks made during effOpen already carry their handler. The record
  // keeps a bare pointer, so the handler must outlive the Plugin, whose destructor still
  // dispatches.
  bindEffect(effect, &handler);
  effect->resvd2 = 0;
  std::unique_ptr<Plugin> plugin(new Plugin(std::move(module), effect, handler));
  if (options.open) plugin->open();
  return plugin;
}

Plugin::Plugin(std::unique_ptr<Module> module, AEffect* effect, HostHandler& handler)
    : mModule(std::move(module)), mEffect(effect), mHandler(handler) {}

// The order matters: closeEditor and suspend dispatch through the record, and a VST 2 plug-in
// normally frees that record in effClose. So effClose comes last and the pointer is dropped after
// it.
Plugin::~Plugin() {
  if (mEditorOpen) closeEditor();
  if (mResumed) suspend();
  // Calls the plug-in makes while closing still reach the handler.
  dispatch(effClose);
  mEffect = nullptr;
}

// Scopes nest: if a callback of one plug-in dispatches to another, the first one's handler is
// current again when the inner call returns.
VstIntPtr Plugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                           float opt) {
  EntryScope scope(&mHandler);
  return mEffect->dispatcher(mEffect, opcode, index, value, ptr, opt);
}

void Plugin::open() {
  if (mOpened) return;
  // Set before the dispatch, so a callback during effOpen that calls open again returns at once.
  mOpened = true;
  dispatch(effOpen);
}

// The rate travels in the float argument and the block size in value. mResumed is not consulted,
// so the order relative to resume is up to the caller.
void Plugin::setup(float sampleRate, VstInt32 blockSize) {
  dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
  dispatch(effSetBlockSize, 0, blockSize);
}

void Plugin::resume(bool startProcess) {
  // While resumed, a further call does nothing even with startProcess true: after resume(false),
  // effStartProcess needs a suspend and then resume(true).
  if (mResumed) return;
  mResumed = true;
  dispatch(effMainsChanged, 0, 1);
  if (startProcess) {
    mStarted = true;
    dispatch(effStartProcess);
  }
}

void Plugin::suspend() {
  if (!mResumed) return;
  // Mirrors resume in reverse, and sends effStopProcess only if effStartProcess was sent.
  if (mStarted) {
    mStarted = false;
    dispatch(effStopProcess);
  }
  mResumed = false;
  dispatch(effMainsChanged, 0, 0);
}

// The dispatcher's answer is ignored: a plug-in that writes nothing yields an empty string.
// Forcing the last byte to zero limits the text to 511 characters.
std::string Plugin::readText(VstInt32 opcode, VstInt32 index) {
  char buffer[kTextBuffer] = {};
  dispatch(opcode, index, 0, buffer);
  buffer[kTextBuffer - 1] = 0;
  return buffer;
}

std::string Plugin::effectName() { return readText(effGetEffectName, 0); }
std::string Plugin::vendorString() { return readText(effGetVendorString, 0); }
std::string Plugin::productString() {
  return readText(effGetProductString, 0);
}
VstInt32 Plugin::vendorVersion() { return static_cast<VstInt32>(dispatch(effGetVendorVersion)); }
VstInt32 Plugin::vstVersion() { return static_cast<VstInt32>(dispatch(effGetVstVersion)); }
VstInt32 Plugin::category() { return static_cast<VstInt32>(dispatch(effGetPlugCategory)); }

VstIntPtr Plugin::canDo(const std::string& text) {
  // The dispatcher takes a non-const pointer, so the text goes out as a writable copy with its own
  // terminating zero.
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back(0);
  return dispatch(effCanDo, 0, 0, copy.data());
}

float Plugin::getParameter(int index) { return mEffect->getParameter(mEffect, index); }

void Plugin::setParameter(int index, float value) {
  EntryScope scope(&mHandler);
  mEffect->setParameter(mEffect, index, value);
}

std::string Plugin::parameterName(int index) {
  return readText(effGetParamName, index);
}
std::string Plugin::parameterLabel(int index) {
  return readText(effGetParamLabel, index);
}
std::string Plugin::parameterDisplay(int index) {
  return readText(effGetParamDisplay, index);
}

int Plugin::program() { return static_cast<int>(dispatch(effGetProgram)); }
void Plugin::setProgram(int index) { dispatch(effSetProgram, 0, index); }
std::string Plugin::programName() { return readText(effGetProgramName, 0); }

void Plugin::setProgramName(const std::string& name) {
  char buffer[kVstMaxProgNameLen] = {};
  // Copies at most kVstMaxProgNameLen - 1 bytes; the zero filling keeps the last byte as
  // terminator, so longer names are cut.
  std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
  dispatch(effSetProgramName, 0, 0, buffer);
}

std::string Plugin::programNameIndexed(int index) {
  char buffer[kTextBuffer] = {};
  // Here the answer counts, unlike in readText: 0 means no name, whatever the buffer holds.
  if (dispatch(effGetProgramNameIndexed, index, -1, buffer) == 0) return {};
  buffer[kTextBuffer - 1] = 0;
  return buffer;
}

std::vector<uint8_t> Plugin::getChunk(bool preset) {
  void* data = nullptr;
  // The plug-in points data at memory of its own, so the bytes are copied out before returning.
  // Index 1 asks for the preset, 0 for the bank.
  const VstIntPtr size = dispatch(effGetChunk, preset ? 1 : 0, 0, &data);
  if (size <= 0 || size > kMaxChunkBytes || !data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + size);
}

bool Plugin::setChunk(const std::vector<uint8_t>& bytes, bool preset) {
  // The plug-in takes a non-const pointer and may keep reading it only
  // during the call; hand it a copy so the caller's bytes stay untouched.
  std::vector<uint8_t> copy(bytes);
  return dispatch(effSetChunk, preset ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                  copy.empty() ? nullptr : copy.data()) != 0;
}

void Plugin::process(float** in, float** out, VstInt32 frames) {
  EntryScope scope(&mHandler);
  mEffect->processReplacing(mEffect, in, out, frames);
}

bool Plugin::processDouble(double** in, double** out, VstInt32 frames) {
  // Returns false with the output buffers untouched, so the caller can still fall back to process.
  if (!hasFlag(effFlagsCanDoubleReplacing) || !mEffect->processDoubleReplacing) return false;
  EntryScope scope(&mHandler);
  mEffect->processDoubleReplacing(mEffect, in, out, frames);
  return true;
}

bool Plugin::setProcessPrecision(VstInt32 precision) {
  return dispatch(effSetProcessPrecision, 0, precision) != 0;
}

VstIntPtr Plugin::sendEvents(VstEvents* events) { return dispatch(effProcessEvents, 0, 0, events); }

bool Plugin::editorRect(ERect& rect) {
  ERect* given = nullptr;
  // Some editors hand out a rectangle yet answer 0: the rectangle counts.
  dispatch(effEditGetRect, 0, 0, &given);
  if (!given) return false;
  rect = *given;
  return true;
}

bool Plugin::openEditor(unsigned long parentWindow) {
  // An editor already open stays in its present parent; the new parentWindow is ignored.
  if (mEditorOpen) return true;
  // On Linux the parent is an X11 Window id passed in the pointer argument.
  void* parent = reinterpret_cast<void*>(static_cast<uintptr_t>(parentWindow));
  // An editor that answers 0 counts as closed, so it gets neither effEditIdle nor effEditClose.
  mEditorOpen = dispatch(effEditOpen, 0, 0, parent) != 0;
  return mEditorOpen;
}

void Plugin::idleEditor() {
  if (mEditorOpen) dispatch(effEditIdle);
}

void Plugin::closeEditor() {
  if (!mEditorOpen) return;
  // Cleared first, so a callback during effEditClose can neither idle the editor nor close it
  // twice.
  mEditorOpen = false;
  dispatch(effEditClose);
}

}  // namespace platform::vst2::host
