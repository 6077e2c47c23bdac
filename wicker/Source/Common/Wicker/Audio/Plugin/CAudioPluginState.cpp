// The plug-in state: one tree of named values for the host chunk, preset
// files and undo steps, told apart by the stream's "ApplicativeContext".

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/Serialization/CEmptyReadDataStream.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Wicker::Audio::Plugin {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

struct CHold {
  explicit CHold(System::CCriticalSection& s) : section(s) { section.Lock(); }
  ~CHold() { section.Unlock(); }
  System::CCriticalSection& section;
};

struct CText {
  char* text = nullptr;
  ~CText() { delete[] text; }
};

const char* ContextName(const Containers::IConstNamedAttributes* context) {
  return context != nullptr ? context->GetValue("ApplicativeContext") : nullptr;
}

bool IsPresetContext(const Containers::IConstNamedAttributes* context) {
  const char* name = ContextName(context);
  return name != nullptr && std::strcmp(name, "Preset") == 0;
}

/// An object without values (the metadata element, the model without an
/// instance model).
class CNoValues : public virtual Serialization::ISerializable {
public:
  bool Serialize(IWriteDataStream*) const override { return true; }
  bool DeSerialize(IReadDataStream*) override { return true; }
};

template <class T> class TSettingsList : public virtual Serialization::ISerializable {
public:
  explicit TSettingsList(std::vector<T>& list) : mList(list) {}
  bool Serialize(IWriteDataStream* s) const override {
    bool ok = s->WriteInt("settingCount", static_cast<std::int32_t>(mList.size()));
    for (std::size_t i = 0; i < mList.size(); ++i)
      ok = s->WriteObject(("setting" + std::to_string(i)).c_str(), mList[i]) && ok;
    return ok;
  }
  // In place: never resized from the stored count.
  bool DeSerialize(IReadDataStream* s) override {
    bool ok = true;
    for (std::size_t i = 0; i < mList.size(); ++i)
      ok = s->ReadObject(("setting" + std::to_string(i)).c_str(), mList[i]) && ok;
    return ok || s->IsPartial();
  }

private:
  std::vector<T>& mList;
};

/// "p<i>", the name of host parameter i's element. Appended to "p" rather
/// than "p" + text: GCC 12 reads the inlined insertion at the front of the
/// number's string as an overlapping copy (-Wrestrict), a false alarm.
std::string ParamElementName(int i) {
  std::string name("p");
  name += std::to_string(i);
  return name;
}

} // namespace

/// "inputParams": "count", then p<i> (plain values), each preceded by its
/// metadata element when the description has metadata; the persistency
/// policy decides from the stream's context what is written and read.
class CAudioPluginInternals::CParamsSerializer : public virtual Serialization::ISerializable {
public:
  explicit CParamsSerializer(CPluginParameters& params) : mParams(params) {}
  bool Serialize(IWriteDataStream* s) const override {
    bool ok = s->WriteInt("count", mParams.GetCount());
    const auto* policy = DataModel::CDataModelPersistencyPolicy::GetDefault();
    for (int i = 0; i < mParams.GetCount(); ++i) {
      const std::string name = ParamElementName(i);
      const auto* info = mParams.GetItem(i).GetInfo();
      if (info->GetMetadata() != nullptr) {
        CNoValues meta;
        ok = s->WriteObject((name + ".meta").c_str(), meta) && ok;
        if (!policy->IsPersistent(s->GetContext(), info))
          continue;
      }
      ok = s->WriteDouble(name.c_str(), mParams.GetItem(i).GetValue()) && ok;
    }
    return ok;
  }
  bool DeSerialize(IReadDataStream* s) override {
    if (mParams.GetCount() == 0)
      return true;
    std::int32_t count = 0;
    const bool hasCount = s->ReadInt("count", count);
    const auto* policy = DataModel::CDataModelPersistencyPolicy::GetDefault();
    for (int i = 0; i < mParams.GetCount(); ++i) {
      CPluginParameter& p = mParams.At(i);
      const auto* info = p.GetInfo();
      // The live metadata decides: a stored metadata element cannot unlock
      // an item.
      if (info->GetMetadata() != nullptr && !policy->IsRestorable(s->GetContext(), info))
        continue;
      double v = 0.0;
      if (s->ReadDouble(ParamElementName(i).c_str(), v)) {
        const double lo = std::min(info->GetMin(), info->GetMax()), hi = std::max(info->GetMin(), info->GetMax());
        if (v == v)
          p.SetValue(std::clamp(v, lo, hi)); // stored data stays inside the range
      } else if (!s->IsPartial()) {
        p.SetValue(info->GetDefault());
      }
    }
    return hasCount || s->IsPartial();
  }

private:
  CPluginParameters& mParams;
};

