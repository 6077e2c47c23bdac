// The drawn button's notifications from injected input and its default frame.
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/Button.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using controls::Button;
using controls::ButtonKind;
using controls::CheckState;
namespace bn = controls::bn;

// Covers x 20 to 119 and y 20 to 43, so (kInX, kInY) is inside and the (200, 150) used below is
// outside.
constexpr Rect kPlace = Rect::ofSize(20, 20, 100, 24);
constexpr std::int32_t kInX = 60, kInY = 30;

TEST(Button, CheckBoxTogglesBeforeItsParentHearsTheClick) {
  ControlBench b;
  Button* box = Button::create(b.place(kPlace, 7, "Loud"), ButtonKind::AutoCheckBox);
  ASSERT_NE(box, nullptr);
  std::vector<CheckState> seen;
  // The handler reads the state while the notification is being delivered. A button that notified
  // first and toggled afterwards would record Unchecked, Checked here.
  b.onNotification = [&](const Msg&) -> std::optional<std::int64_t> {
    seen.push_back(box->check());
    return std::nullopt;
  };
  b.click(kInX, kInY);
  b.click(kInX, kInY);
  EXPECT_EQ(b.log(), (std::vector<std::string>{commandLine(7, bn::kClicked), commandLine(7, bn::kClicked)}));
  EXPECT_EQ(seen, (std::vector<CheckState>{CheckState::Checked, CheckState::Unchecked}));
  // Setting the state is silent.
  box->setCheck(CheckState::Checked);
  // Runs whatever is still queued, so a notification posted by setCheck would be in the log before
  // it is counted.
  b.scene().ui().pumpUntilIdle();
  EXPECT_EQ(b.log().size(), 2u);
  EXPECT_EQ(box->check(), CheckState::Checked);
}

