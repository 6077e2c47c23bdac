/*
 * Keeps one plug-in slot of the skin in step with the data model: the hosted instance, its name,
 * error and bypass parameters, its editor window and the mapping of its parameters to controls.
 * Connect finds the model objects and listens to them; from then on a changed property value leads
 * to OnPluginChanged, which swaps the held instance and refreshes the rest. Slot operations write
 * to the properties and let those notifications do the work. Hosted parameters may report from any
 * thread, so their handlers touch atomics and post to the model thread. Disconnect undoes it all,
 * in an order that keeps the plug-in alive until its listeners, mapped parameters and editor are
 * gone.
 */
#include "Wicker/Hosting/CLoadAudioPluginAction.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "Wicker/Core/CStringTokenizer.h"
#include "Wicker/Hosting/FindTypedObject.h"

namespace Wicker::Audio::PluginHost {

using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::IConstCaptureParam;
using DataModel::Objects::IDynamicPropertyValue;

// The whole text left after the prefix must be a number. "dsp.input_property3" leaves "3" and
// gives 3; "dsp.input_property" leaves nothing and "dsp.input_property3x" stops before the x, so
// both give -1. A null id counts as empty.
int SlotIndexFromPropertyId(const char* id) {
  std::string rest = id != nullptr ? id : "";
  static constexpr const char* kPrefix = "dsp.input_property";
  for (std::size_t at = rest.find(kPrefix); at != std::string::npos; at = rest.find(kPrefix))
    rest.erase(at, std::strlen(kPrefix));
  int index = -1;
  const char* end = rest.data() + rest.size();
  const auto [stop, error] = std::from_chars(rest.data(), end, index);
  // Slots are numbered from 0: a negative number names none.
  if (rest.empty() || error != std::errc() || stop != end || index < 0)
    return -1;
  return index;
}

namespace {

// The kind word of every lookup's wrong-type message: the skin's objects are
// all "object" to this action, whatever interface it asks of them.
constexpr const char* kLookupKind = "object";

std::string text(const Containers::IConstNamedAttributes& attributes, const char* name, const char* fallback = "") {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : fallback;
}

// The position of an id in its list carries meaning: entry i of the control, name and enabled
// lists belongs to the same control.
std::vector<std::string> list(const Containers::IConstNamedAttributes& attributes, const char* name) {
  std::vector<std::string> items;
  const char* value = attributes.GetValue(name);
  for (Core::CStringTokenizer tokens(value != nullptr ? value : "", ';'); !tokens.IsDone(); tokens.Next())
    items.emplace_back(tokens.GetToken().CStr());
  return items;
}

} // namespace

CLoadAudioPluginAction::Attributes
CLoadAudioPluginAction::Attributes::Read(const Containers::IConstNamedAttributes& a) {
  // The ids that have no default stay empty when their attribute is absent, and the Find methods
  // take an empty id as "not used by this skin".
  Attributes r;
  r.pluginPropertyId = text(a, "plugin_property_id");
  // Present but empty still means the default.
  r.sampleRateParamId = text(a, "sample_rate_param_id");
  if (r.sampleRateParamId.empty())
    r.sampleRateParamId = "dsp.sample_rate";
  r.maxBlockSizeParamId = text(a, "max_block_size_param_id");
  if (r.maxBlockSizeParamId.empty())
    r.maxBlockSizeParamId = "dsp.max_block_size";
  r.pluginNameStringId = text(a, "plugin_name_string_id");
  r.pluginCustomNameStringId = text(a, "plugin_custom_name_string_id");
  r.pluginErrorParamId = text(a, "plugin_error_param_id");
  r.pluginBypassParamId = text(a, "plugin_bypass_param_id");
  r.pluginShowEditorParamId = text(a, "plugin_show_editor_param_id");
  r.pluginEditorHPositionParamId = text(a, "plugin_editor_h_position_param_id");
  r.pluginEditorVPositionParamId = text(a, "plugin_editor_v_position_param_id");
  r.pluginLoadedParamId = text(a, "plugin_loaded_param_id");
  r.trackPluginUndoParamId = text(a, "track_plugin_undo_param_id");
  r.alwaysOnTopParamId = text(a, "always_on_top_param_id");
  r.vstPathStringId = text(a, "vst_path_string_id");
  r.messageStringId = text(a, "message_string_id");
  r.paramMappingPropertyId = text(a, "param_mapping_property_id");
  r.midiRoutingPropertyId = text(a, "midi_routing_property_id");
  r.displayPrefix = text(a, "display_prefix");
  r.genericEditorSkinPath = text(a, "generic_editor_skin_path");
  // On unless the attribute is exactly "false": an absent attribute reads as "" and so leaves it
  // on.
  r.enableCopyPaste = text(a, "enable_copy_paste") != "false";
  // Only an absent attribute gets the default; an empty one stays empty.
  r.noPluginString = text(a, "no_plugin_string", "No Plug-in");
  r.mappingParametersIds = list(a, "mapping_parameters_ids");
  r.mappingParametersNamesStringsIds = list(a, "mapping_parameters_names_strings_ids");
  r.mappingEnabledParamIds = list(a, "mapping_enabled_param_ids");
  r.midiInputPorts = list(a, "midi_input_ports");
  r.midiOutputPorts = list(a, "midi_output_ports");
  // The presence of the attribute is what counts here; its value is not read.
  r.loadSave = a.GetValue("load_save_object_id") != nullptr;
  return r;
}

// Watches one hosted parameter while learning; every event of it runs the
// learn step on the model thread.
class CLoadAudioPluginAction::CParamLearner : public CParameterListener {
public:
  CParamLearner(CLoadAudioPluginAction& action, int index, bool armed, IConstCaptureParam* source)
      : CParameterListener(action.mInvoker, source), mAction(action), mIndex(index), mArmed(armed) {}
  int GetIndex() const { return mIndex; }
  void SetArmed(bool armed) { mArmed = armed; }
  bool IsArmed() const { return mArmed; }

protected:
  // Any of the three events can be the first sign of a touched parameter, so each tries to learn.
  // Learn disarms the learner once it has mapped, which keeps the rest of the same gesture from
  // mapping again.
  void OnBeginCapture() override { mAction.Learn(*this); }
  void OnValueChanged() override { mAction.Learn(*this); }
  void OnEndCapture() override { mAction.Learn(*this); }

private:
  CLoadAudioPluginAction& mAction;
  int mIndex;
  bool mArmed;
};

// What hosted notices post to the model thread. It outlives the action's
// connection until what was posted for it ran: Disconnect detaches it and
// posts its deletion behind those entries.
class CLoadAudioPluginAction::CEditPosts {
public:
  explicit CEditPosts(CLoadAudioPluginAction* owner) : mOwner(owner) {}
  // After this the entries still queued run without effect, since both commands test the owner
  // first.
  void Detach() { mOwner = nullptr; }
  // True while an entry of that kind waits in the queue; RunOnModelThread reads it to avoid a
  // second one.
  std::atomic<bool> changePending{false};
  std::atomic<bool> recordPending{false};
  Core::TCommand<CEditPosts> runChange{this, &CEditPosts::RunChange};
  Core::TCommand<CEditPosts> recordChange{this, &CEditPosts::Record};

private:
  void RunChange() {
    // Cleared before the owner is called, so that a change arriving during the call can be posted
    // again instead of being taken for one already queued.
    changePending.store(false);
    if (mOwner != nullptr)
      mOwner->RunChangeCommand();
  }
  void Record() {
    recordPending.store(false);
    if (mOwner != nullptr)
      mOwner->RecordChange();
  }
  CLoadAudioPluginAction* mOwner;
};

// Takes a listener out of service at once but deletes it later. Detach stops new deliveries, while
// one that is already queued still points at the object, so the object has to outlive it.
template <class T> void CLoadAudioPluginAction::DisposeOnModelThread(std::unique_ptr<T> listener) {
  listener->Detach();
  if (mInvoker == nullptr)
    return; // destroyed here, nothing of it can be queued
  // Queued behind any delivery already posted for the listener.
  struct CDelete : Core::ICommand {
    std::unique_ptr<T> doomed;
    void Execute() override { doomed.reset(); }
  };
  // The command owns the listener from here on, and running it destroys the listener on the model
  // thread.
  auto* command = new CDelete();
  command->doomed = std::move(listener);
  mInvoker->AsyncExecute(command, true);
}

// The capture gets the same ids as the slot, so both look at one property and one rate.
CLoadAudioPluginAction::CLoadAudioPluginAction(Attributes attributes, Core::ILock* lock, Core::ICommand* change)
    : mAttributes(std::move(attributes)), mModelLock(lock), mChange(change) {
  mCapture.SetPluginPropertyId(mAttributes.pluginPropertyId);
  mCapture.SetSampleRateParamId(mAttributes.sampleRateParamId);
  mCapture.SetBlockSizeParamId(mAttributes.maxBlockSizeParamId);
}

CLoadAudioPluginAction::~CLoadAudioPluginAction() {
  Disconnect();
}

Core::IMessageLog* CLoadAudioPluginAction::SetMessageLog(Core::IMessageLog* log) {
  Core::IMessageLog* previous = mLog;
  mLog = log;
  return previous;
}

// An empty id answers null without a lookup, so an object the skin leaves out is not logged as
// missing.
ICaptureParam* CLoadAudioPluginAction::FindParam(const std::string& id) {
  if (id.empty())
    return nullptr;
  return FindTypedObject<ICaptureParam>(mModel, id.c_str(), mLog, kLookupKind);
}

IConstCaptureParam* CLoadAudioPluginAction::FindConstParam(const std::string& id) {
  if (id.empty())
    return nullptr;
  return FindTypedObject<IConstCaptureParam>(mModel, id.c_str(), mLog, kLookupKind);
}

ICaptureString* CLoadAudioPluginAction::FindString(const std::string& id) {
  if (id.empty())
    return nullptr;
  return FindTypedObject<ICaptureString>(mModel, id.c_str(), mLog, kLookupKind);
}

// Finds the objects first and attaches listeners afterwards, because the first refresh already
// writes to the name, error, bypass and loaded objects. A false result does not undo anything:
// what was found stays connected until Disconnect or the next Connect.
bool CLoadAudioPluginAction::Connect(const Runtime::IConstDynamicObjectsDictionary* model,
                                     System::IThreadInvoker* invoker, System::ITimerProvider* timers,
                                     IPluginEditorWindowFactory* widget) {
  Disconnect();
  mInvoker = invoker;
  mTimers = timers;
  mWidget = widget;
  mModel = model;
  // Made before any hosted parameter is listened to, since those handlers post through it.
  mPosts = std::make_unique<CEditPosts>(this);
  const Attributes& a = mAttributes;
  // The writable side quietly: a read-only slot is no error.
  mProperty =
      FindTypedObject<DataModel::ICaptureCustomProperty>(mModel, a.pluginPropertyId.c_str(), nullptr, kLookupKind);
  mConstProperty =
      FindTypedObject<DataModel::IConstCaptureCustomProperty>(mModel, a.pluginPropertyId.c_str(), mLog, kLookupKind);
  mSlotIndex = SlotIndexFromPropertyId(a.pluginPropertyId.c_str());

  mSampleRate = FindConstParam(a.sampleRateParamId);
  mMaxBlockSize = FindConstParam(a.maxBlockSizeParamId);
  mConnectedInputs = FindConstParam("dsp.connected_inputs_count");
  mConnectedOutputs = FindConstParam("dsp.connected_outputs_count");
  mInputBusses = FindConstParam("dsp.input_busses_count");
  mOutputBusses = FindConstParam("dsp.output_busses_count");
  mAlive = FindConstParam("alive");
  mName = FindString(a.pluginNameStringId);
  mCustomName = FindString(a.pluginCustomNameStringId);
  mError = FindParam(a.pluginErrorParamId);
  mLoaded = FindParam(a.pluginLoadedParamId);
  mBypass = FindParam(a.pluginBypassParamId);
  mShowEditor = FindParam(a.pluginShowEditorParamId);
  mHPosition = FindParam(a.pluginEditorHPositionParamId);
  mVPosition = FindParam(a.pluginEditorVPositionParamId);
  mTrackUndoParam = FindParam(a.trackPluginUndoParamId);
  mAlwaysOnTop = FindConstParam(a.alwaysOnTopParamId);
  mVSTPath = FindString(a.vstPathStringId);
  if (!a.paramMappingPropertyId.empty())
    mMapping =
        FindTypedObject<DataModel::ICaptureCustomProperty>(mModel, a.paramMappingPropertyId.c_str(), mLog, kLookupKind);
  if (!a.midiRoutingPropertyId.empty())
    mRouting =
        FindTypedObject<DataModel::ICaptureCustomProperty>(mModel, a.midiRoutingPropertyId.c_str(), mLog, kLookupKind);
  mMessage = FindString(a.messageStringId);
  // Ids that are not found are stored as null rather than skipped, so that index i keeps meaning
  // the same control in the three lists and in the mapping table.
  for (const std::string& id : a.mappingParametersIds)
    mControls.push_back(FindParam(id));
  for (const std::string& id : a.mappingParametersNamesStringsIds)
    mControlNames.push_back(FindString(id));
  for (const std::string& id : a.mappingEnabledParamIds)
    mEnabled.push_back(FindParam(id));

  // Listening needs just the read side, so a slot whose property cannot be written still shows the
  // plug-in it holds. The direct call picks up the value that was there before the listener.
  if (mConstProperty != nullptr) {
    mConstProperty->GetValueChangedEvent()->AddListener(&mOnPluginChanged);
    OnPluginChanged();
  }
  if (mMapping != nullptr) {
    mMapping->GetValueChangedEvent()->AddListener(&mOnMappingChanged);
    RebuildMappedParameters();
  }
  // The listeners from here on are added after the first refresh, so the values OnPluginChanged
  // has just written to these parameters do not come back as changes.
  if (mError != nullptr) {
    mError->GetValueChangedEvent()->AddListener(&mOnErrorChanged);
    UpdatePluginName();
  }
  if (mTrackUndoParam != nullptr)
    mTrackUndoParam->GetValueChangedEvent()->AddListener(&mOnTrackUndo);
  if (mBypass != nullptr)
    mBypass->GetValueChangedEvent()->AddListener(&mOnBypassParam);
  if (mAlive != nullptr)
    mAlive->GetValueChangedEvent()->AddListener(&mOnAlive);
  if (mShowEditor != nullptr)
    mShowEditor->GetValueChangedEvent()->AddListener(&mOnShowEditorParam);
  for (ICaptureParam* position : {mHPosition, mVPosition})
    if (position != nullptr)
      position->GetValueChangedEvent()->AddListener(&mOnPositionParam);
  // The capture works on the same property and rate: a slot whose capture
  // cannot connect is not connected either.
  const bool captureConnected = mCapture.Connect(mModel);
  return mConstProperty != nullptr && mSampleRate != nullptr && mAlive != nullptr && captureConnected;
}

// Also runs at the start of Connect and in the destructor, so it must cope with a slot that was
// not connected or only in part. The model listeners go first: the steps below still write to
// model objects, and those writes must not call back into a half-released slot.
void CLoadAudioPluginAction::Disconnect() {
  mCapture.Disconnect();
  if (mConstProperty != nullptr)
    mConstProperty->GetValueChangedEvent()->RemoveListener(&mOnPluginChanged);
  if (mMapping != nullptr)
    mMapping->GetValueChangedEvent()->RemoveListener(&mOnMappingChanged);
  if (mError != nullptr)
    mError->GetValueChangedEvent()->RemoveListener(&mOnErrorChanged);
  if (mTrackUndoParam != nullptr)
    mTrackUndoParam->GetValueChangedEvent()->RemoveListener(&mOnTrackUndo);
  if (mBypass != nullptr)
    mBypass->GetValueChangedEvent()->RemoveListener(&mOnBypassParam);
  if (mAlive != nullptr)
    mAlive->GetValueChangedEvent()->RemoveListener(&mOnAlive);
  if (mShowEditor != nullptr)
    mShowEditor->GetValueChangedEvent()->RemoveListener(&mOnShowEditorParam);
  for (ICaptureParam* position : {mHPosition, mVPosition})
    if (position != nullptr)
      position->GetValueChangedEvent()->RemoveListener(&mOnPositionParam);
  // The window shows the plug-in's editor: it goes while the plug-in lives.
  DestroyEditorWindow();
  // Released while the invoker is known: learners, mapped parameters and
  // the edit posts are deleted behind whatever is still queued for them.
  ReleasePlugin();
  if (mPosts)
    DisposeOnModelThread(std::move(mPosts));
  // Cleared last, because ReleasePlugin and DisposeOnModelThread need the invoker, the timers, the
  // mapping and the controls.
  mInvoker = nullptr;
  mTimers = nullptr;
  mWidget = nullptr;
  mProperty = nullptr;
  mConstProperty = nullptr;
  mSlotIndex = -1;
  mSampleRate = mMaxBlockSize = mConnectedInputs = mConnectedOutputs = mInputBusses = mOutputBusses = mAlive =
      mAlwaysOnTop = nullptr;
  mName = mCustomName = mVSTPath = mMessage = nullptr;
  mError = mLoaded = mBypass = mShowEditor = mHPosition = mVPosition = mTrackUndoParam = nullptr;
  mMapping = mRouting = nullptr;
  mControls.clear();
  mControlNames.clear();
  mEnabled.clear();
  mModel = nullptr;
}

// Null when the slot holds no value of a hosted format. The cast takes away the const of the
// property's view; the value still belongs to the property.
IAudioPluginPropertyValue* CLoadAudioPluginAction::CurrentValue() const {
  if (mConstProperty == nullptr)
    return nullptr;
  const IDynamicPropertyValue& value = mConstProperty->GetValue();
  return static_cast<IAudioPluginPropertyValue*>(
      const_cast<void*>(value.GetInterface(Runtime::TTypeInfo<IAudioPluginPropertyValue>::GetId())));
}

// Answers from the holder kept by OnPluginChanged, not from the property. A current value together
// with no loaded plug-in therefore means that the load failed, which is how the name and the error
// box tell it from an empty slot.
Plugin::IAudioPlugin* CLoadAudioPluginAction::LoadedPlugin() const {
  return mPlugin != nullptr ? &mPlugin->Get() : nullptr;
}

bool CLoadAudioPluginAction::IsPluginLoaded() const {
  return LoadedPlugin() != nullptr;
}

// Begin and end make the write one complete gesture for whoever watches the parameter. Null is
// accepted, so callers need no test for optional parameters.
void CLoadAudioPluginAction::SetParam(ICaptureParam* param, double value) {
  if (param == nullptr)
    return;
  param->BeginCapture();
  param->SetValue(value);
  param->EndCapture();
}

void CLoadAudioPluginAction::SetString(ICaptureString* string, const char* value) {
  if (string == nullptr)
    return;
  string->BeginCapture();
  string->SetValue(value);
  string->EndCapture();
}

void CLoadAudioPluginAction::SetValueCaptured(const IDynamicPropertyValue& value) {
  if (mProperty == nullptr)
    return;
  mProperty->BeginCapture();
  mProperty->SetValue(value);
  mProperty->EndCapture();
}

// Brings the slot in line with the property's value. The old instance is let go completely before
// the new one is held, so its listeners and editor cannot mix with the new plug-in's.
void CLoadAudioPluginAction::OnPluginChanged() {
  // Read before anything is closed: without a show-editor parameter the answer comes from the
  // window, and emptying the slot sets the parameter to 0.
  const bool show = IsEditorShown();
  IAudioPluginPropertyValue* value = CurrentValue();
  PluginHolder* holder = value != nullptr ? value->GetPlugin() : nullptr;
  // The same instance again: nothing changed, nothing is redone.
  if (holder != nullptr && holder == mPlugin)
    return;
  mLastPresetPath.clear();
  if (mPlugin != nullptr) {
    if (mEditorWindow && holder != nullptr) {
      // Replaced: the window stays for the new plug-in's editor.
      mEditorWindow->CloseEditor();
    } else if (mEditorWindow) {
      // Emptied: the window goes, and where it stood is forgotten.
      DestroyEditorWindow();
      SetParam(mHPosition, kNotPlaced);
      SetParam(mVPosition, kNotPlaced);
      OnEditorWindowClosed();
    }
    ReleasePlugin();
  }
  if (holder != nullptr) {
    // The slot's own reference keeps the instance alive after the property has moved on to another
    // value, so ReleasePlugin can still take its listeners off.
    holder->AddRef();
    mPlugin = holder;
  }
  if (Plugin::IAudioPlugin* plugin = LoadedPlugin()) {
    Plugin::IAudioProcessor& processor = plugin->GetAudioProcessor();
    auto& params = processor.GetParams();
    for (int i = 0; i < params.GetCount(); ++i) {
      Plugin::IHostedParam& param = params.GetItem(i);
      param.GetBeginCaptureEvent()->AddListener(&mOnBeginEdit);
      param.GetValueChangedEvent()->AddListener(&mOnValueChanged);
      param.GetEndCaptureEvent()->AddListener(&mOnEndEdit);
    }
    SetParam(mError, 0.0);
    // A new plug-in brings its own bypass state, so the parameter follows the plug-in here and not
    // the other way round.
    SetParam(mBypass, processor.IsBypassed() ? 1.0 : 0.0);
    if (Core::IEventProvider* bypassChanged = processor.GetBypassChangedEvent()) {
      bypassChanged->AddListener(&mOnPluginBypass);
    } else if (mTimers != nullptr && mBypass != nullptr && mBypassPoll == nullptr) {
      // A plug-in that bypasses itself says nothing when it does: poll it.
      mBypassPoll = new Core::TCommand<CLoadAudioPluginAction>(this, &CLoadAudioPluginAction::OnPluginBypassChanged);
      // If the timer does not start, the command is deleted here, and the null pointer tells
      // ReleasePlugin that there is nothing to stop.
      if (!mTimers->StartTimer(100, mBypassPoll)) {
        delete mBypassPoll;
        mBypassPoll = nullptr;
      }
    }
    RebuildMappedParameters();
  } else {
    // A plug-in value that holds no instance did not load.
    SetParam(mError, value != nullptr ? 1.0 : 0.0);
    SetParam(mBypass, 0.0);
  }
  UpdatePluginName();
  // Written after the error and the name, so whoever reacts to the loaded parameter finds both up
  // to date.
  SetParam(mLoaded, IsPluginLoaded() ? 1.0 : 0.0);
  if (IsPluginLoaded()) {
    if (show && mWidget != nullptr)
      OpenEditor();
    else
      CloseEditorWindow();
  }
}

// Takes apart what was built around the held plug-in, from the outside in. Learners, mapped
// parameters and listeners refer to its parameters and the skin editor to the plug-in itself, so
// the holder is released after them. Without a plug-in most steps have nothing to do.
void CLoadAudioPluginAction::ReleasePlugin() {
  mLearnMode = false;
  StopLearning();
  ClearMappedParameters();
  if (Plugin::IAudioPlugin* plugin = LoadedPlugin()) {
    Plugin::IAudioProcessor& processor = plugin->GetAudioProcessor();
    auto& params = processor.GetParams();
    for (int i = 0; i < params.GetCount(); ++i) {
      Plugin::IHostedParam& param = params.GetItem(i);
      param.GetBeginCaptureEvent()->RemoveListener(&mOnBeginEdit);
      param.GetValueChangedEvent()->RemoveListener(&mOnValueChanged);
      param.GetEndCaptureEvent()->RemoveListener(&mOnEndEdit);
    }
    if (Core::IEventProvider* bypassChanged = processor.GetBypassChangedEvent())
      bypassChanged->RemoveListener(&mOnPluginBypass);
  }
  if (mBypassPoll != nullptr) {
    mTimers->StopTimer(mBypassPoll, true);
    mBypassPoll = nullptr;
  }
  if (mSkinEditor) {
    // The window may still show it: it lets go before the editor goes, and
    // the editor goes while the plug-in it is attached to still lives.
    if (mEditorWindow)
      mEditorWindow->CloseEditor();
    mSkinEditor.reset();
  }
  if (mPlugin != nullptr) {
    PluginHolder* holder = mPlugin;
    // Cleared before the release, so that anything called while the instance is destroyed already
    // sees a slot without a plug-in.
    mPlugin = nullptr;
    holder->Release();
  }
  // An edit still open in the old plug-in will not report its end any more. Left in the count, it
  // would keep RecordChange from recording the next plug-in's edits.
  mOpenEdits.store(0);
  mChanged.store(false);
}

// Three cases: a loaded plug-in shows its custom name, or its product name when the custom one is
// empty; a value without an instance shows as missing; no value shows the skin's text for an empty
// slot.
void CLoadAudioPluginAction::UpdatePluginName() {
  if (mName == nullptr)
    return;
  if (Plugin::IAudioPlugin* plugin = LoadedPlugin()) {
    const char* custom = mCustomName != nullptr ? mCustomName->GetValue() : nullptr;
    mName->SetValue(custom != nullptr && custom[0] != '\0' ? custom : plugin->GetProductInfo().GetName());
    if (mEditorWindow)
      mEditorWindow->SetTitlePrefix(TitlePrefix().c_str());
  } else if (CurrentValue() != nullptr) {
    mName->SetValue("Plug-In Missing!");
  } else {
    mName->SetValue(mAttributes.noPluginString.c_str());
  }
}

AudioConfig CLoadAudioPluginAction::GetAudioConfig() const {
  AudioConfig config;
  if (mSampleRate != nullptr)
    config.sampleRate = mSampleRate->GetValue();
  // Fractions are cut off, and the fallback stands in for a parameter the model lacks. -1 marks a
  // connected count as unknown, so it cannot be confused with 0 channels.
  auto integer = [](const IConstCaptureParam* param, std::int32_t fallback) {
    return param != nullptr ? static_cast<std::int32_t>(param->GetValue()) : fallback;
  };
  config.maxBlockSize = integer(mMaxBlockSize, 0);
  config.connectedInputs = integer(mConnectedInputs, -1);
  config.connectedOutputs = integer(mConnectedOutputs, -1);
  config.inputBusses = integer(mInputBusses, 0);
  config.outputBusses = integer(mOutputBusses, 0);
  return config;
}

void CLoadAudioPluginAction::OnTrackUndoChanged() {
  if (mTrackUndoParam != nullptr)
    mTrackUndo = mTrackUndoParam->GetValue() != 0.0;
}

void CLoadAudioPluginAction::OnBypassParamChanged() {
  if (Plugin::IAudioPlugin* plugin = LoadedPlugin(); plugin != nullptr && mBypass != nullptr)
    plugin->GetAudioProcessor().SetBypass(mBypass->GetValue() != 0.0);
}

// Called by the plug-in's bypass event or by the poll. It sets the value without a begin and end,
// so following the plug-in does not look like a user's gesture.
void CLoadAudioPluginAction::OnPluginBypassChanged() {
  if (Plugin::IAudioPlugin* plugin = LoadedPlugin(); plugin != nullptr && mBypass != nullptr)
    mBypass->SetValue(plugin->GetAudioProcessor().IsBypassed() ? 1.0 : 0.0);
}

// Hosted notifications: any thread. Only atomics and at most one post of
// each kind in flight (the command is a member: posting allocates nothing
// here).
void CLoadAudioPluginAction::RunOnModelThread(Core::ICommand& command, std::atomic<bool>* pending) {
  if (mInvoker == nullptr)
    return;
  if (mInvoker->IsInvokerThread()) {
    command.Execute();
    return;
  }
  if (pending != nullptr && pending->exchange(true))
    return;
  // When posting fails nothing is in the queue, so the flag must go back; otherwise later requests
  // would be dropped as already pending.
  if (!mInvoker->AsyncExecute(&command, false) && pending != nullptr)
    pending->store(false);
}

// Counts instead of setting a flag, since several parameters can be held at the same time.
void CLoadAudioPluginAction::OnHostedParamBeginEdit() {
  mOpenEdits.fetch_add(1);
}

void CLoadAudioPluginAction::OnHostedParamValueChanged() {
  // The first change sets mChanged and posts; further ones find it set and stop here. A drag with
  // hundreds of values thus posts once, until RecordChange or ReleasePlugin clears the flag.
  if (!mChanged.exchange(true) && mPosts)
    RunOnModelThread(mPosts->runChange, &mPosts->changePending);
}

void CLoadAudioPluginAction::OnHostedParamEndEdit() {
  int open = mOpenEdits.load();
  // Not below 0.
  while (open > 0 && !mOpenEdits.compare_exchange_weak(open, open - 1)) {
  }
  if (open == 1 && mTrackUndo && mPosts)
    RunOnModelThread(mPosts->recordChange, &mPosts->recordPending);
}

void CLoadAudioPluginAction::RunChangeCommand() {
  if (mChange != nullptr)
    mChange->Execute();
}

void CLoadAudioPluginAction::RecordChange() {
  if (!mTrackUndo)
    return;
  // Tested again because time may have passed since the post. If a new edit has begun, its own end
  // will post another record; the changed flag is then left as it is, because the second test is
  // not reached.
  if (mOpenEdits.load() != 0 || !mChanged.exchange(false))
    return;
  Core::CScopedLock lock(mModelLock);
  if (mChange != nullptr)
    mChange->Execute();
}

// Slot operations.

void CLoadAudioPluginAction::SetPluginValue(const IDynamicPropertyValue& value) {
  // The mapping entries number the parameters of the plug-in that is leaving, so the slot's
  // entries are freed before the new value arrives.
  MapParameter(-1);
  SetValueCaptured(value);
}

void CLoadAudioPluginAction::RemovePlugin() {
  MapParameter(-1);
  // Cleared before the value changes, because OnPluginChanged rebuilds the displayed name from it.
  if (mCustomName != nullptr)
    mCustomName->SetValue("");
  SetValueCaptured(DataModel::Objects::CEmptyDynamicPropertyValue());
}

void CLoadAudioPluginAction::PastePluginValue(const IDynamicPropertyValue& value, const char* customName) {
  MapParameter(-1);
  // Set before the value for the same reason: the name is built when the pasted plug-in arrives.
  if (mCustomName != nullptr)
    mCustomName->SetValue(customName != nullptr ? customName : "");
  // A slot paste is defined this way: SetValue alone, so an undo history that
  // groups edits by capture does not see it as one gesture.
  if (mProperty != nullptr)
    mProperty->SetValue(value);
}

// Mapping.

CParamsMappingTable* CLoadAudioPluginAction::CurrentTable() const {
  // Null without a mapping property or when its value is no mapping table; callers that write then
  // start from an empty table.
  if (mMapping == nullptr)
    return nullptr;
  const IDynamicPropertyValue& value = mMapping->GetValue();
  return static_cast<CParamsMappingTable*>(const_cast<void*>(value.GetInterface(CParamsMappingTable::GetClassId())));
}

// Works on the caller's copy of the table, in which entry i belongs to control i. Index -1 frees
// the slot's entries; another index is toggled: freed if this slot has it mapped, else put into
// the first free entry. With slot 2 and the entries (2,0), free, (2,5), index 5 frees the third
// entry, while index 7 makes the second one (2,7). False means that no control was left and the
// table is unchanged.
bool CLoadAudioPluginAction::MapParameterInTable(CParamsMappingTable& table, int index) {
  auto& entries = table.GetTable();
  if (index == -1) {
    // Entries are reset in place and not erased, since erasing would shift later entries, other
    // slots' included, to different controls.
    for (auto& entry : entries)
      if (entry.pluginPropIndex == mSlotIndex)
        entry = CParamsMappingTable::PluginParamIndex();
    return true;
  }
  bool found = false;
  int firstFree = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto& entry = entries[i];
    if (entry.pluginPropIndex == mSlotIndex && entry.paramIndex == index) {
      entry = CParamsMappingTable::PluginParamIndex();
      found = true;
    } else if (firstFree < 0 && entry.pluginPropIndex != mSlotIndex &&
               (entry.pluginPropIndex == -1 || entry.paramIndex == -1)) {
      firstFree = static_cast<int>(i);
    }
  }
  if (found)
    return true;
  if (firstFree < 0) {
    // The table may be shorter than the list of controls and grows by one entry when needed. With
    // 8 controls and 8 used entries there is no room, and the mapping fails.
    if (entries.size() >= mControls.size())
      return false;
    entries.emplace_back();
    firstFree = static_cast<int>(entries.size()) - 1;
  }
  entries[static_cast<std::size_t>(firstFree)] = CParamsMappingTable::PluginParamIndex(mSlotIndex, index);
  ICaptureParam* control =
      static_cast<std::size_t>(firstFree) < mControls.size() ? mControls[static_cast<std::size_t>(firstFree)] : nullptr;
  Plugin::IAudioPlugin* plugin = LoadedPlugin();
  if (control != nullptr && plugin != nullptr && index >= 0 &&
      index < plugin->GetAudioProcessor().GetParams().GetCount()) {
    // The control takes the hosted parameter's position: no jump.
    Plugin::IHostedParam& hosted = plugin->GetAudioProcessor().GetParams().GetItem(index);
    // The value goes from the plug-in to the control, and this happens before the caller stores
    // the table, so the new mapping starts with both sides in agreement.
    SetParam(control, CarryValue(hosted, hosted.GetValue(), *control));
    if (mMessage != nullptr) {
      const std::string message =
          std::string(hosted.GetInfo()->GetName()) + " mapped to " + control->GetInfo()->GetName();
      SetString(mMessage, message.c_str());
    }
  }
  return true;
}

