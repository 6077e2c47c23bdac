/*
 * Keeps the shared preferences in memory and moves them to and from an XML file. SetParamInfos has
 * to run before Load, because reading fills existing list entries and never adds any. Load lays
 * down defaults and then overwrites them through DeSerialize, while Save creates the folder and
 * writes what Serialize produces. No method here holds two of the three locks at once. The list
 * setters and the refresh rate setter announce changes through events, which the reset does not.
 */
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"

#include "Wicker/DataModel/Objects/IParamPositionMapper.h"
#include "Wicker/Serialization/CXmlDataObject.h"
#include "Wicker/System/PathFunctions.h"

#include <cmath>

namespace Wicker::Audio::Plugin {

namespace {
struct CHold {
  explicit CHold(System::CCriticalSection& s) : section(s) { section.Lock(); }
  ~CHold() { section.Unlock(); }
  System::CCriticalSection& section;
};

// Maps a position from 0 to 1 onto the parameter's range. Without a mapper the mapping is linear:
// a range of -12 to 12 gives 0 at position 0.5.
double ValueAt(const DataModel::Objects::IConstParamInfo& info, double position) {
  const auto* m = info.GetPositionMapper();
  return m != nullptr ? m->PositionToValue(position) : info.GetMin() + position * (info.GetMax() - info.GetMin());
}

// Stores a list as "itemCount" followed by "item0", "item1" and so on. It holds a reference, so
// the list must outlive it and the caller must hold the list's lock during the transfer.
template <class T> class TListSerializer : public virtual Serialization::ISerializable {
public:
  explicit TListSerializer(std::vector<T>& list) : mList(list) {}
  bool Serialize(Serialization::IWriteDataStream* s) const override {
    bool ok = s->WriteInt("itemCount", static_cast<std::int32_t>(mList.size()));
    for (std::size_t i = 0; i < mList.size(); ++i)
      ok = s->WriteObject(("item" + std::to_string(i)).c_str(), mList[i]) && ok;
    return ok;
  }
  // In place: the list's size never changes, whatever itemCount says.
  bool DeSerialize(Serialization::IReadDataStream* s) override {
    bool ok = true;
    // The read stands before "&& ok", so one failing item does not keep the later ones from being
    // read.
    for (std::size_t i = 0; i < mList.size(); ++i)
      ok = s->ReadObject(("item" + std::to_string(i)).c_str(), mList[i]) && ok;
    // A partial stream may leave items out; those entries keep their present values and the read
    // still counts as a success.
    return ok || s->IsPartial();
  }

private:
  std::vector<T>& mList;
};
} // namespace

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath* paths) : mPaths(paths) {}

void CAudioPluginDefaultSettings::SetParamInfos(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) {
  {
    CHold hold(mInputLock);
    mInputInfos.clear();
    for (int i = 0; i < inputs.GetCount(); ++i)
      mInputInfos.emplace_back(&inputs.GetItem(i));
    // Replaces every entry, so earlier assignments are lost. The descriptions must be in place by
    // now, since the reset takes its ranges and its count from them.
    mInputs.assign(mInputInfos.size(), CInputMIDICCSetting());
    ResetInputCCSettings(mInputs);
  }
  CHold hold(mOutputLock);
  mOutputInfos.clear();
  for (int i = 0; i < outputs.GetCount(); ++i)
    mOutputInfos.emplace_back(&outputs.GetItem(i));
  mOutputs.assign(mOutputInfos.size(), CMIDICCSetting(false));
  ResetOutputCCSettings(mOutputs);
}

// Takes no lock itself; SetParamInfos and ResetToDefaults call it with mInputLock held. Entries
// beyond the number of descriptions stay untouched.
void CAudioPluginDefaultSettings::ResetInputCCSettings(std::vector<CInputMIDICCSetting>& list) const {
  const std::size_t n = list.size() < mInputInfos.size() ? list.size() : mInputInfos.size();
  // With 100 entries all sit on channel 0 with numbers 0 to 99. With 200, entries 0 to 127 fill
  // channel 1 and entry 128 becomes channel 2, number 0.
  int channel = n < 128 ? 0 : 1;
  int number = 0;
  for (std::size_t i = 0; i < n; ++i) {
    CMIDICCSetting& s = list[i];
    s.SetMidiEnabled(false);
    s.SetAutomationEnabled(true);
    s.SetMin(ValueAt(mInputInfos[i], 0.0));
    s.SetMax(ValueAt(mInputInfos[i], 1.0));
    s.SetChannel(channel);
    s.SetNumber(number);
    if (++number > 127 && n >= 128) {
      number = 0;
      // Channel 16 is followed by 1 again, so from entry 2048 on the channel and number pairs
      // repeat.
      channel = channel >= 16 ? 1 : channel + 1;
    }
  }
}