TEST(Button, MouseCasesNotifyAsAPushButtonDoes) {
  struct Case {
    const char* name;
    std::function<void(ControlBench&)> act;
    std::vector<std::uint32_t> codes;
  };
  const std::vector<Case> cases = {
      {"click inside", [](ControlBench& b) { b.click(kInX, kInY); }, {bn::kClicked}},
      {"press inside, release outside",
       [](ControlBench& b) {
         b.press(kInX, kInY);
         b.move(200, 150);
         b.release(200, 150);
       },
       {}},
      {"press outside, release inside",
       [](ControlBench& b) {
         b.press(200, 150);
         b.release(kInX, kInY);
       },
       {}},
      {"leave and come back while held",
       [](ControlBench& b) {
         b.press(kInX, kInY);
         b.move(200, 150);
         b.move(kInX + 5, kInY);
         b.release(kInX + 5, kInY);
       },
       {bn::kClicked}},
      {"double click",
       [](ControlBench& b) {
         // The two clicks must count as a pair: the second is reported as kDoubleClicked in place
         // of another kClicked, so two codes are expected, not three.
         b.setStep(100);
         b.click(kInX, kInY);
         b.click(kInX, kInY);
       },
       {bn::kClicked, bn::kDoubleClicked}},
      {"right click", [](ControlBench& b) { b.click(kInX, kInY, 3); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlBench b;
    Button* push = Button::create(b.place(kPlace, 3, "OK"), ButtonKind::Push);
    ASSERT_NE(push, nullptr);
    c.act(b);
    std::vector<std::string> expected;
    for (std::uint32_t code : c.codes)
      expected.push_back(commandLine(3, code));
    EXPECT_EQ(b.log(), expected);
    // Holds after each case, also when the release came outside and no notification was sent.
    EXPECT_FALSE(push->isPressed());
  }
}

TEST(Button, SpacePressesUntilReleasedAndEnterClicks) {
  ControlBench b;
  Button* push = Button::create(b.place(kPlace, 4, "Apply"), ButtonKind::Push);
  ASSERT_NE(push, nullptr);
  push->window().setFocus();
  // Space is sent as separate down and up events because the click belongs to the release: key
  // down sets the pressed state and notifies nobody.
  b.keyDown(vk::kSpace, U' ');
  EXPECT_TRUE(push->isPressed());
  EXPECT_TRUE(b.log().empty());
  b.keyUp(vk::kSpace);
  EXPECT_FALSE(push->isPressed());
  EXPECT_EQ(b.log(), (std::vector<std::string>{commandLine(4, bn::kClicked)}));
  b.key(vk::kReturn, U'\r');
  EXPECT_EQ(b.log().size(), 2u);
  // A check box toggles on Space too.
  Button* box = Button::create(b.place(Rect::ofSize(20, 60, 100, 20), 5, "Mute"), ButtonKind::AutoCheckBox);
  ASSERT_NE(box, nullptr);
  // Moves the focus off the push button, so the next Space reaches the check box and is logged
  // with id 5 rather than 4.
  box->window().setFocus();
  b.key(vk::kSpace, U' ');
  EXPECT_EQ(box->check(), CheckState::Checked);
  EXPECT_EQ(b.log().back(), commandLine(5, bn::kClicked));
}

TEST(Button, DisabledButtonIgnoresInput) {
  ControlBench b;
  Button* box = Button::create(b.place(kPlace, 8, "Off"), ButtonKind::AutoCheckBox);
  ASSERT_NE(box, nullptr);
  box->window().enable(false);
  b.click(kInX, kInY);
  box->window().setFocus();
  b.key(vk::kSpace, U' ');
  // The direct call is held to the same rule as mouse and keys: no notification, no toggle.
  box->click();
  EXPECT_TRUE(b.log().empty());
  EXPECT_EQ(box->check(), CheckState::Unchecked);
}

TEST(Button, DefaultFrameFollowsTheDefaultFlag) {
  ControlBench b;
  Button* push = Button::create(b.place(kPlace, 1, "OK"), ButtonKind::Push);
  ASSERT_NE(push, nullptr);
  // Fetches the pixels anew on each call, so it shows the frame after setDefault. The test calls
  // no invalidate in between: setDefault has to bring about the repaint itself.
  const auto at = [&](std::int32_t x, std::int32_t y) { return b.pixels().pixel(kPlace.left + x, kPlace.top + y); };
  EXPECT_EQ(at(0, 0), controls::syscolor::kWindowFrame);
  EXPECT_EQ(at(1, 1), controls::syscolor::kBtnFace);
  push->setDefault(true);
  EXPECT_TRUE(push->isDefault());
  // The default frame is two pixels thick: (0, 0) and (1, 1) take the highlight colour and (2, 2)
  // is face again. Without the flag, (1, 1) is already face.
  EXPECT_EQ(at(0, 0), controls::syscolor::kHighlight);
  EXPECT_EQ(at(1, 1), controls::syscolor::kHighlight);
  EXPECT_EQ(at(2, 2), controls::syscolor::kBtnFace);
  push->setDefault(false);
  EXPECT_EQ(at(1, 1), controls::syscolor::kBtnFace);
}

TEST(Button, PushLikeSetAfterCreationLooksAsMadeSoAtTheNextPaint) {
  struct Case {
    bool made;
    bool set;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.made ? "made push-like" : "made plain");
    ControlBench changed;
    Button* box = Button::create(changed.place(kPlace, 1, "Solo"), ButtonKind::AutoCheckBox, c.made);
    ASSERT_NE(box, nullptr);
    const SharedImage before = changed.pixels();
    box->setPushLike(c.set);
    EXPECT_EQ(box->isPushLike(), c.set);
    EXPECT_EQ(changed.pixels().pixel(kPlace.left + 1, kPlace.top + 1), before.pixel(kPlace.left + 1, kPlace.top + 1))
        << "a style change asks for no repaint";
    // The repaint is requested here, so the picture taken below shows the new style.
    box->window().invalidate();
    // The reference is a second bench whose button has the wanted style from creation, with the
    // same place, id and text, so both pictures must agree.
    ControlBench made;
    ASSERT_NE(Button::create(made.place(kPlace, 1, "Solo"), ButtonKind::AutoCheckBox, c.set), nullptr);
    const SharedImage want = made.pixels();
    const SharedImage got = changed.pixels();
    int differing = 0;
    // Each comparison adds 0 or 1, which gives one count over the 100 x 24 pixels instead of a
    // failure per pixel.
    for (std::int32_t y = kPlace.top; y < kPlace.bottom; ++y)
      for (std::int32_t x = kPlace.left; x < kPlace.right; ++x)
        differing += got.pixel(x, y) != want.pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
}

TEST(Button, FocusRectangleFollowsTheFocus) {
  ControlBench b;
  Button* push = Button::create(b.place(kPlace, 1, "OK"), ButtonKind::Push);
  ASSERT_NE(push, nullptr);
  // The dotted frame 3 px inside the edge: its first dot is at (3, 3).
  const auto dot = [&] { return b.pixels().pixel(kPlace.left + 3, kPlace.top + 3); };
  EXPECT_EQ(dot(), controls::syscolor::kBtnFace);
  push->window().setFocus();
  EXPECT_EQ(dot(), controls::syscolor::kWindowText);
  // Giving the focus to the dialog takes it from the button, and the dot must return to the face
  // colour.
  b.dialog().setFocus();
  EXPECT_EQ(dot(), controls::syscolor::kBtnFace);
}

TEST(Button, DestroyedFromItsOwnClickFinishesQuietly) {
  ControlBench b;
  Button* box = Button::create(b.place(kPlace, 9, "Gone"), ButtonKind::AutoCheckBox);
  ASSERT_NE(box, nullptr);
  // Destroys the button's window while its click is still being handled, so nothing after the
  // notification may rely on that window. The test does not use box again after this.
  b.onNotification = [&](const Msg&) -> std::optional<std::int64_t> {
    box->window().destroy();
    return std::nullopt;
  };
  b.click(kInX, kInY);
  EXPECT_EQ(b.log(), (std::vector<std::string>{commandLine(9, bn::kClicked)}));
  EXPECT_TRUE(b.dialog().children().empty());
  b.click(kInX, kInY); // nothing is there any more
  EXPECT_EQ(b.log().size(), 1u);
}

} // namespace
} // namespace platform::gui::test
