#pragma once
// "DisplayMessageBox": a modal box with the skin's title, text, icon and up
// to four buttons of its own wording, closing itself after a timeout when
// asked; the button's index goes to a parameter and each button may run an
// action of the model.

#include <string>

#include "Wicker/AppEngine/CBaseCustomAction.h"
#include "Wicker/AppEngine/GUIActionFactories.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CAction.h"

namespace Wicker::AppEngine::GUIActions {

class CShowMessageBoxAction : public CBaseCustomAction {
public:
  static constexpr int kMaxButtons = 4;

  /// "title", "message", "style" ("info", "error", "warning" or "none",
  /// compared exactly; anything else is information), "timeout" (whole
  /// seconds, -1 when absent or unreadable), the leading "button0" to
  /// "button3" that are present, their "buttonN_action_id",
  /// "close_button" ("button0" to "button3": the index reported when the
  /// box is closed otherwise) and "result_param_id".
  explicit CShowMessageBoxAction(const Containers::IConstNamedAttributes& attributes);

  /// Forgets what it held, then looks up the action of each counted button
  /// and the result parameter; true when every attempted lookup succeeded.
  bool Connect(IAppModelConnect& model) override;
  void Release() override;
  /// Shows the box (modal, this thread). The pressed button's index, or
  /// the close button's when none was pressed (it may be -1), goes to the
  /// result parameter as one gesture; then the button's action runs.
  void Execute() override;

  int GetButtonCount() const { return mButtonCount; }
  int GetCloseButton() const { return mCloseButton; }
  int GetStyle() const { return mStyle; }
  int GetTimeout() const { return mTimeout; }

private:
  std::string mButtonTexts[kMaxButtons];
  std::string mButtonActionIds[kMaxButtons];
  int mButtonCount = 0;
  int mCloseButton = -1;
  int mStyle = 1;
  int mTimeout = -1;
  std::string mResultParamId;
  DataModel::Objects::IConstAction* mButtonActions[kMaxButtons] = {};
  DataModel::ICaptureParam* mResult = nullptr;
  std::string mTitle;
  std::string mMessage;
};

class CShowMessageBoxActionFactory : public CBaseCustomActionFactory {
public:
  ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override {
    return new CShowMessageBoxAction(attributes);
  }
};

} // namespace Wicker::AppEngine::GUIActions
