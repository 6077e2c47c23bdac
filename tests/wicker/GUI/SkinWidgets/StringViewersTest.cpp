// The string viewer and the editable string viewer with strings of the
// model: the viewer notifies only when the text it shows changes (connects
// and reconnects included), the widgets redraw on a change, a right click
// resets the editable one's string to its default in one gesture, and each
// click opens a fresh editor over the click point.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/GUI/SkinWidgets/CGUIStringEditableViewer.h"
#include "Wicker/GUI/SkinWidgets/CGUIStringViewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIStringEditableViewer;
using DataModel::GUIWidgets::CGUIStringViewer;
using DataModel::Objects::CCaptureString;

/// Counts the notifications of one event.
struct CNotifications : Core::ICommand {
  explicit CNotifications(Core::IEventProvider* event) : mEvent(event) { mEvent->AddListener(this); }
  ~CNotifications() override { mEvent->RemoveListener(this); }
  void Execute() override { ++count; }
  int count = 0;

private:
  Core::IEventProvider* mEvent;
};

/// The begin, end and text events of a string, in order.
struct CStringRecorder {
  explicit CStringRecorder(CCaptureString& string) : mString(string) {
    string.GetBeginCaptureEvent()->AddListener(&mBegin);
    string.GetEndCaptureEvent()->AddListener(&mEnd);
    string.GetValueChangedEvent()->AddListener(&mText);
  }
  ~CStringRecorder() {
    mString.GetBeginCaptureEvent()->RemoveListener(&mBegin);
    mString.GetEndCaptureEvent()->RemoveListener(&mEnd);
    mString.GetValueChangedEvent()->RemoveListener(&mText);
  }
  std::vector<std::string> log;

private:
  void OnBegin() { log.push_back("begin"); }
  void OnEnd() { log.push_back("end"); }
  void OnText() { log.push_back(mString.GetValue() != nullptr ? mString.GetValue() : ""); }
  CCaptureString& mString;
  Core::TCommand<CStringRecorder> mBegin{this, &CStringRecorder::OnBegin};
  Core::TCommand<CStringRecorder> mEnd{this, &CStringRecorder::OnEnd};
  Core::TCommand<CStringRecorder> mText{this, &CStringRecorder::OnText};
};

struct SConnectCase {
  const char* first;  // the text of the string connected first, null: none
  const char* second; // then, null: disconnected
  int notifications;
};

TEST(StringViewerTest, NotifiesOnlyWhenTheTextItShowsChanges) {
  const SConnectCase cases[] = {
      {"", nullptr, 0},    // an empty text is no change from none
      {"abc", nullptr, 1}, // connecting changes the text; disconnecting notifies nothing
      {"abc", "abc", 1},   // the same text again
      {"abc", "xyz", 2},   {"abc", "", 2}, {nullptr, "abc", 1},
  };
  for (const SConnectCase& c : cases) {
    SCOPED_TRACE(std::string(c.first ? c.first : "(none)") + " then " + (c.second ? c.second : "(none)"));
    CCaptureString a(c.first), b(c.second);
    CGUIStringViewer widget;
    CNotifications changes(widget.GetStringViewer().GetValueChangedEvent());
    if (c.first != nullptr)
      widget.GetStringViewer().Connect(&a);
    if (c.second != nullptr)
      widget.GetStringViewer().Connect(&b);
    else
      widget.GetStringViewer().Disconnect();
    EXPECT_EQ(changes.count, c.notifications);
    // Disconnected, the viewer has no text at all.
    EXPECT_STREQ(widget.GetStringViewer().GetValue(), c.second);
  }
}

TEST(StringViewerTest, EveryTextChangeRedrawsTheWidgetOnceItsStringNotifies) {
  CCaptureString string("abc");
  CGUIStringViewer widget(&string);
  EXPECT_TRUE(widget.GetTextDrawer().IsTransparentBackground());
  CNotifications changes(widget.GetStringViewer().GetValueChangedEvent());
  CInvalidations redraws(widget.GetTextDrawer());
  string.SetValue("abc"); // no change
  EXPECT_EQ(changes.count, 0);
  EXPECT_EQ(redraws.count, 0);
  string.SetValue("longer text");
  EXPECT_EQ(changes.count, 1);
  EXPECT_GT(redraws.count, 0);
  EXPECT_STREQ(widget.GetStringViewer().GetValue(), "longer text");
}

TEST(StringEditableViewerTest, ARightClickSetsTheDefaultTextInOneGesture) {
  CCaptureString string("xyz");
  string.GetEditableInfo().SetDefaultValue("abc");
  CStringRecorder recorder(string);
  CGUIStringEditableViewer field(&string);
  EXPECT_TRUE(field.IsMouseSensitive());
  CInvalidations redraws(field.GetTextDrawer());
  CInput e(3, 4);
  field.GetMouseTarget()->OnRightButtonDown(e);
  EXPECT_STREQ(string.GetValue(), "abc");
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "abc", "end"}));
  EXPECT_GT(redraws.count, 0);
  EXPECT_EQ(field.GetMouseEvents().GetEditor(), nullptr) << "no editor without a left click";
}

TEST(StringEditableViewerTest, ARightClickWithoutAStringChangesNothing) {
  CGUIStringEditableViewer field;
  CNotifications changes(field.GetStringControl().GetValueChangedEvent());
  CInput e;
  field.GetMouseTarget()->OnRightButtonDown(e);
  EXPECT_STREQ(field.GetStringControl().GetValue(), "");
  EXPECT_EQ(changes.count, 0);
  EXPECT_FALSE(field.GetStringControl().IsCapturing());
}

TEST(StringEditableViewerTest, EachClickOpensAFreshEditorAtThePointAndTheDoubleClickNone) {
  CControlsScene scene;
  CCaptureString string("abc");
  CStringRecorder recorder(string);
  auto field = std::make_unique<CGUIStringEditableViewer>(&string);
  field->SetPosition({30, 20});
  field->AttachToHost(&scene.parentWidget, nullptr);
  const Core::C2DPoint host = scene.parentWidget.GetScreenPosition();
  CInput e(5, 7);
  field->GetMouseTarget()->OnLeftClick(e);
  scene.Pump();
  auto* first = field->GetMouseEvents().GetEditor();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->HasHandle());
  EXPECT_EQ(first->GetPosition(), Core::C2DPoint(host.GetX() + 35, host.GetY() + 27));
  field->GetMouseTarget()->OnLeftButtonDoubleClick(e);
  EXPECT_EQ(field->GetMouseEvents().GetEditor(), first) << "the double click opens none";
  first->CloseIfUnfocused(); // a close is posted
  e.point = {1, 2};
  field->GetMouseTarget()->OnLeftClick(e); // before the posted close runs
  auto* second = field->GetMouseEvents().GetEditor();
  ASSERT_NE(second, nullptr);
  scene.Pump(); // the first one's close finds no editor
  EXPECT_TRUE(second->HasHandle());
  EXPECT_EQ(second->GetPosition(), Core::C2DPoint(host.GetX() + 31, host.GetY() + 22));
  // The field going away takes its editor, and the editor's gesture, along.
  field.reset();
  scene.Pump();
  EXPECT_FALSE(string.IsCapturing());
  EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "begin"),
            std::count(recorder.log.begin(), recorder.log.end(), "end"));
  EXPECT_STREQ(string.GetValue(), "abc");
}

} // namespace
} // namespace Wicker::Testing
