#pragma once
// "DisplayFileOpenDialog", "DisplayFileSaveDialog" and
// "DisplayFolderSelectDialog": ask the user for a file or a folder and store
// the answer in the model, relative to one of the action's roots when it
// lies under one, with that root's index; the next run starts from the
// stored file.

#include <string>

#include "Wicker/AppEngine/CBaseCustomAction.h"
#include "Wicker/AppEngine/CRootPathList.h"
#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::GUI::Dialogs {
class CFileDialog;
}

namespace Wicker::AppEngine::GUIActions {

/// The open and save variants' shared state and run. Attributes
/// "file_path_string_id", "file_name_string_id", "file_types" ("*" when
/// absent), "title", "result_param_id", "root_path_index_param_id",
/// "default_path" and "root_path".
class CLaunchFileDialogAction : public CBaseCustomAction {
public:
  CLaunchFileDialogAction(const Containers::IConstNamedAttributes& attributes, const char* filePathStringId,
                          const char* fileTypes);
  /// The two strings and two parameters, each as writable; true when every
  /// attempted lookup succeeded.
  bool Connect(IAppModelConnect& model) override;
  void Release() override;

  const std::string& GetFileTypes() const { return mFileTypes; }

protected:
  /// Seeds the dialog from the stored file (or the default folder, or the
  /// preferred root), shows it and stores a confirmed answer.
  void Run(GUI::Dialogs::CFileDialog& dialog);

  bool mMustExist = false;

private:
  std::string mTitle;
  CRootPathList mRoots;
  std::string mDefaultPath;
  std::string mFileNameStringId;
  std::string mResultParamId;
  std::string mRootIndexParamId;
  DataModel::ICaptureString* mFilePath = nullptr;
  DataModel::ICaptureString* mFileName = nullptr;
  DataModel::ICaptureParam* mResult = nullptr;
  DataModel::ICaptureParam* mRootIndex = nullptr;
  std::string mFilePathStringId;
  std::string mFileTypes;
};

class CLaunchFileOpenDialogAction : public CLaunchFileDialogAction {
public:
  using CLaunchFileDialogAction::CLaunchFileDialogAction;
  /// The open dialog: the chosen file must exist.
  void Execute() override;
};

class CLaunchFileSaveDialogAction : public CLaunchFileDialogAction {
public:
  using CLaunchFileDialogAction::CLaunchFileDialogAction;
  /// Also derives the default extension: the first file type without its
  /// "*." ("*.preset;*.xml" gives "preset").
  bool Connect(IAppModelConnect& model) override;
  /// The save dialog: it proposes the stored file, or the stored name in
  /// the starting folder, and asks before overwriting.
  void Execute() override;
  const std::string& GetDefaultExtension() const { return mDefaultExtension; }

private:
  std::string mDefaultExtension;
};

/// Attributes "file_path_string_id" (the folder, relative to a root when
/// under one) and "root_path".
class CLaunchFolderSelectDialogAction : public CBaseCustomAction {
public:
  explicit CLaunchFolderSelectDialogAction(const Containers::IConstNamedAttributes& attributes);
  bool Connect(IAppModelConnect& model) override;
  void Release() override { mFolderPath = nullptr; }
  /// Starts the folder chooser at the stored folder; a chosen folder is
  /// stored.
  void Execute() override;

private:
  CRootPathList mRoots;
  DataModel::ICaptureString* mFolderPath = nullptr;
  std::string mFilePathStringId;
};

/// Reads the attributes both file variants share and makes one of them.
class CLaunchFileDialogActionFactory : public CBaseCustomActionFactory {
public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override;

protected:
  virtual CLaunchFileDialogAction* CreateDialogAction(const Containers::IConstNamedAttributes& attributes,
                                                      const char* filePathStringId, const char* fileTypes) = 0;
};

class CLaunchFileOpenDialogActionFactory : public CLaunchFileDialogActionFactory {
protected:
  CLaunchFileDialogAction* CreateDialogAction(const Containers::IConstNamedAttributes& attributes,
                                              const char* filePathStringId, const char* fileTypes) override {
    return new CLaunchFileOpenDialogAction(attributes, filePathStringId, fileTypes);
  }
};

class CLaunchFileSaveDialogActionFactory : public CLaunchFileDialogActionFactory {
protected:
  CLaunchFileDialogAction* CreateDialogAction(const Containers::IConstNamedAttributes& attributes,
                                              const char* filePathStringId, const char* fileTypes) override {
    return new CLaunchFileSaveDialogAction(attributes, filePathStringId, fileTypes);
  }
};

class CLaunchFolderSelectDialogActionFactory : public CBaseCustomActionFactory {
public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new CLaunchFolderSelectDialogAction(attributes);
  }
};

} // namespace Wicker::AppEngine::GUIActions
