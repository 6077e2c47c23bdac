/*
 * Loads a VST2 module and wraps the effect it returns as a plug-in with processor, editor, presets
 * and saved state. Loading runs the module's entry, checks the returned record and only then
 * builds the adapter, whose constructor opens the effect before asking it anything else.
 * Destruction goes the other way: callback cut off, editor closed, effect closed, module unloaded.
 * Saving and restoring use the same named values, and the effect's chunk flag decides in both
 * whether a chunk or single parameters carry the sound.
 */
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"
#include "Wicker/Hosting/VST2/VSTEntryLock.h"
#include "Wicker/Hosting/VST2/VSTHostCallback.h"
#include "Wicker/Hosting/VST2/VSTStateNames.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::VSTHost {
namespace {

// Far more than the 64 bytes the interface gives its longest plug-in
// texts: real plug-ins write 32-character names into the 32-byte field.
constexpr std::size_t kTextBuffer = 256;

} // namespace

// The synth flag is tested first, so a plug-in that reports kPlugCategEffect but sets
// effFlagsIsSynth is still an instrument.
int ToProductCategory(VstIntPtr vstCategory, VstInt32 flags) {
  if ((flags & effFlagsIsSynth) != 0)
    return Audio::Plugin::kHostedCategoryInstrument;
  switch (vstCategory) {
  case kPlugCategUnknown:
    return Audio::Plugin::kHostedCategoryNone;
  case kPlugCategEffect:
    return Audio::Plugin::kHostedCategoryEffect;
  case kPlugCategSynth:
    return Audio::Plugin::kHostedCategoryInstrument;
  case kPlugCategAnalysis:
    return Audio::Plugin::kHostedCategoryAnalyzer;
  case kPlugCategMastering:
    return Audio::Plugin::kHostedCategoryDynamics;
  case kPlugCategRoomFx:
    return Audio::Plugin::kHostedCategoryReverb;
  case kPlugCategGenerator:
    return Audio::Plugin::kHostedCategoryGenerator;
  default:
    return Audio::Plugin::kHostedCategoryOther;
  }
}

const char* CVSTPreset::GetName() const {
  // The returned pointer is to this member buffer, so the next call on the same preset overwrites
  // the text. Without an effect the name is empty.
  std::memset(mName, 0, sizeof mName);
  if (mEffect) {
    mEffect->dispatcher(mEffect, effGetProgramNameIndexed, mIndex, 0, mName, 0.0f);
    mName[sizeof mName - 1] = '\0';
  }
  return mName;
}

bool CVSTPreset::Load() {
  if (!mEffect || mIndex < 0 || mIndex >= mEffect->numPrograms)
    return false;
  // The program number travels in the value argument, unlike the name query above, which passes it
  // as the index.
  mEffect->dispatcher(mEffect, effSetProgram, 0, mIndex, nullptr, 0.0f);
  return true;
}

CVSTPluginAdapter::CVSTPluginAdapter(std::unique_ptr<platform::vst2::host::Module> module, AEffect* effect,
                                     const std::string& fallbackName)
    : mModule(std::move(module)), mEffect(effect) {
  // From here the callback finds this adapter, but serves it only once ready:
  // a plug-in calling back from effOpen gets the answers of one being built.
  mEffect->resvd1 = reinterpret_cast<VstIntPtr>(this);
  mEffect->resvd2 = 0;
  // Sent before the parts below are made, so the editor flag and the parameter and program counts
  // are read from an opened plug-in.
  mEffect->dispatcher(mEffect, effOpen, 0, 0, nullptr, 0.0f);
  mProcessor = std::make_unique<CVSTAudioProcessor>(mEffect, &HostCallback);
  mPresetFile = std::make_unique<CVSTPresetFile>(mEffect);
  if (HasEditorFlag())
    mEditor = std::make_unique<CVSTEditorAdapter>(mEffect);
  mReady = true;

  // Callbacks made during these queries are already served as from a ready plug-in: processor,
  // preset file and editor exist by now, while product info and presets are still to be filled.
  std::string name = ReadVSTText(mEffect, effGetEffectName, 0, kTextBuffer);
  if (name.empty())
    name = fallbackName;
  const std::string vendor = ReadVSTText(mEffect, effGetVendorString, 0, kTextBuffer);
  const std::string product = ReadVSTText(mEffect, effGetProductString, 0, kTextBuffer);
  const VstIntPtr category = mEffect->dispatcher(mEffect, effGetPlugCategory, 0, 0, nullptr, 0.0f);
  mProductInfo =
      std::make_unique<DSP::CFilterProductInfo>(vendor.c_str(), name.c_str(), nullptr, vendor.c_str(), product.c_str(),
                                                ToProductCategory(category, mEffect->flags), nullptr);
  // A negative program count is no programs.
  const int programs = mEffect->numPrograms > 0 ? mEffect->numPrograms : 0;
  mPresets.GetVector().Resize(programs, true);
  for (int i = 0; i < programs; ++i)
    mPresets[i] = CVSTPreset(mEffect, i);
}

