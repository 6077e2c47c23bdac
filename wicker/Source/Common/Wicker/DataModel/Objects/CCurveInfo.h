#pragma once

#include <memory>

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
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

/// A curve description. Any change of an axis description announces a change
/// of the curve, once. Readers and writers on one thread (the implicit default
/// is made lazily by a reader).
class CCurveInfo : public CObjectInfo, public virtual ICurveInfo {
public:
  CCurveInfo(const char* name = nullptr, const char* comment = nullptr);
  /// source not null; an implicit default of the source becomes explicit.
  explicit CCurveInfo(const IConstCurveInfo* source);
  CCurveInfo(const CCurveInfo& other) : CCurveInfo(static_cast<const IConstCurveInfo*>(&other)) {}
  CCurveInfo& operator=(const CCurveInfo&) = delete;
  ~CCurveInfo() override;

  const IConstParamInfo* GetXInfo() const override { return &mX; }
  IConstParamInfo* GetXInfo() override { return &mX; }
  const IConstParamInfo* GetYInfo() const override { return &mY; }
  IConstParamInfo* GetYInfo() override { return &mY; }
  const Math::IFunction* GetDefaultCurve() const override;

  void SetXInfo(const IConstParamInfo* info) override { mX.CopyFrom(info); }
  void SetYInfo(const IConstParamInfo* info) override { mY.CopyFrom(info); }
  void SetDefaultCurve(const Math::IFunction* function) override;
  using CObjectInfo::CopyFrom;
  void CopyFrom(const IConstCurveInfo* source) override;
  void CopyFrom(const CCurveInfo* source) { CopyFrom(static_cast<const IConstCurveInfo*>(source)); }

private:
  void OnAxisChanged();
  void ListenToAxes();
  void StopListeningToAxes();

  CParamInfo mX;
  CParamInfo mY;
  Core::TCommand<CCurveInfo> mAxisChanged;
  std::unique_ptr<Math::IFunction> mDefault;
  mutable std::unique_ptr<Math::IFunction> mImplicitDefault;
};

} // namespace Wicker::DataModel::Objects
