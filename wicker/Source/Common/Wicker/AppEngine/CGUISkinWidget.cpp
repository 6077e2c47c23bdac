#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/CWindowController.h"

#include <cstdint>

#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/SkinObjectEntries.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"
#include "Wicker/GUI/CResourcesManager.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Layout/ILayoutCell.h"
#include "platform/os/Memory.h"

namespace Wicker::AppEngine {

namespace {

/// What a pre-parse reads into: a record and model of its own, so that the
/// skin on screen and its ids stay as they are.
class CPreParseTarget : public ISkinWidget {
public:
  CPreParseTarget(System::ITimerProvider* timers, System::IThreadInvoker* invoker, Core::IMessageLog* log,
                  const Runtime::IConstDynamicObjectsDictionary* parentDictionary, double zoom)
      : mData(timers, invoker, nullptr, log, parentDictionary) {
    mData.SetZoom(zoom);
  }
  ISkinUI* GetSkinUI() override { return &mData; }
  CGUISkinData& GetData() { return mData; }

private:
  CGUISkinData mData;
};

/// Notifies the widget's value-changed event on the window's thread.
class CNotifyCommand : public Core::ICommand {
public:
  explicit CNotifyCommand(Core::CEventProvider* event) : mEvent(event) {}
  void Execute() override { mEvent->Notify(); }

private:
  Core::CEventProvider* mEvent;
};

} // namespace

float CGUISkinWidget::WindowAlphaForOpacity(double opacity) {
  return static_cast<float>((opacity * 220.0 + 35.5) / 255.0);
}

CGUISkinWidget::CGUISkinWidget(const Runtime::IConstDynamicObjectsDictionary* parentDictionary)
    : CLightWidgetAdapter(root.get(), false), mSkinRoot(*root), mThreadedTimer(GetThreadInvoker(), false),
      mTimerSerializer(GetTimerProvider(), false),
      mModelInvoker(GetThreadInvoker(), &mTimerSerializer, kModelRefreshMs),
      mSkinData(&mTimerSerializer, &mModelInvoker, nullptr, &mLog, parentDictionary),
      mParentDictionary(parentDictionary) {
  mSkinData.SetGUIThreadInvoker(GetThreadInvoker());
  // The skin's background is drawn by the root's first child over the
  // root's whole size: the root itself is hit anywhere inside its bounds,
  // so that a right click beside or on the skin's passive widgets reaches it.
  mSkinRoot.SetRootGraphics(new Graphics::C2DEmptyGraphics(true, true));
  // A skin's values may change far faster than anyone sees (meters fed by
  // the audio side): paint them at the model's refresh rate.
  SetRefreshTime(kModelRefreshMs);
  GetOwnerWindowChangedEvent()->AddListener(&mOwnerChangedRelay);
}

CGUISkinWidget::~CGUISkinWidget() {
  GetOwnerWindowChangedEvent()->RemoveListener(&mOwnerChangedRelay);
  CloseSkin();
  ReleaseSkin();
}

bool CGUISkinWidget::CreateNativeWindow(GUI::IWidget* parent) {
  if (!CLightWidgetAdapter::CreateNativeWindow(parent))
    return false;
  if (IsLoaded())
    OpenSkin();
  return true;
}

bool CGUISkinWidget::CEvents::OnCreate(GUI::IWindowCreateEvent& event) {
  mOwner->mOpacity = 1.0;
  if (!Next().OnCreate(event))
    return false;
  // However the window was made (in a parent widget or as a window's
  // content), a loaded skin opens in it.
  if (mOwner->IsLoaded() && mOwner->HasHandle())
    mOwner->OpenSkin();
  return true;
}

void CGUISkinWidget::CEvents::OnDestroy(GUI::IEvent& event) {
  // The skin's values are kept while its widgets still exist.
  mOwner->CloseSkin();
  Next().OnDestroy(event);
}

bool CGUISkinWidget::IsSameSkin(const char* path, double zoom) const {
  return path != nullptr && zoom == mLoadedZoom && mLoadedPath == path;
}

void CGUISkinWidget::SetDefinition(const char* name, const char* value) {
  if (name != nullptr && name[0] != 0)
    mDefinitions.SetAttribute(name, value != nullptr ? value : "");
}

bool CGUISkinWidget::LoadSkin(const char* path, double zoom) {
  return Load(path, true, zoom);
}

bool CGUISkinWidget::LoadSkinString(const char* text, double zoom) {
  return Load(text, false, zoom);
}

void CGUISkinWidget::RegisterWidgetObjects() {
  IAppObjectsDictionary& objects = mSkinData.GetModel().GetObjects();
  // The dictionary owns the entries, not what they stand for.
  objects.AddObject(kModelThreadId, new TInterfaceEntry<System::IThreadInvoker>(&mModelInvoker), 1);
  objects.AddObject(kWidgetId, new TInterfaceEntry<GUI::IWidget>(this), 1);
  // The application's own, not the dictionary's.
  for (const SCustomObject& custom : mCustomObjects)
    objects.AddObject(custom.name.c_str(), custom.object, 0);
}

void CGUISkinWidget::RegisterActionFactory(const char* name, ICustomActionFactory* factory, bool owned) {
  if (name == nullptr || factory == nullptr) {
    if (owned)
      delete factory;
    return;
  }
  RemoveActionFactory(name);
  mActionFactories.push_back({name, factory, std::unique_ptr<ICustomActionFactory>(owned ? factory : nullptr)});
}

bool CGUISkinWidget::RemoveActionFactory(const char* name) {
  const auto it = std::find_if(mActionFactories.begin(), mActionFactories.end(),
                               [name](const SActionFactory& f) { return name != nullptr && f.name == name; });
  if (it == mActionFactories.end())
    return false;
  mActionFactories.erase(it);
  return true;
}

bool CGUISkinWidget::HasActionFactory(const char* name) const {
  return std::any_of(mActionFactories.begin(), mActionFactories.end(),
                     [name](const SActionFactory& f) { return name != nullptr && f.name == name; });
}

void CGUISkinWidget::AddCustomObject(const char* name, Runtime::IDynamicObject* object, bool owned) {
  const bool taken = std::any_of(mCustomObjects.begin(), mCustomObjects.end(),
                                 [name](const SCustomObject& o) { return name != nullptr && o.name == name; });
  if (name == nullptr || object == nullptr || taken) {
    if (owned)
      delete object;
    return;
  }
  mCustomObjects.push_back({name, object, std::unique_ptr<Runtime::IDynamicObject>(owned ? object : nullptr)});
}

void CGUISkinWidget::PrepareFactory(CSkinUIFactory& factory) {
  CSkinUIElementsHandler::CHandlerState base;
  base.parent.native = static_cast<GUI::IWidget*>(this);
  base.parent.light = &mSkinRoot;
  base.position = base.parent;
  base.position.light = nullptr;
  factory.GetElementsHandler().SetRootContext(base);
  factory.GetElementsHandler().SetRootLightWidget(&mSkinRoot);
  // The factory hands its defines to the parser at each of its passes.
  mDefinitions.ForEach([&factory](const char* name, const char* value) {
    factory.GetElementsHandler().GetModelFactory().SetDefine(name, value);
  });
  if (mCustomSetup)
    mCustomSetup(factory.GetElementsHandler().GetModelFactory());
  for (const SActionFactory& registered : mActionFactories)
    factory.GetElementsHandler().GetModelFactory().RegisterCustomActionFactory(registered.name.c_str(),
                                                                               registered.factory, false);
}

void CGUISkinWidget::ShowAndClearLog(const char* name) {
  if (mShowLog) {
    GUI::IWindow* owner = GetOwnerWindow();
    mLog.ShowLoadingSummary(owner != nullptr ? reinterpret_cast<void*>(static_cast<std::uintptr_t>(owner->GetHandle()))
                                             : nullptr,
                            mShowWarnings, mShowInfo, name);
  }
  mLog.Clear();
}

System::CMessageBoxDeferral CGUISkinWidget::DeferBoxes() {
  GUI::IWindow* owner = GetOwnerWindow();
  const GUI::HWND handle = owner != nullptr ? owner->GetHandle() : GUI::kNoWindow;
  return System::CMessageBoxDeferral(GUI::PostBoxesToUiThread(handle),
                                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(handle)));
}