void CAudioPluginDefaultSettings::ResetOutputCCSettings(std::vector<CMIDICCSetting>& list) const {
  const std::size_t n = list.size() < mOutputInfos.size() ? list.size() : mOutputInfos.size();
  int channel = 1;
  // Starting at 1 leaves 127 entries for the first channel: entry 126 gets number 127, and entry
  // 127 moves to channel 2, number 0.
  int number = 1;
  for (std::size_t i = 0; i < n; ++i) {
    CMIDICCSetting& s = list[i];
    s.SetMidiEnabled(false);
    s.SetAutomationEnabled(false);
    s.SetMin(ValueAt(mOutputInfos[i], 0.0));
    s.SetMax(ValueAt(mOutputInfos[i], 1.0));
    s.SetChannel(channel);
    s.SetNumber(number);
    if (++number > 127) {
      number = 0;
      channel = channel >= 16 ? 1 : channel + 1;
    }
  }
}

// Copies only the overlap of both lists. The caller sizes out beforehand, and surplus entries in
// it keep their values.
void CAudioPluginDefaultSettings::GetInputCCSettings(std::vector<CInputMIDICCSetting>& out) const {
  CHold hold(mInputLock);
  for (std::size_t i = 0; i < out.size() && i < mInputs.size(); ++i)
    out[i].CopyFields(mInputs[i]);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(std::vector<CMIDICCSetting>& out) const {
  CHold hold(mOutputLock);
  for (std::size_t i = 0; i < out.size() && i < mOutputs.size(); ++i)
    out[i].CopyFields(mOutputs[i]);
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const std::vector<CInputMIDICCSetting>& in) {
  CHold hold(mInputLock);
  for (std::size_t i = 0; i < in.size() && i < mInputs.size(); ++i)
    mInputs[i].CopyFields(in[i]);
  // Announced on every call, even when no field has changed.
  mInputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const std::vector<CMIDICCSetting>& in) {
  CHold hold(mOutputLock);
  for (std::size_t i = 0; i < in.size() && i < mOutputs.size(); ++i)
    mOutputs[i].CopyFields(in[i]);
  mOutputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate) {
  const double current = mRefreshRate.load();
  // Both comparisons are false for NaN as well as for an equal value, so this single test turns
  // both away.
  if (!(rate < current || current < rate))
    return;
  mRefreshRate.store(rate);
  mRateChanged.Notify();
}

// Each lock is released before the next is taken, so another thread can see some settings reset
// and others not yet.
void CAudioPluginDefaultSettings::ResetToDefaults() {
  {
    CHold hold(mSkinFileLock);
    mSkinFile = GetDefaultSkinFile();
  }
  {
    CHold hold(mInputLock);
    ResetInputCCSettings(mInputs);
  }
  {
    CHold hold(mOutputLock);
    ResetOutputCCSettings(mOutputs);
  }
  // Stored directly, so no rate event is raised. The default rate must be set before Load for it
  // to arrive here.
  mRefreshRate.store(mDefaultRefreshRate.load());
}

std::string CAudioPluginDefaultSettings::GetDefaultSkinFile() const {
  const char* file = mPaths != nullptr ? mPaths->GetDefaultSkinFile() : nullptr;
  // Building a std::string from a null pointer is undefined, hence the empty string instead.
  return file != nullptr ? file : "";
}

std::string CAudioPluginDefaultSettings::GetGlobalSkinFile() const {
  CHold hold(mSkinFileLock);
  // An empty stored path means no choice, so setting "" brings the default skin back.
  return mSkinFile.empty() ? GetDefaultSkinFile() : mSkinFile;
}

void CAudioPluginDefaultSettings::SetGlobalSkinFile(const std::string& path) {
  CHold hold(mSkinFileLock);
  mSkinFile = path;
}

void CAudioPluginDefaultSettings::Load() {
  const char* path = mPaths != nullptr ? mPaths->GetGlobalPreferencesFile() : "";
  if (path == nullptr || *path == '\0')
    return;
  // Done before reading, so list entries and a skin missing from the file end up with defaults
  // rather than older values. Without a preferences path nothing is reset.
  ResetToDefaults();
  Serialization::CXmlDataObject xml("GlobalSettings", 0);
  if (xml.LoadFile(path))
    DeSerialize(&xml);
}

bool CAudioPluginDefaultSettings::Save() {
  const char* path = mPaths != nullptr ? mPaths->GetGlobalPreferencesFile() : "";
  if (path == nullptr || *path == '\0')
    return true;
  const std::string file(path);
  // For "/a/b/global.pref" the folder "/a/b" is created first; a path without a slash needs no
  // folder.
  const std::size_t slash = file.find_last_of('/');
  if (slash != std::string::npos && !System::CreateFolderRecursive(file.substr(0, slash).c_str()))
    return false;
  Serialization::CXmlDataObject xml("GlobalSettings", 0);
  Serialize(&xml);
  return xml.SaveFile(path); // a replacing save: a failure keeps the old file
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream* s) const {
  if (s == nullptr)
    return false;
  // DeSerialize compares this number to decide which fields to expect: the refresh rate from 3 on,
  // the program-change channel from 4 on.
  bool ok = s->WriteInt("version", 4);
  {
    // Inside the data folder relative to it, so a moved installation keeps
    // its choice.
    Core::CCharString skin(GetGlobalSkinFile().c_str());
    const char* data = mPaths != nullptr ? mPaths->GetDataFolder() : nullptr;
    if (data != nullptr && *data != '\0' && skin.GetLength() > 0) {
      System::MakeRelativePath(skin, data);
      System::ToForwardSlashes(skin);
    }
    ok = s->WriteString("skinFile", skin.CStr()) && ok;
  }
  {
    CHold hold(mInputLock);
    // The cast is needed because the serializer also supports reading into the list; its Serialize
    // only reads it.
    TListSerializer<CInputMIDICCSetting> list(const_cast<std::vector<CInputMIDICCSetting>&>(mInputs));
    ok = s->WriteObject("inputCCSettings", list) && ok;
  }
  {
    CHold hold(mOutputLock);
    TListSerializer<CMIDICCSetting> list(const_cast<std::vector<CMIDICCSetting>&>(mOutputs));
    ok = s->WriteObject("outputCCSettings", list) && ok;
  }
  ok = s->WriteDouble("outputRefreshRate", mRefreshRate.load()) && ok;
  return s->WriteInt("programChangeChannel", mProgramChangeChannel.load()) && ok;
}

bool CAudioPluginDefaultSettings::DeSerialize(Serialization::IReadDataStream* s) {
  if (s == nullptr)
    return false;
  const bool partial = s->IsPartial();
  // Stays 0 when the stream has no version, which selects the branches for old files below unless
  // the stream is partial.
  std::int32_t version = 0;
  bool ok = s->ReadInt("version", version);
  char* skin = nullptr;
  // A missing skin does not affect the result; the current one simply stays.
  if (s->ReadString("skinFile", skin) && skin != nullptr) {
    Core::CCharString path(skin);
    const char* data = mPaths != nullptr ? mPaths->GetDataFolder() : nullptr;
    if (data != nullptr && *data != '\0' && path.GetLength() > 0) {
      System::MakeAbsolutePath(path, data);
      System::ToForwardSlashes(path);
    }
    SetGlobalSkinFile(path.CStr());
  }
  // Runs whether or not the read succeeded; delete[] on null does nothing.
  delete[] skin;
  {
    CHold hold(mInputLock);
    TListSerializer<CInputMIDICCSetting> list(mInputs);
    ok = s->ReadObject("inputCCSettings", list) && ok;
  }
  {
    CHold hold(mOutputLock);
    TListSerializer<CMIDICCSetting> list(mOutputs);
    ok = s->ReadObject("outputCCSettings", list) && ok;
  }
  if (version >= 3 || partial) {
    double rate = mRefreshRate.load();
    const bool read = s->ReadDouble("outputRefreshRate", rate);
    // A rate that is not a positive finite number would stop or flood the
    // output refresh: keep the current one.
    if (read && std::isfinite(rate) && rate > 0.0)
      SetOutputRefreshRate(rate);
    // Only a failed read counts as an error. A rate of 0 is read, ignored and still reported as a
    // success.
    ok = read && ok;
  } else {
    SetOutputRefreshRate(mDefaultRefreshRate.load());
  }
  if (version >= 4 || partial) {
    std::int32_t channel = mProgramChangeChannel.load();
    const bool read = s->ReadInt("programChangeChannel", channel);
    // A value such as 17 is dropped and the current channel stays, again without failing the read.
    if (read && channel >= -1 && channel <= 16)
      mProgramChangeChannel.store(channel);
    ok = read && ok;
  } else {
    mProgramChangeChannel.store(-1);
  }
  return ok || partial;
}

} // namespace Wicker::Audio::Plugin