// Changes a copy and stores it on success, so a failed attempt leaves the property's value as it
// was. Without a mapping property or a valid slot number there is nothing to map.
bool CLoadAudioPluginAction::MapParameter(int index) {
  if (mMapping == nullptr || mSlotIndex == -1)
    return false;
  const CParamsMappingTable* current = CurrentTable();
  CParamsMappingTable table = current != nullptr ? *current : CParamsMappingTable();
  mMapping->BeginCapture();
  const bool done = MapParameterInTable(table, index);
  if (done)
    mMapping->SetValue(table);
  mMapping->EndCapture();
  return done;
}

bool CLoadAudioPluginAction::MapAllParameters() {
  if (mMapping == nullptr || mSlotIndex == -1)
    return false;
  mMapping->BeginCapture();
  const CParamsMappingTable* current = CurrentTable();
  CParamsMappingTable table = current != nullptr ? *current : CParamsMappingTable();
  // Freeing the slot's entries first matters: MapParameterInTable toggles, so a parameter that was
  // still mapped would be unmapped by the loop below.
  MapParameterInTable(table, -1);
  bool all = true;
  if (Plugin::IAudioPlugin* plugin = LoadedPlugin()) {
    const int count = plugin->GetAudioProcessor().GetParams().GetCount();
    // Stops at the first parameter that finds no control. With 10 parameters and 8 available
    // controls, 0 to 7 are mapped, 8 fails, and the table is still stored with those eight.
    for (int i = 0; i < count && all; ++i)
      all = MapParameterInTable(table, i);
  }
  // Told where the skin shows the slot's messages, else in a box.
  if (!all && mMessage != nullptr)
    SetString(mMessage, "Not enough controls for all parameters.");
  else if (!all && mWidget != nullptr)
    mWidget->ShowWarningMessage("All parameters could not be mapped: not enough controls available.",
                                "Not Enough Controls for All Parameters");
  mMapping->SetValue(table);
  mMapping->EndCapture();
  return all;
}

