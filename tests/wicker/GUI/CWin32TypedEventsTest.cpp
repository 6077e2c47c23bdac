#include "WidgetTestScene.h"

#include "Wicker/GUI/CWin32TypedEvents.h"

#include <gtest/gtest.h>

#include <platform/gui/Keys.h>

using namespace Wicker;
using namespace Wicker::GUI;
namespace msg = platform::gui::msg;
namespace vk = platform::gui::vk;
namespace mk = platform::gui::mk;

namespace {

TEST(CWin32TypedEventsTest, KeyCodesFollowTheTable) {
  struct {
    std::uint32_t message;
    std::uint64_t key;
    int code;
    unsigned char character;
  } const cases[] = {
      {msg::kKeyDown, vk::kReturn, kKeyReturn, 255}, {msg::kKeyDown, vk::kSpace, kKeySpace, 255},
      {msg::kKeyUp, vk::kTab, kKeyTab, 255},         {msg::kKeyDown, vk::kEscape, kKeyEscape, 255},
      {msg::kKeyDown, vk::kShift, kKeyShift, 255},   {msg::kSysKeyDown, vk::kMenu, kKeyAlt, 255},
      {msg::kKeyDown, vk::kUp, kKeyUp, 255},         {msg::kKeyDown, vk::kDown, kKeyDown, 255},
      {msg::kKeyDown, vk::kLeft, kKeyLeft, 255},     {msg::kKeyDown, vk::kRight, kKeyRight, 255},
      {msg::kKeyDown, vk::kPrior, kKeyPageUp, 255},  {msg::kKeyDown, vk::kNext, kKeyPageDown, 255},
      {msg::kKeyDown, vk::kDelete, kKeyDelete, 255}, {msg::kKeyDown, vk::kBack, kKeyBackspace, 255},
      {msg::kKeyDown, vk::kF1, kKeyOther, 255},      {msg::kKeyDown, 0xFFFFFFFFull, kKeyOther, 255},
      {msg::kChar, 'a', kKeyCharacter, 'a'},         {msg::kChar, 0x1E9, kKeyCharacter, 0xE9},
  };
  for (const auto& c : cases) {
    CWin32NativeEvent native(1, c.message, c.key, 0x00000003);
    CWin32KeyEvent key(native);
    EXPECT_EQ(key.GetKey(), c.code) << c.key;
    EXPECT_EQ(key.GetChar(), c.character) << c.key;
    EXPECT_EQ(key.GetRepeatCount(), 3);
    EXPECT_EQ(key.GetNativeEvent(), &native);
  }
}

TEST(CWin32TypedEventsTest, WheelStepsAreWholeNotchesTowardZero) {
  struct {
    int delta;
    int steps;
  } const cases[] = {{60, 0}, {-60, 0}, {-120, -1}, {240, 2}, {119, 0}, {-360, -3}};
  for (const auto& c : cases) {
    CWin32NativeEvent native(1, msg::kMouseWheel, platform::gui::makeWheelWParam(mk::kShift, c.delta), 0);
    EXPECT_EQ(CWin32MouseWheelEvent(native).GetWheelSteps(), c.steps) << c.delta;
  }
}

TEST(CWin32TypedEventsTest, PositionsAndSizesAreSigned) {
  CWin32NativeEvent move(1, msg::kMouseMove, mk::kLButton | mk::kXButton2, platform::gui::makeLParam(-5, -20));
  CWin32MouseEvent mouse(move);
  EXPECT_EQ(mouse.GetPosition(), Core::C2DPoint(-5, -20));
  EXPECT_TRUE(mouse.IsButtonDown(kButtonLeft));
  EXPECT_FALSE(mouse.IsButtonDown(kButtonRight));
  EXPECT_FALSE(mouse.IsButtonDown(kButtonMiddle));
  EXPECT_TRUE(mouse.IsButtonDown(kButtonExtra));
  EXPECT_FALSE(mouse.IsButtonDown(7));
  EXPECT_TRUE(mouse.IsAnyButtonDown());
  CWin32NativeEvent plain(1, msg::kMouseMove, mk::kShift | mk::kControl, 0);
  EXPECT_FALSE(CWin32MouseEvent(plain).IsAnyButtonDown());
  CWin32NativeEvent size(1, msg::kSize, 0, platform::gui::makeLParam(640, 480));
  EXPECT_EQ(CWin32SizeEvent(size).GetSize(), Core::C2DSize(640, 480));
  CWin32NativeEvent enable(1, msg::kEnable, 1, 0);
  EXPECT_TRUE(CWin32EnableEvent(enable).IsEnabled());
  CWin32NativeEvent hotKey(1, 0x0312, 0, (std::int64_t(vk::kF1) << 16) | 0x0002);
  EXPECT_EQ(CWin32HotKeyEvent(hotKey).GetKey(), int(vk::kF1));
  EXPECT_EQ(CWin32HotKeyEvent(hotKey).GetModifiers(), 2);
}

TEST(CWin32TypedEventsTest, ModifiersFollowTheMessagesAndIndexTwoIsNeverDown) {
  TrackModifiers(msg::kKeyUp, vk::kShift);
  TrackModifiers(msg::kKeyUp, vk::kControl);
  TrackModifiers(msg::kKeyUp, vk::kMenu);
  TrackModifiers(msg::kKeyDown, vk::kShift);
  TrackModifiers(msg::kSysKeyDown, vk::kMenu);
  CWin32NativeEvent native(1, msg::kKeyDown, 'Z', 1);
  CWin32KeyEvent key(native);
  EXPECT_TRUE(key.IsKeyDown(kModifierShift));
  EXPECT_TRUE(key.IsKeyDown(kModifierAlt));
  EXPECT_FALSE(key.IsKeyDown(kModifierControl));
  EXPECT_FALSE(key.IsKeyDown(kModifierNone));
  EXPECT_FALSE(key.IsKeyDown(9));
  TrackModifiers(msg::kMouseMove, mk::kControl); // the mouse carries Shift and Control
  EXPECT_FALSE(key.IsKeyDown(kModifierShift));
  EXPECT_TRUE(key.IsKeyDown(kModifierControl));
  EXPECT_TRUE(key.IsKeyDown(kModifierAlt));
  TrackModifiers(msg::kSysKeyUp, vk::kMenu);
  TrackModifiers(msg::kMouseMove, 0);
  EXPECT_FALSE(key.IsKeyDown(kModifierAlt));
}

TEST(CWin32TypedEventsTest, NativeEventCopiesFieldsNotTheResult) {
  CWin32NativeEvent first(7, msg::kUser, 1, 2);
  first.SetResult(99);
  CWin32NativeEvent copy(first);
  EXPECT_EQ(copy.GetWindowHandle(), 7u);
  EXPECT_EQ(copy.GetMessageId(), msg::kUser);
  EXPECT_EQ(copy.GetWParam(), 1u);
  EXPECT_EQ(copy.GetLParam(), 2);
  EXPECT_EQ(copy.GetResult(), 0);
  CWin32NativeEvent fromInterface(static_cast<const INativeEvent&>(first));
  EXPECT_EQ(fromInterface.GetResult(), 0);
  EXPECT_EQ(fromInterface.GetLParam(), 2);
  EXPECT_EQ(fromInterface.GetNativeEvent(), &fromInterface);
}

TEST(CWin32TypedEventsTest, CreateRectIsTheCreationBounds) {
  Testing::CWidgetScene scene;
  Testing::CRecordingWidget widget;
  Core::C2DRectangle seen;
  widget.onMessage = [&](INativeEvent& e) {
    if (e.GetMessageId() == msg::kCreate)
      seen = CWin32OpenEvent(e).GetCreateRect();
    return false;
  };
  ASSERT_NE(scene.Create(widget, nullptr, platform::gui::Rect::ofSize(3, 4, 120, 90)), nullptr);
  EXPECT_EQ(seen, Core::C2DRectangle(3, 4, 120, 90));
}

} // namespace
