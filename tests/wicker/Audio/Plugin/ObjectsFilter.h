#pragma once

// The gain filter with one input of each object kind and one output
// string, and a core rig over it.

#include "CoreFixture.h"

#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"

#include <atomic>
#include <string>

namespace PluginTest {

using Wicker::DataModel::Objects::CCurveInfo;
using Wicker::DataModel::Objects::CCustomPropertyInfo;
using Wicker::DataModel::Objects::CStringInfo;
using Wicker::DataModel::Objects::CSurfaceInfo;

class CCountedValue;

/// The gain filter with one input of each object kind (a custom property
/// whose default offers the sample-rate interface) and one output string.
class CObjectsFilter : public CGainFilter {
public:
  /// propertyMetadata: the custom property description's metadata.
  explicit CObjectsFilter(const Wicker::Runtime::IClonableNamedObjectsFactory* propertyMetadata = nullptr)
      : CGainFilter(1) {
    GetInputStringsCollection().Add(CStringInfo("label", "", "start"));
    GetInputCurvesCollection().Add(CCurveInfo("shape"));
    GetInputSurfacesCollection().Add(CSurfaceInfo("field"));
    GetInputCustomPropertiesCollection().Add(CCustomPropertyInfo("prop", "", propertyMetadata));
    GetOutputStringsCollection().Add(CStringInfo("status"));
    mDirty.Resize(1);
  }
  void SetInputValues(const Wicker::Audio::DSP::IConstFilterProperties& p) override {
    CGainFilter::SetInputValues(p);
    const char* s = p.GetStringsValues().GetValue(0);
    label = s != nullptr ? s : "(null)";
    labelFlagged = p.GetChanges(Wicker::Audio::DSP::kKindString).GetItem(0).IsDirty();
    property = p.GetCustomPropertiesValues().GetValue(0);
  }
  const Wicker::Containers::IConstValueVector<const char*>& GetOutputStringValues() const override { return mStatus; }
  Wicker::Containers::IVector<Wicker::Core::IDirty>& GetOutputStringDirtyFlags() override { return mDirty; }
  /// The next status text (a literal): it becomes the output when the core
  /// syncs the outputs, under its output lock, as a filter's outputs do.
  void SetStatus(const char* text) { mPending.store(text); }

  std::string label;
  bool labelFlagged = false;
  const Wicker::DataModel::Objects::IDynamicPropertyValue* property = nullptr;

protected:
  void UpdateOutputs() override {
    if (const char* text = mPending.exchange(nullptr)) {
      mStatus.text = text;
      mDirty.GetItem(0).SetDirty();
    }
  }

private:
  std::atomic<const char*> mPending{nullptr};
  struct CStatus : Wicker::Containers::IConstValueVector<const char*> {
    const char* text = "idle";
    int GetCount() const override { return 1; }
    const char* GetValue(int) const override { return text; }
  } mStatus;
  Wicker::Audio::DSP::detail::CChangeFlags mDirty;
};

struct ObjectsRig : CoreRig {
  CObjectsFilter* objects;
  explicit ObjectsRig(const Wicker::Runtime::IClonableNamedObjectsFactory* propertyMetadata = nullptr) {
    delete filter;
    filter = objects = new CObjectsFilter(propertyMetadata);
  }
};

} // namespace PluginTest