void CLoadAudioPluginAction::ClearMappedParameters() {
  // Without mapped parameters each hosted parameter can be learned again; RebuildMappedParameters
  // then disarms the ones that are still mapped.
  for (auto& learner : mLearners)
    learner->SetArmed(true);
  for (auto& mapped : mMapped)
    DisposeOnModelThread(std::move(mapped));
  mMapped.clear();
  const CParamsMappingTable* table = CurrentTable();
  for (std::size_t i = 0; i < mControls.size(); ++i) {
    // The slots share one table, so a control counts as in use whichever slot it serves. Resetting
    // it here would wipe the name another slot has given it.
    const bool inUse = table != nullptr && i < table->GetTable().size() && table->GetTable()[i].pluginPropIndex >= 0 &&
                       table->GetTable()[i].paramIndex >= 0;
    if (inUse)
      continue;
    if (i < mControlNames.size() && mControlNames[i] != nullptr)
      SetString(mControlNames[i], mControlNames[i]->GetInfo()->GetDefaultValue());
    if (i < mEnabled.size())
      SetParam(mEnabled[i], 0.0);
  }
}

// Starts from nothing instead of comparing, so entries that were removed or moved leave no
// listener behind. It needs the mapping table, a valid slot number and a loaded plug-in; without
// them the slot just stays cleared.
void CLoadAudioPluginAction::RebuildMappedParameters() {
  ClearMappedParameters();
  Plugin::IAudioPlugin* plugin = LoadedPlugin();
  const CParamsMappingTable* table = CurrentTable();
  if (mConstProperty == nullptr || table == nullptr || mSlotIndex == -1 || plugin == nullptr)
    return;
  auto& params = plugin->GetAudioProcessor().GetParams();
  // The table comes from the model and may have more or fewer entries than this skin has controls.
  const std::size_t count = std::min(table->GetTable().size(), mControls.size());
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = table->GetTable()[i];
    // The stored index may not exist in the plug-in now loaded, so it is checked against the
    // parameter count before it is used.
    if (entry.pluginPropIndex != mSlotIndex || entry.paramIndex < 0 || entry.paramIndex >= params.GetCount() ||
        mControls[i] == nullptr)
      continue;
    Plugin::IHostedParam& hosted = params.GetItem(entry.paramIndex);
    mMapped.push_back(std::make_unique<CMappedParameter>(mInvoker, &hosted, mControls[i]));
    // StartLearning makes one learner per parameter in order, so the parameter's index is also its
    // learner's. A mapped parameter is disarmed, because learning it again would unmap it.
    if (static_cast<std::size_t>(entry.paramIndex) < mLearners.size())
      mLearners[static_cast<std::size_t>(entry.paramIndex)]->SetArmed(false);
    if (i < mControlNames.size())
      SetString(mControlNames[i], hosted.GetInfo()->GetName());
    if (i < mAttributes.mappingEnabledParamIds.size() && !mAttributes.mappingEnabledParamIds[i].empty() &&
        i < mEnabled.size())
      SetParam(mEnabled[i], 1.0);
  }
}

