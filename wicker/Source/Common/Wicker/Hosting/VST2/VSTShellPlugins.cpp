#include "Wicker/Hosting/VST2/VSTShellPlugins.h"

#include <mutex>

#include "Wicker/Hosting/VST2/CVSTHostParamAdapter.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/VSTEntryLock.h"
#include "Wicker/Hosting/VST2/VSTHostCallback.h"

namespace Wicker::Audio::VSTHost {
namespace {

constexpr std::size_t kShellNameBuffer = 128;
constexpr std::size_t kNameBuffer = 256;

} // namespace

CVSTShellIterator::~CVSTShellIterator() {
  Close();
}

void CVSTShellIterator::Close() {
  if (mEffect) {
    mEffect->dispatcher(mEffect, effClose, 0, 0, nullptr, 0.0f);
    mEffect = nullptr;
  }
  mModule.reset();
  mIndex = -1;
}

void CVSTShellIterator::First() {
  if (!mModule) {
    std::string error;
    mModule = platform::vst2::host::Module::load(mPath, error);
    if (!mModule)
      return;
  }
  if (!mEffect) {
    AEffect* effect = mModule->entry()(&HostCallback);
    // A record without the magic or a dispatcher is not a plug-in: nothing
    // of it is called. (Its counts matter only once a plug-in is loaded.)
    if (!effect || effect->magic != kEffectMagic || effect->dispatcher == nullptr)
      return;
    mEffect = effect;
  }
  mEffect->resvd1 = 0;
  mEffect->resvd2 = 0;
  if (mEffect->dispatcher(mEffect, effGetPlugCategory, 0, 0, nullptr, 0.0f) == kPlugCategShell) {
    mIsShell = true;
    Next();
    return;
  }
  mEffect->dispatcher(mEffect, effOpen, 0, 0, nullptr, 0.0f);
  mName = ReadVSTText(mEffect, effGetEffectName, 0, kNameBuffer);
  if (mName.empty())
    mName = VSTFallbackName(mPath);
  mIndex = 0;
}

void CVSTShellIterator::Next() {
  if (!mIsShell || !mEffect) {
    mIndex = -1;
    return;
  }
  std::vector<char> buffer(kShellNameBuffer, '\0');
  const VstIntPtr id = mEffect->dispatcher(mEffect, effShellGetNextPlugin, 0, 0, buffer.data(), 0.0f);
  buffer.back() = '\0';
  if (id == 0) {
    mIndex = -1;
    return;
  }
  mIndex = static_cast<std::int32_t>(id);
  mName = buffer.data();
}

std::vector<std::pair<std::int32_t, std::string>> EnumerateShellPlugins(const std::string& path) {
  std::vector<std::pair<std::int32_t, std::string>> plugins;
  // The walk calls the entry with shell id 0; no other load's id may show.
  std::lock_guard<std::recursive_mutex> lock(GetEntryMutex());
  CVSTShellIterator iterator(path);
  iterator.First();
  while (!iterator.IsDone() && static_cast<int>(plugins.size()) < kMaxShellPlugins) {
    plugins.emplace_back(iterator.GetIndex(), iterator.GetName());
    if (iterator.GetIndex() == 0)
      break; // an ordinary plug-in lists itself once
    iterator.Next();
  }
  return plugins;
}

} // namespace Wicker::Audio::VSTHost