int CAudioPluginInternals::RelativePresetPath(const std::string& path, std::string& relative) const {
  const IAudioPluginDataPath& paths = mStatic->GetDataPath();
  const std::string roots[2] = {paths.GetFactoryPresetsFolder(), paths.GetUserPresetsFolder()};
  for (int i = 0; i < 2; ++i) {
    const std::string root = WithTrailingSeparator(roots[i]);
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0) {
      relative = path.substr(root.size());
      return i;
    }
  }
  relative = path;
  return -1;
}

bool CAudioPluginInternals::Serialize(IWriteDataStream* s) const {
  if (s == nullptr)
    return false;
  auto* self = const_cast<CAudioPluginInternals*>(this);
  bool ok = s->WriteInt("version", 4);
  if (!IsPresetContext(s->GetContext())) {
    CHold hold(mPresetsLock);
    ok = s->WriteString("progName", mProgramName.c_str()) && ok;
    std::string relative;
    const int root = RelativePresetPath(mCurrentPresetPath, relative);
    s->WriteString("currentPresetFilePath", relative.c_str());
    s->WriteInt("currentPresetFileRoot", root);
  }
  CHold settings(mCCSettingsLock); // a state read on another thread may replace them
  ok = s->WriteBool("MIDIInputDefault", mMidiInputDefault) && ok;
  if (!mMidiInputDefault) {
    TSettingsList<CInputMIDICCSetting> list(self->mInputCC);
    ok = s->WriteObject("MIDIInputSettings", list) && ok;
  }
  ok = s->WriteBool("MIDIOutputDefault", mMidiOutputDefault) && ok;
  if (!mMidiOutputDefault) {
    TSettingsList<CMIDICCSetting> list(self->mOutputCC);
    ok = s->WriteObject("MIDIOutputSettings", list) && ok;
  }
  if (HostParams() != nullptr && HostParams()->GetCount() > 0) {
    CParamsSerializer params(*HostParams());
    ok = s->WriteObject("inputParams", params) && ok;
  }
  ok = WriteInputObjects(s) && ok;
  Serialization::ISerializable* dsp = mFilter != nullptr ? mFilter->GetInternalState() : nullptr;
  if (dsp != nullptr && mHasDSPState) {
    CHold hold(mDSPStateLock);
    ok = s->WriteObject("internalDSPState", *dsp) && ok;
  }
  CNoValues noModel; // no plug-in model: the element stays empty
  Serialization::ISerializable* model = mPluginModel.load();
  if (model == nullptr)
    model = &noModel;
  ok = s->WriteObject("model", *model) && ok;
  if (mGui != nullptr)
    ok = s->WriteObject("GUI", *mGui) && ok;
  return ok;
}

bool CAudioPluginInternals::WriteState(IWriteDataStream* stream) const {
  return mOptions.saveState ? Serialize(stream) : true;
}

