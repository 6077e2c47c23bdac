#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/ILock.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"
#include "Wicker/Hosting/CCapturePluginAsImpulseAction.h"
#include "Wicker/Hosting/CMappedParameter.h"
#include "Wicker/Hosting/CParamsMappingTable.h"
#include "Wicker/Hosting/IHostedSkinEditor.h"
#include "Wicker/Hosting/IPluginEditorWindow.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::Audio::PluginHost {

/// The slot index a plug-in property's identifier gives: the identifier with
/// every "dsp.input_property" removed, read as a whole decimal integer; -1
/// when that fails or the number is negative.
int SlotIndexFromPropertyId(const char* id);

/// The skin action that turns one custom property into a slot hosting a
/// VST2 or VST3 plug-in: it follows every change of the property's value and
/// keeps the slot's name, error, loaded and bypass parameters, the mapping
/// of hosted parameters onto the skin's mapping controls and learning in
/// step, and runs the editor's change command when the hosted plug-in's
/// state changes. It never processes audio and changes the slot only by
/// setting a new value into the property.
///
/// Made from the "load_plugin_action" element's attributes (Attributes);
/// Connect binds the skin objects they name from the model's dictionary.
/// Everything but the hosted-parameter notifications runs on the skin
/// model's thread (the invoker's); those arrive on any thread and are moved
/// there without allocation and with at most one post in flight per kind.
class CLoadAudioPluginAction {
public:
  static constexpr double kNotPlaced = 9999999.0;

  /// The element's attributes, read once (defaults as the markup's).
  struct Attributes {
    std::string pluginPropertyId;
    std::string sampleRateParamId = "dsp.sample_rate";
    std::string maxBlockSizeParamId = "dsp.max_block_size";
    std::string pluginNameStringId, pluginCustomNameStringId, pluginErrorParamId, pluginBypassParamId,
        pluginShowEditorParamId, pluginEditorHPositionParamId, pluginEditorVPositionParamId, pluginLoadedParamId,
        trackPluginUndoParamId, alwaysOnTopParamId, vstPathStringId, messageStringId, paramMappingPropertyId,
        midiRoutingPropertyId, displayPrefix, genericEditorSkinPath;
    bool enableCopyPaste = true;
    std::string noPluginString = "No Plug-in";
    std::vector<std::string> mappingParametersIds, mappingParametersNamesStringsIds, mappingEnabledParamIds,
        midiInputPorts, midiOutputPorts;
    bool loadSave = false;
    static Attributes Read(const Containers::IConstNamedAttributes& attributes);
  };

