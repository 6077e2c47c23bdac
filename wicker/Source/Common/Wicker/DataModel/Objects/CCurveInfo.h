#pragma once

#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/TAxesInfo.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Read side of a curve description: x and y (value) axes and a default curve.
class IConstCurveInfo : public virtual IConstObjectInfo {
public:
  virtual const IConstParamInfo* GetXInfo() const = 0;
  virtual IConstParamInfo* GetXInfo() = 0;
  virtual const IConstParamInfo* GetYInfo() const = 0;
  virtual IConstParamInfo* GetYInfo() = 0;
  /// The explicit default, else a constant of the y axis default kept until
  /// an axis or the default changes. Owned by the description.
  virtual const Math::IFunction* GetDefaultCurve() const = 0;
};

class ICurveInfo : public virtual IConstCurveInfo, public virtual IObjectInfo {
public:
  virtual void SetXInfo(const IConstParamInfo* info) = 0;
  virtual void SetYInfo(const IConstParamInfo* info) = 0;
  /// Keeps a clone; function not null.
  virtual void SetDefaultCurve(const Math::IFunction* function) = 0;
  using IObjectInfo::CopyFrom;
  virtual void CopyFrom(const IConstCurveInfo* source) = 0;
};

/// A curve description (TAxesInfo with the x and y axes, y the value axis).
/// Any change of an axis description announces a change of the curve, once.
/// Readers and writers on one thread (the implicit default is made lazily by
/// a reader).
class CCurveInfo : public TAxesInfo<ICurveInfo, Math::IFunction, Math::CConstantFunction, 2> {
public:
  CCurveInfo(const char* name = nullptr, const char* comment = nullptr) : TAxesInfo(name, comment) {}
  /// source not null; an implicit default of the source becomes explicit.
  explicit CCurveInfo(const IConstCurveInfo* source)
      : TAxesInfo(source, {source->GetXInfo(), source->GetYInfo()}, source->GetDefaultCurve()) {}
  CCurveInfo(const CCurveInfo& other) : CCurveInfo(static_cast<const IConstCurveInfo*>(&other)) {}
  CCurveInfo& operator=(const CCurveInfo&) = delete;
  ~CCurveInfo() override;

  const IConstParamInfo* GetXInfo() const override { return &Axis(0); }
  IConstParamInfo* GetXInfo() override { return &Axis(0); }
  const IConstParamInfo* GetYInfo() const override { return &Axis(1); }
  IConstParamInfo* GetYInfo() override { return &Axis(1); }
  const Math::IFunction* GetDefaultCurve() const override { return DefaultFunction(); }

  void SetXInfo(const IConstParamInfo* info) override { Axis(0).CopyFrom(info); }
  void SetYInfo(const IConstParamInfo* info) override { Axis(1).CopyFrom(info); }
  /// Keeps a clone; function not null.
  void SetDefaultCurve(const Math::IFunction* function) override { SetDefaultFunction(function); }
  using CObjectInfo::CopyFrom;
  void CopyFrom(const IConstCurveInfo* source) override;
  void CopyFrom(const CCurveInfo* source) { CopyFrom(static_cast<const IConstCurveInfo*>(source)); }
};

} // namespace Wicker::DataModel::Objects
