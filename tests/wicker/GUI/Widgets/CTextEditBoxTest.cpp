// The native edit boxes over the drawn edit control: gestures, commits,
// change-on-type, Enter and the reflected colours, with injected keys.

#include "NativeControlsTestScene.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringEditBox.h"

#include <gtest/gtest.h>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUISysParamTextEditBox;
using DataModel::GUIWidgets::CGUISysStringEditBox;
namespace vk = platform::gui::vk;
namespace controls = platform::gui::controls;

// Drives the edit boxes with injected keys and checks the text shown, the value held and the order
// of gesture and write calls a recorder logs. The box under test follows a parameter; the second
// follows none and gives the focus somewhere to go, so that the first one loses it. A typical test
// focuses the box, pumps the scene, selects all, types, and then commits with Enter or by moving
// the focus. The string tests further down build their own scene and box and log the writes
// through a listener.
class CParamEditBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(scene.Make(box, 10, 10));
    ASSERT_TRUE(scene.Make(other, 10, 50));
    box.GetEnterEvent()->AddListener(&enters);
  }
  // The box holds the listener's address, and enters, declared last, is destroyed before the box,
  // so it has to be taken off here.
  void TearDown() override { box.GetEnterEvent()->RemoveListener(&enters); }
  std::string Shown() { return box.GetEdit()->text(); }

  CControlsScene scene;
  // The arguments matter below: 0 and 100 are the ends that committed values are clamped to, and
  // 10 is the start value, shown as "10.00". The parameter stands before the recorder and the box
  // because both are built from it and must be destroyed before it.
  std::unique_ptr<DataModel::Objects::CCaptureParam> param = MakeParam(0, 100, 10);
  CParamRecorder recorder{*param};
  CGUISysParamTextEditBox box{param.get()};
  CGUISysParamTextEditBox other{nullptr};
  CCountingListener enters;
};

TEST_F(CParamEditBoxTest, ShowsTheParametersTextAndTypedDigitsWriteOnlyOnEnterInsideOneGesture) {
  EXPECT_EQ(Shown(), "10.00");
  box.SetFocus(true);
  scene.Pump();
  box.SelectAll();
  scene.Type("42");
  EXPECT_EQ(Shown(), "42");
  // The gesture is already open, but typing has written nothing: the parameter still holds 10.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin"}));
  scene.Key(vk::kReturn, U'\r');
  // Enter writes inside the open gesture, ends it and begins another, because the box keeps the
  // focus and stays ready for the next edit.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value 42.000000 in gesture", "end", "begin"}));
  EXPECT_EQ(enters.count, 1);
  EXPECT_TRUE(box.HasFocus());
  EXPECT_TRUE(param->IsCapturing());
  // The commit also formats the text anew, from the typed "42" to "42.00".
  EXPECT_EQ(Shown(), "42.00");
  // Enter again with nothing typed: a new gesture, the event, no write.
  scene.Key(vk::kReturn, U'\r');
  EXPECT_EQ(enters.count, 2);
  // The four entries from before plus "end" and "begin" make 6; a write would make it 7.
  EXPECT_EQ(recorder.log.size(), 6u);
}

TEST_F(CParamEditBoxTest, LosingTheFocusCommitsOnceAndEndsTheGesture) {
  box.SetFocus(true);
  scene.Pump();
  box.SelectAll();
  scene.Type("7");
  other.SetFocus(true);
  scene.Pump();
  // Unlike after Enter, no new "begin" follows, since the box no longer has the focus. The enter
  // event stays silent too.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value 7.000000 in gesture", "end"}));
  EXPECT_FALSE(param->IsCapturing());
  EXPECT_EQ(enters.count, 0);
}

TEST_F(CParamEditBoxTest, CommittedTextsAreReadClampedOrRefused) {
  struct Case {
    const char* typed;
    double value;
    const char* shown;
  };
  // The rows share one box and one parameter, so each starts from what the row before left. When
  // "xyz" and "nan" are typed the parameter already holds 0, so reordering the rows changes what
  // they check.
  const Case cases[] = {
      {"250", 100, "100.00"}, {"-3", 0, "0.00"}, {"xyz", 0, "0.00"}, {"nan", 0, "0.00"}, {"3.5", 3.5, "3.50"}};
  param->SetValue(0);
  box.SetFocus(true);
  scene.Pump();
  for (const Case& c : cases) {
    box.SelectAll();
    scene.Type(c.typed);
    scene.Key(vk::kReturn, U'\r');
    EXPECT_DOUBLE_EQ(param->GetValue(), c.value) << c.typed;
    // Refused text does not stay in the box either: "xyz" gives way to "0.00".
    EXPECT_EQ(Shown(), c.shown) << c.typed;
  }
}

