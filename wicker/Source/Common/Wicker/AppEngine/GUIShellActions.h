#pragma once
// "OpenUrl" and "OpenDirectory": a location from an attribute or a string
// of the model, relative file paths looked up under the action's roots,
// handed to the desktop's handler (SkinShellOpen.h).

#include <string>

#include "Wicker/AppEngine/CBaseCustomAction.h"
#include "Wicker/AppEngine/CRootPathList.h"
#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/DataModel/CaptureTypes.h"

namespace Wicker::AppEngine::GUIActions {

/// Attributes "url", "application", "url_string_id",
/// "application_string_id", "root_path_index_param_id", "root_path".
class COpenURLAction : public CBaseCustomAction {
public:
  explicit COpenURLAction(const Containers::IConstNamedAttributes& attributes);
  /// Looks its two strings and its root index up; true in every case (a
  /// missing object is reported and skipped).
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  /// A connected string replaces the URL or the application first. The
  /// location is resolved under the roots unless it is a URL (it has
  /// "://"), then opened by the desktop's handler; the application
  /// "explorer.exe" opens the folder holding it. Any other application is
  /// refused and logged: a skin does not start programs.
  void Execute() override;

  const std::string& GetUrl() const { return mUrl; }

private:
  std::string mUrl;
  std::string mApplication;
  std::string mUrlStringId;
  std::string mApplicationStringId;
  std::string mRootIndexParamId;
  CRootPathList mRoots;
  DataModel::IConstCaptureString* mUrlString = nullptr;
  DataModel::IConstCaptureString* mApplicationString = nullptr;
  DataModel::IConstCaptureParam* mRootIndex = nullptr;
};

/// Attributes "url", "url_string_id", "root_path".
class COpenDirectoryAction : public CBaseCustomAction {
public:
  explicit COpenDirectoryAction(const Containers::IConstNamedAttributes& attributes);
  bool Connect(IAppModelConnect& model) override;
  void Release() override { mUrlString = nullptr; }
  /// Opens the folder the location names, or the folder holding the file
  /// it names; a relative location is first looked for under the roots.
  void Execute() override;

private:
  std::string mUrl;
  std::string mUrlStringId;
  CRootPathList mRoots;
  DataModel::IConstCaptureString* mUrlString = nullptr;
};

class COpenURLActionFactory : public CBaseCustomActionFactory {
public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new COpenURLAction(attributes);
  }
};

class COpenDirectoryActionFactory : public CBaseCustomActionFactory {
public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new COpenDirectoryAction(attributes);
  }
};

} // namespace Wicker::AppEngine::GUIActions
