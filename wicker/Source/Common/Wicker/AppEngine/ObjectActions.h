#pragma once
// The skin actions that move one model object's value between the model and
// a file or the clipboard: "LoadObject" and "SaveObject" with a given file,
// "DisplayObjectLoadDialog" and "DisplayObjectSaveDialog" with a file the
// user picks, "CopyObject" and "PasteObject" through the system clipboard.
// A file and a clipboard entry hold the value under "content" with its
// metadata, the skin's applicative type and the object's data type.

#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CObjectDataTransfer.h"
#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/Core/TCommand.h"

namespace Wicker::GUI {
class IWidget;
} // namespace Wicker::GUI

namespace Wicker::AppEngine::GUIActions {

inline constexpr const char* kLoadErrorText = "Could not load data from file.";
inline constexpr const char* kLoadErrorCaption = "Load File Error";
inline constexpr const char* kSaveErrorText = "Could not save data to file.";
inline constexpr const char* kSaveErrorCaption = "Save File Error";
inline constexpr const char* kCopyErrorText = "Could not copy data to clipboard.";
inline constexpr const char* kCopyErrorCaption = "Copy Error";
inline constexpr const char* kPasteErrorText = "Could not paste data from clipboard.";
inline constexpr const char* kPasteErrorCaption = "Paste Error";
/// How often a paste action asks whether the clipboard changed.
inline constexpr int kPastePollMs = 500;

/// The log and the lookups every object action shares. Lookups report into
/// the log (while one is set) at level 0.
class CObjectActionBase : public ICustomAction {
public:
  Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;

protected:
  /// The object of id; a missing one is reported. Null without asking for
  /// an empty id.
  Runtime::IDynamicObject* FindObject(IAppModelConnect& model, const std::string& id);
  /// The object of id as interface I; missing objects and objects of
  /// another kind are reported with the kind word. ok turns false on a
  /// failed lookup.
  template <class I> I* FindTyped(IAppModelConnect& model, const std::string& id, const char* kind, bool& ok);
  void Log(const std::string& text);

private:
  Core::IMessageLog* mLog = nullptr;
};

/// Root folders of relative file paths (";" separated, "/" or "\", empty
/// pieces dropped).
class CObjectRootPaths {
public:
  void SetFromText(const char* text);
  bool IsEmpty() const { return mRoots.empty(); }
  int GetCount() const { return int(mRoots.size()); }
  /// An absolute path stays and gives -1. A relative one is joined to the
  /// preferred root, else to the roots in order, taking the first whose
  /// file exists (the first tried when mustExist is false); its index, or
  /// -1 and the path unchanged when none holds it.
  int Resolve(std::string& path, bool mustExist, int preferred) const;
  /// The parameter's value truncated; -1 outside the list.
  int IndexFrom(const DataModel::IConstCaptureParam* param) const;

private:
  std::vector<std::string> mRoots;
};

/// "LoadObject".
class CLoadObjectAction : public CObjectActionBase {
public:
  explicit CLoadObjectAction(const Containers::IConstNamedAttributes& attributes);
  /// The embedded form of the load dialog: no file path string.
  CLoadObjectAction(const Containers::IConstNamedAttributes& attributes, bool withPathString);
  void SetFilePath(const char* path) { mFilePath = path != nullptr ? path : ""; }
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  void Execute() override;
  /// Execute's work without the error box; true when the file was loaded.
  bool Run();

private:
  std::string mObjectId;
  std::string mFilePath;
  std::string mFilePathStringId;
  std::string mRootIndexParamId;
  CObjectRootPaths mRoots;
  CObjectFileLoader mLoader;
  DataModel::IConstCaptureString* mFilePathString = nullptr;
  DataModel::IConstCaptureParam* mRootIndex = nullptr;
};

/// "SaveObject". A failed save is shown ("Could not save data to file.").
class CSaveObjectAction : public CObjectActionBase {
public:
  explicit CSaveObjectAction(const Containers::IConstNamedAttributes& attributes);
  CSaveObjectAction(const Containers::IConstNamedAttributes& attributes, bool withPathString);
  void SetFilePath(const char* path) { mFilePath = path != nullptr ? path : ""; }
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  void Execute() override;
  /// Execute's work without the error box; true when the file was written.
  bool Run();

private:
  std::string mObjectId;
  std::string mApplicativeType;
  std::string mContext;
  std::string mFilePath;
  std::string mFilePathStringId;
  std::string mRootIndexParamId;
  CObjectRootPaths mRoots;
  Runtime::IDynamicObject* mObject = nullptr;
  DataModel::IConstCaptureString* mFilePathString = nullptr;
  DataModel::IConstCaptureParam* mRootIndex = nullptr;
};

/// "CopyObject": the system clipboard emptied and the object offered. A
/// failed copy is shown ("Could not copy data to clipboard.").
class CCopyObjectAction : public CObjectActionBase {
public:
  explicit CCopyObjectAction(const Containers::IConstNamedAttributes& attributes);
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  void Execute() override;
  const std::string& GetFormatName() const { return mProvider.GetFormatName(); }

private:
  std::string mObjectId;
  CObjectDataProvider mProvider;
  DataModel::ICaptureParam* mAlive = nullptr;
};

/// "PasteObject". While connected it polls the clipboard every 500 ms and,
/// when the clipboard changed since the last poll, sets the parameter
/// "<id>.enabled" (when the skin has one) to whether the entry can be pasted.
class CPasteObjectAction : public CObjectActionBase {
public:
  explicit CPasteObjectAction(const Containers::IConstNamedAttributes& attributes);
  ~CPasteObjectAction() override;
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  void Execute() override;
  /// The timer's work: the enabled parameter follows the clipboard.
  void UpdateEnabledState();

private:
  std::string mObjectId;
  std::string mEnabledParamName;
  CObjectDataReceiver mReceiver;
  DataModel::ICaptureParam* mEnabled = nullptr;
  System::ITimerProvider* mTimers = nullptr;
  bool mTimerRunning = false;
  std::int64_t mLastSequence = -1;
  Core::TCommand<CPasteObjectAction> mUpdate{this, &CPasteObjectAction::UpdateEnabledState};
};

/// "DisplayObjectLoadDialog" and "DisplayObjectSaveDialog": a file dialog,
/// then the embedded load or save on the chosen file; the result parameter
/// gets 1 when a file was chosen and the load or save succeeded, else 0.
class CLaunchObjectDialogAction : public CObjectActionBase {
public:
  CLaunchObjectDialogAction(const Containers::IConstNamedAttributes& attributes, bool save);
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  void Execute() override;
  /// The save dialog's extension: the first pattern without its "*.".
  static std::string DefaultExtension(const std::string& fileTypes);
  /// The widget the dialog opens over and stays above (null: none). Not
  /// owned: the caller keeps it alive while it is set.
  void SetOwner(GUI::IWidget* owner) { mOwner = owner; }

private:
  bool mSave;
  std::string mTitle;
  std::string mDefaultPath;
  std::string mResultParamId;
  std::string mFileTypes;
  std::unique_ptr<CLoadObjectAction> mLoad;
  std::unique_ptr<CSaveObjectAction> mSaveAction;
  DataModel::ICaptureParam* mResult = nullptr;
  GUI::IWidget* mOwner = nullptr;
};

/// A factory for one of the six type names, or null for another name.
ICustomActionFactory* CreateObjectActionFactory(const char* type);

} // namespace Wicker::AppEngine::GUIActions
