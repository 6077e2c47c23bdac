#include "Wicker/AppEngine/CGUISubSkinLightWidget.h"
#include "Wicker/AppEngine/CWindowController.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "Wicker/AppEngine/CSkinModelExposure.h"
#include "Wicker/AppEngine/CSkinParserImportContext.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Layout/ILayoutCell.h"
#include "Wicker/System/CMessageBoxDeferral.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::AppEngine {

/// Carries a reload request to the loading thread; owned by the invoker. A
/// request whose widget went away does nothing.
class CGUISubSkinLightWidget::CRequestCommand : public Core::ICommand {
public:
  explicit CRequestCommand(std::shared_ptr<SRequest> request) : mRequest(std::move(request)) {}
  void Execute() override {
    if (CGUISubSkinLightWidget* owner = mRequest->owner)
      owner->RunRequest(mRequest);
  }

private:
  std::shared_ptr<SRequest> mRequest;
};

CGUISubSkinLightWidget::CGUISubSkinLightWidget(CGUISkinData& parent, void* resources,
                                               const CSkinUIElementsHandler::CHandlerState& state,
                                               std::shared_ptr<const CSkinParser::CImportContext> imports)
    : mParent(parent), mResources(resources), mHandlerState(state), mImportContext(std::move(imports)),
      mImports(mImportContext != nullptr ? mImportContext->Subscribe() : nullptr),
      mSkinData(parent.GetModel().GetTimerProvider(), parent.GetModel().GetThreadInvoker(), &parent, &mLog) {
  mParent.AddUnloadCommand(&mUnloadRelay);
  mParent.AddCloseCommand(&mCloseRelay);
}

CGUISubSkinLightWidget::~CGUISubSkinLightWidget() {
  for (const auto& request : mPending)
    request->owner = nullptr;
  mPending.clear();
  mParent.RemoveUnloadCommand(&mUnloadRelay);
  mParent.RemoveCloseCommand(&mCloseRelay);
  Unload();
}

void CGUISubSkinLightWidget::SetInitialSource(const char* text, int index) {
  mIndex = index == kInline ? kInline : kFile;
  mSources[mIndex] = text != nullptr ? text : "";
}

std::string CGUISubSkinLightWidget::GetSourceFolder() const {
  return mRootPath.empty() ? mFolder : SkinPaths::MakeAbsolute(mRootPath, mFolder);
}

std::string CGUISubSkinLightWidget::FilePath(const std::string& source) const {
  return SkinPaths::MakeAbsolute(source, GetSourceFolder());
}

void CGUISubSkinLightWidget::SetSource(const char* text, int index, const CModelState* state) {
  const std::string next = text != nullptr ? text : "";
  index = index == kInline ? kInline : kFile;
  const std::string& current = mSources[index];
  bool changed = index != mIndex;
  if (!changed)
    changed = index == kFile ? FilePath(next) != FilePath(current) : next != current;
  if (!changed) {
    if (state != nullptr)
      mSkinData.GetModel().RestoreState(*state);
    return;
  }
  mIndex = index;
  mSources[index] = next;
  // While the showing skin runs, the load waits for its thread's next turn;
  // a change during a load waits for that load to end.
  if (mLoading || mSkinData.IsOpened() || mParent.GetModel().IsEnabled())
    QueueReload(state);
  else
    Load(state);
  mSourceChanged[index].Notify();
}

void CGUISubSkinLightWidget::QueueReload(const CModelState* state) {
  // The pending request loads the newest source when it runs.
  if (state == nullptr && !mPending.empty())
    return;
  auto request = std::make_shared<SRequest>();
  request->owner = this;
  if (state != nullptr)
    request->state = std::make_unique<CModelState>(*state);
  mPending.push_back(request);
  System::IThreadInvoker* invoker =
      mSkinData.IsOpened() ? mParent.GetGUIThreadInvoker() : mParent.GetModel().GetThreadInvoker();
  if (invoker != nullptr && invoker->AsyncExecute(new CRequestCommand(request), true))
    return;
  // Refused (or nowhere to go): the load runs here and now.
  mPending.erase(std::remove(mPending.begin(), mPending.end(), request), mPending.end());
  request->owner = nullptr;
  Load(state);
}