  /// lock: the skin model's lock; change: the editor's change command
  /// (both not owned, may be null).
  CLoadAudioPluginAction(Attributes attributes, Core::ILock* lock, Core::ICommand* change);
  CLoadAudioPluginAction(const CLoadAudioPluginAction&) = delete;
  CLoadAudioPluginAction& operator=(const CLoadAudioPluginAction&) = delete;
  ~CLoadAudioPluginAction();

  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log);
  /// Binds the objects of model (Disconnect first), subscribes to them and
  /// follows the current value once. True only when the plug-in property,
  /// the sample-rate parameter and "alive" were found and the embedded
  /// impulse capture connected; the other bindings stay either way. invoker: the model's thread; timers: the skin
  /// widget's timer provider, which polls the bypass of plug-ins that
  /// announce no bypass change; widget: the slot's widget, which makes the
  /// editor window (none: the editor is never shown). Not owned, may be
  /// null.
  bool Connect(const Runtime::IConstDynamicObjectsDictionary* model, System::IThreadInvoker* invoker,
               System::ITimerProvider* timers = nullptr, IPluginEditorWindowFactory* widget = nullptr);
  void Disconnect();

  int GetSlotIndex() const { return mSlotIndex; }
  bool IsPluginLoaded() const;
  AudioConfig GetAudioConfig() const;

  /// Loading a new plug-in value: clears this slot's mapping, then sets it
  /// into the property as one captured edit.
  void SetPluginValue(const DataModel::Objects::IDynamicPropertyValue& value);
  /// "No Plug-in": clears the mapping and the custom name, sets an empty
  /// value with capture.
  void RemovePlugin();
  /// The paste of a value already read from the clipboard: clears the
  /// mapping, sets the custom name (SetValue alone) and sets the value with
  /// SetValue alone, without the capture calls (so not one undo gesture).
  void PastePluginValue(const DataModel::Objects::IDynamicPropertyValue& value, const char* customName);
  /// The map paste: maps indexes in order onto free controls, stopping at
  /// the first failure; the table is set only when one succeeded. True when
  /// all were mapped.
  bool PasteParamsMap(const std::vector<std::int32_t>& indexes);
  /// This slot's hosted parameter indexes in table order (the copied map).
  std::vector<std::int32_t> CopyParamsMap() const;

  /// One captured edit of the mapping property: assigns hosted parameter
  /// index to the first free control, or unassigns it when assigned here;
  /// -1 clears this slot's entries. False when no control is free, and
  /// with slot index -1 (mapping is off).
  bool MapParameter(int index);
  /// Maps every hosted parameter in order; false when the controls ran out,
  /// which the message string tells when bound, else a warning box.
  bool MapAllParameters();
  void RebuildMappedParameters();
  void ClearMappedParameters();
  /// The assignment step on a table copy (see MapParameter).
  bool MapParameterInTable(CParamsMappingTable& table, int index);

  /// The maker of skin editors for plug-ins without an editor of their own
  /// (not owned; none: such a plug-in shows no editor).
  void SetSkinEditorFactory(IHostedSkinEditorFactory* factory) { mSkinEditorFactory = factory; }
  /// The loaded plug-in's editor: its own; else, with a generic editor skin
  /// path and a skin editor factory, the skin editor made on the first call
  /// (given the path then) and kept until the plug-in is released; else null.
  Plugin::IPluginEditor* GetPluginEditor();
  IHostedSkinEditor* GetSkinEditor() const { return mSkinEditor.get(); }

  /// Shows the loaded plug-in's editor in the slot's editor window (made
  /// on first use and kept across closing and replacing), placed from the
  /// position parameters, and shown only while "alive" is non-zero.
  void OpenEditor();
  /// Opens (show, with a widget) or closes the editor of a loaded plug-in;
  /// with update, the show-editor parameter is set to whether it is shown.
  void SetEditorShown(bool show, bool update);
  /// SetEditorShown; then, for a plug-in value that did not load, tells the
  /// user which plug-in could not be loaded.
  void ShowEditorOrError(bool show, bool update);
  /// The show-editor parameter is non-zero; without it, the window is open.
  bool IsEditorShown() const;
  /// The slot's impulse capture, connected and disconnected with the slot
  /// (no menu offers it: its item is built but not shown).
  CCapturePluginAsImpulseAction& GetImpulseCapture() { return mCapture; }
  IPluginEditorWindow* GetEditorWindow() const { return mEditorWindow.get(); }

  /// The slot widget's events, on its window's thread. Its owner window
  /// changed: an editor that should be shown and is not open is opened
  /// (and the show-editor parameter set); an open one follows the new
  /// owner and is raised again (top-most with always-on-top).
  void OnWidgetOwnerChanged();
  /// Its native window was made: an editor window that should be shown is
  /// opened again (it could not open while the widget had no window).
  void OnWidgetCreated();
  /// Its native window went: the editor window is closed; the object stays
  /// and opens again later.
  void OnWidgetDestroyed();

  void ToggleLearnMode();
  void StartLearning();
  void StopLearning();
  bool IsLearning() const { return mLearnMode; }
  bool IsTrackUndo() const { return mTrackUndo; }

  std::size_t GetMappedParameterCount() const { return mMapped.size(); }
  const CMappedParameter* GetMappedParameter(std::size_t i) const { return mMapped[i].get(); }