bool CAudioPluginInternals::DeSerialize(IReadDataStream* s) {
  if (s == nullptr)
    return false;
  mLoading.store(true);
  const bool partial = s->IsPartial();
  const Containers::IConstNamedAttributes* context = s->GetContext();
  if (mGui != nullptr)
    mGui->BeginStateRead();
  // The model rests while the values arrive: its links do not answer the
  // values of half a state. It gets back the switch it had.
  CAudioPluginModel* pluginModel = mPluginModel.load();
  const bool modelWasEnabled = pluginModel != nullptr && pluginModel->IsEnabled();
  if (modelWasEnabled)
    pluginModel->SetEnabled(false);
  std::int32_t version = 0;
  s->ReadInt("version", version);
  if (HostParams() != nullptr)
    for (int i = 0; i < HostParams()->GetCount(); ++i)
      HostParams()->At(i).BeginCapture();
  CaptureInputObjects(true); // the whole read is one gesture

  if (!IsPresetContext(context)) {
    bool pathChanged = false, nameChanged = false;
    {
      CHold hold(mPresetsLock);
      CText name;
      if (s->ReadString("progName", name.text) && name.text != nullptr) {
        nameChanged = mProgramName != name.text;
        mProgramName = name.text;
      }
      CText path;
      const bool hasPath = s->ReadString("currentPresetFilePath", path.text) && path.text != nullptr;
      if (partial || hasPath) {
        std::string relative;
        std::int32_t root = RelativePresetPath(mCurrentPresetPath, relative);
        s->ReadInt("currentPresetFileRoot", root);
        if (hasPath)
          relative = path.text;
        std::string result = relative;
        if (!result.empty() && result[0] != '/') {
          const IAudioPluginDataPath& paths = mStatic->GetDataPath();
          result = JoinPath(root == 1 ? paths.GetUserPresetsFolder() : paths.GetFactoryPresetsFolder(), relative);
        }
        pathChanged = result != mCurrentPresetPath;
        mCurrentPresetPath = result;
      } else {
        pathChanged = !mCurrentPresetPath.empty();
        mCurrentPresetPath.clear();
      }
    }
    if (pathChanged)
      UpdateCurrentPresetIndex();
    else if (nameChanged)
      mPresetChanged.Notify();
  }

  CHold settings(mCCSettingsLock); // to the end of the read
  s->ReadBool("MIDIInputDefault", mMidiInputDefault);
  if (mMidiInputDefault) {
    mStatic->GetDefaultSettings().GetInputCCSettings(mInputCC);
  } else {
    TSettingsList<CInputMIDICCSetting> list(mInputCC);
    s->ReadObject("MIDIInputSettings", list);
  }
  s->ReadBool("MIDIOutputDefault", mMidiOutputDefault);
  if (mMidiOutputDefault) {
    mStatic->GetDefaultSettings().GetOutputCCSettings(mOutputCC);
  } else {
    TSettingsList<CMIDICCSetting> list(mOutputCC);
    s->ReadObject("MIDIOutputSettings", list);
  }

  Serialization::CEmptyReadDataStream empty(partial, context);
  if (HostParams() != nullptr && HostParams()->GetCount() > 0) {
    CParamsSerializer params(*HostParams());
    if (!s->ReadObject("inputParams", params) && !partial)
      params.DeSerialize(&empty); // every admitted parameter back to its default
  }
  ReadInputObjects(s, version);
  bool dspRead = false;
  Serialization::ISerializable* dsp = mFilter != nullptr ? mFilter->GetInternalState() : nullptr;
  if (dsp != nullptr && mHasDSPState && (version >= 4 || partial)) {
    CHold hold(mDSPStateLock);
    dspRead = s->ReadObject("internalDSPState", *dsp);
  }
  CNoValues noModel;
  Serialization::ISerializable* model = pluginModel;
  if (model == nullptr)
    s->ReadObject("model", noModel);
  else if (!s->ReadObject("model", *model) && !partial)
    model->DeSerialize(&empty); // every model value back to its default
  if (mGui != nullptr && !s->ReadObject("GUI", *mGui) && !partial)
    mGui->DeSerialize(&empty);
  if (modelWasEnabled)
    pluginModel->SetEnabled(true);
  if (mGui != nullptr)
    mGui->EndStateRead();
  CaptureInputObjects(false);
  if (HostParams() != nullptr)
    for (int i = 0; i < HostParams()->GetCount(); ++i)
      HostParams()->At(i).EndCapture();
  if (mHostListener.load() != nullptr && dspRead)
    mHostListener.load()->Execute();
  mResetOutputCC.store(true); // every output controller is sent again
  mLoading.store(false);
  return true;
}

bool CAudioPluginInternals::ReadStateDocument(const char* text, std::size_t length) {
  if (text == nullptr)
    return false;
  // The text ends at its terminating zero if it has one, not one byte
  // before the given length.
  const std::size_t n = strnlen(text, length);
  Serialization::CXmlDataObject xml("Preset", 0);
  if (!xml.Parse(text, static_cast<long>(n)))
    return false;
  // A foreign or empty document would reset every value to its default:
  // only a plug-in state is applied.
  const tinyxml2::XMLElement* root = xml.GetElement();
  if (root == nullptr || std::strcmp(root->Name(), "Preset") != 0 || root->Attribute("version") == nullptr)
    return false;
  return DeSerialize(&xml);
}

} // namespace Wicker::Audio::Plugin