const ISkinModelExposure* CGUISkinWidget::PreParseSkin(const char* path) {
  mPreParsedPath.clear();
  mPreParsedIds.Clear();
  if (path == nullptr)
    return nullptr;
  System::CMessageBoxDeferral boxes = DeferBoxes();
  // The skin on screen stays until a load replaces it: the file is read
  // into a model of its own, whose ids alone are the answer (the shown
  // skin's would mix in), and only those are kept.
  bool ok = false;
  {
    CPreParseTarget target(&mTimerSerializer, &mModelInvoker, &mLog, mParentDictionary, mSkinData.GetZoom());
    CSkinParser parser(&mLog);
    parser.SetCompanionFolder(mCompanionFolder.c_str());
    Graphics::IGraphicResourcesManager* resources = GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager();
    CSkinUIFactory factory(&mLog, &parser, &target, resources, nullptr);
    PrepareFactory(factory);
    ok = factory.PreParseSkinFile(path);
    factory.GetElementsHandler().ResetContext();
    target.GetData().GetModel().GetRequiredObjects().CopyTo(mPreParsedIds, nullptr, nullptr);
  }
  const int errors = mLog.GetMessagesCount(Core::IMessageLog::kError);
  ShowAndClearLog(path);
  if (!ok || errors > 0) {
    mPreParsedIds.Clear();
    return nullptr;
  }
  mPreParsedPath = path;
  return &mPreParsedIds;
}