// Lists the slot's parameter indexes in table order, without the controls they belong to; a paste
// therefore hands out free controls anew.
std::vector<std::int32_t> CLoadAudioPluginAction::CopyParamsMap() const {
  std::vector<std::int32_t> indexes;
  if (const CParamsMappingTable* table = CurrentTable())
    for (const auto& entry : table->GetTable())
      if (entry.pluginPropIndex == mSlotIndex && mSlotIndex != -1)
        indexes.push_back(entry.paramIndex);
  return indexes;
}

bool CLoadAudioPluginAction::PasteParamsMap(const std::vector<std::int32_t>& indexes) {
  if (mMapping == nullptr || mSlotIndex == -1)
    return false;
  mMapping->BeginCapture();
  const CParamsMappingTable* current = CurrentTable();
  CParamsMappingTable table = current != nullptr ? *current : CParamsMappingTable();
  std::size_t mapped = 0;
  // Stops at the first index that cannot be mapped and keeps those before it. If two of three find
  // a control, the table is stored with the two and the answer is false.
  while (mapped < indexes.size() && MapParameterInTable(table, indexes[mapped]))
    ++mapped;
  if (mapped > 0)
    mMapping->SetValue(table);
  mMapping->EndCapture();
  return mapped == indexes.size();
}

// Learning.

