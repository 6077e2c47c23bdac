#pragma once
// A sub-skin's state as a persistent custom property of the skin that shows
// it: which skin it shows (a file or inline text) and its model's state,
// saved and restored with the skin's persistent objects.

#include <string>

#include "Wicker/AppEngine/CModelState.h"
#include "Wicker/Core/CCapture.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"

namespace Wicker::AppEngine {

/// What the persistent wrapper needs of a sub-skin widget.
class ISubSkinWidget {
public:
  /// 0: the source is a skin file path; 1: it is skin text.
  virtual int GetSourceType() const = 0;
  virtual const char* GetSource() const = 0;
  /// The sub-skin model's state now.
  virtual bool StoreModelState(CModelState& state) = 0;
  /// Loads the source with the state; the loader's limits (allowed folders,
  /// text size) decide whether it succeeds.
  virtual bool LoadSource(int type, const char* source, const CModelState& state) = 0;
  /// A value of the sub-skin's model changed.
  virtual Core::IEventProvider* GetModelChangedEvent() = 0;
  /// Another source was loaded.
  virtual Core::IEventProvider* GetSourceChangedEvent() = 0;
  virtual ~ISubSkinWidget() = default;
};

class CSubSkinPersistentData : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{C01F507E-1AD7-494C-819F-CD269B04257B}"; }

  CSubSkinPersistentData() = default;
  CSubSkinPersistentData(const CSubSkinPersistentData& other) = default;
  CSubSkinPersistentData& operator=(const CSubSkinPersistentData& other) = default;

  /// Itself for the class id and the dynamic property value's interface id.
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  IDynamicPropertyValue* Clone() const override { return new CSubSkinPersistentData(*this); }
  /// Never equal to another value: each one is a fresh take of the state.
  bool Equals(const IDynamicPropertyValue*) const override { return false; }
  /// "srcType" ("file" or "string"; false for any other type), "src", "state".
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// "srcType" sets the type only for exactly "file" or "string". True when
  /// "src" and "state" were read, else the stream's partial flag.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  int sourceType = 0;
  std::string source;
  CModelState state;
};

/// True once the data's factory is registered (at load time).
bool IsSubSkinPersistentDataRegistered();

/// "<id>.persistent_data" of a persistent sub-skin: reads the sub-skin's
/// source and (after a change) its model state; a value set reloads the
/// sub-skin with it. The widget outlives the wrapper or is disconnected
/// first.
class CSubSkinPersistentWrapper : public virtual DataModel::ICaptureCustomProperty,
                                  public virtual Core::IDisconnect,
                                  private Core::CCapture {
public:
  explicit CSubSkinPersistentWrapper(ISubSkinWidget* widget);
  ~CSubSkinPersistentWrapper() override;
  CSubSkinPersistentWrapper(const CSubSkinPersistentWrapper&) = delete;
  CSubSkinPersistentWrapper& operator=(const CSubSkinPersistentWrapper&) = delete;

  const DataModel::Objects::IDynamicPropertyValue& GetValue() const override;
  /// Not sub-skin data: the current source again, with an empty state.
  /// Announces no change: the reload's own model changes are not counted.
  void SetValue(const DataModel::Objects::IDynamicPropertyValue& value) override;
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  const DataModel::Objects::IConstCustomPropertyInfo* GetInfo() const override { return &mInfo; }
  DataModel::Objects::CCustomPropertyInfo& GetEditableInfo() { return mInfo; }

  Core::IEventProvider* GetBeginCaptureEvent() override { return CCapture::GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return CCapture::GetEndCaptureEvent(); }
  bool IsCapturing() const override { return CCapture::IsCapturing(); }
  void BeginCapture() override { CCapture::BeginCapture(); }
  void EndCapture() override { CCapture::EndCapture(); }

  void Disconnect() override;

private:
  void OnModelChanged();
  void OnSourceChanged();

  ISubSkinWidget* mWidget;
  mutable CSubSkinPersistentData mData;
  mutable bool mRefreshNeeded = true;
  bool mApplying = false;
  Core::CEventProvider mValueChanged;
  DataModel::Objects::CCustomPropertyInfo mInfo;
  Core::TCommand<CSubSkinPersistentWrapper> mModelListener{this, &CSubSkinPersistentWrapper::OnModelChanged};
  Core::TCommand<CSubSkinPersistentWrapper> mSourceListener{this, &CSubSkinPersistentWrapper::OnSourceChanged};
};

} // namespace Wicker::AppEngine
