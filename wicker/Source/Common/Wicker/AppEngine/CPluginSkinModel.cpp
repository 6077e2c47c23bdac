#include "Wicker/AppEngine/CPluginSkinModel.h"

#include "Wicker/PluginGUI/SkinModelMirroring.h"

namespace Wicker::AppEngine {

using Audio::Plugin::ESkinObjectKind;

CPluginSkinModel::CPluginSkinModel(System::ITimerProvider& timers, System::IThreadInvoker* invoker)
    : mTimers(timers), mModel(&timers, invoker, nullptr, nullptr) {}

CPluginSkinModel::~CPluginSkinModel() {
  mModel.Clear();
}

void CPluginSkinModel::WatchMetadata(const DataModel::IConstObjectInfo& info, Core::ICommand* first,
                                     Core::ICommand* second) {
  WatchPersistentValues(mModel, info, first, second);
}

bool CPluginSkinModel::AddObject(ESkinObjectKind kind, const char* id, void* object) {
  using namespace DataModel;
  if (object == nullptr)
    return false;
  switch (kind) {
  case ESkinObjectKind::kParam:
    return mModel.AddParam(id, static_cast<ICaptureParam*>(object), nullptr, false);
  case ESkinObjectKind::kConstParam:
    return mModel.AddConstParam(id, static_cast<IConstCaptureParam*>(object), nullptr, false);
  case ESkinObjectKind::kCurve:
    return mModel.AddCurve(id, static_cast<ICaptureCurve*>(object), nullptr, false);
  case ESkinObjectKind::kConstCurve:
    return mModel.AddConstCurve(id, static_cast<IConstCaptureCurve*>(object), nullptr, false);
  case ESkinObjectKind::kString:
    return mModel.AddString(id, static_cast<ICaptureString*>(object), nullptr, false);
  case ESkinObjectKind::kConstString:
    return mModel.AddConstString(id, static_cast<IConstCaptureString*>(object), nullptr, false);
  case ESkinObjectKind::kSurface:
    return mModel.AddSurface(id, static_cast<ICaptureSurface*>(object), nullptr, false);
  case ESkinObjectKind::kConstSurface:
    return mModel.AddConstSurface(id, static_cast<IConstCaptureSurface*>(object), nullptr, false);
  case ESkinObjectKind::kCustomProperty:
    return mModel.AddCustomProperty(id, static_cast<ICaptureCustomProperty*>(object), nullptr, false);
  case ESkinObjectKind::kConstCustomProperty:
    return mModel.AddConstCustomProperty(id, static_cast<IConstCaptureCustomProperty*>(object), nullptr, false);
  }
  return false;
}

} // namespace Wicker::AppEngine
