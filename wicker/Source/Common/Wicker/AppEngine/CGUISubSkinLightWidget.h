#pragma once
// A light widget that runs a nested skin (the SKARN_WIDGET element) from a
// file or from inline markup, inside the skin that shows it, with a runtime
// record, a log and a reload queue of its own.

#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/AppEngine/CModelState.h"
#include "Wicker/AppEngine/CSkinUIFactory.h"
#include "Wicker/AppEngine/SkinLightWidgets.h"
#include "Wicker/AppEngine/SkinPaths.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::AppEngine {

/// Sources: 0 a skin file (relative paths under the skin folder), 1 inline
/// markup. The nested skin sees the objects of the skin that shows it, its
/// gestures count as that skin's, it unloads before that skin's objects go,
/// and it is opened while that skin is.
///
/// Threads: the GUI thread of the skin. A source change while the showing
/// skin is opened (or its model enabled) does not load at once: a reload
/// request goes to the GUI thread's invoker (the model's invoker while the
/// skin is closed) and loads the newest source there; changes that come
/// while a request is pending, or while a load runs, make that one request,
/// so a change during a load reloads once after it.
class CGUISubSkinLightWidget : public CSkinLightWidgetBase, public ISkinWidget {
public:
  enum ESource : int { kFile = 0, kInline = 1 };

  /// parent: the record of the skin that shows this one (not owned; it
  /// outlives this widget). resources: the showing skin's graphic resources
  /// (may be null). state: the showing skin's element handler state at the
  /// element (its font, text colour and escapement are the nested skin's
  /// defaults). imports: what the showing parser let the nested skin have
  /// (its paths, and its variables, templates and definitions as the
  /// context's mask says; null: nothing), shared with its maker.
  CGUISubSkinLightWidget(CGUISkinData& parent, void* resources, const CSkinUIElementsHandler::CHandlerState& state,
                         std::shared_ptr<const CSkinParser::CImportContext> imports);
  /// Drops the pending requests (they then do nothing), then unloads.
  ~CGUISubSkinLightWidget() override;
  CGUISubSkinLightWidget(const CGUISubSkinLightWidget&) = delete;
  CGUISubSkinLightWidget& operator=(const CGUISubSkinLightWidget&) = delete;

  /// The folder of the skin that shows this one (absolute).
  void SetSkinFolder(const std::string& folder) { mFolder = folder; }
  /// The element's "root_path", kept normalised: relative file sources
  /// are then found under it, made absolute against the skin folder.
  /// Empty: under the skin folder.
  void SetRootPath(const char* path) { mRootPath = path != nullptr && *path != 0 ? SkinPaths::Normalize(path) : ""; }
  /// The folder relative file sources are found in.
  std::string GetSourceFolder() const;
  /// The file tried when a file source fails to load (the element's "src").
  void SetFallbackSource(const std::string& path) { mFallback = path; }

  /// Stores the source without loading (the element's; the load follows
  /// when the showing skin opens).
  void SetInitialSource(const char* text, int index);
  /// Changes the source: a file path is compared normalised. Loads at once
  /// while the showing skin is closed and its model disabled, else queues a
  /// reload. An unchanged source with a state applies the state.
  void SetSource(const char* text, int index, const CModelState* state);
  void SetSourceFile(const char* path) { SetSource(path, kFile, nullptr); }
  void SetInlineMarkup(const char* text) { SetSource(text, kInline, nullptr); }
  const std::string& GetSourceText() const { return mSources[mIndex]; }
  int GetSourceIndex() const { return mIndex; }
  /// Loads unless loaded; true when loaded.
  bool LoadIfNotLoaded();
  /// Unloads, stores the source and only pre-parses it into the nested
  /// model's required ids, its messages going to log (may be null: the
  /// widget's own, cleared). An empty source is true; an index other than
  /// kFile and kInline false.
  bool PreParseString(const char* text, Core::IMessageLog* log) { return SetSourceAndPreParse(text, kInline, log); }
  bool PreParseFile(const char* path, Core::IMessageLog* log) { return SetSourceAndPreParse(path, kFile, log); }
  bool SetSourceAndPreParse(const char* text, int index, Core::IMessageLog* log);
  /// The running nested model's values into state.
  bool WriteState(CModelState& state) { return mSkinData.GetModel().StoreState(state, nullptr, 0); }
  bool IsLoaded() const { return mLoaded; }
  /// Loads made so far (every attempt, also failed ones).
  int GetLoadCount() const { return mLoadCount; }
  std::size_t GetPendingCount() const { return mPending.size(); }
  /// Off, queued requests load nothing when they run.
  void SetAcceptingReloads(bool on) { mAccepting = on; }
  void SetShowLog(bool on) { mShowLog = on; }
  /// The nested skin's SKIN element: what its load summary lists.
  void SetShowWarnings(bool on) override { mShowWarnings = on; }
  void SetShowInfo(bool on) override { mShowInfo = on; }