void CGUISkinWidget::SetStateContext(const Containers::IConstNamedAttributes* context) {
  mSkinData.GetModel().SetStateContext(context);
  mModelState.SetContext(context);
}

bool CGUISkinWidget::Load(const char* source, bool fromFile, double zoom) {
  if (source == nullptr)
    return false;
  // The load's summary and every box its scripts and nested skins ask for
  // come after it: the caller may hold locks a host call waits on.
  System::CMessageBoxDeferral boxes = DeferBoxes();
  // A load replaces what is there: nothing of the previous tree survives.
  CloseSkin();
  ReleaseSkin();
  mPreParsedPath.clear();
  // The load is judged by its own errors: those the previous skin's scripts
  // logged while it ran (a script stopped at its time limit, out of
  // memory) refused every later load, the default skin's too.
  mLog.Clear();
  mLoadedPath.clear();
  mLoadedZoom = 0.0;
  RegisterWidgetObjects();
  mSkinData.SetZoom(zoom);
  bool ok = false;
  {
    // A parser of its own for every load: nothing a skin defined (variables,
    // templates, file lookups) reaches the next one.
    CSkinParser parser(&mLog);
    parser.SetCompanionFolder(mCompanionFolder.c_str());
    // The skin's pictures come from the process's image cache.
    Graphics::IGraphicResourcesManager* resources = GUI::CResourcesManager::GetInstance().GetGraphicResourcesManager();
    CSkinUIFactory factory(&mLog, &parser, this, resources, nullptr);
    PrepareFactory(factory);
    // With a publisher the pre-parse runs here, so that its objects are in
    // the model before the build (which then does not pre-parse again).
    bool published = true;
    if (mPublisher) {
      published = fromFile ? factory.PreParseSkinFile(source) : factory.PreParseSkinString(source);
      if (published)
        mPublisher(mSkinData.GetModel());
    }
    ok = published &&
         (fromFile ? factory.ParseSkinFile(source, &mModelState) : factory.ParseSkinString(source, &mModelState));
    // A stopped load leaves a partial tree on the stacks; the factory's
    // reset takes it off before the skin is released below.
    factory.GetElementsHandler().ResetContext();
  }
  const int errors = mLog.GetMessagesCount(Core::IMessageLog::kError);
  mSkinData.GetModel().SetEnabled(true);
  ShowAndClearLog(fromFile ? source : "");
  // What the parse and the skin replaced freed goes back to the system,
  // not only to the heap: the process is not left at the parse's peak.
  platform::os::returnFreeMemory();
  if (!ok || errors > 0) {
    CloseSkin();
    ReleaseSkin();
    platform::os::returnFreeMemory();
    return false;
  }
  mLoadedZoom = zoom;
  mLoadedPath = fromFile ? source : "";
  // The root takes the pixels the skin's root cell covers (its size at the
  // zoom, which is the cell's scaling); the adapter follows.
  if (Layout::ILayoutCell* cell = mSkinData.GetRootCell())
    mSkinRoot.SetSize(CWindowController::CellPixelSize(cell));
  if (HasHandle())
    OpenSkin();
  return true;
}

