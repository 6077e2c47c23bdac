#pragma once
// The native widget that loads and runs one skin: the skin's runtime record
// with its model, the loader, the log of a load, the timers and the
// serialised invoker on which the model's work runs, and the persisted
// state of the skin's values.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/CModelState.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/AppEngine/SkinLightWidgets.h"
#include "Wicker/System/CMessageBoxDeferral.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"
#include "Wicker/GUI/CLightWidgetAdapter.h"
#include "Wicker/Serialization/ISerializable.h"
#include "Wicker/System/CThreadInvokerSerializer.h"
#include "Wicker/System/CThreadedTimer.h"
#include "Wicker/System/CTimerSerializer.h"

namespace Wicker::AppEngine {

/// The root light widget, made before the adapter that hosts it.
struct SSkinWidgetRoot {
  std::unique_ptr<CInternalSkinLightWidget> root = std::make_unique<CInternalSkinLightWidget>();
};

/// States: empty -> loaded (path and zoom kept, closed) -> opened (timers
/// and the model invoker running, the skin's windows open). A load goes
/// from any state to loaded, or to opened when the window exists; a failed
/// load ends empty. Creating the window opens a loaded skin, destroying it
/// closes the skin. The model state outlives loads: a load restores the
/// values from it, closing refreshes it.
///
/// Threads: everything on the window's thread. Model commands sent to
/// "wickerUI.model_thread" from any thread queue in the model invoker and
/// run on the window's thread every 50 ms; the value-changed relay may be
/// called on any thread and posts itself to the window's thread.
class CGUISkinWidget : private SSkinWidgetRoot,
                       public GUI::CLightWidgetAdapter,
                       public ISkinWidget,
                       public virtual Serialization::ISerializable {
public:
  static constexpr int kModelRefreshMs = 50;
  static constexpr int kStateVersion = 2;
  static constexpr const char* kModelThreadId = "wickerUI.model_thread";
  static constexpr const char* kWidgetId = "wickerUI.widget";

  /// The owner window's alpha for a skin opacity v: (v * 220 + 35.5) / 255,
  /// so that even opacity 0 leaves the window visible.
  static float WindowAlphaForOpacity(double opacity);

  /// parentDictionary: where the skin's model looks up the ids it does not
  /// hold, the objects the application shares with its skins (not owned,
  /// outliving the widget; null for none).
  explicit CGUISkinWidget(const Runtime::IConstDynamicObjectsDictionary* parentDictionary = nullptr);
  /// Releases the skin first.
  ~CGUISkinWidget() override;
  CGUISkinWidget(const CGUISkinWidget&) = delete;
  CGUISkinWidget& operator=(const CGUISkinWidget&) = delete;

  /// The adapter's window; a loaded skin opens once it exists.
  bool CreateNativeWindow(GUI::IWidget* parent) override;
  GUI::IWidgetEventsTarget* GetEventsTarget() override { return &mEvents; }

  /// True for the loaded path at the loaded zoom (the shell need not load).
  bool IsSameSkin(const char* path, double zoom) const;
  /// Builds the skin of the file at the zoom (any loaded skin is released
  /// first). False on a parse failure or when the log holds any error: the
  /// widget is then empty and ready for the next load. The log is shown
  /// when the show-log flag is on ("SKARN Loading Error" for errors) and
  /// cleared in any case.
  bool LoadSkin(const char* path, double zoom);
  /// The same from skin text; the text's "path" is empty.
  bool LoadSkinString(const char* text, double zoom);
  /// Reads the file's model and element attributes only, apart from the
  /// loaded skin (which stays shown, its ids not mixed in): the ids the
  /// file asks the application to expose, valid until the next pre-parse.
  /// Null on a failure or when the log holds any error (shown as a load's
  /// is, then cleared); the loaded skin stays then too.
  const ISkinModelExposure* PreParseSkin(const char* path);
  /// The path of the last successful PreParseSkin (cleared by a load).
  const std::string& GetPreParsedPath() const { return mPreParsedPath; }
  /// The folder the next loads and pre-parses find the files there that the
  /// skin names and does not carry (CSkinParser::SetCompanionFolder); empty:
  /// none.
  void SetCompanionFolder(const std::string& folder) { mCompanionFolder = folder; }
  /// The context attributes the skin's values are captured under (which of
  /// them take part, by their persistence and lock contexts), kept across
  /// loads by the model and by the widget's state. Not owned, outliving
  /// the widget's use of it; null: none.
  void SetStateContext(const Containers::IConstNamedAttributes* context);
  /// Closes and releases the skin: empty.
  void UnloadSkin();
  bool IsLoaded() const { return mLoadedZoom != 0.0; }
  bool IsOpened() const { return mSkinData.IsOpened(); }
  const std::string& GetLoadedPath() const { return mLoadedPath; }
  double GetLoadedZoom() const { return mLoadedZoom; }

  /// 0 low: the model's ticks are window timer messages; 1 normal and 2 high:
  /// they come from a threaded timer and run on the window's thread.
  /// Nothing when unchanged.
  void SetRefreshPriority(int priority) override;
  int GetRefreshPriority() const { return mSkinData.GetRefreshPriority(); }
  /// Whether the model's ticks come from the threaded timer now.
  bool IsThreadedRefresh() const;

  /// Stores the opacity and gives the owner window its alpha; the event
  /// fires when the value changed.
  void SetSkinOpacity(double opacity) override;
  /// 1.0 while the owner window is opaque, else the stored value.
  double GetSkinOpacity() const override;
  Core::IEventProvider* GetSkinOpacityChangedEvent() override { return &mOpacityChanged; }
  bool IsSkinOpened() const override { return IsOpened(); }
  Core::IEventProvider* GetSkinOpenedChangedEvent() override { return mSkinData.GetOpenedChangedEvent(); }

  /// Runs in each load of a file or text after the skin's pre-parse and
  /// before its build, with the new model: the ids the skin requires are
  /// known then (GetRequiredObjects), and what the publisher adds is there
  /// when the skin binds (an editor's own objects). Empty: none.
  void SetModelPublisher(std::function<void(CSkinModel& model)> publisher) { mPublisher = std::move(publisher); }
  /// Runs in each load before the skin is read (pre-parse included), with
  /// the load's model language: the application's ACTION types
  /// (RegisterCustomActionFactory, not owned, outliving the skin). Empty:
  /// none.
  void SetCustomAppModelSetup(std::function<void(ICustomAppModel& model)> setup) { mCustomSetup = std::move(setup); }

  /// An ACTION type of the application that every later load offers the
  /// skin (after the setup's own, which win a name both give). A name
  /// registered again takes the new factory. owned: deleted when replaced,
  /// removed or with the widget. Not while a load runs.
  void RegisterActionFactory(const char* name, ICustomActionFactory* factory, bool owned);
  /// False when no factory has the name.
  bool RemoveActionFactory(const char* name);
  bool HasActionFactory(const char* name) const;
  /// A named object of the application that every later load puts into
  /// the skin's model under name (found by the skin's elements and custom
  /// actions), in the order of registration; owned: deleted with the
  /// widget. A name given twice keeps the first.
  void AddCustomObject(const char* name, Runtime::IDynamicObject* object, bool owned);
  int GetCustomObjectCount() const { return static_cast<int>(mCustomObjects.size()); }

  /// Skin definitions ("$NAME$" in the skin's attributes) that every later
  /// load hands its parser before the skin is read, pre-parse included; a
  /// name set again takes the new value. They stay until cleared.
  void SetDefinition(const char* name, const char* value);
  void ClearDefinitions() { mDefinitions.Clear(); }
  const Containers::CNamedAttributes& GetDefinitions() const { return mDefinitions; }

  void SetShowLog(bool on) { mShowLog = on; }
  void SetShowWarnings(bool on) override { mShowWarnings = on; }
  void SetShowInfo(bool on) override { mShowInfo = on; }
  /// The SKIN element's texts, kept for the editor shell.
  void SetSkinDescription(const char* name, const char* author, const char* comment, const char* engineVersion,
                          const char* languageVersion) override;
  /// name, author, comment, engine version, language version.
  const std::string& GetSkinDescription(int index) const { return mDescription[std::clamp(index, 0, 4)]; }
  /// A right click on the skin's root runs it (null: the default command).
  void SetRightClickCommand(Core::ICommand* command, bool owned) override {
    mSkinRoot.SetRightClickCommand(command, owned);
  }
  /// The holder's context menu: what a right click on the skin's root runs
  /// while the skin installs no command of its own (no
  /// "right_click_action"). owned: deleted when replaced or with the widget.
  void SetContextMenuCommand(Core::ICommand* command, bool owned) { mSkinRoot.SetDefaultCommand(command, owned); }
  Core::ICommand* GetRightClickCommand() const override {
    return mSkinRoot.GetSkinMouseTarget().GetRightClickCommand();
  }

  /// Installs the root light widget's drawn content (owned) at its size.
  void SetRootGraphics(Graphics::C2DGraphicsBase* graphics) { mSkinRoot.SetRootGraphics(graphics); }
  CInternalSkinLightWidget& GetRootLightWidget() { return mSkinRoot; }

  ISkinUI* GetSkinUI() override { return &mSkinData; }
  CGUISkinData& GetSkinData() { return mSkinData; }
  System::CThreadInvokerSerializer& GetModelInvoker() { return mModelInvoker; }
  CModelState& GetModelState() { return mModelState; }
  /// Fired on the window's thread when a value of the skin's model changed.
  Core::IEventProvider* GetValueChangedEvent() { return &mValueChanged; }
  /// For the editor shell's listeners: the widget itself never fires it;
  /// whoever commits an edit of the skin's values does.
  Core::CEventProvider* GetEditCommittedEvent() { return &mEditCommitted; }

  /// "version" 2 and "state" (the model's values, refreshed first while the
  /// window exists).
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Reads "state" into the widget's model state and applies a copy to the
  /// running model.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
  /// A state read elsewhere (another thread's stream, "state" into state;
  /// read: it was there) applied as DeSerialize would: a full one becomes
  /// the widget's state and the running model's values; a partial one
  /// changes only the values it names, in the running model (whose values
  /// the widget's state then takes, while it is open). Window's thread.
  void ApplyState(const CModelState& state, bool read);
  /// "state" into state. A partial stream keeps what state holds where it
  /// says nothing (the running model's values first, while the window
  /// exists); a full stream without "state" clears it. Always true.
  bool ReadState(Serialization::IReadDataStream* stream, CModelState& state);

private:
  class CEvents : public GUI::IWidgetEventsTarget {
  public:
    explicit CEvents(CGUISkinWidget* owner) : mOwner(owner) {}
    bool OnCreate(GUI::IWindowCreateEvent& event) override;
    void OnDestroy(GUI::IEvent& event) override;
    void OnSize(GUI::ISizeEvent& event) override { Next().OnSize(event); }
    void OnMove(GUI::IPositionEvent& event) override { Next().OnMove(event); }
    void OnEnable(GUI::IEnableEvent& event) override { Next().OnEnable(event); }

  private:
    GUI::IWidgetEventsTarget& Next() { return *mOwner->GUI::CLightWidgetAdapter::GetEventsTarget(); }
    CGUISkinWidget* mOwner;
  };

  bool Load(const char* source, bool fromFile, double zoom);
  /// The handler's root, the definitions and the application's ACTION
  /// types, as every read of a skin starts.
  void PrepareFactory(CSkinUIFactory& factory);
  void ShowAndClearLog(const char* name);
  /// The boxes of a load of this skin go to its thread's loop, over its
  /// owner window, once the load has returned.
  System::CMessageBoxDeferral DeferBoxes();
  void RegisterWidgetObjects();
  void OpenSkin();
  void CloseSkin();
  void ReleaseSkin();
  void StopTimers();
  void OnModelChanged();
  /// A widget moved into another window gives it the skin's opacity.
  void OnOwnerWindowChanged();
  void NotifyValueChanged() { mValueChanged.Notify(); }

  CInternalSkinLightWidget& mSkinRoot;
  CoreUtilities::CMemMessageLog mLog;
  bool mShowWarnings = true;
  bool mShowInfo = false;
  bool mShowLog = true;
  std::function<void(CSkinModel& model)> mPublisher;
  std::function<void(ICustomAppModel& model)> mCustomSetup;
  struct SActionFactory {
    std::string name;
    ICustomActionFactory* factory;
    std::unique_ptr<ICustomActionFactory> owned;
  };
  std::vector<SActionFactory> mActionFactories;
  struct SCustomObject {
    std::string name;
    Runtime::IDynamicObject* object;
    std::unique_ptr<Runtime::IDynamicObject> owned;
  };
  std::vector<SCustomObject> mCustomObjects;
  Containers::CNamedAttributes mDefinitions;
  Core::CEventProvider mValueChanged;
  Core::CEventProvider mOpacityChanged;
  System::CThreadedTimer mThreadedTimer;
  System::CTimerSerializer mTimerSerializer;
  System::CThreadInvokerSerializer mModelInvoker;
  CGUISkinData mSkinData;
  const Runtime::IConstDynamicObjectsDictionary* mParentDictionary;
  std::string mPreParsedPath;
  std::string mCompanionFolder;
  CSkinModelExposure mPreParsedIds;
  std::string mLoadedPath;
  double mLoadedZoom = 0.0;
  double mOpacity = 1.0;
  std::string mDescription[5];
  Core::CEventProvider mEditCommitted;
  CModelState mModelState;
  Core::TCommand<CGUISkinWidget> mModelChangedRelay{this, &CGUISkinWidget::OnModelChanged};
  Core::TCommand<CGUISkinWidget> mOwnerChangedRelay{this, &CGUISkinWidget::OnOwnerWindowChanged};
  bool mRelaySubscribed = false;
  CEvents mEvents{this};
};

} // namespace Wicker::AppEngine