void CLoadAudioPluginAction::ToggleLearnMode() {
  mLearnMode = !mLearnMode;
  if (mLearnMode)
    StartLearning();
  else
    StopLearning();
}

void CLoadAudioPluginAction::StartLearning() {
  Plugin::IAudioPlugin* plugin = LoadedPlugin();
  // Learners that already exist are kept: a second set would break the match between position and
  // parameter index, and react to each event twice.
  if (!mLearners.empty() || mMapping == nullptr || mSlotIndex == -1 || plugin == nullptr)
    return;
  const std::vector<std::int32_t> mapped = CopyParamsMap();
  auto& params = plugin->GetAudioProcessor().GetParams();
  for (int i = 0; i < params.GetCount(); ++i) {
    // Parameters the slot has mapped already get a learner too, but a disarmed one, so that moving
    // them does not unmap them.
    const bool isMapped = std::find(mapped.begin(), mapped.end(), i) != mapped.end();
    mLearners.push_back(std::make_unique<CParamLearner>(*this, i, !isMapped, &params.GetItem(i)));
  }
}

void CLoadAudioPluginAction::StopLearning() {
  for (auto& learner : mLearners)
    DisposeOnModelThread(std::move(learner));
  mLearners.clear();
}

// Maps the parameter the user has just touched. After a success the learner is disarmed, since the
// next event of the same drag would find the new entry and remove it. After a failure it stays
// armed and tries again at the next event.
void CLoadAudioPluginAction::Learn(CParamLearner& learner) {
  if (!learner.IsArmed())
    return;
  Core::CScopedLock lock(mModelLock);
  if (MapParameter(learner.GetIndex()))
    learner.SetArmed(false);
  else
    SetString(mMessage, "Mapping failed: no control available.");
}

} // namespace Wicker::Audio::PluginHost

