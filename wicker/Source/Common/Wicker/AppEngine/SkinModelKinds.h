#pragma once

// The kind table of the skin model's add: per kind, how its dynamic object
// is built, its description sub-objects and its further sub-objects in
// their order (".value_changed" last). Private to the model's sources.

#include <type_traits>

#include "Wicker/AppEngine/CSkinModel.h"

namespace Wicker::AppEngine {

template <class TKind> struct SKinds;

namespace SkinModelKinds {
using namespace DataModel;
inline const char* NameOf(const IConstObjectInfo* info) {
  return info != nullptr && info->GetName() != nullptr ? info->GetName() : "";
}
} // namespace SkinModelKinds

template <> struct SKinds<DataModel::Objects::CCaptureParam> {
  using T = DataModel::Objects::CCaptureParam;
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, T* o, int extra) {
    return b.BuildParam(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool attempted = false;
    return m.AddDescription(id, ".info", o->GetInfo(), f, attempted);
  }
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool ok = m.AddParamInfoObjects(id, o->GetInfo(), &o->GetEditableInfo(), f);
    ok = m.AddCapturing(id, o, SkinModelKinds::NameOf(o->GetInfo()), f) && ok;
    ok = m.AddCaptureCommands(id, o, f) && ok;
    ok = m.AddMetadata(id, o->GetInfo(), f) && ok;
    return m.AddValueChanged(id, o, f) && ok;
  }
};

template <> struct SKinds<DataModel::ICaptureParam> {
  using T = DataModel::ICaptureParam;
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, T* o, int extra) {
    return b.BuildParam(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool attempted = false;
    return m.AddDescription(id, ".info", o->GetInfo(), f, attempted);
  }
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool ok = m.AddParamInfoObjects(id, o->GetInfo(), nullptr, f);
    ok = m.AddCapturing(id, o, SkinModelKinds::NameOf(o->GetInfo()), f) && ok;
    ok = m.AddMetadata(id, o->GetInfo(), f) && ok;
    ok = m.AddCaptureCommands(id, o, f) && ok;
    return m.AddValueChanged(id, o, f) && ok;
  }
};

template <> struct SKinds<DataModel::IConstCaptureParam> {
  using T = DataModel::IConstCaptureParam;
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, T* o, int extra) {
    return b.BuildConstParam(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool attempted = false;
    return m.AddDescription(id, ".info", o->GetInfo(), f, attempted);
  }
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool ok = m.AddParamInfoObjects(id, o->GetInfo(), nullptr, f);
    ok = m.AddCapturing(id, o, SkinModelKinds::NameOf(o->GetInfo()), f) && ok;
    ok = m.AddMetadata(id, o->GetInfo(), f) && ok;
    return m.AddValueChanged(id, o, f) && ok;
  }
};

// Curves, surfaces and custom properties: the axes (curves, surfaces), then
// ".capturing", ".meta.", and for the writable ones the capture commands.
template <class T, bool kWritable> struct SValueKinds {
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool ok = m.AddCapturing(id, o, SkinModelKinds::NameOf(o->GetInfo()), f);
    ok = m.AddMetadata(id, o->GetInfo(), f) && ok;
    if constexpr (kWritable)
      ok = m.AddCaptureCommands(id, o, f) && ok;
    return m.AddValueChanged(id, o, f) && ok;
  }
};

struct SAxes {
  template <class T> static bool Describe(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f, bool withZ) {
    const auto* info = o->GetInfo();
    if (info == nullptr)
      return true;
    // The first refused axis ends the sequence.
    bool attempted = false;
    if (!m.AddDescription(id, ".x_info", info->GetXInfo(), f, attempted))
      return false;
    if (!m.AddDescription(id, ".y_info", info->GetYInfo(), f, attempted))
      return false;
    if constexpr (std::is_same_v<std::decay_t<decltype(*info)>, DataModel::Objects::IConstSurfaceInfo>) {
      if (withZ)
        return m.AddDescription(id, ".z_info", info->GetZInfo(), f, attempted);
    }
    return true;
  }
};

