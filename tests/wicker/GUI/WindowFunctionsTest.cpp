/*
 * Checks the window placement helpers, the look-ups and window marks of Win32, and the message box
 * that runs on a replaceable service. Two placement tests put made-up monitors in place of the
 * real ones through Monitors::setFake and clear that shared list as their last step. The message
 * box tests share a fixture that installs a scripted service, which gives the answer a test has
 * set and records what it was asked to show.
 */
#include "WidgetTestScene.h"

#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <gtest/gtest.h>

#include <platform/gui/Keys.h>
#include <platform/gui/Monitors.h>

using namespace Wicker;
using namespace Wicker::GUI;
using platform::gui::Rect;

namespace {

// The window is centred over its owner, or over the screen without one, and then pushed inside the
// screen. For the first case x is 100 + (600 - 800) / 2 = 0. For the fifth, 1800 + (200 - 400) / 2
// = 1700 is pulled back to 1920 - 400 = 1520. A window wider than the screen can't satisfy both
// edges, so the left one has to win.
TEST(WindowFunctionsTest, CentringOverTheOwnerKeepsTheWindowOnScreen) {
  const Core::C2DRectangle screen(0, 0, 1920, 1080);
  const Core::C2DSize screenSize(1920, 1080);
  struct {
    Core::C2DSize size;
    std::optional<Core::C2DRectangle> owner;
    Core::C2DPoint at;
  } const cases[] = {
      {{800, 400}, Core::C2DRectangle(100, 100, 600, 400), {0, 100}},     // wider than its owner
      {{200, 100}, Core::C2DRectangle(100, 100, 600, 400), {300, 250}},   // inside
      {{200, 100}, std::nullopt, {860, 490}},                             // the primary screen
      {{3000, 100}, std::nullopt, {0, 490}},                              // wider than the screen: left edge
      {{400, 300}, Core::C2DRectangle(1800, 900, 200, 200), {1520, 780}}, // pushed back from the far edges
      {{200, 100}, Core::C2DRectangle(-500, -400, 100, 100), {0, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CenteredPosition(c.size, c.owner, screenSize, screen), c.at) << c.size.GetWidth();
}

TEST(WindowFunctionsTest, ClampUsesTheUnionOfTheMonitors) {
  // Rect takes edges while C2DRectangle takes a position and a size, so the union from top -200 to
  // bottom 800 is expected below as a height of 1000.
  platform::gui::Monitors::setFake({{Rect{0, 0, 1000, 800}, Rect{0, 0, 1000, 760}, true},
                                    {Rect{1000, -200, 2000, 800}, Rect{1000, -200, 2000, 800}, false}});
  EXPECT_EQ(Win32::GetVirtualScreen(), Core::C2DRectangle(0, -200, 2000, 1000));
  // The full 800 rows of the monitor flagged true count here, not the 760 of its second rectangle.
  EXPECT_EQ(Win32::GetScreenSize(), Core::C2DSize(1000, 800));
  // Both axes are out of range: x becomes 2000 - 300 = 1700 and y rises to the union's top, -200.
  EXPECT_EQ(ClampToVirtualScreen(Core::C2DRectangle(1900, -300, 300, 100)), Core::C2DPoint(1700, -200));
  // The fake list is global, so left in place it would carry over into later tests of the same
  // process.
  platform::gui::Monitors::setFake({});
}

TEST(WindowFunctionsTest, CenterWindowPlacesTheWindowOverItsOwner) {
  Testing::CWidgetScene scene;
  platform::gui::Monitors::setFake({{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1080}, true}});
  // Top-level windows place themselves (their own SetPosition); record it.
  struct CDialog : Testing::CRecordingWidget {
    // The base is not called, so the list holds just the positions asked for and the native window
    // stays where it was created.
    void SetPosition(Core::C2DPoint position) override { placed.push_back(position); }
    std::vector<Core::C2DPoint> placed;
  } dialog;
  Testing::CRecordingWidget owner;
  ASSERT_NE(scene.Create(owner, nullptr, Rect::ofSize(100, 50, 600, 400)), nullptr);
  ASSERT_NE(scene.Create(dialog, nullptr, Rect::ofSize(0, 0, 800, 200)), nullptr);
  CenterWindow(dialog, &owner);
  CenterWindow(dialog, nullptr);
  // Over the owner: 100 + (600 - 800) / 2 = 0 and 50 + (400 - 200) / 2 = 150. Over the screen:
  // (1920 - 800) / 2 = 560 and (1080 - 200) / 2 = 440.
  EXPECT_EQ(dialog.placed, (std::vector<Core::C2DPoint>{{0, 150}, {560, 440}}));
  platform::gui::Monitors::setFake({});
}

TEST(WindowFunctionsTest, TablesOfColoursKeysAndModifiers) {
  EXPECT_EQ(Win32::GetSystemColor(0), (Win32::CColor{0, 0, 0}));
  EXPECT_EQ(Win32::GetSystemColor(2), (Win32::CColor{255, 255, 255}));
  EXPECT_EQ(Win32::GetSystemColor(7), (Win32::CColor{0, 0, 0}));
  EXPECT_EQ(Win32::VirtualKeyToKey('A'), 15);
  EXPECT_EQ(Win32::VirtualKeyToKey(platform::gui::vk::kEscape), 4);
  // Modifiers 0 and 2 share one key, so the modifier can't be told from the key alone.
  EXPECT_EQ(Win32::ModifierToVirtualKey(0), platform::gui::vk::kMenu);
  EXPECT_EQ(Win32::ModifierToVirtualKey(1), platform::gui::vk::kShift);
  EXPECT_EQ(Win32::ModifierToVirtualKey(3), platform::gui::vk::kControl);
  EXPECT_EQ(Win32::ModifierToVirtualKey(2), platform::gui::vk::kMenu);
  // The product with 255 is truncated, not rounded: 127.5 gives 127 and 254.745 gives 254, so 255
  // is kept for full opacity.
  EXPECT_EQ(Win32::AlphaOfOpacity(0.5f), 127);
  EXPECT_EQ(Win32::AlphaOfOpacity(1.0f), 255);
  EXPECT_EQ(Win32::AlphaOfOpacity(0.999f), 254);
}

TEST(WindowFunctionsTest, BindingsAndTheNullWindowMark) {
  Testing::CWidgetScene scene;
  Testing::CRecordingWidget widget;
  platform::gui::Window* plain = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 10, 10));
  ASSERT_NE(scene.Create(widget, nullptr, Rect::ofSize(0, 0, 10, 10)), nullptr);
  EXPECT_EQ(Win32::GetWidgetOfWindow(widget.GetHandle()), &widget);
  // A live window without a widget and a handle without a window both give null, so callers can't
  // tell the two apart by this result.
  EXPECT_EQ(Win32::GetWidgetOfWindow(plain->handle()), nullptr);
  EXPECT_EQ(Win32::GetWidgetOfWindow(123456), nullptr); // no window
  EXPECT_FALSE(Win32::IsNullWindow(plain->handle()));
  Win32::SetNullWindow(plain->handle(), true);
  EXPECT_TRUE(Win32::IsNullWindow(plain->handle()));
  Win32::SetNullWindow(plain->handle(), false);
  EXPECT_FALSE(Win32::IsNullWindow(plain->handle()));
  // Created without a parent, the widget's window is its own top level and has no parent to
  // report.
  EXPECT_EQ(Win32::GetTopLevelWindow(widget.GetHandle()), widget.GetHandle());
  EXPECT_EQ(Win32::GetParentIfChild(widget.GetHandle()), kNoWindow);
}

class CMessageBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    service.SetEchoUnanswered(false);
    previous = System::SetMessageBoxService(&service);
  }
  // The service is a member and dies with the fixture, so the earlier one has to be put back first
  // or the global pointer would dangle.
  void TearDown() override { System::SetMessageBoxService(previous); }

  System::CScriptedMessageBoxService service;
  System::IMessageBoxService* previous = nullptr;
};

TEST_F(CMessageBoxTest, SixLabelsShowFourWithLineBreaksAsBlanks) {
  const char* six[] = {"One", "Tw\no", "Three", "Four", "Five", "Six"};
  // The line break separates the labels, so one inside a label would split it in two; it becomes a
  // blank instead.
  EXPECT_EQ(CMessageBox::JoinLabels(six, 6), "One\nTw o\nThree\nFour");
  CMessageBox box;
  box.message = "Save the preset?";
  box.title = "wrenfold";
  for (int i = 0; i < CMessageBox::kMaxButtons; ++i)
    box.labels[i] = six[i];
  // The count deliberately exceeds the four labels that can be shown, and Show has to cut it back.
  box.buttonCount = 6;
  box.style = CMessageBox::kWarning;
  // Ids 23 to 26 stand for buttons 0 to 3, so 25 comes back as 2.
  service.AnswerButton(25);
  EXPECT_EQ(box.Show(), 2);
  const auto records = service.GetRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].buttons.size(), 4u);
  EXPECT_EQ(records[0].buttons[1], "Tw o");
  // This is the 0x20000000 that a box without an icon has too, plus 0x30 for the warning icon.
  EXPECT_EQ(records[0].type, 0x20000030u);
  EXPECT_EQ(records[0].caption, "wrenfold");
}

TEST_F(CMessageBoxTest, LabelsAreCutTo259Characters) {
  const std::string longLabel(200, 'x');
  const char* labels[] = {longLabel.c_str(), longLabel.c_str()};
  // The limit covers the joined text, not each label: 200 + 1 + 200 = 401 characters are cut to
  // 259.
  EXPECT_EQ(CMessageBox::JoinLabels(labels, 2).size(), 259u);
}

TEST_F(CMessageBoxTest, AnswersMapToButtonIndexes) {
  const struct {
    // Both 1, the plain OK id, and 23 mean the first button; ids outside the known ones give -1.
    int answer;
    int index;
  } cases[] = {{1, 0}, {23, 0}, {24, 1}, {25, 2}, {26, 3}, {-1, -1}, {0, -1}, {2, -1}, {27, -1}};
  for (const auto& c : cases)
    EXPECT_EQ(CMessageBox::IndexOfAnswer(c.answer), c.index) << c.answer;
  CMessageBox box; // no text, no title, no labels: one OK button
  service.AnswerEscape();
  EXPECT_EQ(box.Show(), 0); // Escape closes an OK-only box with its OK id (1)
}

TEST_F(CMessageBoxTest, StylesGiveTheirIcons) {
  const struct {
    int style;
    std::uint32_t type;
  } cases[] = {{CMessageBox::kNone, 0x20000000u},
               {CMessageBox::kInformation, 0x20000040u},
               {CMessageBox::kError, 0x20000010u},
               {CMessageBox::kWarning, 0x20000030u},
               {9, 0x20000000u}};
  for (const auto& c : cases)
    EXPECT_EQ(CMessageBox::TypeOfStyle(c.style), c.type) << c.style;
  service.AnswerButton(1);
  // The raw answer id comes back here, where Show would have turned the same 1 into index 0.
  EXPECT_EQ(ShowErrorMessage(kNoWindow, "Disk full", "Error"), 1);
  ASSERT_EQ(service.GetRecords().size(), 1u);
  EXPECT_EQ(service.GetRecords()[0].type & 0xF0u, 0x10u);
}

} // namespace