TEST_F(CParamEditBoxTest, CtrlCInAnUneditedBoxCommitsNothing) {
  box.SetFocus(true);
  scene.Pump();
  // Ctrl+C arrives with the control character U+0003. Were it counted as typed text, the box would
  // be marked as modified and would commit when the focus leaves.
  scene.Key('C', U'\x03', platform::gui::mods::kControl);
  EXPECT_FALSE(box.IsModified());
  other.SetFocus(true);
  scene.Pump();
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(CParamEditBoxTest, ChangesWithoutCharactersAreNoEditAndCtrlCKeepsATypedOne) {
  box.SetFocus(true);
  scene.Pump();
  // With the caret at the front and nothing selected, Delete removes just the "1" of "10.00".
  box.GetEdit()->setSelection(0, 0);
  scene.Key(vk::kDelete); // "0.00": a change, but no character typed
  EXPECT_EQ(Shown(), "0.00");
  scene.Key(vk::kReturn, U'\r');
  // No "value" entry, although the text differs from the parameter's: only typed characters make
  // an edit that Enter commits.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "end", "begin"}));
  box.SelectAll();
  scene.Type("9");
  scene.Key('C', U'\x03', platform::gui::mods::kControl);
  EXPECT_TRUE(box.IsModified());
  other.SetFocus(true);
  scene.Pump();
  EXPECT_DOUBLE_EQ(param->GetValue(), 9);
}

TEST_F(CParamEditBoxTest, ReconnectingInTheMiddleOfAnEditClosesTheOldGesture) {
  auto next = MakeParam(0, 1, 0.5);
  CParamRecorder nextRecorder(*next);
  box.SetFocus(true);
  scene.Pump();
  box.SelectAll();
  scene.Type("1");
  // The box has the focus and holds an uncommitted "1". Connecting ends the old parameter's
  // gesture without writing, so that parameter is still 10 at the end.
  box.GetParamTextControl().Connect(next.get());
  EXPECT_FALSE(param->IsCapturing());
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_EQ(box.GetEdit()->text(), "0.50"); // the new parameter's text replaces the edit
  other.SetFocus(true);
  scene.Pump();
  EXPECT_FALSE(next->IsCapturing());
  EXPECT_DOUBLE_EQ(param->GetValue(), 10);
  // The box belongs to the fixture and outlives next, which is local to this test, so it must let
  // go of it here.
  box.GetParamTextControl().Connect(nullptr);
  EXPECT_EQ(box.GetEdit()->text(), "0.50"); // a disconnection notifies nothing
}

TEST_F(CParamEditBoxTest, TabAndEnterNeverReachTheControl) {
  box.SetFocus(true);
  scene.Pump();
  // With the caret at the front, a tab or line break that got through would show up before
  // "10.00".
  box.GetEdit()->setSelection(0, 0);
  scene.Key(vk::kTab, U'\t');
  scene.Key(vk::kReturn, U'\r');
  EXPECT_EQ(Shown(), "10.00");
}

TEST_F(CParamEditBoxTest, SelectAllTakesTheLengthOfTheValuesText) {
  // Setting the text on the edit itself goes past the box, so the window and the value's text now
  // differ in length. InvalidateAll below brings "10.00" back, and the selection then covers 5.
  box.GetEdit()->setText("1");
  box.SelectAll(); // the value's text "10.00" has 5 bytes; the window shows 1
  EXPECT_EQ(box.GetEdit()->selection(), std::make_pair(std::size_t{0}, std::size_t{1}));
  box.InvalidateAll();
  box.SelectAll();
  EXPECT_EQ(box.GetEdit()->selection(), std::make_pair(std::size_t{0}, std::size_t{5}));
}

TEST_F(CParamEditBoxTest, ChangesOfTheParameterFromElsewhereReplaceTheText) {
  param->SetValue(55.5);
  EXPECT_EQ(Shown(), "55.50");
  // The box has no focus and so no gesture is open, which is why the write is logged as "outside".
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"value 55.500000 outside"}));
}