void CGUISubSkinLightWidget::RunRequest(const std::shared_ptr<SRequest>& request) {
  // Out of the list first: a change during this load queues a new request.
  mPending.erase(std::remove(mPending.begin(), mPending.end(), request), mPending.end());
  request->owner = nullptr;
  if (mAccepting)
    Load(request->state.get());
}

bool CGUISubSkinLightWidget::LoadIfNotLoaded() {
  if (!mLoaded)
    return Load(nullptr);
  // Opened again with the showing skin.
  if (mParent.IsOpened()) {
    mSkinData.GetWidgetOpenList().SetOpened(true);
    mSkinData.GetWidgetOpenList().Execute();
    mSkinData.SetOpenedState(true);
  }
  return true;
}

void CGUISubSkinLightWidget::OnParentClosing() {
  mSkinData.Close();
  mSkinData.GetWidgetOpenList().SetOpened(false);
  mSkinData.GetWidgetOpenList().CloseAll();
  mSkinData.SetOpenedState(false);
}

bool CGUISubSkinLightWidget::Load(const CModelState* state) {
  // Its summary is shown after the load, over the showing skin's window:
  // a load runs inside the showing skin's load or a state read, whose
  // callers hold locks that host calls take.
  GUI::IWidget* host = GetHostWidget();
  const GUI::HWND owner = host != nullptr ? host->GetHandle() : GUI::kNoWindow;
  System::CMessageBoxDeferral boxes(GUI::PostBoxesToUiThread(owner),
                                    reinterpret_cast<void*>(static_cast<std::uintptr_t>(owner)));
  ++mLoadCount;
  mLoading = true;
  CModelState current;
  if (state == nullptr) {
    if (mLoaded)
      mSkinData.GetModel().StoreState(current, nullptr, 0);
    state = &current;
  }
  Unload();
  bool ok = false;
  const std::string source = mSources[mIndex];
  if (!source.empty()) {
    const bool isInline = mIndex == kInline;
    const std::string title = isInline ? "innerSKARN" : FilePath(source);
    bool exists = true;
    ok = LoadSource(source, isInline, state, exists);
    if (!ok && exists && mShowLog)
      mLog.ShowLoadingSummary(nullptr, mShowWarnings, mShowInfo, title.c_str());
    mLog.Clear();
    if (!ok && !isInline && !mFallback.empty() && FilePath(mFallback) != FilePath(source)) {
      Unload();
      bool fallbackExists = true;
      ok = LoadSource(mFallback, false, state, fallbackExists);
      // The fallback's log is shown only when the first file was missing.
      if (!ok && !exists && mShowLog)
        mLog.ShowLoadingSummary(nullptr, mShowWarnings, mShowInfo, FilePath(mFallback).c_str());
      mLog.Clear();
    }
    if (!ok)
      Unload();
  }
  mLoaded = ok;
  mLoading = false;
  return ok;
}

bool CGUISubSkinLightWidget::ImportParentObjects(const ISkinModelExposure& requested) {
  // The nested skin refers to the showing skin's objects by their ids; its
  // dictionary holds the ones it asked for without owning them, and unloads
  // before they go.
  CSkinModelExposure wanted;
  requested.CopyTo(wanted, nullptr, nullptr);
  for (const char* id : {"window.loaded", "window.loaded.*", "alive", "alive.*"})
    wanted.AddId(id);
  IAppObjectsDictionary& mine = mSkinData.GetModel().GetObjects();
  IAppObjectsDictionary& theirs = mParent.GetModel().GetObjects();
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(theirs.CreateIdIterator());
  if (ids == nullptr)
    return false;
  std::vector<std::string> names;
  for (ids->First(); !ids->IsEnd(); ids->Next())
    if (wanted.IsExposed(ids->GetValue()))
      names.emplace_back(ids->GetValue());
  for (const std::string& id : names)
    if (mine.FindObject(id.c_str()) == nullptr)
      mine.AddObject(id.c_str(), theirs.FindObject(id.c_str()), 0);
  return true;
}

void CGUISubSkinLightWidget::ImportInto(CSkinParser& parser) {
  if (mImportContext != nullptr && mImports != nullptr)
    mImportContext->Import(*mImports, parser);
  const std::string folder = GetSourceFolder();
  if (!folder.empty())
    parser.SetRootFolder(folder.c_str());
}

