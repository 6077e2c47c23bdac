/*
 * Lets the plug-in core register its objects directly in an editor's skin model.
 * PublishCoreObjects wraps the model in a short-lived adapter with the interface the core
 * publishes to, and wraps the skin's required ids in a filter, then hands both to
 * RegisterPluginObjects. Each object the core adds comes back through AddObject, which picks the
 * model's matching typed call. The adapter and filter live on the stack, so they serve that one
 * registration only.
 */
#include "Wicker/PluginGUI/CorePluginObjects.h"

#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"
#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/PluginGUI/SkinModelMirroring.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::Audio::Plugin {

namespace {

using AppEngine::CSkinModel;

/// An editor's skin model as the core's publishing sees a plug-in model,
/// for one publishing: the objects go into the skin model and are owned by
/// it; nothing keeps this view.
class CSkinModelTarget : public virtual IPluginSkinModel {
public:
  CSkinModelTarget(CSkinModel& model, System::ITimerProvider& timers) : mModel(model), mTimers(timers) {}

  const char* GetName() const override { return mModel.GetName(); }
  Runtime::IDynamicObjectsDictionary& GetObjects() override { return mModel.GetObjects(); }
  Core::ILock& GetLock() override { return mLock; }
  System::ITimerProvider& GetTimerProvider() override { return mTimers; }
  // The kind is the only type information that comes with the void pointer. The caller must have
  // converted the object to exactly the interface named by kind before passing it, because
  // static_cast from void* restores that pointer without adjusting it; with multiple or virtual
  // inheritance another base's address would be misread. A null object or a kind without a case
  // answers false and adds nothing.
  bool AddObject(ESkinObjectKind kind, const char* id, void* object) override {
    using namespace DataModel;
    if (object == nullptr)
      return false;
    // The core has already kept to the skin's required ids: no filter here.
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
  void AddOwnedObject(Core::IDestroy* object) override { mModel.AddOwnedObject(object); }
  void WatchMetadata(const DataModel::IConstObjectInfo& info, Core::ICommand* first, Core::ICommand* second) override {
    AppEngine::WatchPersistentValues(mModel, info, first, second);
  }
  // The core's value-changed event is the model's state-changed event, whereas the second event
  // and the lock belong to this view and end with it.
  Core::IEventProvider& GetValueChangedEvent() override { return *mModel.GetStateChangedEvent(); }
  Core::IEventProvider& GetSecondChangedEvent() override { return mSecondChanged; }
  bool IsEnabled() const override { return mModel.IsEnabled(); }
  void SetEnabled(bool enabled) override { mModel.SetEnabled(enabled); }
  Core::IEventProvider& GetEnabledChangedEvent() override { return *mModel.GetEnabledChangedEvent(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override { return mModel.Serialize(stream); }
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return mModel.DeSerialize(stream); }

private:
  CSkinModel& mModel;
  System::ITimerProvider& mTimers;
  System::CCriticalSection mLock;
  Core::CEventProvider mSecondChanged;
};

// Answers the core's question whether an id is used from the skin's required ids. It holds only a
// reference, so the list must outlive the registration.
struct SRequiredIds : IUsedIds {
  explicit SRequiredIds(AppEngine::ISkinModelExposure& r) : required(r) {}
  bool IsUsed(const char* id) const override { return required.IsExposed(id); }
  AppEngine::ISkinModelExposure& required;
};

} // namespace

void PublishCoreObjects(CAudioPluginInternals& core, CSkinModel& model) {
  PublishCoreObjects(core, model, nullptr, nullptr);
}

void PublishCoreObjects(CAudioPluginInternals& core, CSkinModel& model, Core::ICommand* changed,
                        Core::ICommand* edited) {
  System::ITimerProvider* timers = model.GetTimerProvider();
  // Checked before the adapter is built, since that stores a reference to the timers; a model
  // without them is left unchanged.
  if (timers == nullptr)
    return;
  CSkinModelTarget target(model, *timers);
  SRequiredIds used(model.GetRequiredObjects());
  // The filter is passed by address and consulted by the core, which is why AddObject does not
  // test ids again.
  RegisterPluginObjects(core, target, &used, changed, edited, nullptr);
}

} // namespace Wicker::Audio::Plugin