CVSTPluginAdapter::~CVSTPluginAdapter() {
  // The host callback stops serving the plug-in before anything closes, so
  // that a call back from the editor's closing or effClose gets the answers
  // of a plug-in that is not ready rather than reaching a half-gone adapter.
  mReady = false;
  mEffect->resvd1 = 0;
  if (mEditor)
    mEditor->Close();
  // The editor's destructor calls Close again, so it must run while the effect still exists.
  // effEditClose is not repeated, as the parent is already null.
  mEditor.reset();
  // The processor and preset file are members, destroyed after this body when the module is gone,
  // so their destructors must not call the effect.
  mEffect->dispatcher(mEffect, effClose, 0, 0, nullptr, 0.0f);
  // The record belongs to the module: nothing may touch it after this.
  mModule.reset();
}

bool CVSTPluginAdapter::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteInt(kVSTStateVersionName, kVSTStateVersion);
  // The write stands before "&& ok" here and below, so one failure is remembered without skipping
  // the values that follow.
  ok = stream->WriteBool(kVSTStateBypassedName, mProcessor->IsBypassed()) && ok;
  ok = stream->WriteInt(kVSTStateUniqueIDName, mEffect->uniqueID) && ok;
  if ((mEffect->flags & effFlagsProgramChunks) != 0) {
    void* chunk = nullptr;
    // Index 0 asks for the whole bank. The plug-in points chunk at its own memory, which is not
    // released here. A null pointer or a size of 0 or less is written as an entry of 0 bytes.
    const VstIntPtr size = mEffect->dispatcher(mEffect, effGetChunk, 0, 0, &chunk, 0.0f);
    ok = stream->WriteData(kVSTStateChunkName, chunk,
                           chunk != nullptr && size > 0 ? static_cast<std::uint64_t>(size) : 0) &&
         ok;
  } else {
    const CVSTHostParamsAdapter& params = mProcessor->GetVSTParams();
    for (int i = 0; i < params.GetCount(); ++i)
      ok = stream->WriteDouble(VSTStateParamName(i).c_str(), params.GetItem(i).GetValue()) && ok;
  }
  const auto program = static_cast<std::int32_t>(mEffect->dispatcher(mEffect, effGetProgram, 0, 0, nullptr, 0.0f));
  ok = stream->WriteInt(kVSTStateProgramNumberName, program) && ok;
  char name[kTextBuffer] = {};
  mEffect->dispatcher(mEffect, effGetProgramName, 0, 0, name, 0.0f);
  name[kTextBuffer - 1] = '\0';
  return stream->WriteString(kVSTStateProgramNameName, name) && ok;
}

bool CVSTPluginAdapter::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  std::int32_t version = 0;
  // Read first because the chunk and program steps depend on it. A partial stream without a
  // version keeps the one from the last state.
  if (stream->ReadInt(kVSTStateVersionName, version))
    mStateVersion = version;
  else if (!partial)
    mStateVersion = 1;
  bool bypassed = false;
  const bool hasBypassed = stream->ReadBool(kVSTStateBypassedName, bypassed);
  if (hasBypassed)
    mProcessor->SetBypass(bypassed);
  std::int32_t uniqueID = 0;
  // Only an ID that is present and different stops the restore; a missing one lets it go on, but a
  // whole stream then ends in false.
  const bool hasUniqueID = stream->ReadInt(kVSTStateUniqueIDName, uniqueID);
  if (hasUniqueID && uniqueID != mEffect->uniqueID)
    return false; // another plug-in's state: nothing of it is applied
  bool values = true;
  const bool chunks = (mEffect->flags & effFlagsProgramChunks) != 0;
  if (chunks) {
    void* data = nullptr;
    std::uint64_t size = 0;
    values = stream->ReadData(kVSTStateChunkName, data, size);
    // Takes over the array from the stream, so it is freed even when the chunk is not sent.
    std::unique_ptr<char[]> chunk(static_cast<char*>(data));
    // A chunk of 0 bytes is not sent; an older state holds one program.
    if (values && chunk && size > 0 && size <= static_cast<std::uint64_t>(INT32_MAX))
      mEffect->dispatcher(mEffect, effSetChunk, mStateVersion < 2 ? 1 : 0, static_cast<VstIntPtr>(size), chunk.get(),
                          0.0f);
  }
  // The order matters: the chunk comes first, then the program is selected, and the name goes to
  // the program now current. Single parameters follow last, since selecting a program can replace
  // their values.
  if (mStateVersion > 1) {
    std::int32_t program = 0;
    // A stored number beyond the plug-in's own programs is not sent.
    if (stream->ReadInt(kVSTStateProgramNumberName, program) && program >= 0 && program < mEffect->numPrograms)
      mEffect->dispatcher(mEffect, effSetProgram, 0, program, nullptr, 0.0f);
    char* text = nullptr;
    if (stream->ReadString(kVSTStateProgramNameName, text)) {
      std::unique_ptr<char[]> owned(text);
      // Plug-ins copy up to 24 bytes: a longer stored name is cut.
      char name[kTextBuffer] = {};
      // At most 23 characters are copied and the zeroed array supplies the terminator, so a stored
      // name of 30 characters arrives as its first 23.
      std::strncpy(name, owned.get(), kVstMaxProgNameLen - 1);
      mEffect->dispatcher(mEffect, effSetProgramName, 0, 0, name, 0.0f);
    }
  }
  if (!chunks) {
    CVSTHostParamsAdapter& params = mProcessor->GetVSTParams();
    for (int i = 0; i < params.GetCount(); ++i) {
      double value = 0.0;
      // A missing parameter keeps its current value and the loop goes on, so the others are still
      // restored.
      if (stream->ReadDouble(VSTStateParamName(i).c_str(), value))
        params.GetItem(i).SetValue(value);
      else
        values = false;
    }
  }
  // A partial stream holding only the bypass succeeds, while a whole one needs all three. An empty
  // chunk that was read counts as present.
  return partial || (hasBypassed && hasUniqueID && values);
}