template <> struct SKinds<DataModel::ICaptureCurve> : SValueKinds<DataModel::ICaptureCurve, true> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::ICaptureCurve* o,
                                        int extra) {
    return b.BuildCurve(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, DataModel::ICaptureCurve* o, ISkinModelExposure* f) {
    return SAxes::Describe(m, id, o, f, false);
  }
};
template <> struct SKinds<DataModel::IConstCaptureCurve> : SValueKinds<DataModel::IConstCaptureCurve, false> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::IConstCaptureCurve* o,
                                        int extra) {
    return b.BuildConstCurve(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, DataModel::IConstCaptureCurve* o, ISkinModelExposure* f) {
    return SAxes::Describe(m, id, o, f, false);
  }
};
template <> struct SKinds<DataModel::ICaptureSurface> : SValueKinds<DataModel::ICaptureSurface, true> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::ICaptureSurface* o,
                                        int extra) {
    return b.BuildSurface(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, DataModel::ICaptureSurface* o, ISkinModelExposure* f) {
    return SAxes::Describe(m, id, o, f, true);
  }
};
template <> struct SKinds<DataModel::IConstCaptureSurface> : SValueKinds<DataModel::IConstCaptureSurface, false> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::IConstCaptureSurface* o,
                                        int extra) {
    return b.BuildConstSurface(o, extra);
  }
  static bool Describe(CSkinModel& m, const char* id, DataModel::IConstCaptureSurface* o, ISkinModelExposure* f) {
    return SAxes::Describe(m, id, o, f, true);
  }
};
template <> struct SKinds<DataModel::ICaptureCustomProperty> : SValueKinds<DataModel::ICaptureCustomProperty, true> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::ICaptureCustomProperty* o,
                                        int extra) {
    return b.BuildCustomProperty(o, extra);
  }
  static bool Describe(CSkinModel&, const char*, DataModel::ICaptureCustomProperty*, ISkinModelExposure*) {
    return true;
  }
};
template <> struct SKinds<DataModel::IConstCaptureCustomProperty>
    : SValueKinds<DataModel::IConstCaptureCustomProperty, false> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b,
                                        DataModel::IConstCaptureCustomProperty* o, int extra) {
    return b.BuildConstCustomProperty(o, extra);
  }
  static bool Describe(CSkinModel&, const char*, DataModel::IConstCaptureCustomProperty*, ISkinModelExposure*) {
    return true;
  }
};

// Strings: ".length" first.
template <class T, bool kWritable> struct SStringKinds {
  static bool Describe(CSkinModel&, const char*, T*, ISkinModelExposure*) { return true; }
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool ok = m.AddLength(id, o, SkinModelKinds::NameOf(o->GetInfo()), f);
    ok = m.AddCapturing(id, o, SkinModelKinds::NameOf(o->GetInfo()), f) && ok;
    ok = m.AddMetadata(id, o->GetInfo(), f) && ok;
    if constexpr (kWritable)
      ok = m.AddCaptureCommands(id, o, f) && ok;
    return m.AddValueChanged(id, o, f) && ok;
  }
};
template <> struct SKinds<DataModel::ICaptureString> : SStringKinds<DataModel::ICaptureString, true> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::ICaptureString* o,
                                        int extra) {
    return b.BuildString(o, extra);
  }
};
template <> struct SKinds<DataModel::IConstCaptureString> : SStringKinds<DataModel::IConstCaptureString, false> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::IConstCaptureString* o,
                                        int extra) {
    return b.BuildConstString(o, extra);
  }
};

template <> struct SKinds<DataModel::Objects::IConstAction> {
  using T = DataModel::Objects::IConstAction;
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, T* o, int extra) {
    return b.BuildConstAction(o, extra);
  }
  static bool Describe(CSkinModel&, const char*, T*, ISkinModelExposure*) { return true; }
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    bool ok = m.AddActionObjects(id, o, f);
    return m.AddMetadata(id, o->GetInfo(), f) && ok;
  }
};

template <class T> struct SCollectionKinds {
  static bool Describe(CSkinModel&, const char*, T*, ISkinModelExposure*) { return true; }
  static bool SubObjects(CSkinModel&, const char*, T*, ISkinModelExposure*) { return true; }
};
template <> struct SKinds<DataModel::ICollection> : SCollectionKinds<DataModel::ICollection> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::ICollection* o,
                                        int extra) {
    return b.BuildCollection(o, extra);
  }
};
template <> struct SKinds<DataModel::IConstCollection> : SCollectionKinds<DataModel::IConstCollection> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::IConstCollection* o,
                                        int extra) {
    return b.BuildConstCollection(o, extra);
  }
};

template <class T, bool kWritable> struct SGroupKinds {
  static bool Describe(CSkinModel&, const char*, T*, ISkinModelExposure*) { return true; }
  static bool SubObjects(CSkinModel& m, const char* id, T* o, ISkinModelExposure* f) {
    const DataModel::IConstObjectInfo* info = static_cast<const T*>(o)->GetInfo();
    bool ok = m.AddCapturing(id, o, SkinModelKinds::NameOf(info), f);
    ok = m.AddMetadata(id, info, f) && ok;
    if constexpr (kWritable)
      ok = m.AddCaptureCommands(id, o, f) && ok;
    return m.AddValueChanged(id, o, f) && ok;
  }
};
template <> struct SKinds<DataModel::IObjectsGroup> : SGroupKinds<DataModel::IObjectsGroup, true> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::IObjectsGroup* o,
                                        int extra) {
    return b.BuildObjectsGroup(o, extra);
  }
};
template <> struct SKinds<DataModel::IConstObjectsGroup> : SGroupKinds<DataModel::IConstObjectsGroup, false> {
  static Runtime::CDynamicObject* Build(const DataModel::CDynamicObjectBuilder& b, DataModel::IConstObjectsGroup* o,
                                        int extra) {
    return b.BuildConstObjectsGroup(o, extra);
  }
};

} // namespace Wicker::AppEngine