namespace Wicker::Audio::PluginHost {

// With the display prefix "A: " and the custom name "Lead" this gives "A: Lead / "; without a
// custom name it is just "A: ".
std::string CLoadAudioPluginAction::TitlePrefix() const {
  std::string prefix = mAttributes.displayPrefix;
  const char* custom = mCustomName != nullptr ? mCustomName->GetValue() : nullptr;
  if (custom != nullptr && custom[0] != '\0')
    prefix.append(custom).append(" / ");
  return prefix;
}

// The parameter, where the skin has one, tells what is wanted and may be on while no window is
// open. The window's real state is used just when there is no parameter.
bool CLoadAudioPluginAction::IsEditorShown() const {
  if (mShowEditor != nullptr)
    return mShowEditor->GetValue() != 0.0;
  return mEditorWindow && mEditorWindow->IsOpen();
}

// Prefers the plug-in's own editor and falls back to one made from the skin file. Null when
// neither is available.
Plugin::IPluginEditor* CLoadAudioPluginAction::GetPluginEditor() {
  Plugin::IAudioPlugin* plugin = LoadedPlugin();
  if (plugin == nullptr)
    return nullptr;
  if (Plugin::IPluginEditor* own = plugin->GetEditor())
    return own;
  if (mAttributes.genericEditorSkinPath.empty() || mSkinEditorFactory == nullptr)
    return nullptr;
  // Made once per plug-in: the path is handed over only then.
  if (!mSkinEditor)
    mSkinEditor = mSkinEditorFactory->CreateSkinEditor(*plugin, mAttributes.genericEditorSkinPath.c_str());
  return mSkinEditor ? mSkinEditor->GetPluginEditor() : nullptr;
}

// Shows the editor in the slot's window, which is created at first use and reused afterwards. It
// may be called while the editor is already open.
void CLoadAudioPluginAction::OpenEditor() {
  Plugin::IAudioPlugin* plugin = LoadedPlugin();
  if (plugin == nullptr || mWidget == nullptr)
    return;
  if (!mEditorWindow) {
    mEditorWindow = mWidget->CreateEditorWindow();
    if (!mEditorWindow)
      return;
    mEditorWindow->GetClosedEvent()->AddListener(&mOnWindowClosed);
    mEditorWindow->GetMovedEvent()->AddListener(&mOnWindowMoved);
    mEditorWindow->SetTitlePrefix(mAttributes.displayPrefix.c_str());
  }
  IPluginEditorWindow& window = *mEditorWindow;
  // Hidden until the editor is in and the position applied, so the window does not appear in one
  // place and then jump to another.
  window.SetShown(false);
  // Not listening while the native window is made: its creation reports
  // where it was made, which would overwrite the stored position before it
  // is applied. Listening again afterwards, once only however often the
  // editor is opened.
  window.GetMovedEvent()->RemoveListener(&mOnWindowMoved);
  window.ShowEditor(GetPluginEditor(), plugin->GetProductInfo().GetName());
  RaiseEditorWindow();
  ApplyEditorPosition();
  // ApplyEditorPosition puts the listener back when it moves the window but returns early in other
  // cases; removing it first makes both end with a single one.
  window.GetMovedEvent()->RemoveListener(&mOnWindowMoved);
  window.GetMovedEvent()->AddListener(&mOnWindowMoved);
  window.SetTitlePrefix(TitlePrefix().c_str());
  // While "alive" is 0 the window stays hidden; OnAliveChanged places and shows it later.
  window.SetShown(mAlive == nullptr || mAlive->GetValue() != 0.0);
}

void CLoadAudioPluginAction::CloseEditorWindow() {
  // The window object is kept, so the next OpenEditor can use it again.
  if (mEditorWindow)
    mEditorWindow->CloseEditor();
}

void CLoadAudioPluginAction::DestroyEditorWindow() {
  if (!mEditorWindow)
    return;
  // The listeners go first, so whatever closing reports does not reach the show-editor or position
  // parameters.
  mEditorWindow->GetClosedEvent()->RemoveListener(&mOnWindowClosed);
  mEditorWindow->GetMovedEvent()->RemoveListener(&mOnWindowMoved);
  mEditorWindow->CloseEditor();
  mEditorWindow.reset();
}

void CLoadAudioPluginAction::SetEditorShown(bool show, bool update) {
  if (IsPluginLoaded()) {
    if (show && mWidget != nullptr)
      OpenEditor();
    else
      CloseEditorWindow();
  }
  if (update && mShowEditor != nullptr) {
    // With the guard down OnShowEditorParamChanged ignores this write; the window has already been
    // dealt with above.
    mShowEditorGuard = false;
    // The parameter reports what was possible: a request to show without a loaded plug-in writes
    // 0.
    SetParam(mShowEditor, show && IsPluginLoaded() ? 1.0 : 0.0);
    mShowEditorGuard = true;
  }
}

void CLoadAudioPluginAction::ShowEditorOrError(bool show, bool update) {
  SetEditorShown(show, update);
  IAudioPluginPropertyValue* value = CurrentValue();
  // An empty slot stays silent. The box is for a slot whose value names a plug-in that has no
  // instance.
  if (IsPluginLoaded() || value == nullptr || mWidget == nullptr)
    return;
  std::string name;
  value->GetPluginName(name);
  const std::string title = "Error Loading " + name;
  std::string text = "Could not load the following plug-in:\n";
  const auto* refusal = static_cast<const std::string*>(
      static_cast<const IDynamicPropertyValue*>(value)->GetInterface(HostedValueInterfaces::kRefusedModule));
  // Every format's value answers the format-neutral class id, a VST2 value
  // too: the VST2 value is told first, by the module file it names.
  if (const auto* path = static_cast<const std::string*>(
          static_cast<const IDynamicPropertyValue*>(value)->GetInterface(HostedValueInterfaces::kModulePath));
      path != nullptr && refusal != nullptr && !refusal->empty()) {
    // Nothing is wrong with the plug-in: the song names a file the restore
    // does not trust, and saying so tells the user what to change.
    text += *path;
    text += "\n\nThis file is not in any of the VST plug-in folders, and a saved song only loads plug-ins from "
            "there.\n\nPlease move the plug-in into a VST plug-in folder, or add its folder to the vst plug-ins "
            "directories in the preferences.";
  } else if (path != nullptr) {
    text += *path;
    text += "\n\nPlease check that your VST plug-in is properly installed and ";
    text += "64-bit ";
    text += "compatible.\n\nYou may also want to verify your vst plug-ins directory in the preferences.";
  } else if (static_cast<const IDynamicPropertyValue*>(value)->GetInterface(CAudioPluginPropertyValue::GetClassId()) !=
             nullptr) {
    text += name;
    text += "\n\nPlease check that your plug-in is properly installed and ";
    text += "64-bit ";
    text += "compatible.\n";
  } else {
    // A value that answers neither a module path nor the format-neutral class id gets no box.
    return;
  }
  mWidget->ShowInfoMessage(text.c_str(), title.c_str());
}

void CLoadAudioPluginAction::ApplyEditorPosition() {
  if (!mEditorWindow || (mAlive != nullptr && mAlive->GetValue() == 0.0))
    return;
  IPluginEditorWindow& window = *mEditorWindow;
  const Core::C2DPoint current = window.GetPosition();
  // Starts from the current place, so a coordinate without a parameter keeps the window's own.
  Core::C2DPoint target = current;
  // While the window's own move is written back, it stays where it is.
  if (!mWritingPosition) {
    if (mHPosition != nullptr)
      target.SetX(static_cast<int>(mHPosition->GetValue()));
    if (mVPosition != nullptr)
      target.SetY(static_cast<int>(mVPosition->GetValue()));
  }
  const int notPlaced = static_cast<int>(kNotPlaced);
  // Both coordinates must be set. If just one still has the kNotPlaced value, the window is
  // centred over its owner.
  const bool placed = target.GetX() != notPlaced && target.GetY() != notPlaced;
  if (placed)
    target = window.ClampToVirtualScreen(target);
  if (target == current)
    return;
  // The slot's own move is not a user's move, so it must not be written back to the parameters.
  window.GetMovedEvent()->RemoveListener(&mOnWindowMoved);
  if (placed)
    window.SetPosition(target);
  else
    window.CenterOverOwner();
  window.GetMovedEvent()->AddListener(&mOnWindowMoved);
}

void CLoadAudioPluginAction::OnEditorWindowMoved() {
  if (!mEditorWindow)
    return;
  const Core::C2DPoint position = mEditorWindow->GetPosition();
  // Writing the first coordinate already notifies the position listener. If the window went from
  // (100, 100) to (300, 250), the parameters read (300, 100) at that point, and without the flag
  // the window would be sent there.
  mWritingPosition = true;
  SetParam(mHPosition, position.GetX());
  SetParam(mVPosition, position.GetY());
  mWritingPosition = false;
}

void CLoadAudioPluginAction::OnEditorWindowClosed() {
  if (mShowEditor == nullptr)
    return;
  // The window is already closed, so the guard keeps the write below from being handled as a
  // request to close it.
  mShowEditorGuard = false;
  if (mModelLock != nullptr)
    mModelLock->Lock();
  SetParam(mShowEditor, 0.0);
  if (mModelLock != nullptr)
    mModelLock->Unlock();
  mShowEditorGuard = true;
}

void CLoadAudioPluginAction::OnShowEditorParamChanged() {
  // Without a plug-in the parameter just keeps the request; OnPluginChanged reads it when one
  // arrives.
  if (!mShowEditorGuard || mShowEditor == nullptr || !IsPluginLoaded())
    return;
  if (mShowEditor->GetValue() != 0.0) {
    if (mWidget != nullptr)
      OpenEditor();
  } else {
    CloseEditorWindow();
  }
}

void CLoadAudioPluginAction::OnAliveChanged() {
  if (mAlive == nullptr || mAlive->GetValue() == 0.0 || !mEditorWindow)
    return;
  // ApplyEditorPosition does nothing while "alive" is 0, so the stored position is applied now,
  // before the window is shown.
  ApplyEditorPosition();
  const bool shown = mShowEditor == nullptr || !mShowEditorGuard || mShowEditor->GetValue() != 0.0;
  mEditorWindow->SetShown(shown);
}

// Needs an existing window; the callers make sure of it.
void CLoadAudioPluginAction::RaiseEditorWindow() {
  if (mAlwaysOnTop != nullptr && mAlwaysOnTop->GetValue() != 0.0)
    mEditorWindow->MakeTopMost();
  else
    mEditorWindow->BringToFront();
}

void CLoadAudioPluginAction::OnWidgetOwnerChanged() {
  // An open window is moved to the new owner; one that should be shown but is closed is opened
  // again.
  const bool open = mEditorWindow && mEditorWindow->IsOpen();
  if (IsEditorShown() && !open) {
    // A slot whose plug-in is still on its way (a song read before the
    // editor opened) keeps the request for it: shown without a plug-in
    // would write the show-editor parameter back to 0, and the plug-in's
    // arrival opens the window the state asks for.
    if (IsPluginLoaded())
      SetEditorShown(true, true);
    return;
  }
  if (open && mEditorWindow->FollowOwner())
    RaiseEditorWindow();
}

void CLoadAudioPluginAction::OnWidgetCreated() {
  // Reopens just a window that existed before; a slot without one is left to the other paths that
  // open editors.
  if (mEditorWindow && mWidget != nullptr && IsEditorShown())
    OpenEditor();
}

void CLoadAudioPluginAction::OnWidgetDestroyed() {
  // Closes the editor but keeps the window object, which OnWidgetCreated looks for when the widget
  // comes back.
  CloseEditorWindow();
}

} // namespace Wicker::Audio::PluginHost
