#pragma once

#include "Wicker/Core/TOwnership.h"
#include "Wicker/DataModel/CObjectInfo.h"
#include "Wicker/DataModel/Objects/CLinearPositionMapper.h"
#include "Wicker/DataModel/Objects/IConstParamInfo.h"

namespace Wicker::DataModel::Objects {

/// A parameter description: type, range, default, unit, converter and
/// position mapper. Nothing orders or clamps min, default and max. Changed
/// and notified on its owner's thread.
class CParamInfo : public CObjectInfo, public virtual IParamInfo {
public:
  /// Without a converter it owns a CParamValueToText ("{value}", no
  /// suffixes, the type's default format, which follows later type changes
  /// until a converter is set or copied in); without a mapper it uses its
  /// built-in linear mapper. Given converter and mapper become owned.
  CParamInfo(int type = kParamTypeReal, double min = 0.0, double max = 0.0, double defaultValue = 0.0,
             const char* name = nullptr, const char* unit = nullptr, const char* comment = nullptr,
             IParamValueToText* valueToText = nullptr, IParamPositionMapper* mapper = nullptr,
             const Runtime::IClonableNamedObjectsFactory* metadata = nullptr);
  CParamInfo(const CParamInfo& other);
  /// The source's converter and mapper must not be null.
  explicit CParamInfo(const IConstParamInfo* source);
  CParamInfo& operator=(const CParamInfo&) = delete;
  ~CParamInfo() override;

  int GetType() const override { return mType; }
  const char* GetUnit() const override { return mUnit; }
  const IParamValueToText* GetValueToText() const override { return mValueToText.Get(); }
  const IParamPositionMapper* GetPositionMapper() const override { return mMapper.Get(); }
  double GetMin() const override { return mMin; }
  double GetDefault() const override { return mDefault; }
  double GetMax() const override { return mMax; }

  void SetType(int type) override;
  void SetUnit(const char* unit) override;
  void SetMin(double min) override;
  void SetDefault(double value) override;
  void SetMax(double max) override;
  void SetValueToText(IParamValueToText* converter, bool owned) override;
  void SetPositionMapper(IParamPositionMapper* mapper, bool owned) override;
  using CObjectInfo::CopyFrom;
  void CopyFrom(const IConstParamInfo* source) override;
  void CopyFrom(const CParamInfo* source) { CopyFrom(static_cast<const IConstParamInfo*>(source)); }
  /// As CopyFrom without the metadata.
  virtual void CopyWithoutMetadata(const IConstParamInfo* source);

  /// The built-in mapper, which follows type, min and max.
  const CLinearPositionMapper& GetLinearMapper() const { return mLinear; }

private:
  void CopyParamFields(const IConstParamInfo* source);

  int mType;
  char* mUnit = nullptr;
  double mMin;
  double mMax;
  double mDefault;
  CLinearPositionMapper mLinear;
  Core::TOwnership<IParamValueToText> mValueToText;
  Core::TOwnership<IParamPositionMapper> mMapper;
  bool mBuiltInText = false; // mValueToText is the type's own number converter
};

} // namespace Wicker::DataModel::Objects