void CGUISkinWidget::OpenSkin() {
  if (mSkinData.IsOpened())
    return;
  // Opening loads the nested skins.
  System::CMessageBoxDeferral boxes = DeferBoxes();
  CSkinModel& model = mSkinData.GetModel();
  model.SetEnabled(true);
  CWidgetOpenList& list = mSkinData.GetWidgetOpenList();
  list.SetOpened(true);
  list.Execute();
  if (!mRelaySubscribed) {
    model.GetObjectChangedEvent()->AddListener(&mModelChangedRelay);
    mRelaySubscribed = true;
  }
  mModelInvoker.StartRefresh();
  if (mSkinData.GetRefreshPriority() != CGUISkinData::kLowPriority)
    mThreadedTimer.SetEnabled(true);
  mTimerSerializer.SetEnabled(true);
  mModelInvoker.Flush();
  mSkinData.SetOpenedState(true);
}

void CGUISkinWidget::CloseSkin() {
  if (!mSkinData.IsOpened())
    return;
  CSkinModel& model = mSkinData.GetModel();
  if (HasHandle())
    model.StoreState(mModelState, nullptr, 0);
  mThreadedTimer.SetEnabled(false);
  mTimerSerializer.SetEnabled(false);
  mModelInvoker.Flush();
  mModelInvoker.StopRefresh();
  if (mRelaySubscribed) {
    model.GetObjectChangedEvent()->RemoveListener(&mModelChangedRelay);
    mRelaySubscribed = false;
  }
  CWidgetOpenList& list = mSkinData.GetWidgetOpenList();
  list.SetOpened(false);
  list.CloseAll();
  model.SetEnabled(false);
  mSkinData.Close();
  mSkinData.SetOpenedState(false);
}

void CGUISkinWidget::StopTimers() {
  mThreadedTimer.SetEnabled(false);
  mTimerSerializer.SetEnabled(false);
  mModelInvoker.StopRefresh();
  mModelInvoker.Purge();
}

void CGUISkinWidget::ReleaseSkin() {
  StopTimers();
  if (mRelaySubscribed) {
    mSkinData.GetModel().GetObjectChangedEvent()->RemoveListener(&mModelChangedRelay);
    mRelaySubscribed = false;
  }
  mSkinData.Unload();
  // The cells are gone; the light widgets they placed go with the root's
  // children.
  Clear();
  mModelInvoker.Purge();
}

void CGUISkinWidget::UnloadSkin() {
  CloseSkin();
  ReleaseSkin();
  mPreParsedPath.clear();
  mLoadedPath.clear();
  mLoadedZoom = 0.0;
  platform::os::returnFreeMemory();
}