// The flag is read from the effect at each call, whereas mEditor was decided at construction, so
// both are tested.
void CVSTPluginAdapter::EditorSizeRequested(int width, int height) {
  if (!HasEditorFlag())
    return;
  mEditorAnnouncesSize = true;
  mRequestedWidth = width;
  mRequestedHeight = height;
  if (mEditor)
    mEditor->OnSizeWindow(width, height);
}

void CVSTPluginAdapter::EditorSizeAnnounced() {
  mEditorAnnouncesSize = HasEditorFlag();
  if (mEditor)
    mEditor->SetUsesSizeWindow(true);
}

std::string CheckVSTRecord(const AEffect& effect) {
  // Checked first, since the other fields mean nothing in a record without the magic.
  if (effect.magic != kEffectMagic)
    return "no VST2 plug-in";
  // The parameter functions are required only when there are parameters; GetValue and SetValue
  // call them without a null test.
  if (effect.dispatcher == nullptr || effect.processReplacing == nullptr ||
      (effect.numParams > 0 && (effect.setParameter == nullptr || effect.getParameter == nullptr)))
    return "no VST2 plug-in: a function the host calls is missing";
  // The bound itself is allowed: 65536 parameters pass, 65537 and -1 are refused.
  const auto outOf = [](int count, int bound) { return count < 0 || count > bound; };
  if (outOf(effect.numParams, kMaxVSTParams))
    return "a plug-in declaring " + std::to_string(effect.numParams) + " parameters (at most " +
           std::to_string(kMaxVSTParams) + " are hosted)";
  if (outOf(effect.numPrograms, kMaxVSTPrograms))
    return "a plug-in declaring " + std::to_string(effect.numPrograms) + " programs (at most " +
           std::to_string(kMaxVSTPrograms) + " are hosted)";
  if (outOf(effect.numInputs, kMaxVSTChannels) || outOf(effect.numOutputs, kMaxVSTChannels))
    return "a plug-in declaring " + std::to_string(effect.numInputs) + " inputs and " +
           std::to_string(effect.numOutputs) + " outputs (at most " + std::to_string(kMaxVSTChannels) +
           " each are hosted)";
  return {};
}

std::string GetVSTLoadErrorText(const std::string& pluginName) {
  return "Could not load \"" + pluginName + "\"\n\nPlease check that this is a compatible 64-bit VST plug-in.";
}

std::string VSTFallbackName(const std::string& path) {
  // Only the last extension goes: "Synth.v2.dll" becomes "Synth.v2".
  return std::filesystem::path(path).stem().string();
}

std::unique_ptr<CVSTPluginAdapter> LoadVSTPlugin(const std::string& path, std::int32_t shellID, std::string* reason) {
  std::string error;
  auto module = platform::vst2::host::Module::load(path, error);
  if (!module) {
    if (reason)
      *reason = error;
    return nullptr;
  }
  AEffect* effect = nullptr;
  {
    // The block ends both scopes once the entry returns, the shell ID first, so it is reset while
    // the mutex is still held. The adapter is built outside the lock, so effOpen does not run
    // under it.
    std::lock_guard<std::recursive_mutex> lock(GetEntryMutex());
    CShellIDScope shell(shellID);
    effect = module->entry()(&HostCallback);
  }
  if (!effect) {
    if (reason)
      *reason = path + ": the module's entry returned no plug-in";
    return nullptr;
  }
  if (const std::string refused = CheckVSTRecord(*effect); !refused.empty()) {
    // Whatever this record is, none of its functions is called: a null
    // one would crash the host, a huge count would have it build objects
    // for minutes.
    if (reason)
      *reason = path + ": the module's entry returned " + refused;
    // Leaving here destroys the module without sending effClose, because the dispatcher of a
    // refused record must not be called.
    return nullptr;
  }
  // The effect lives only as long as its module, so both are handed over together.
  return std::make_unique<CVSTPluginAdapter>(std::move(module), effect, VSTFallbackName(path));
}

} // namespace Wicker::Audio::VSTHost
