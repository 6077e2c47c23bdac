/*
 * Turns a skin's attributes into a message box and carries out the answer. The constructor parses
 * everything once, Connect finds the buttons' actions and the result parameter, and Execute shows
 * the box, stores the index and runs the matching action. The button index ties the label, action
 * id and action arrays together.
 */
#include "Wicker/AppEngine/GUIMessageBoxAction.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Wicker/GUI/WindowFunctions.h"

namespace Wicker::AppEngine::GUIActions {

namespace {

std::string Text(const Containers::IConstNamedAttributes& attributes, const char* name) {
  const char* value = attributes.GetValue(name);
  return value != nullptr ? value : "";
}

// The comparison is exact, so "Error" gives the information style, as do "info" and an absent
// attribute.
int StyleOf(const char* style) {
  if (style == nullptr)
    return GUI::CMessageBox::kInformation;
  if (std::strcmp(style, "none") == 0)
    return GUI::CMessageBox::kNone;
  if (std::strcmp(style, "error") == 0)
    return GUI::CMessageBox::kError;
  if (std::strcmp(style, "warning") == 0)
    return GUI::CMessageBox::kWarning;
  return GUI::CMessageBox::kInformation;
}

/// The whole number the text starts with ("5s" is 5), as skin integers
/// are read; -1 when it starts with none or leaves int's range.
int TimeoutOf(const char* text) {
  if (text == nullptr || *text == 0)
    return -1;
  // strtol sets errno only on failure, so an old value has to be cleared first.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // end equals text when no digits were read, as for "abc". The int limits matter where long is
  // wider than int.
  if (errno != 0 || end == text || value < INT_MIN || value > INT_MAX)
    return -1;
  return static_cast<int>(value);
}

} // namespace

CShowMessageBoxAction::CShowMessageBoxAction(const Containers::IConstNamedAttributes& attributes)
    : mStyle(StyleOf(attributes.GetValue("style"))), mTimeout(TimeoutOf(attributes.GetValue("timeout"))),
      mResultParamId(Text(attributes, "result_param_id")), mTitle(Text(attributes, "title")),
      mMessage(Text(attributes, "message")) {
  static const char* const buttons[kMaxButtons] = {"button0", "button1", "button2", "button3"};
  static const char* const actions[kMaxButtons] = {"button0_action_id", "button1_action_id", "button2_action_id",
                                                   "button3_action_id"};
  // Only the leading buttons count: a missing one ends the list.
  for (; mButtonCount < kMaxButtons; ++mButtonCount) {
    // With button0, button1 and button3 present the count is 2. An empty label still counts; only
    // an absent one ends the list.
    const char* label = attributes.GetValue(buttons[mButtonCount]);
    if (label == nullptr)
      break;
    mButtonTexts[mButtonCount] = label;
  }
  for (int i = 0; i < kMaxButtons; ++i)
    mButtonActionIds[i] = Text(attributes, actions[i]);
  const char* close = attributes.GetValue("close_button");
  // The name is not checked against the count: "button3" on a two-button box gives 3, which is
  // reported but has no connected action.
  for (int i = 0; close != nullptr && i < kMaxButtons; ++i)
    if (std::strcmp(close, buttons[i]) == 0)
      mCloseButton = i;
}

bool CShowMessageBoxAction::Connect(IAppModelConnect& model) {
  Release();
  bool ok = true;
  // Only counted buttons are looked up; the entries past the count stay null from Release.
  for (int i = 0; i < mButtonCount; ++i)
    mButtonActions[i] = Find<DataModel::Objects::IConstAction>(model, mButtonActionIds[i], "action", ok);
  mResult = Find<DataModel::ICaptureParam>(model, mResultParamId, "writable parameter", ok);
  return ok;
}

void CShowMessageBoxAction::Release() {
  for (DataModel::Objects::IConstAction*& action : mButtonActions)
    action = nullptr;
  mResult = nullptr;
}

void CShowMessageBoxAction::Execute() {
  GUI::CMessageBox box;
  // The box is given pointers into this action's strings, which outlive the modal call.
  box.message = mMessage.c_str();
  box.title = mTitle.c_str();
  for (int i = 0; i < mButtonCount; ++i)
    box.labels[i] = mButtonTexts[i].c_str();
  box.buttonCount = mButtonCount;
  box.timeoutSeconds = mTimeout;
  box.style = mStyle;
  int index = box.Show();
  // A negative index means no button was pressed; the close button then stands in, and its action
  // runs too if it is connected.
  if (index < 0)
    index = mCloseButton;
  // Stored before the action runs, so that action can already read the new index.
  WriteCaptured(mResult, index);
  if (index >= 0 && index < kMaxButtons && mButtonActions[index] != nullptr)
    mButtonActions[index]->Execute();
}

} // namespace Wicker::AppEngine::GUIActions
