#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/CLinearPositionMapper.h"
#include "Wicker/Hosting/IAudioProcessor.h"
#include "platform/vst2/Vst2Abi.h"

namespace Wicker::Audio::VSTHost {

class CVSTHostParamAdapter;

/// The description of one hosted VST2 parameter: a real value from 0 to 1
/// (the plug-in's normalised value), default 0, named and labelled by the
/// plug-in once when built; empty comment, no metadata.
class CVSTParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                             public virtual DataModel::Objects::IParamValueToText {
public:
  /// Reads the name (effGetParamName) and unit (effGetParamLabel) when read is set.
  CVSTParamInfoAdapter(const CVSTHostParamAdapter* owner, bool read);

  const char* GetName() const override { return mName.c_str(); }
  const char* GetComment() const override { return mComment.c_str(); }
  const Runtime::IClonableNamedObjectsFactory* GetMetadata() const override { return nullptr; }
  Core::IEventProvider* GetEventProvider() const override { return &mEvents; }

  int GetType() const override { return DataModel::Objects::kParamTypeReal; }
  const char* GetUnit() const override { return mUnit.c_str(); }
  const DataModel::Objects::IParamValueToText* GetValueToText() const override { return this; }
  const DataModel::Objects::IParamPositionMapper* GetPositionMapper() const override { return &mMapper; }
  double GetMin() const override { return 0.0; }
  double GetDefault() const override { return 0.0; }
  double GetMax() const override { return 1.0; }

  /// The plug-in's own display text (effGetParamDisplay) when value is the
  /// parameter's current value (compared as a 32-bit float) and the plug-in
  /// shows something; otherwise the value with two decimals. Never the unit.
  char* ValueToText(double value, char** text) const override;
  /// A real number; true when at least one character was taken.
  bool TextToValue(const char* text, double* value) const override;
  /// Bound to the same parameter, with empty name, unit and comment.
  IParamValueToText* Clone() const override;

private:
  const CVSTHostParamAdapter* mOwner;
  std::string mUnit;
  std::string mName;
  std::string mComment;
  mutable Core::CEventProvider mEvents;
  DataModel::Objects::CLinearPositionMapper mMapper;
};

/// One parameter of a hosted VST2 plug-in as a capture object. Every change
/// and gesture is announced through the host callback, so changes made here
/// and changes made in the plug-in's own editor reach listeners alike:
/// SetValue → setParameter → audioMasterAutomate → NotifyAutomated →
/// the value-changed event; BeginCapture and EndCapture the same way with
/// audioMasterBeginEdit and audioMasterEndEdit. Events fire on the calling
/// thread; no lock is taken.
class CVSTHostParamAdapter : public virtual Audio::Plugin::IHostedParam {
public:
  CVSTHostParamAdapter(AEffect* effect, int index, audioMasterCallback host);
  CVSTHostParamAdapter(const CVSTHostParamAdapter&) = delete;
  CVSTHostParamAdapter& operator=(const CVSTHostParamAdapter&) = delete;

  /// getParameter, widened.
  double GetValue() const override;
  /// Sends the value (as a 32-bit float) and audioMasterAutomate only when
  /// the plug-in's value differs.
  void SetValue(double value) override;
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }

  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return mCapturing; }
  /// audioMasterBeginEdit once per gesture.
  void BeginCapture() override;
  /// audioMasterEndEdit only inside a gesture.
  void EndCapture() override;

  const DataModel::Objects::IConstParamInfo* GetInfo() const override { return mInfo.get(); }

  /// Called by the host callback for this parameter.
  void NotifyAutomated();
  void NotifyBeginEdit();
  void NotifyEndEdit();

  AEffect* GetEffect() const { return mEffect; }
  int GetIndex() const { return mIndex; }

private:
  AEffect* mEffect;
  int mIndex;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mBeginCapture;
  Core::CEventProvider mEndCapture;
  bool mCapturing = false;
  audioMasterCallback mHost;
  std::unique_ptr<CVSTParamInfoAdapter> mInfo;
};

/// All parameters of a hosted VST2 plug-in, built once from numParams (a
/// negative count is none); later changes of numParams are not followed.
class CVSTHostParamsAdapter : public virtual Containers::IVector<Audio::Plugin::IHostedParam> {
public:
  CVSTHostParamsAdapter(AEffect* effect, audioMasterCallback host);

  int GetCount() const override { return static_cast<int>(mParams.size()); }
  const Audio::Plugin::IHostedParam& GetItem(int index) const override { return *mParams[index]; }
  Audio::Plugin::IHostedParam& GetItem(int index) override { return *mParams[index]; }
  CVSTHostParamAdapter& operator[](int index) { return *mParams[index]; }

private:
  std::vector<std::unique_ptr<CVSTHostParamAdapter>> mParams;
};

/// The text an opcode writes for index into a cleared buffer of size bytes.
/// The buffer's last byte is forced to zero, so a plug-in that leaves its
/// text unterminated is read no further than the buffer.
std::string ReadVSTText(AEffect* effect, VstInt32 opcode, VstInt32 index, std::size_t size);

} // namespace Wicker::Audio::VSTHost
