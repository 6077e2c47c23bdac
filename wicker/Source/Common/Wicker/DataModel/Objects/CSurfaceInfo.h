#pragma once

#include <memory>

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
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

/// A surface description; as CCurveInfo with three axes.
class CSurfaceInfo : public CObjectInfo, public virtual ISurfaceInfo {
public:
  CSurfaceInfo(const char* name = nullptr, const char* comment = nullptr);
  explicit CSurfaceInfo(const IConstSurfaceInfo* source);
  CSurfaceInfo(const CSurfaceInfo& other) : CSurfaceInfo(static_cast<const IConstSurfaceInfo*>(&other)) {}
  CSurfaceInfo& operator=(const CSurfaceInfo&) = delete;
  ~CSurfaceInfo() override;

  const IConstParamInfo* GetXInfo() const override { return &mX; }
  IConstParamInfo* GetXInfo() override { return &mX; }
  const IConstParamInfo* GetYInfo() const override { return &mY; }
  IConstParamInfo* GetYInfo() override { return &mY; }
  const IConstParamInfo* GetZInfo() const override { return &mZ; }
  IConstParamInfo* GetZInfo() override { return &mZ; }
  const Math::IBinaryFunction* GetDefaultSurface() const override;

  void SetXInfo(const IConstParamInfo* info) override { mX.CopyFrom(info); }
  void SetYInfo(const IConstParamInfo* info) override { mY.CopyFrom(info); }
  void SetZInfo(const IConstParamInfo* info) override { mZ.CopyFrom(info); }
  void SetDefaultSurface(const Math::IBinaryFunction* function) override;
  using CObjectInfo::CopyFrom;
  void CopyFrom(const IConstSurfaceInfo* source) override;
  void CopyFrom(const CSurfaceInfo* source) { CopyFrom(static_cast<const IConstSurfaceInfo*>(source)); }

private:
  void OnAxisChanged();
  void ListenToAxes();
  void StopListeningToAxes();

  CParamInfo mX;
  CParamInfo mY;
  CParamInfo mZ;
  Core::TCommand<CSurfaceInfo> mAxisChanged;
  std::unique_ptr<Math::IBinaryFunction> mDefault;
  mutable std::unique_ptr<Math::IBinaryFunction> mImplicitDefault;
};

} // namespace Wicker::DataModel::Objects
