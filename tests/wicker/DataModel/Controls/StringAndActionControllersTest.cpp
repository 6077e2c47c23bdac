// The string viewer and control and the action control: what they read
// without an object, and the order of their events on connection,
// gestures and writes.

#include "Wicker/DataModel/Controls/CActionControl.h"
#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"

#include "EventLog.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::DataModel::Controls {
namespace {

using namespace Objects;
using Testing::CEventLog;
using Testing::TLog;

TEST(StringViewerTest, ReconnectingNotifiesOnlyForADifferentText) {
  struct Case {
    const char* first;  // null: no string at first
    const char* second; // null: disconnect
    int notified;
  };
  // A viewer without a string compares like an empty text, so connecting to "" tells nothing.
  // Disconnecting is silent too, although the viewer then has no text to give.
  const Case cases[] = {
      {"same", "same", 0}, {"one", "two", 1}, {nullptr, "new", 1}, {nullptr, "", 0}, {"kept", nullptr, 0},
  };
  for (const Case& c : cases) {
    // Null is replaced before it reaches std::string, which must not be built from a null pointer.
    SCOPED_TRACE(std::string(c.first ? c.first : "(none)") + " -> " + (c.second ? c.second : "(none)"));
    CCaptureString first(c.first ? c.first : "");
    CCaptureString second(c.second ? c.second : "");
    // Both strings exist in each case; a null in the table only means that the viewer is not
    // connected to that one.
    CStringViewer viewer(c.first ? &first : nullptr);
    CEventLog log;
    log.Listen(viewer.GetValueChangedEvent(), "changed");
    viewer.Connect(c.second ? &second : nullptr);
    EXPECT_EQ(static_cast<int>(log.entries.size()), c.notified);
    // In this comparison null equals only null, so after disconnecting the viewer must return a
    // null pointer and not an empty text.
    EXPECT_STREQ(viewer.GetValue(), c.second) << "no text at all while disconnected";
  }
}

TEST(StringViewerTest, WithoutAStringTheDescriptionIsEmptyAndNothingIsCaptured) {
  CCaptureString text("a");
  CStringViewer viewer;
  // The description is there even without a string, so callers can read it unchecked. This has to
  // be an assertion that ends the test, because the next line dereferences the pointer.
  ASSERT_NE(viewer.GetInfo(), nullptr);
  // Either no default text or an empty one is accepted.
  EXPECT_EQ(viewer.GetInfo()->GetDefaultValue() == nullptr || viewer.GetInfo()->GetDefaultValue()[0] == 0, true);
  EXPECT_FALSE(viewer.IsCapturing());
  text.GetEditableInfo().SetName("Title");
  viewer.Connect(&text);
  EXPECT_STREQ(viewer.GetInfo()->GetName(), "Title");
  CEventLog log;
  log.Listen(viewer.GetValueChangedEvent(), "changed");
  // The viewer passes the string's own change on to its listeners, once.
  text.SetValue("b");
  EXPECT_EQ(log.entries, (TLog{"changed"}));
}

TEST(StringControlTest, GesturesNotifyTheControlsOwnEventsBeforeTheStrings) {
  CCaptureString text("x");
  CStringControl control(&text);
  CEventLog log;
  log.Listen(control.GetBeginCaptureEvent(), "control begin");
  log.Listen(control.GetEndCaptureEvent(), "control end");
  log.Listen(text.GetBeginCaptureEvent(), "string begin");
  log.Listen(text.GetEndCaptureEvent(), "string end");
  log.Listen(control.GetValueChangedEvent(), "control changed");
  // No gesture is open yet, so this end must leave no entry in the log.
  control.EndCapture();
  control.BeginCapture();
  control.BeginCapture();
  // Written inside the gesture, so the change has to appear between the begin and end entries.
  control.SetValue("y");
  control.EndCapture();
  control.EndCapture();
  // Five entries for seven calls: the early end, the second begin and the second end tell nobody.
  EXPECT_EQ(log.entries, (TLog{"control begin", "string begin", "control changed", "control end", "string end"}));
  EXPECT_STREQ(text.GetValue(), "y");
}

TEST(StringControlTest, WithoutATargetOnlyTheOwnStateChanges) {
  CCaptureString text("kept");
  CStringControl control;
  CEventLog log;
  log.Listen(control.GetBeginCaptureEvent(), "begin");
  log.Listen(control.GetEndCaptureEvent(), "end");
  log.Listen(control.GetValueChangedEvent(), "changed");
  // With no target there is nowhere to keep the text, so it is dropped and no change is told.
  control.SetValue("ignored");
  control.BeginCapture();
  EXPECT_TRUE(control.IsCapturing());
  control.EndCapture();
  EXPECT_EQ(log.entries, (TLog{"begin", "end"}));
  // A control without a target answers with an empty text, unlike the disconnected viewer in the
  // first test, which returns null.
  EXPECT_STREQ(control.GetValue(), "");
  control.Connect(&text);
  // After the brief connection the old string must be out of reach for later writes.
  control.Disconnect();
  control.SetValue("lost");
  EXPECT_STREQ(text.GetValue(), "kept");
}

// Gives the actions below a command to hold. Its body is empty because these tests look at
// notifications and not at what is run.
class CPlainCommand : public Core::ICommand {
public:
  void Execute() override {}
};

TEST(ActionControlTest, ConnectionsNotifyActionEnabledAndDescriptionInThisOrder) {
  struct Case {
    const char* name;
    bool firstEnabled; // the action followed first
    bool hasFirst;
    bool secondEnabled;
    TLog expected;
  };
  // The enabled event appears only if the state differs before and after, and a control without an
  // action counts as disabled. So none to disabled tells of action and description alone, while
  // disabled to enabled tells of all three.
  const Case cases[] = {
      {"none to enabled", false, false, true, {"action", "enabled", "description"}},
      {"none to disabled", false, false, false, {"action", "description"}},
      {"enabled to enabled", true, true, true, {"action", "description"}},
      {"disabled to enabled", false, true, true, {"action", "enabled", "description"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPlainCommand command;
    CAction first(&command, false);
    first.SetEnabled(c.firstEnabled);
    CAction second(&command, false);
    second.SetEnabled(c.secondEnabled);
    CActionControl control(c.hasFirst ? &first : nullptr);
    EXPECT_EQ(control.IsEnabled(), c.hasFirst && c.firstEnabled);
    CEventLog log;
    log.Listen(control.GetActionChangedEvent(), "action");
    log.Listen(control.GetEnabledChangedEvent(), "enabled");
    log.Listen(control.GetDescriptionChangedEvent(), "description");
    // The listeners were attached after the control was built, so the log holds just the events of
    // this one connection.
    control.Connect(&second);
    EXPECT_EQ(log.entries, c.expected);
    EXPECT_EQ(control.IsEnabled(), c.secondEnabled);
    // Emptied so that the checks below see only what disconnecting and the later change add.
    log.entries.clear();
    control.Disconnect(); // turns disabled, silently
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_EQ(log.entries, TLog{});
    // The state is flipped, so this is a real change of the action and would be logged if the
    // control still listened.
    second.SetEnabled(!c.secondEnabled); // no longer followed
    EXPECT_EQ(log.entries, TLog{});
  }
}

TEST(ActionControlTest, TheActionsChangesAndTheWidgetsGestureAreRelayed) {
  CPlainCommand command;
  CAction action(&command, false);
  CActionControl control(&action);
  CEventLog log;
  log.Listen(control.GetEnabledChangedEvent(), "enabled");
  log.Listen(control.GetDescriptionChangedEvent(), "description");
  log.Listen(control.GetBeginCaptureEvent(), "begin");
  log.Listen(control.GetEndCaptureEvent(), "end");
  action.SetEnabled(false);
  // A new name reaches the control as a change of the description, without a second enabled event.
  action.GetWritableInfo().SetName("Run");
  control.BeginCapture();
  // The repeated begin is not told again, so the log ends with one begin and one end.
  control.BeginCapture();
  control.EndCapture();
  EXPECT_EQ(log.entries, (TLog{"enabled", "description", "begin", "end"}));
  EXPECT_EQ(control.GetAction(), &action);
}

} // namespace
} // namespace Wicker::DataModel::Controls
