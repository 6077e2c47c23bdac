#pragma once

#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/DataModel/Objects/IParamPositionMapper.h"
#include "Wicker/DataModel/Objects/IParamValueToText.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

namespace Wicker::DataModel::Objects {

/// Read side of a parameter description.
class IConstParamInfo : public virtual IConstObjectInfo {
public:
  virtual int GetType() const = 0;
  /// Null when no unit was given.
  virtual const char* GetUnit() const = 0;
  virtual const IParamValueToText* GetValueToText() const = 0;
  virtual const IParamPositionMapper* GetPositionMapper() const = 0;
  virtual double GetMin() const = 0;
  virtual double GetDefault() const = 0;
  virtual double GetMax() const = 0;
};

/// Write side; every real change notifies once.
class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
public:
  virtual void SetType(int type) = 0;
  virtual void SetUnit(const char* unit) = 0;
  virtual void SetMin(double min) = 0;
  virtual void SetDefault(double value) = 0;
  virtual void SetMax(double max) = 0;
  /// Replaces the converter (an owned old one is deleted).
  virtual void SetValueToText(IParamValueToText* converter, bool owned) = 0;
  virtual void SetPositionMapper(IParamPositionMapper* mapper, bool owned) = 0;
  using IObjectInfo::CopyFrom;
  virtual void CopyFrom(const IConstParamInfo* source) = 0;
};

} // namespace Wicker::DataModel::Objects

WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::Objects::IConstParamInfo, "IConstParamInfo",
                         "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}")
