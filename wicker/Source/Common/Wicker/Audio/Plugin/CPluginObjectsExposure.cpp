/*
 * Publishes the plug-in core to a skin: DefinePluginConstants hands out counts, names and paths as
 * text, and RegisterPluginObjects adds live objects under string ids. Plain getters and setters
 * are wrapped in CFunctionParam, and much of the rest goes through proxies driven by the model's
 * timer. CRegistrar carries the core, the model, the set of used ids and up to three listeners
 * through the registration steps. Wrappers and proxies are handed to the model by Own, while the
 * lambdas inside them keep pointers into the core, so the core has to outlive the model's objects.
 */
#include "Wicker/Audio/Plugin/CPluginObjectsExposure.h"

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"
#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CConstCaptureParamTimerProxy.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"
#include "Wicker/DataModel/TCaptureObjectTimerProxy.h"
#include "Wicker/DataModel/TCaptureValueWrapper.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CIOConfiguration.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/TTypeInfo.h"

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace Wicker::Audio::Plugin {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

namespace {

/// Anything the model deletes with itself.
template <class T> struct TOwned : Core::IDestroy {
  explicit TOwned(T* o) : object(o) {}
  std::unique_ptr<T> object;
};
// Hands the object to the model and returns the same pointer for further use in the registration.
// The caller must not delete it, and must not pass the same object twice, since each call adds
// another owner.
template <class T> T* Own(IPluginSkinModel& model, T* object) {
  model.AddOwnedObject(new TOwned<T>(object));
  return object;
}

/// A parameter over a getter and an optional setter, with its own
/// description; its value-changed event fires on writes through it.
class CFunctionParam : public virtual DataModel::ICaptureParam {
public:
  CFunctionParam(const IConstParamInfo& info, std::function<double()> get, std::function<void(double)> set)
      : mInfo(&info), mGet(std::move(get)), mSet(std::move(set)) {}
  // mForward is a member, so the followed event would be left with a dangling listener if it were
  // not removed here.
  ~CFunctionParam() override {
    if (mFollowed != nullptr)
      mFollowed->RemoveListener(&mForward);
  }
  /// The value-changed event also fires after event (which outlives this).
  void Follow(Core::IEventProvider* event) {
    // Meant for one call per parameter: mFollowed remembers a single event, and that is the one
    // the destructor detaches from.
    mFollowed = event;
    event->AddListener(&mForward);
  }
  double GetValue() const override { return mGet(); }
  // Without a setter the parameter is read-only and a write does nothing; a NaN is dropped as
  // well. The value is read again after the write, so a setter that refuses or limits the number
  // raises an event only if the visible value moved.
  void SetValue(double v) override {
    if (!mSet || v != v)
      return;
    const double before = mGet();
    mSet(v);
    if (mGet() != before)
      mChanged.Notify();
  }
  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing; }
  // Captures do not nest: a second begin is ignored and one end closes the capture. The assignment
  // inside the condition sets the flag first, so IsCapturing already gives the new state when the
  // listeners run.
  void BeginCapture() override {
    if (!mCapturing && (mCapturing = true))
      mBegin.Notify();
  }
  void EndCapture() override {
    if (mCapturing && !(mCapturing = false))
      mEnd.Notify();
  }
  const IConstParamInfo* GetInfo() const override { return &mInfo; }

private:
  CParamInfo mInfo;
  std::function<double()> mGet;
  std::function<void(double)> mSet;
  Core::CEventProvider mChanged, mBegin, mEnd;
  bool mCapturing = false;
  Core::IEventProvider* mFollowed = nullptr;
  // Calls mChanged.Notify when the followed event fires, so listeners of this parameter need not
  // know where the change came from.
  Core::TCommand<Core::CEventProvider> mForward{&mChanged, &Core::CEventProvider::Notify};
};

CParamInfo Info(int type, double min, double max, double def, const std::string& name, const char* unit = "",
                DataModel::Objects::IParamValueToText* text = nullptr) {
  return CParamInfo(type, min, max, def, name.c_str(), unit, "", text);
}

// A null set means that nothing is filtered and all ids are registered.
bool Admits(const IUsedIds* used, const std::string& id) { return used == nullptr || used->IsUsed(id.c_str()); }

// Reads one number from an object's metadata, or gives nothing when there is no metadata or no
// object of that name. Callers choose the fallback themselves.
std::optional<double> MetadataValue(const Runtime::INamedObjectsFactory* metadata, const char* name) {
  if (metadata == nullptr)
    return std::nullopt;
  const char* id = Runtime::TTypeInfo<DataModel::IConstCaptureParam>::GetId();
  void* object = metadata->CreateObject(name, id, 0);
  if (object == nullptr)
    return std::nullopt;
  // The factory returns a void pointer, so this cast is right only because the id passed to
  // CreateObject belongs to this very interface.
  auto* item = static_cast<DataModel::IConstCaptureParam*>(object);
  const double v = item->GetValue();
  // The value is copied out before this point, since the object is gone afterwards. A false answer
  // means the factory did not dispose of it, which leaves the deletion to this function.
  if (!metadata->DestroyObject(object, id))
    delete item;
  return v;
}

// The shared state of the registration steps. The first listener hears of each change passed to
// Listen, while the flags decide about the other two: the second is skipped for some host
// parameters, and the third is attached only to the MIDI settings. Null listeners are allowed and
// left out.
struct CRegistrar {
  CAudioPluginInternals& core;
  IPluginSkinModel& model;
  const IUsedIds* used;
  Core::ICommand* listeners[3];

  void Listen(Core::IEventProvider* event, bool second, bool third) {
    if (listeners[0] != nullptr)
      event->AddListener(listeners[0]);
    if (second && listeners[1] != nullptr)
      event->AddListener(listeners[1]);
    if (third && listeners[2] != nullptr)
      event->AddListener(listeners[2]);
  }
  /// The first two listeners also follow the persistent values of the
  /// object's metadata (a preset's "locked" switch, say): they belong to
  /// what is saved, so their change is one as well.
  void WatchMetadata(const DataModel::IConstObjectInfo* info) {
    if (info != nullptr)
      model.WatchMetadata(*info, listeners[0], listeners[1]);
  }
  /// "<id>.paused": 1 stops the proxy's refresh, 0 resumes it.
  template <class TProxy> void Paused(const std::string& id, TProxy* proxy) {
    // The switch has an id of its own in the used set, so a skin can use an object without its
    // pause switch. The lambdas keep the raw proxy pointer, which has to stay valid as long as the
    // parameter.
    const std::string pausedId = id + ".paused";
    if (!Admits(used, pausedId))
      return;
    auto* p = Own(model, new CFunctionParam(
                             Info(DataModel::Objects::kParamTypeBoolean, 0, 1, 0, pausedId),
                             [proxy] { return proxy->IsPaused() ? 1.0 : 0.0; },
                             [proxy](double v) { proxy->SetPaused(DataModel::ParamToBool(v)); }));
    model.AddObject(ESkinObjectKind::kParam, pausedId.c_str(), static_cast<DataModel::ICaptureParam*>(p));
  }
  template <class TFactory, class TProxy, class TConstProxy>
  void Objects(const char* prefix, TFactory& factories, ESkinObjectKind kind, ESkinObjectKind constKind,
               bool writable) {
    // One pass over a list of objects of the same kind, with ids numbered from 0. Unused ids are
    // skipped without creating a proxy, but the numbering does not close up: if only the third
    // curve is used, it is still "dsp.input_curve2".
    for (int i = 0; i < factories.GetCount(); ++i) {
      const std::string id = prefix + std::to_string(i);
      auto& f = factories.GetAt(i);
      // Passing void as TProxy marks a list that the skin can only read. The other branch is then
      // not compiled, which matters because it names members of TProxy.
      if constexpr (std::is_same_v<TProxy, void>) {
        if (!Admits(used, id))
          continue;
        auto* proxy = Own(model, new TConstProxy(&f, &model.GetTimerProvider()));
        model.AddObject(constKind, id.c_str(), static_cast<typename TConstProxy::TIConst*>(proxy));
        Paused(id, proxy);
      } else {
        // A positive "read_only" value in the metadata splits the object in two.
        // "dsp.input_curve2" then shows the read-only proxy, and "dsp.input_curve2.rw" gives the
        // writable one, whose pause switch is "dsp.input_curve2.rw.paused". Without the value, the
        // plain id is the writable object.
        bool readOnly = false;
        if (const auto* info = f.GetInfo())
          readOnly = MetadataValue(info->GetMetadata(), "read_only").value_or(0.0) > 0.0;
        const std::string writableId = readOnly ? id + ".rw" : id;
        if (readOnly && Admits(used, id)) {
          auto* shown = Own(model, new TConstProxy(&f, &model.GetTimerProvider()));
          model.AddObject(constKind, id.c_str(), static_cast<typename TConstProxy::TIConst*>(shown));
        }
        // When the writable id is not used, this also skips the listeners and the metadata watch,
        // so they are attached only for objects that the skin can change.
        if (!Admits(used, writableId))
          continue;
        auto* proxy = Own(model, new TProxy(&f, &model.GetTimerProvider()));
        model.AddObject(kind, writableId.c_str(), static_cast<typename TProxy::TIWritable*>(proxy));
        if (writable) {
          Listen(proxy->GetValueChangedEvent(), true, false);
          WatchMetadata(f.GetInfo());
        }
        Paused(writableId, proxy);
      }
    }
  }
};

// Adds the name TIConst to the timer proxy, so that Objects can cast to the matching interface
// before AddObject without knowing T and Info.
template <class T, class Info> struct TConstProxy : DataModel::TConstCaptureObjectTimerProxy<T, Info> {
  using TIConst = DataModel::TIConstCaptureObject<T, Info>;
  using DataModel::TConstCaptureObjectTimerProxy<T, Info>::TConstCaptureObjectTimerProxy;
};
// The writable counterpart: Objects casts to TIWritable, and the inherited constructors take the
// source object and the timer provider.
template <class T, class Info> struct TProxy : DataModel::TCaptureObjectTimerProxy<T, Info> {
  using TIWritable = DataModel::TICaptureObject<T, Info>;
  using DataModel::TCaptureObjectTimerProxy<T, Info>::TCaptureObjectTimerProxy;
};

} // namespace