TEST_F(CParamEditBoxTest, TheParentsColourQueryIsAnsweredWithTheBoxsColours) {
  box.SetTextColor(0x112233);
  box.SetEditBackgroundColor(0x445566);
  box.SetBackgroundColor(0x778899);
  controls::ControlColors colors;
  // The query goes to the parent with the box's handle, and the parent has to pass it on to the
  // box. The colours are filled in through the pointer before send returns, and come back opaque:
  // 0x112233 becomes 0xFF112233.
  const std::int64_t used =
      scene.root->send(platform::gui::msg::kCtlColorEdit, reinterpret_cast<std::uintptr_t>(&colors),
                       static_cast<std::int64_t>(box.GetLiveWindow()->handle()));
  EXPECT_NE(used, 0);
  EXPECT_EQ(colors.text, 0xFF112233u);
  EXPECT_EQ(colors.background, 0xFF445566u);
  EXPECT_EQ(colors.fill, 0xFF778899u);
}

TEST(CStringEditBoxTest, EveryKeystrokeWritesTheWholeTextInsideTheGesture) {
  CControlsScene scene;
  DataModel::Objects::CCaptureString string("old");
  std::vector<std::string> writes;
  struct CWrites : Core::ICommand {
    DataModel::Objects::CCaptureString* s;
    std::vector<std::string>* log;
    // A write made without an open gesture gets " outside" appended, so the plain "a" and "ab"
    // expected below also prove that both happened inside one.
    void Execute() override { log->push_back(std::string(s->GetValue()) + (s->IsCapturing() ? "" : " outside")); }
  } listener;
  listener.s = &string;
  listener.log = &writes;
  string.GetValueChangedEvent()->AddListener(&listener);
  {
    CGUISysStringEditBox box(&string);
    ASSERT_TRUE(scene.Make(box, 10, 10));
    EXPECT_EQ(box.GetEdit()->text(), "old");
    box.SetFocus(true);
    scene.Pump();
    box.SelectAll();
    scene.Type("ab");
    EXPECT_EQ(writes, (std::vector<std::string>{"a", "ab"}));
    scene.Key(vk::kReturn, U'\r');
    EXPECT_EQ(writes.size(), 2u); // the commit writes what the string holds already
  }
  string.GetValueChangedEvent()->RemoveListener(&listener);
}

TEST(CStringEditBoxTest, ABoxFollowingNoStringShowsNothingAndKeepsWhatIsTyped) {
  CControlsScene scene;
  CGUISysStringEditBox box(nullptr);
  ASSERT_TRUE(scene.Make(box, 10, 10));
  EXPECT_EQ(box.GetEdit()->text(), "");
  box.SetFocus(true);
  scene.Pump();
  scene.Type("zz");
  scene.Key(vk::kReturn, U'\r');
  EXPECT_EQ(box.GetEdit()->text(), "zz");
}

TEST(CStringEditBoxTest, AMegabyteOfInvalidUtf8IsStoredUpToTheLimitWithoutHarm) {
  CControlsScene scene;
  DataModel::Objects::CCaptureString string;
  CGUISysStringEditBox box(&string);
  ASSERT_TRUE(scene.Make(box, 10, 10));
  // 0xC3 opens a two-byte UTF-8 sequence, but another 0xC3 follows instead of a continuation byte,
  // so no character in the 1,048,576 bytes is complete.
  const std::string hostile(1 << 20, '\xC3');
  string.SetText(hostile.c_str());
  // The text is cut at exactly the limit, neither refused as a whole nor grown by replacement
  // characters.
  EXPECT_EQ(box.GetEdit()->text().size(), controls::Edit::kDefaultLimit);
  box.SelectAll();
  scene.Pump();
}

TEST(CTextEditBoxTest, AWindowWithoutParentIsNotMade) {
  CControlsScene scene;
  CGUISysStringEditBox box(nullptr);
  EXPECT_FALSE(box.CreateNativeWindow(nullptr));
  EXPECT_EQ(box.GetEdit(), nullptr);
  // There is no edit control after the failed creation, so these two calls have to do without one.
  box.SelectAll();
  box.InvalidateAll();
}

} // namespace
} // namespace Wicker::Testing