  ISkinUI* GetSkinUI() override { return &mSkinData; }
  CGUISkinData& GetSkinData() { return mSkinData; }
  /// Drawn inside its parent: transparent unless its SKIN says otherwise.
  bool IsNestedSkin() const override { return true; }
  /// The background fills this widget, however large the skin's content.
  bool TakeRootGraphics(Graphics::C2DGraphicsBase* graphics) override {
    SetRootGraphics(graphics);
    return true;
  }
  bool IsSkinOpened() const override { return mSkinData.IsOpened(); }
  Core::IEventProvider* GetSkinOpenedChangedEvent() override { return mSkinData.GetOpenedChangedEvent(); }
  void SetRightClickCommand(Core::ICommand* command, bool owned) override {
    GetSkinMouseTarget().SetRightClickCommand(command, owned);
  }
  Core::ICommand* GetRightClickCommand() const override {
    return const_cast<CGUISubSkinLightWidget*>(this)->GetSkinMouseTarget().GetRightClickCommand();
  }
  /// Fired after a file source (0) or an inline source (1) changed.
  Core::IEventProvider* GetSourceChangedEvent(int index) { return &mSourceChanged[index == kInline ? 1 : 0]; }

private:
  struct SRequest {
    CGUISubSkinLightWidget* owner;
    std::unique_ptr<CModelState> state;
  };
  class CRequestCommand;

  bool Load(const CModelState* state);
  bool LoadSource(const std::string& source, bool isInline, const CModelState* state, bool& fileExists);
  void Unload();
  /// The showing skin's objects the pre-parse asked for, with its
  /// "window.loaded" and "alive" (and their sub-objects).
  bool ImportParentObjects(const ISkinModelExposure& requested);
  /// The parser and factory set up for source, as a load and a pre-parse
  /// start.
  void PrepareFactory(CSkinParser& parser, CSkinUIFactory& factory);
  /// The imported state and the source folder into parser, afresh (a
  /// parse forgets its variables, templates and definitions when it ends).
  void ImportInto(CSkinParser& parser);
  void QueueReload(const CModelState* state);
  void RunRequest(const std::shared_ptr<SRequest>& request);
  void OnParentUnloading() { Unload(); }
  void OnParentClosing();
  std::string FilePath(const std::string& source) const;

  CGUISkinData& mParent;
  void* mResources;
  std::string mFallback;
  std::string mSources[2];
  int mIndex = kFile;
  std::string mFolder;
  std::string mRootPath;
  CSkinUIElementsHandler::CHandlerState mHandlerState;
  std::shared_ptr<const CSkinParser::CImportContext> mImportContext;
  /// The import context's state, as this widget subscribed to it.
  std::unique_ptr<Serialization::CMemDataObject> mImports;
  CoreUtilities::CMemMessageLog mLog;
  CGUISkinData mSkinData;
  bool mLoaded = false;
  bool mLoading = false;
  bool mAccepting = true;
  bool mShowLog = true;
  bool mShowWarnings = true;
  bool mShowInfo = false;
  int mLoadCount = 0;
  std::vector<std::shared_ptr<SRequest>> mPending;
  Core::CEventProvider mSourceChanged[2];
  Core::TCommand<CGUISubSkinLightWidget> mUnloadRelay{this, &CGUISubSkinLightWidget::OnParentUnloading};
  Core::TCommand<CGUISubSkinLightWidget> mCloseRelay{this, &CGUISubSkinLightWidget::OnParentClosing};
};

} // namespace Wicker::AppEngine