void DefinePluginConstants(CAudioPluginInternals& core, IPluginDefines& defines) {
  // Defines take text only, so numbers pass through this helper as plain decimal strings.
  auto number = [&](const char* name, long value) { defines.Define(name, std::to_string(value).c_str()); };
  DSP::IFilter* filter = core.GetFilter();
  // Without a filter the audio counts and the product texts are not defined at all, whereas the
  // parameter and object counts further down are still defined, with 0 where their source is
  // missing.
  if (filter != nullptr) {
    auto& io = const_cast<DSP::IIOConfiguration&>(filter->GetIOConfiguration());
    number("PLUGIN_AUDIO_INPUTS_COUNT", io.GetInputs().GetCount());
    number("PLUGIN_AUDIO_OUTPUTS_COUNT", io.GetOutputs().GetCount());
    const DSP::CFilterProductInfo& product = filter->GetProductInfo();
    defines.Define("PLUGIN_NAME", product.GetName() != nullptr ? product.GetName() : "");
    defines.Define("PLUGIN_VERSION", product.GetVersion());
    defines.Define("PLUGIN_COPYRIGHT", product.GetCopyright());
    defines.Define("PLUGIN_MANUFACTURER", product.GetCompany());
  }
  const IAudioPluginDataPath& paths = core.GetStaticSettings().GetDataPath();
  defines.Define("PLUGIN_USER_DOCUMENTS_PATH", paths.GetUserDocumentsFolder());
  defines.Define("PLUGIN_DATA_PATH", paths.GetDataFolder());
  const CPluginParameters* params = core.GetHostParameters();
  // A core without host parameters still defines the count, as 0, so a skin that uses the name
  // finds a number.
  number("PLUGIN_INPUT_PARAMS_COUNT", params != nullptr ? params->GetCount() : 0);
  number("PLUGIN_INPUT_STRINGS_COUNT", core.GetInputStrings().GetCount());
  number("PLUGIN_INPUT_CURVES_COUNT", core.GetInputCurves().GetCount());
  number("PLUGIN_INPUT_SURFACES_COUNT", core.GetInputSurfaces().GetCount());
  number("PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", core.GetInputCustomProperties().GetCount());
  number("PLUGIN_OUTPUT_PARAMS_COUNT", core.GetOutputParamInfos().GetCount());
  number("PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", filter != nullptr ? filter->GetPrivateOutputParamInfos().GetCount() : 0);
  number("PLUGIN_OUTPUT_STRINGS_COUNT", core.GetOutputStrings().GetCount());
  number("PLUGIN_OUTPUT_CURVES_COUNT", core.GetOutputCurves().GetCount());
  number("PLUGIN_OUTPUT_SURFACES_COUNT", core.GetOutputSurfaces().GetCount());
  number("PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", core.GetOutputCustomProperties().GetCount());
}

