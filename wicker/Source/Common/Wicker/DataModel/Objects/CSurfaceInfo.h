/*
 * Describes a function of two variables by one parameter description per axis and a default
 * function. CSurfaceInfo adds little of its own: it gives names to the numbered axes and the
 * default kept by TAxesInfo. Getters hand out pointers to those axes, while setters copy into
 * them, so the caller's description is not adopted.
 */
#pragma once

#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/TAxesInfo.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// Read side of a surface description: x, y and z (value) axes and a default.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
public:
  virtual const IConstParamInfo* GetXInfo() const = 0;
  virtual IConstParamInfo* GetXInfo() = 0;
  virtual const IConstParamInfo* GetYInfo() const = 0;
  virtual IConstParamInfo* GetYInfo() = 0;
  virtual const IConstParamInfo* GetZInfo() const = 0;
  virtual IConstParamInfo* GetZInfo() = 0;
  /// The explicit default, else a constant of the z axis default.
  virtual const Math::IBinaryFunction* GetDefaultSurface() const = 0;
};

class ISurfaceInfo : public virtual IConstSurfaceInfo, public virtual IObjectInfo {
public:
  virtual void SetXInfo(const IConstParamInfo* info) = 0;
  virtual void SetYInfo(const IConstParamInfo* info) = 0;
  virtual void SetZInfo(const IConstParamInfo* info) = 0;
  virtual void SetDefaultSurface(const Math::IBinaryFunction* function) = 0;
  using IObjectInfo::CopyFrom;
  virtual void CopyFrom(const IConstSurfaceInfo* source) = 0;
};

/// A surface description; as CCurveInfo with three axes, z the value axis.
class CSurfaceInfo : public TAxesInfo<ISurfaceInfo, Math::IBinaryFunction, Math::CConstantBinaryFunction, 3> {
public:
  CSurfaceInfo(const char* name = nullptr, const char* comment = nullptr) : TAxesInfo(name, comment) {}
  // source must not be null, since its axes are read while the arguments for the base are built.
  // The default comes through GetDefaultSurface(), so it may be the constant derived from the z
  // axis.
  explicit CSurfaceInfo(const IConstSurfaceInfo* source)
      : TAxesInfo(source, {source->GetXInfo(), source->GetYInfo(), source->GetZInfo()}, source->GetDefaultSurface()) {}
  CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo(static_cast<const IConstSurfaceInfo*>(&other)) {}
  CSurfaceInfo& operator=(const CSurfaceInfo&) = delete;
  ~CSurfaceInfo() override;

  // The index order 0, 1, 2 for x, y, z must match the brace lists in the constructor and in
  // CopyFrom, or a copy would swap axes.
  const IConstParamInfo* GetXInfo() const override { return &Axis(0); }
  IConstParamInfo* GetXInfo() override { return &Axis(0); }
  const IConstParamInfo* GetYInfo() const override { return &Axis(1); }
  IConstParamInfo* GetYInfo() override { return &Axis(1); }
  const IConstParamInfo* GetZInfo() const override { return &Axis(2); }
  IConstParamInfo* GetZInfo() override { return &Axis(2); }
  const Math::IBinaryFunction* GetDefaultSurface() const override { return DefaultFunction(); }

  // Changes the axis object in place; info is passed on without a null test.
  void SetXInfo(const IConstParamInfo* info) override { Axis(0).CopyFrom(info); }
  void SetYInfo(const IConstParamInfo* info) override { Axis(1).CopyFrom(info); }
  void SetZInfo(const IConstParamInfo* info) override { Axis(2).CopyFrom(info); }
  void SetDefaultSurface(const Math::IBinaryFunction* function) override { SetDefaultFunction(function); }
  using CObjectInfo::CopyFrom;
  void CopyFrom(const IConstSurfaceInfo* source) override;
  // The cast picks the interface overload; without it the call would choose this same function
  // again and never end.
  void CopyFrom(const CSurfaceInfo* source) { CopyFrom(static_cast<const IConstSurfaceInfo*>(source)); }
};

} // namespace Wicker::DataModel::Objects
