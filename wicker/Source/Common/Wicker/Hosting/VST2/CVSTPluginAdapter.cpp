#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"

#include <cstring>
#include <filesystem>
#include <mutex>

#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"
#include "Wicker/Hosting/VST2/VSTEntryLock.h"
#include "Wicker/Hosting/VST2/VSTHostCallback.h"

namespace Wicker::Audio::VSTHost {
namespace {

// Far more than the 64 bytes the interface gives its longest plug-in
// texts: real plug-ins write 32-character names into the 32-byte field.
constexpr std::size_t kTextBuffer = 256;

} // namespace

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
  mEffect->dispatcher(mEffect, effOpen, 0, 0, nullptr, 0.0f);
  mProcessor = std::make_unique<CVSTAudioProcessor>(mEffect, &HostCallback);
  mReady = true;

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
  mReady = false;
  mEffect->resvd1 = 0;
  mEffect->dispatcher(mEffect, effClose, 0, 0, nullptr, 0.0f);
  // The record belongs to the module: nothing may touch it after this.
  mModule.reset();
}

bool CVSTPluginAdapter::Serialize(Serialization::IWriteDataStream* stream) const {
  (void)stream;
  return false;
}

bool CVSTPluginAdapter::DeSerialize(Serialization::IReadDataStream* stream) {
  (void)stream;
  return false;
}

void CVSTPluginAdapter::EditorSizeRequested(int width, int height) {
  if (!HasEditorFlag())
    return;
  mEditorAnnouncesSize = true;
  mRequestedWidth = width;
  mRequestedHeight = height;
}

std::string GetVSTLoadErrorText(const std::string& pluginName) {
  return "Could not load \"" + pluginName + "\"\n\nPlease check that this is a compatible 64-bit VST plug-in.";
}

std::string VSTFallbackName(const std::string& path) {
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
    std::lock_guard<std::recursive_mutex> lock(GetEntryMutex());
    CShellIDScope shell(shellID);
    effect = module->entry()(&HostCallback);
  }
  if (!effect) {
    if (reason)
      *reason = path + ": the module's entry returned no plug-in";
    return nullptr;
  }
  if (effect->magic != kEffectMagic) {
    // Whatever this record is, none of its functions is called.
    if (reason)
      *reason = path + ": the module's entry returned no VST2 plug-in";
    return nullptr;
  }
  return std::make_unique<CVSTPluginAdapter>(std::move(module), effect, VSTFallbackName(path));
}

} // namespace Wicker::Audio::VSTHost