void RegisterPluginObjects(CAudioPluginInternals& core, IPluginSkinModel& model, const IUsedIds* usedIds,
                           Core::ICommand* listener1, Core::ICommand* listener2, Core::ICommand* listener3) {
  using namespace DataModel::Objects;
  // The listeners keep their order here, because Listen and WatchMetadata pick them by index.
  CRegistrar r{core, model, usedIds, {listener1, listener2, listener3}};
  System::ITimerProvider* timer = &model.GetTimerProvider();

  // 1. The six read-only scalars, read live from the core.
  DSP::IFilter* filter = core.GetFilter();
  // The bus and stream getters are called on a non-const configuration, hence the cast; they are
  // only read here. Without a filter the pointer stays null and the upper limits below become
  // INT_MAX.
  DSP::IIOConfiguration* io =
      filter != nullptr ? &const_cast<DSP::IIOConfiguration&>(filter->GetIOConfiguration()) : nullptr;
  const double largest = std::numeric_limits<double>::max();
  // The table lives only during this call. That is enough because CFunctionParam keeps its own
  // description and its own copy of the getter. A negative count of connected streams is shown as
  // 0, to stay within the declared range.
  struct Scalar {
    const char* id;
    CParamInfo info;
    std::function<double()> get;
  } scalars[] = {
      {"dsp.sample_rate", Info(kParamTypeReal, 0, largest, 0, "Sample Rate", "Hz"), [&core] { return core.GetSampleRate(); }},
      {"dsp.max_block_size", Info(kParamTypeReal, 0, largest, 0, "Max Block Size", "samples"),
       [&core] { return core.GetMaxBlockSize(); }},
      {"dsp.connected_inputs_count",
       Info(kParamTypeInteger, 0, io != nullptr ? io->GetInputs().GetCount() : INT_MAX, 0, "Connected Audio Inputs"),
       [&core] { return core.GetProcessingContext().connectedInputs < 0 ? 0.0 : core.GetProcessingContext().connectedInputs; }},
      {"dsp.connected_outputs_count",
       Info(kParamTypeInteger, 0, io != nullptr ? io->GetOutputs().GetCount() : INT_MAX, 0, "Connected Audio Outputs"),
       [&core] { return core.GetProcessingContext().connectedOutputs < 0 ? 0.0 : core.GetProcessingContext().connectedOutputs; }},
      {"dsp.input_busses_count",
       Info(kParamTypeInteger, 0, io != nullptr ? io->GetInputBuses().GetCount() : INT_MAX, 0, "Audio Input Busses"),
       [&core] { return core.GetProcessingContext().inputBusses; }},
      {"dsp.output_busses_count",
       Info(kParamTypeInteger, 0, io != nullptr ? io->GetOutputBuses().GetCount() : INT_MAX, 0, "Audio Output Busses"),
       [&core] { return core.GetProcessingContext().outputBusses; }},
  };
  for (Scalar& s : scalars) {
    if (!Admits(usedIds, s.id))
      continue;
    // With no setter and no followed event, nothing here raises this parameter's change event; its
    // value is simply fresh on each read.
    auto* p = Own(model, new CFunctionParam(s.info, s.get, nullptr));
    model.AddObject(ESkinObjectKind::kConstParam, s.id, static_cast<DataModel::IConstCaptureParam*>(p));
  }

  // 2. The DSP state, when the filter has one.
  if (Admits(usedIds, "dsp.state"))
    if (CCaptureCustomProperty* state = core.CreateCustomProperty())
      model.AddObject(ESkinObjectKind::kCustomProperty, "dsp.state",
                      static_cast<DataModel::ICaptureCustomProperty*>(Own(model, state)));

  // 3. The indexed objects: host parameters, then each object kind.
  if (CPluginParameters* params = core.GetHostParameters())
    for (int i = 0; i < params->GetCount(); ++i) {
      const std::string id = "dsp.input" + std::to_string(i);
      if (!Admits(usedIds, id))
        continue;
      auto* proxy = Own(model, new CCaptureParamTimerProxy(&params->At(i), timer));
      model.AddObject(ESkinObjectKind::kParam, id.c_str(), static_cast<DataModel::ICaptureParam*>(proxy));
      // Parameters of type 3 do not reach the second listener when their value changes; the first
      // hears of them like of the others. The metadata watch on the next line makes no such
      // difference.
      r.Listen(proxy->GetValueChangedEvent(), params->GetItem(i).GetInfo()->GetType() != 3, false);
      r.WatchMetadata(params->GetItem(i).GetInfo());
      r.Paused(id, proxy);
    }
  // The outputs as the core last published them (output parameters, then
  // private outputs), read under the output lock on the model's timer; the
  // proxies poll them, since publishing raises no event per value.
  auto outputs = [&](const char* prefix, const Containers::IConstVector<IConstParamInfo>& infos, int first) {
    // Stops at the shorter of the descriptions and the slots published so far. The count is read
    // during registration, so outputs published beyond it later get no object.
    for (int i = 0; i < infos.GetCount() && first + i < core.GetPublishedCount(); ++i) {
      const std::string id = prefix + std::to_string(i);
      if (!Admits(usedIds, id))
        continue;
      // The getter outlives this loop, so it takes the core's address and the slot number by value
      // and not a reference to the loop's locals.
      CAudioPluginInternals* c = &core;
      const int k = first + i;
      // The value is copied while the lock is held and returned after the unlock, which keeps the
      // time under the lock short. This inner parameter is not added to the model under an id; the
      // skin sees only the proxy around it.
      auto* value = Own(model, new CFunctionParam(infos.GetItem(i),
                                                  [c, k] {
                                                    c->LockOutputs();
                                                    const double v = c->GetPublishedOutput(k);
                                                    c->UnlockOutputs();
                                                    return v;
                                                  },
                                                  nullptr));
      auto* proxy = Own(model, new CConstCaptureParamTimerProxy(value, timer));
      proxy->SetPollEveryTick(true);
      model.AddObject(ESkinObjectKind::kConstParam, id.c_str(), static_cast<DataModel::IConstCaptureParam*>(proxy));
      r.Paused(id, proxy);
    }
  };
  // Private outputs follow the output parameters in the published slots, so this count is their
  // offset. With 5 output parameters, "dsp.private_output2" reads slot 7.
  const int outputCount = core.GetOutputParamInfos().GetCount();
  outputs("dsp.output", core.GetOutputParamInfos(), 0);
  if (filter != nullptr)
    outputs("dsp.private_output", filter->GetPrivateOutputParamInfos(), outputCount);

  using IFn = const Math::IFunction&;
  using IBin = const Math::IBinaryFunction&;
  using IVal = const IDynamicPropertyValue&;
  // The calls below differ in their template arguments: input lists name a writable and a
  // read-only proxy, output lists pass void for the writable one. The final flag attaches the
  // listeners and is true for the input lists only.
  r.Objects<CAudioPluginInternals::InputCurves, TProxy<IFn, IConstCurveInfo>, TConstProxy<IFn, IConstCurveInfo>>(
      "dsp.input_curve", core.GetInputCurves(), ESkinObjectKind::kCurve, ESkinObjectKind::kConstCurve, true);
  r.Objects<CAudioPluginInternals::OutputCurves, void, TConstProxy<IFn, IConstCurveInfo>>(
      "dsp.output_curve", core.GetOutputCurves(), ESkinObjectKind::kCurve, ESkinObjectKind::kConstCurve, false);
  r.Objects<CAudioPluginInternals::InputStrings, TProxy<const char*, IConstStringInfo>,
            TConstProxy<const char*, IConstStringInfo>>("dsp.input_string", core.GetInputStrings(),
                                                        ESkinObjectKind::kString, ESkinObjectKind::kConstString, true);
  r.Objects<CAudioPluginInternals::OutputStrings, void, TConstProxy<const char*, IConstStringInfo>>(
      "dsp.output_string", core.GetOutputStrings(), ESkinObjectKind::kString, ESkinObjectKind::kConstString, false);
  r.Objects<CAudioPluginInternals::InputSurfaces, TProxy<IBin, IConstSurfaceInfo>, TConstProxy<IBin, IConstSurfaceInfo>>(
      "dsp.input_surface", core.GetInputSurfaces(), ESkinObjectKind::kSurface, ESkinObjectKind::kConstSurface, true);
  r.Objects<CAudioPluginInternals::OutputSurfaces, void, TConstProxy<IBin, IConstSurfaceInfo>>(
      "dsp.output_surface", core.GetOutputSurfaces(), ESkinObjectKind::kSurface, ESkinObjectKind::kConstSurface, false);
  r.Objects<CAudioPluginInternals::InputCustomProperties, TProxy<IVal, IConstCustomPropertyInfo>,
            TConstProxy<IVal, IConstCustomPropertyInfo>>("dsp.input_property", core.GetInputCustomProperties(),
                                                         ESkinObjectKind::kCustomProperty,
                                                         ESkinObjectKind::kConstCustomProperty, true);
  r.Objects<CAudioPluginInternals::OutputCustomProperties, void, TConstProxy<IVal, IConstCustomPropertyInfo>>(
      "dsp.output_property", core.GetOutputCustomProperties(), ESkinObjectKind::kCustomProperty,
      ESkinObjectKind::kConstCustomProperty, false);

  // 4. The last control-change message, behind a proxy that raises its
  // events on the model's timer; the two parameters read through it and
  // announce a change with the proxy's changed event.
  CConstMIDICCMessageTimerProxy* last = nullptr;
  if (Admits(usedIds, "midi.last_message") || Admits(usedIds, "midi.last_message.channel") ||
      Admits(usedIds, "midi.last_message.cc"))
    last = Own(model, new CConstMIDICCMessageTimerProxy(&core.GetLastCCMessage(), timer));
  if (Admits(usedIds, "midi.last_message")) {
    // The dynamic object offers two faces of the one proxy: the message itself and its refresh
    // time. The parameters further down read the same proxy, so they agree with it.
    auto* object = new Runtime::CDynamicObject();
    object->AddInterfaceOf<IConstMIDICCMessage>(last, false);
    object->AddRefreshTimeInterface(last, false);
    model.GetObjects().AddObject("midi.last_message", object, 1);
  }
  struct LastField {
    const char* id;
    CParamInfo info;
    std::function<double()> get;
  } lastFields[] = {
      // Before the first message the channel reads as the default, 1.
      {"midi.last_message.channel", Info(kParamTypeInteger, 1, 16, 1, "Channel"),
       [last] {
         const int channel = last->GetChannel();
         return channel < 1 ? 1.0 : double(channel);
       }},
      {"midi.last_message.cc", Info(kParamTypeInteger, 0, 127, 0, "CC"), [last] { return double(last->GetNumber()); }},
  };
  for (LastField& f : lastFields) {
    // The getters above use the captured pointer without a check, so no parameter may be created
    // while it is null. That happens when none of the three ids is used.
    if (last == nullptr || !Admits(usedIds, f.id))
      continue;
    auto* p = Own(model, new CFunctionParam(f.info, f.get, nullptr));
    // These getters have no setter behind them, so following the proxy is what makes the parameter
    // announce a change. Its destructor detaches from that event again, which means the proxy must
    // outlive the parameter.
    p->Follow(last->GetChangedEvent());
    model.AddObject(ESkinObjectKind::kConstParam, f.id, static_cast<DataModel::IConstCaptureParam*>(p));
  }

  // 5. The MIDI settings of every input and output parameter.
  auto settings = [&](const char* prefix, auto& list, const Containers::IConstVector<IConstParamInfo>& infos) {
    // Settings and descriptions are paired by index, and the shorter list sets the end, so a
    // setting without a parameter gets no objects.
    for (int i = 0; i < static_cast<int>(list.size()) && i < infos.GetCount(); ++i) {
      const IConstParamInfo& pi = infos.GetItem(i);
      // The getters and setters keep this raw pointer, so the list must neither grow, move nor
      // drop its elements while the model's objects are alive.
      CMIDICCSetting* s = &list[static_cast<std::size_t>(i)];
      const std::string base = std::string(prefix) + std::to_string(i) + ".";
      const std::string name = pi.GetName() != nullptr ? pi.GetName() : "";
      // Wraps a setter so that the write happens under the core's lock for these settings, since a
      // setting has no lock of its own. The setting raises its change event inside the write, so
      // listeners of that event run with the lock held and must not wait for another thread that
      // wants it.
      auto locked = [&core](auto f) {
        return [&core, f](double v) {
          core.LockCCSettings();
          f(v);
          core.UnlockCCSettings();
        };
      };
      auto copyInfo = [&](const char* suffix) {
        // The limits of the controller's range are values of the parameter itself, so they take
        // over its description and change only the name: "Gain" becomes "Gain min" and "Gain max".
        CParamInfo info(&pi);
        info.SetName((name + suffix).c_str());
        return info;
      };
      struct Field {
        const char* field;
        CParamInfo info;
        std::function<double()> get;
        std::function<void(double)> set;
      } fields[] = {
          {"channel",
           Info(kParamTypeInteger, 0, 16, 0, name + " Channel", "", new CParamValueToText("%.0f", false, "{value}")),
           [s] { return double(s->GetChannel()); }, locked([s](double v) {
             // A number that ParamToInt does not accept is dropped and the channel stays as it
             // was.
             if (int n = 0; DataModel::ParamToInt(v, n))
               s->SetChannel(n);
           })},
          {"cc", Info(kParamTypeInteger, 0, 127, 65, name + " CC", "", new CParamValueToText("%.0f", false, "{value}")),
           [s] { return double(s->GetNumber()); }, locked([s](double v) {
             if (int n = 0; DataModel::ParamToInt(v, n))
               s->SetNumber(n);
           })},
          {"min", copyInfo(" min"), [s] { return s->GetMin(); }, locked([s](double v) { s->SetMin(v); })},
          {"max", copyInfo(" max"), [s] { return s->GetMax(); }, locked([s](double v) { s->SetMax(v); })},
          {"enabled", Info(kParamTypeBoolean, 0, 1, 0, name + " Enabled", "", new CEnumToText("Off;On", 0)),
           [s] { return s->IsMidiEnabled() ? 1.0 : 0.0; },
           locked([s](double v) { s->SetMidiEnabled(DataModel::ParamToBool(v)); })},
      };
      // Five ids per parameter, such as "midi.input3.cc" for the fourth input. Each one is a
      // parameter over the setting with a timer proxy in front; the skin writes to the proxy, and
      // the inner parameter takes the lock.
      for (Field& f : fields) {
        const std::string id = base + f.field;
        if (!Admits(usedIds, id))
          continue;
        auto* param = Own(model, new CFunctionParam(f.info, f.get, f.set));
        auto* proxy = Own(model, new CCaptureParamTimerProxy(param, timer));
        model.AddObject(ESkinObjectKind::kParam, id.c_str(), static_cast<DataModel::ICaptureParam*>(proxy));
        // The only place where the third listener is attached, so it hears of changes to the MIDI
        // settings and of nothing else registered here.
        r.Listen(proxy->GetValueChangedEvent(), true, true);
      }
    }
  };
  settings("midi.input", core.GetInputCCSettings(), core.GetInputParamInfos());
  settings("midi.output", core.GetOutputCCSettings(), core.GetOutputParamInfos());
}

} // namespace Wicker::Audio::Plugin