void CGUISkinWidget::SetRefreshPriority(int priority) {
  if (priority == mSkinData.GetRefreshPriority())
    return;
  mSkinData.SetRefreshPriority(priority);
  const bool threaded = priority != CGUISkinData::kLowPriority;
  mTimerSerializer.SetTimerProvider(threaded ? static_cast<System::ITimerProvider*>(&mThreadedTimer)
                                             : GetTimerProvider());
  if (mSkinData.IsOpened())
    mThreadedTimer.SetEnabled(threaded);
}

bool CGUISkinWidget::IsThreadedRefresh() const {
  return mSkinData.GetRefreshPriority() != CGUISkinData::kLowPriority && mThreadedTimer.IsEnabled();
}

void CGUISkinWidget::SetSkinDescription(const char* name, const char* author, const char* comment,
                                        const char* engineVersion, const char* languageVersion) {
  const char* texts[] = {name, author, comment, engineVersion, languageVersion};
  for (int i = 0; i < 5; ++i)
    mDescription[i] = texts[i] != nullptr ? texts[i] : "";
}

void CGUISkinWidget::SetSkinOpacity(double opacity) {
  const double previous = mOpacity;
  mOpacity = opacity;
  if (GUI::IWindow* owner = GetOwnerWindow())
    owner->SetOpacity(WindowAlphaForOpacity(opacity));
  if (opacity != previous)
    mOpacityChanged.Notify();
}

double CGUISkinWidget::GetSkinOpacity() const {
  GUI::IWindow* owner = const_cast<CGUISkinWidget*>(this)->GetOwnerWindow();
  if (owner != nullptr && owner->GetOpacity() >= 1.0f)
    return 1.0;
  return mOpacity;
}

void CGUISkinWidget::OnOwnerWindowChanged() {
  if (GUI::IWindow* owner = GetOwnerWindow())
    owner->SetOpacity(WindowAlphaForOpacity(mOpacity));
}

void CGUISkinWidget::OnModelChanged() {
  if (!HasHandle())
    return;
  System::IThreadInvoker* invoker = GetThreadInvoker();
  if (invoker->IsInvokerThread()) {
    NotifyValueChanged();
    return;
  }
  invoker->AsyncExecute(new CNotifyCommand(&mValueChanged), true);
}

bool CGUISkinWidget::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  auto* self = const_cast<CGUISkinWidget*>(this);
  if (HasHandle() && mSkinData.IsOpened())
    self->mSkinData.GetModel().StoreState(self->mModelState, nullptr, 0);
  const std::int32_t version = kStateVersion;
  return stream->WriteInt("version", version) && stream->WriteObject("state", mModelState);
}

bool CGUISkinWidget::ReadState(Serialization::IReadDataStream* stream, CModelState& state) {
  if (stream == nullptr)
    return true;
  if (stream->IsPartial() && HasHandle() && mSkinData.IsOpened())
    mSkinData.GetModel().StoreState(state, nullptr, 0);
  if (!stream->ReadObject("state", state) && !stream->IsPartial())
    state.Clear();
  return true;
}

void CGUISkinWidget::ApplyState(const CModelState& state, bool read) {
  if (state.IsPartial()) {
    if (!read)
      return;
    mSkinData.GetModel().RestoreState(state);
    if (HasHandle() && mSkinData.IsOpened()) {
      mModelState.Clear();
      mSkinData.GetModel().StoreState(mModelState, nullptr, 0);
    }
    return;
  }
  if (read)
    mModelState = state;
  else
    mModelState.Clear();
  const CModelState copy(mModelState);
  mSkinData.GetModel().RestoreState(copy);
}

bool CGUISkinWidget::DeSerialize(Serialization::IReadDataStream* stream) {
  ReadState(stream, mModelState);
  const CModelState copy(mModelState);
  mSkinData.GetModel().RestoreState(copy);
  return true;
}

} // namespace Wicker::AppEngine