private:
  // The slot's menu and the operations behind it work on the bindings.
  friend class CSlotOperations;
  friend class CSlotMenu;

  class CParamLearner;
  // The three listeners of each hosted parameter; shared by all of them.
  class CHostedNotice;

  IAudioPluginPropertyValue* CurrentValue() const;
  Plugin::IAudioPlugin* LoadedPlugin() const;
  DataModel::ICaptureParam* FindParam(const std::string& id);
  DataModel::IConstCaptureParam* FindConstParam(const std::string& id);
  DataModel::ICaptureString* FindString(const std::string& id);
  CParamsMappingTable* CurrentTable() const;
  void SetParam(DataModel::ICaptureParam* param, double value);
  void SetString(DataModel::ICaptureString* string, const char* text);
  void SetValueCaptured(const DataModel::Objects::IDynamicPropertyValue& value);
  void RunOnModelThread(Core::ICommand& command, std::atomic<bool>* pending);
  template <class T> void DisposeOnModelThread(std::unique_ptr<T> listener);

  void OnPluginChanged();
  void ReleasePlugin();
  void UpdatePluginName();
  void OnTrackUndoChanged();
  void OnBypassParamChanged();
  void OnPluginBypassChanged();
  void OnHostedParamBeginEdit();
  void OnHostedParamValueChanged();
  void OnHostedParamEndEdit();
  void RunChangeCommand();
  void RecordChange();
  void Learn(CParamLearner& learner);
  void OnAliveChanged();
  void OnShowEditorParamChanged();
  void ApplyEditorPosition();
  void OnEditorWindowMoved();
  void OnEditorWindowClosed();
  void CloseEditorWindow();
  void DestroyEditorWindow();
  /// Top-most with always-on-top, else brought to the front.
  void RaiseEditorWindow();
  std::string TitlePrefix() const;

  Attributes mAttributes;
  CCapturePluginAsImpulseAction mCapture;
  Core::ILock* mModelLock;
  Core::ICommand* mChange;
  Core::IMessageLog* mLog = nullptr;
  System::IThreadInvoker* mInvoker = nullptr;
  System::ITimerProvider* mTimers = nullptr;
  // The 100 ms bypass poll while it runs (owned by the provider's stop).
  Core::ICommand* mBypassPoll = nullptr;
  const Runtime::IConstDynamicObjectsDictionary* mModel = nullptr;
  IPluginEditorWindowFactory* mWidget = nullptr;
  std::unique_ptr<IPluginEditorWindow> mEditorWindow;
  // Off while the action writes the show-editor parameter itself.
  bool mShowEditorGuard = true;
  // On while the action writes the window's position into the parameters.
  bool mWritingPosition = false;

  DataModel::ICaptureCustomProperty* mProperty = nullptr;
  DataModel::IConstCaptureCustomProperty* mConstProperty = nullptr;
  int mSlotIndex = -1;
  DataModel::IConstCaptureParam *mSampleRate = nullptr, *mMaxBlockSize = nullptr, *mConnectedInputs = nullptr,
                                *mConnectedOutputs = nullptr, *mInputBusses = nullptr, *mOutputBusses = nullptr,
                                *mAlive = nullptr, *mAlwaysOnTop = nullptr;
  DataModel::ICaptureString *mName = nullptr, *mCustomName = nullptr, *mVSTPath = nullptr, *mMessage = nullptr;
  DataModel::ICaptureParam *mError = nullptr, *mLoaded = nullptr, *mBypass = nullptr, *mShowEditor = nullptr,
                           *mHPosition = nullptr, *mVPosition = nullptr, *mTrackUndoParam = nullptr;
  DataModel::ICaptureCustomProperty* mMapping = nullptr;
  DataModel::ICaptureCustomProperty* mRouting = nullptr;
  std::vector<DataModel::ICaptureParam*> mControls;
  std::vector<DataModel::ICaptureString*> mControlNames;
  std::vector<DataModel::ICaptureParam*> mEnabled;

  PluginHolder* mPlugin = nullptr;
  IHostedSkinEditorFactory* mSkinEditorFactory = nullptr;
  // The loaded plug-in's skin editor, while it has one: gone before the
  // plug-in is released.
  std::unique_ptr<IHostedSkinEditor> mSkinEditor;
  std::vector<std::unique_ptr<CMappedParameter>> mMapped;
  std::vector<std::unique_ptr<CParamLearner>> mLearners;
  bool mLearnMode = false;
  // Read by hosted notices on any thread.
  std::atomic<bool> mTrackUndo{true};
  std::string mLastPresetPath;

  // Touched by hosted notifications on any thread: atomics, so that the
  // audio thread never waits for the model thread.
  std::atomic<int> mOpenEdits{0};
  std::atomic<bool> mChanged{false};
  // The two posts of hosted edits (one of each kind in flight at most);
  // made by Connect, disposed of through the invoker by Disconnect.
  class CEditPosts;
  std::unique_ptr<CEditPosts> mPosts;

  Core::TCommand<CLoadAudioPluginAction> mOnPluginChanged{this, &CLoadAudioPluginAction::OnPluginChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnMappingChanged{this, &CLoadAudioPluginAction::RebuildMappedParameters};
  Core::TCommand<CLoadAudioPluginAction> mOnErrorChanged{this, &CLoadAudioPluginAction::UpdatePluginName};
  Core::TCommand<CLoadAudioPluginAction> mOnTrackUndo{this, &CLoadAudioPluginAction::OnTrackUndoChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnBypassParam{this, &CLoadAudioPluginAction::OnBypassParamChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnPluginBypass{this, &CLoadAudioPluginAction::OnPluginBypassChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnBeginEdit{this, &CLoadAudioPluginAction::OnHostedParamBeginEdit};
  Core::TCommand<CLoadAudioPluginAction> mOnValueChanged{this, &CLoadAudioPluginAction::OnHostedParamValueChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnEndEdit{this, &CLoadAudioPluginAction::OnHostedParamEndEdit};
  Core::TCommand<CLoadAudioPluginAction> mOnAlive{this, &CLoadAudioPluginAction::OnAliveChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnShowEditorParam{this, &CLoadAudioPluginAction::OnShowEditorParamChanged};
  Core::TCommand<CLoadAudioPluginAction> mOnPositionParam{this, &CLoadAudioPluginAction::ApplyEditorPosition};
  Core::TCommand<CLoadAudioPluginAction> mOnWindowMoved{this, &CLoadAudioPluginAction::OnEditorWindowMoved};
  Core::TCommand<CLoadAudioPluginAction> mOnWindowClosed{this, &CLoadAudioPluginAction::OnEditorWindowClosed};
};

/// Makes the slot actions of one editor under the action name
/// "load_plugin_action": each gets the editor's model lock and change
/// command, and the editor shell's skin editor factory (not owned; they
/// outlive the actions; the factory may be null).
class CLoadAudioPluginActionFactory {
public:
  static constexpr const char* kActionName = "load_plugin_action";
  CLoadAudioPluginActionFactory(Core::ILock* lock, Core::ICommand* change,
                                IHostedSkinEditorFactory* skinEditors = nullptr)
      : mLock(lock), mChange(change), mSkinEditors(skinEditors) {}
  /// A new action from the element's attributes, read once here.
  std::unique_ptr<CLoadAudioPluginAction> Create(const Containers::IConstNamedAttributes& attributes) const {
    auto action =
        std::make_unique<CLoadAudioPluginAction>(CLoadAudioPluginAction::Attributes::Read(attributes), mLock, mChange);
    action->SetSkinEditorFactory(mSkinEditors);
    return action;
  }

private:
  Core::ILock* mLock;
  Core::ICommand* mChange;
  IHostedSkinEditorFactory* mSkinEditors;
};

} // namespace Wicker::Audio::PluginHost