void CGUISubSkinLightWidget::PrepareFactory(CSkinParser& parser, CSkinUIFactory& factory) {
  ImportInto(parser);
  // The showing skin's style at the element (font, text colour,
  // escapement) is the nested skin's; its cells, tables, 3-D objects and
  // open list are not: the nested tree starts at this widget.
  CSkinUIElementsHandler::CHandlerState base = mHandlerState;
  base.layout = nullptr;
  base.layoutInsert = nullptr;
  base.table = nullptr;
  base.container3D = nullptr;
  base.last3D = nullptr;
  base.openList = nullptr;
  base.parent = CSkinUIElementsHandler::SWidgetLevel();
  base.parent.native = GetHostWidget();
  base.parent.light = static_cast<GUI::CLightWidget*>(this);
  base.position = base.parent;
  base.position.light = nullptr;
  CSkinUIElementsHandler& handler = factory.GetElementsHandler();
  handler.SetRootContext(base);
  handler.SetRootLightWidget(this);
}

bool CGUISubSkinLightWidget::LoadSource(const std::string& source, bool isInline, const CModelState* state,
                                        bool& fileExists) {
  fileExists = true;
  mSkinData.SetZoom(mParent.GetZoom());
  bool ok = false;
  {
    CSkinParser parser(&mLog);
    CSkinUIFactory factory(&mLog, &parser, this, mResources, nullptr);
    PrepareFactory(parser, factory);
    const std::string path = isInline ? source : FilePath(source);
    // The pre-parse tells which of the showing skin's objects it refers to:
    // only those are imported before the build.
    ok = isInline ? factory.PreParseSkinString(source.c_str()) : factory.PreParseSkinFile(path.c_str());
    if (!ok && !isInline) {
      std::error_code error;
      fileExists = std::filesystem::is_regular_file(path, error);
    }
    ok = ok && ImportParentObjects(mSkinData.GetModel().GetRequiredObjects());
    // The pre-parse's end forgot what was imported: the build starts from
    // the import context again.
    if (ok)
      ImportInto(parser);
    ok = ok && (isInline ? factory.ParseSkinString(source.c_str(), state) : factory.ParseSkinFile(path.c_str(), state));
    factory.GetElementsHandler().ResetContext();
  }
  ok = ok && mLog.GetMessagesCount(Core::IMessageLog::kError) == 0;
  if (!ok)
    return false;
  CSkinModel& model = mSkinData.GetModel();
  model.SetEnabled(mParent.GetModel().IsEnabled());
  // A widget placed without a size takes its skin's.
  if (Layout::ILayoutCell* cell = mSkinData.GetRootCell(); cell != nullptr && GetSize() == Core::C2DSize())
    SetSize(CWindowController::ClampWindowSize(cell->GetSize()));
  if (mParent.IsOpened()) {
    mSkinData.GetWidgetOpenList().SetOpened(true);
    mSkinData.GetWidgetOpenList().Execute();
  }
  mSkinData.SetOpenedState(true);
  return true;
}

bool CGUISubSkinLightWidget::SetSourceAndPreParse(const char* text, int index, Core::IMessageLog* log) {
  Unload();
  mLoaded = false;
  if (index != kFile && index != kInline)
    return false;
  mIndex = index;
  mSources[index] = text != nullptr ? text : "";
  const std::string& source = mSources[index];
  if (source.empty())
    return true;
  Core::IMessageLog* target = log != nullptr ? log : &mLog;
  bool ok = false;
  {
    CSkinParser parser(target);
    CSkinUIFactory factory(target, &parser, this, mResources, nullptr);
    PrepareFactory(parser, factory);
    ok = index == kInline ? factory.PreParseSkinString(source.c_str())
                          : factory.PreParseSkinFile(FilePath(source).c_str());
    factory.GetElementsHandler().ResetContext();
  }
  if (log == nullptr)
    mLog.Clear();
  return ok;
}

void CGUISubSkinLightWidget::Unload() {
  mSkinData.Close();
  mSkinData.GetWidgetOpenList().SetOpened(false);
  mSkinData.Unload();
  RemoveAllChildren();
  mSkinData.SetOpenedState(false);
  mLoaded = false;
}

} // namespace Wicker::AppEngine
